#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/startup.h"
#include "app/workingstate.h"
#include "platform/paths.h"
#include "platform/qtprintdevice.h"
#include "platform/qtprompter.h"
#include "platform/singleinstance.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnolith"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The program folder is the folder of the executable; it is the working directory too.
    const QString programFolder = Paths::withSeparator(QApplication::applicationDirPath());
    QDir::setCurrent(programFolder);

    QtPrompter prompter;
    WorkingState state(prompter);
    state.programFolder = programFolder;
    QtPrintDevice printer(prompter, programFolder);
    printer.setOpenPdfViewer(true);
    state.printer = &printer;
    SingleInstance instance(programFolder);
    MainWindows windows;
    if (!startUp(state, instance, windows))
        return 1;
    return app.exec();
}
