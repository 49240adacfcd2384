// Pictures of the program's windows for the teacher's guide (docs/anleitung.md): the real windows
// over a copy of the fixture program folder tests/data/print-overall, each saved as a PNG file in
// the folder given as the only argument. scripts/screenshots.sh builds and runs it under Xvfb.

#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include "app/gradebookwindow.h"
#include "app/startup.h"
#include "app/workingstate.h"
#include "classes/studentwindow.h"
#include "platform/cancellingprompter.h"
#include "platform/qtprintdevice.h"
#include "platform/singleinstance.h"
#include "testfiles.h"

namespace {

QString g_folder;
int g_saved = 0;

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void save(QWidget *widget, const QString &name)
{
    settle();
    const QString path = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    if (widget->grab().save(path)) {
        ++g_saved;
        std::printf("%s\n", qPrintable(path));
    } else {
        std::fprintf(stderr, "not saved: %s\n", qPrintable(path));
    }
}

// Starts `open`, which opens a modal dialog, and saves the dialog as `name` before closing it
// without any of its questions.
void saveModal(const QString &name, const std::function<void()> &open, const std::function<void(QWidget *)> &prepare = {})
{
    QTimer::singleShot(300, [name, prepare] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            std::fprintf(stderr, "no dialog for %s\n", qPrintable(name));
            return;
        }
        if (prepare)
            prepare(modal);
        save(modal, name);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->QDialog::done(QDialog::Rejected);
        else
            modal->hide();
    });
    open();
}

int rowOf(QListWidget *list, const QString &end)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().trimmed().endsWith(end))
            return i;
    }
    return -1;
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
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);

    QTemporaryDir dir;
    TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), dir.path());
    const QString programFolder = dir.path() + QLatin1Char('/');
    QDir::setCurrent(programFolder);
    CancellingPrompter prompter(true);
    WorkingState state(prompter);
    state.programFolder = programFolder;
    QtPrintDevice printer(prompter, programFolder);
    state.printer = &printer;
    SingleInstance instance(programFolder);
    MainWindows windows;
    if (!startUp(state, instance, windows))
        return 1;
    GradeBookWindow &book = *windows.gradeBook;
    StudentWindow &students = *windows.studentWindow;

    book.resize(960, 600);
    auto *lists = book.findChild<QListWidget *>(QStringLiteral("lst"));
    lists->setCurrentRow(rowOf(lists, QStringLiteral("m7b.n07")));
    book.openGradeList(rowOf(lists, QStringLiteral("m7b.n07")));
    save(&book, QStringLiteral("hauptfenster"));

    auto *classes = students.findChild<QListWidget *>(QStringLiteral("lst1"));
    if (classes && classes->count() > 0)
        classes->setCurrentRow(0);
    settle();
    if (auto *names = students.findChild<QListWidget *>(QStringLiteral("lst2")); names && names->count() > 1)
        names->setCurrentRow(1);
    save(&students, QStringLiteral("schuelerfenster"));
    students.hide();

    book.raise();
    book.activateWindow();
    if (auto *menu = book.findChild<QMenu *>(QStringLiteral("ndru"))) {
        menu->popup(book.mapToGlobal(QPoint(60, 20)));
        save(menu, QStringLiteral("menue-drucken"));
        menu->hide();
    }

    saveModal(QStringLiteral("arbeit"), [&] { emit book.testRequested(1, 2); });
    auto *names = book.findChild<QListWidget *>(QStringLiteral("lst2"));
    names->setCurrentRow(1);
    state.roster.currentStudent = 2;
    saveModal(QStringLiteral("einzelnoten"), [&] { emit book.singleGradesRequested(); });
    saveModal(QStringLiteral("zeugnisnoten"), [&] { book.entry(QStringLiteral("endnote2"))->trigger(); });
    saveModal(QStringLiteral("notenliste"), [&] { book.entry(QStringLiteral("ynand"))->trigger(); });
    saveModal(QStringLiteral("grundeinstellungen"), [&] { book.entry(QStringLiteral("ygrund"))->trigger(); });
    saveModal(QStringLiteral("sicherung"), [&] { book.entry(QStringLiteral("ysich"))->trigger(); });
    saveModal(QStringLiteral("druckerwahl"), [&] { book.entry(QStringLiteral("yndrw"))->trigger(); });
    return g_saved > 0 ? 0 : 1;
}
