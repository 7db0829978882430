#pragma once

#include <QString>

// The messages and the picture dialog of the scene list, shared by every window that adds or
// replaces pictures.
namespace gf::scenetext
{

// A file exists but cannot be decoded.
inline QString cannotOpen(const QString& path)
{
    return QStringLiteral("Can not open file: ") + path +
           QStringLiteral(". The file may be not an image or be a bad file.");
}

// One or more files of a batch do not exist.
inline QString missingPictures()
{
    return QStringLiteral("One or more pictures can not be located. It may be removed or "
                          "renamed.\nPlease browse the file manually.");
}

inline const QString NoImageInList = QStringLiteral("No image in the list!");
inline const QString SelectImageFirst = QStringLiteral("Please select an image first!");
inline const QString SelectImage = QStringLiteral("Please select an image.");

inline const QString LoadingCaption = QStringLiteral("Loading in Progress...");
inline const QString ReloadingCaption = QStringLiteral("Reloading in Progress...");

// OpenPictureDialog1.
inline const QString PictureDialogTitle = QStringLiteral("Add New Image(s)");
inline const QString PictureDialogFilter = QStringLiteral(
    "All Formats(*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif)|"
    "*.gif;*.jpg;*.jpeg;*.bmp;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif;*.avif|"
    "GIF Image (*.gif)|*.gif|JPEG Image (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp"
    "|PNG Image (*.png)|*.png|WebP Image (*.webp)|*.webp|TIFF Image (*.tif;*.tiff)|*.tif;*.tiff|"
    "HEIC Image (*.heic;*.heif)|*.heic;*.heif|AVIF Image (*.avif)|*.avif");

} // namespace gf::scenetext
