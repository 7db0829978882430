#pragma once

#include "project/captionfields.h"

#include <QString>

namespace gf
{

// What a caption's fields say of the photo at `path`: the date and time it was taken (EXIF
// DateTimeOriginal, else the file's modification time), its description (EXIF
// ImageDescription, else XMP dc:description, else IPTC Caption-Abstract), its title (XMP
// dc:title, else IPTC Object Name) and its file name without extension; `scene` (from 1) and
// `count` place it in the show. The EXIF block is found in JPEG, PNG, WebP, TIFF and HEIC files;
// a file that cannot be read gives only its name and place.
CaptionFacts photoFacts(const QString& path, int scene, int count);

// The caption of scene `scene` (from 0) of `count`, whose photo is at `path`, with its fields
// filled (project/captionfields.h); a caption without fields as it is, without reading the photo.
QString filledCaption(const QString& caption, const QString& path, int scene, int count);

} // namespace gf
