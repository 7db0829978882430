// Makes a large project for load_project: twenty small pictures in FOLDER/pictures, used in
// turn, and FOLDER/project.sca with N scenes whose keys differ from scene to scene (caption,
// duration, font size, colour, transition), as a real show's do.
//
//   make_project N FOLDER
#include "platform/wholefile.h"
#include "project/projectcipher.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Any count of arguments other than two, or an N that is not a positive number (toInt gives
    // 0), prints the usage line.
    const int n = argc == 3 ? QByteArray(argv[1]).toInt() : 0;
    if (n <= 0) {
        std::fprintf(stderr, "usage: make_project N FOLDER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QString pictures = folder + QStringLiteral("/pictures/");
    QDir().mkpath(pictures);
    const int kPictures = 20;
    for (int i = 0; i < kPictures; ++i) {
        QImage picture(64, 48, QImage::Format_RGB32);
        // Hues are spaced 360 / 20 = 18 degrees apart, so the twenty pictures differ in colour.
        picture.fill(QColor::fromHsv(i * 360 / kPictures, 200, 220));
        picture.save(pictures + QStringLiteral("p%1.bmp").arg(i), "BMP");
    }

    QByteArray ini =
        "[Transition]\r\n119=0\r\n120=0\r\n121=0\r\n122=0\r\n[Picture]\r\nImageCount=" +
        QByteArray::number(n) + "\r\n[Pictures]\r\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray f = "File" + QByteArray::number(i);
        // Appends "File<i><suffix>=value" with CRLF, the line ending the whole text uses.
        auto key = [&](const char* suffix, const QByteArray& value) {
            ini += f + suffix + '=' + value + "\r\n";
        };
        // Scene i uses picture i mod 20, so scene 25 uses p5.bmp.
        key("", QFile::encodeName(pictures) + 'p' + QByteArray::number(i % kPictures) + ".bmp");
        key("Size", QByteArray::number(1 + i % 3));
        // Durations cycle from 1 to 120 seconds.
        key("SceneDuration", QByteArray::number(1 + i % 120));
        key("Sound", "");
        key("ShowCaption", QByteArray::number(i % 2));
        key("CaptionShadow", "1");
        key("Caption", "Scene number " + QByteArray::number(i));
        key("CaptionFontName", "Arial");
        key("CaptionFontSize", QByteArray::number(8 + i % 20));
        // Taking the product mod 2^24 keeps the colour within 24 bits. For example, scene 3 gives
        // 2991.
        key("FontColor", QByteArray::number(i * 997 % 16777216));
        key("FfsBold", QByteArray::number(i % 2));
        key("FfsItalic", "0");
        key("FfsUnderline", "0");
        key("FfsStrikeOut", "0");
        key("CaptionPosition", QByteArray::number(i % 7));
        key("CaptionX", "10");
        key("CaptionY", "10");
        // Values run from -2 to 125 and repeat every 128 scenes, so neighbouring scenes never
        // share a value.
        key("TransitionMode", QByteArray::number(i % 128 - 2));
        key("TransitionStep", "2");
    }
    const QString project = folder + QStringLiteral("/project.sca");
    // The text is enciphered before it is written, so no plain copy reaches the disk.
    gf::writeWholeFile(project, gf::encipher(ini));
    std::printf("%s: %d scenes\n", qPrintable(project), n);
    return 0;
}
