// Pictures of the program's windows for the teacher's guide (docs/anleitung.md): the real windows
// as GuidePictures builds them, each saved as a PNG file in the folder given as the only argument,
// and beside them "controls.tsv", the controls each picture shows and whether they are enabled.
// test_docs_guide compares that list with the windows as the program builds them now, so a
// picture that no longer matches its window fails the tests. scripts/screenshots.sh builds and
// runs it under Xvfb.

#include <cstdio>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QWidget>

#include "guidepictures.h"

namespace {

// Lets the display server show the window before it is grabbed.
void waitForPainting()
{
    const QDeadlineTimer deadline(300);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolith"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: varnolith_screenshots ORDNER\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);

    int saved = 0;
    int failed = 0;
    QStringList controls;
    const bool started = GuidePictures::show([&](QWidget *window, const QString &name) {
        waitForPainting();
        const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (window->grab().save(path)) {
            ++saved;
            std::printf("%s\n", qPrintable(path));
        } else {
            ++failed;
            std::fprintf(stderr, "not saved: %s\n", qPrintable(path));
        }
        controls << GuidePictures::controls(window, name);
    });
    if (!started) {
        std::fprintf(stderr, "the program did not start over the fixture\n");
        return 1;
    }
    QSaveFile list(GuidePictures::controlsFile(folder));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write((controls.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!list.commit())
        return 1;
    return saved > 0 && failed == 0 ? 0 : 1;
}
