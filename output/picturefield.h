#pragma once

#include <QLabel>
#include <QString>

namespace gf
{

// The filter of the picture dialogs of the customisation windows.
QString customizationPictureFilter();

// A picture shown stretched into a fixed box (the banner, the preview monitor's screen), with
// the path it came from. The path changes only with a picture that loaded, so a file that
// cannot be decoded is never stored and later embedded.
class PictureField : public QLabel
{
    Q_OBJECT
public:
    PictureField(const QString& objectName, QSize size, QWidget* parent = nullptr);

    QString path() const { return m_path; }

    // Shows the picture at path and takes the path. Throws gf::Error (the picture loader's
    // message) and changes nothing when it cannot be loaded.
    void load(const QString& path);
    // Takes a stored path; shows its picture, or reports why it cannot (the path is kept, so
    // the project is not changed by a picture that is away for the moment).
    void restore(const QString& path);
    // Asks for a picture and loads it; a picture that fails is reported and not taken.
    void choose();

private:
    QString m_path;
};

} // namespace gf
