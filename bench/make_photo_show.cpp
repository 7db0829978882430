// Makes a slide show of photos for timing the player: N photo-like JPEGs of W x H (quality 90)
// in FOLDER/photos and FOLDER/show.sca, which shows each for SECONDS with a random transition of
// the default speed (one second), or with the STYLES given (comma-separated numbers, taken in
// turn). With --motion, every picture moves while its scene shows: the six moves (zoom in, zoom
// out, pan left, right, up, down) in turn, 15 % each. player_show.sh builds it and plays it.
//
//   make_photo_show [--motion] N WxH SECONDS FOLDER [STYLES]
#include "platform/wholefile.h"
#include "project/projectcipher.h"
#include "tests/codecs/picturefixtures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The arguments after the option.
    const bool moving = argc > 1 && QByteArray(argv[1]) == "--motion";
    const int count = moving ? argc - 1 : argc;
    char** const arg = moving ? argv + 1 : argv;
    const bool argumentsFit = count == 5 || count == 6;
    const int n = argumentsFit ? QByteArray(arg[1]).toInt() : 0;
    const QList<QByteArray> size =
        argumentsFit ? QByteArray(arg[2]).split('x') : QList<QByteArray>{};
    const int width = size.size() == 2 ? size[0].toInt() : 0;
    const int height = size.size() == 2 ? size[1].toInt() : 0;
    const int seconds = argumentsFit ? QByteArray(arg[3]).toInt() : 0;
    QList<QByteArray> styles = count == 6 ? QByteArray(arg[5]).split(',') : QList<QByteArray>{};
    styles.removeAll(QByteArray());
    bool stylesFit = true;
    for (const QByteArray& style : styles) {
        bool number = false;
        const int value = style.toInt(&number);
        stylesFit = stylesFit && number && value >= 0 && value <= 127;
    }
    if (n <= 0 || width <= 0 || height <= 0 || seconds <= 0 || !stylesFit) {
        std::fprintf(stderr, "usage: make_photo_show [--motion] N WxH SECONDS FOLDER [STYLES]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(arg[4])).absolutePath();
    const QString photos = folder + QStringLiteral("/photos/");
    QDir().mkpath(photos);

    QByteArray ini = "[Picture]\r\nImageCount=" + QByteArray::number(n) + "\r\n[Pictures]\r\n";
    for (int i = 0; i < n; ++i) {
        const QString path = photos + QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        gf::writeWholeFile(
            path, gf::test::encodeWithQt(gf::test::photoLike(width, height, std::uint32_t(i + 1)),
                                         "jpg", 90));
        const QByteArray f = "File" + QByteArray::number(i);
        ini += f + '=' + QFile::encodeName(path) + "\r\n";
        ini += f + "Size=2\r\n";
        ini += f + "SceneDuration=" + QByteArray::number(seconds) + "\r\n";
        ini += f + "TransitionMode=" +
               (styles.isEmpty() ? QByteArray("-1") : styles[i % styles.size()].trimmed()) + "\r\n";
        ini += f + "TransitionStep=2\r\n";
        if (moving)
            ini +=
                f + "Motion=" + QByteArray::number(1 + i % 6) + "\r\n" + f + "MotionAmount=15\r\n";
    }
    const QString project = folder + QStringLiteral("/show.sca");
    gf::writeWholeFile(project, gf::encipher(ini));
    std::printf("%s: %d photos of %d x %d, %d s each%s\n", qPrintable(project), n, width, height,
                seconds, moving ? ", each moving" : "");
    return 0;
}
