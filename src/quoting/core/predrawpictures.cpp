// Draws the pictures start-up shows, as the program would draw them, into a folder the program's
// resources are made from: predrawpictures <folder>. The folder gets the pictures and
// rendered.qrc listing them under the prefix "/rendered".
//
// The sizes come from the program's own computation: the splash's are twips, which follow the
// application font, so the tool is a QApplication as the program is. On the offscreen platform it
// gets the font and the 96 dpi of X11 without a desktop's font settings; where the program gets
// others, its sizes differ and it draws the SVGs itself.
#include "Pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: predrawpictures <folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Pictures of an earlier list must not stay behind in the resources.
    if (!folder.removeRecursively() || !folder.mkpath(".")) {
        std::fprintf(stderr, "predrawpictures: cannot make %s\n", argv[1]);
        return 1;
    }
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/rendered\">\n";
    for (const Pictures::Picture& picture : Pictures::startup()) {
        const QString path = Pictures::predrawnPath(picture);
        const QImage img = Pictures::drawSvg(picture.svg, picture.size, picture.background);
        QFile file(folder.filePath(path));
        if (path.isEmpty() || img.isNull() || !folder.mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()) != img.sizeInBytes()) {
            std::fprintf(stderr, "predrawpictures: cannot draw %s into %s\n", qPrintable(picture.svg), argv[1]);
            return 1;
        }
        qrc += "    <file>" + path.toUtf8() + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    QSaveFile list(folder.filePath("rendered.qrc"));
    if (!list.open(QIODevice::WriteOnly) || list.write(qrc) != qrc.size() || !list.commit()) {
        std::fprintf(stderr, "predrawpictures: cannot write %s\n", qPrintable(list.fileName()));
        return 1;
    }
    return 0;
}
