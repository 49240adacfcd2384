/*
 * Builds the windows of the guide's pictures. show copies the print-overall fixture into a
 * temporary folder and makes that copy the current directory. It then starts the program there
 * with a cancelling prompter and hands the grade book, the student window, the print menu and six
 * modal dialogs to `take` in a fixed order, restoring the old current directory on both returns.
 * controls turns a window or a menu into tab-separated lines of its visible captions, which a test
 * compares with controls.tsv in the picture folder. Each modal dialog goes through takeModal.
 */
#include "guidepictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include "app/gradebookwindow.h"
#include "app/startup.h"
#include "classes/studentwindow.h"
#include "state/workingstate.h"
#include "modal.h"
#include "platform/cancellingprompter.h"
#include "platform/qtprintdevice.h"
#include "platform/singleinstance.h"
#include "testfiles.h"

namespace GuidePictures {

namespace {

// Runs twenty rounds of event processing so that layouts, selection changes and repaints have
// happened before a picture is taken; the count is fixed and waits on no condition.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// Opens, through `open`, a modal dialog and hands it to `take` before closing it without any of
// its questions.
void takeModal(const Take &take, const QString &name, const std::function<void()> &open)
{
    // The capture is queued before open() runs, so the zero-delay timer fires once the dialog is
    // up and takes the picture from within the running event loop.
    whenModalOpens([take, name](QWidget *modal) {
        settle();
        take(modal, name);
        // The qualified call skips any override of done in the dialog's own class and simply
        // rejects; a modal widget that is no QDialog is only hidden.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->QDialog::done(QDialog::Rejected);
        else
            modal->hide();
    });
    open();
}

// Returns the first row whose trimmed text ends with `end`, so padding or a prefix in the caption
// does not matter; returns -1 when no row matches.
int rowOf(QListWidget *list, const QString &end)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().trimmed().endsWith(end))
            return i;
    }
    return -1;
}

QString line(const QString &name, const QString &object, const QString &text, bool enabled)
{
    QString caption = text;
    // Tabs and line breaks become spaces so that each control stays one line of exactly four
    // tab-separated fields.
    caption.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name + QLatin1Char('\t') + object + QLatin1Char('\t') + caption + QLatin1Char('\t')
        + (enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

QString objectNameOf(const QAction *action)
{
    // A menu-bar entry that opens a submenu may carry no name of its own; then the submenu's
    // object name stands for it, and otherwise the name is empty.
    if (!action->objectName().isEmpty())
        return action->objectName();
    return action->menu() ? action->menu()->objectName() : QString();
}

} // namespace

bool show(const Take &take)
{
    // The copy lives only until show returns, since QTemporaryDir removes its folder when it is
    // destroyed.
    QTemporaryDir dir;
    TestFiles::copyFolder(TestFiles::dataFolder(QStringLiteral("print-overall")), dir.path());
    const QString programFolder = dir.path() + QLatin1Char('/');
    const QString previousCurrent = QDir::currentPath();
    QDir::setCurrent(programFolder);
    CancellingPrompter prompter(true);
    WorkingState state(prompter);
    state.programFolder = programFolder;
    QtPrintDevice printer(prompter, programFolder);
    state.printer = &printer;
    SingleInstance instance(programFolder);
    MainWindows windows;
    if (!startUp(state, instance, windows)) {
        QDir::setCurrent(previousCurrent);
        return false;
    }
    GradeBookWindow &book = *windows.gradeBook;
    StudentWindow &students = *windows.studentWindow;

    book.resize(960, 600);
    auto *lists = book.findChild<QListWidget *>(QStringLiteral("lst"));
    const int list = rowOf(lists, QStringLiteral("m7b.n07"));
    lists->setCurrentRow(list);
    book.openGradeList(list);
    settle();
    take(&book, QStringLiteral("hauptfenster"));

    // Selects the first class, then the second student when there are two or more, so the student
    // window shows one student's data.
    auto *classes = students.findChild<QListWidget *>(QStringLiteral("lst1"));
    if (classes && classes->count() > 0)
        classes->setCurrentRow(0);
    settle();
    if (auto *names = students.findChild<QListWidget *>(QStringLiteral("lst2")); names && names->count() > 1)
        names->setCurrentRow(1);
    settle();
    take(&students, QStringLiteral("schuelerfenster"));
    students.hide();

    book.raise();
    book.activateWindow();
    if (auto *menu = book.findChild<QMenu *>(QStringLiteral("ndru"))) {
        menu->popup(book.mapToGlobal(QPoint(60, 20)));
        settle();
        take(menu, QStringLiteral("menue-drucken"));
        menu->hide();
    }

    takeModal(take, QStringLiteral("arbeit"), [&] { emit book.testRequested(1, 2); });
    auto *names = book.findChild<QListWidget *>(QStringLiteral("lst2"));
    names->setCurrentRow(1);
    state.roster.currentStudent = 2;
    takeModal(take, QStringLiteral("einzelnoten"), [&] { emit book.singleGradesRequested(); });
    takeModal(take, QStringLiteral("zeugnisnoten"), [&] { book.entry(QStringLiteral("endnote2"))->trigger(); });
    takeModal(take, QStringLiteral("notenliste"), [&] { book.entry(QStringLiteral("ynand"))->trigger(); });
    takeModal(take, QStringLiteral("grundeinstellungen"), [&] { book.entry(QStringLiteral("ygrund"))->trigger(); });
    takeModal(take, QStringLiteral("sicherung"), [&] { book.entry(QStringLiteral("ysich"))->trigger(); });
    takeModal(take, QStringLiteral("druckerwahl"), [&] { book.entry(QStringLiteral("yndrw"))->trigger(); });
    QDir::setCurrent(previousCurrent);
    return true;
}

QStringList controls(QWidget *window, const QString &name)
{
    QStringList lines;
    // A menu is read as its own entries only; separators and hidden entries are left out.
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                lines << line(name, objectNameOf(action), action->text(), action->isEnabled());
        }
        return lines;
    }
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        // isVisibleTo judges visibility relative to `window`, so the lines come out the same
        // whether or not the window itself is on screen.
        if (!bar->isVisibleTo(window))
            continue;
        for (const QAction *action : bar->actions()) {
            if (!action->isSeparator() && action->isVisible())
                lines << line(name, objectNameOf(action), action->text(), action->isEnabled());
        }
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(window) && !button->text().isEmpty())
            lines << line(name, button->objectName(), button->text(), button->isEnabled());
    }
    return lines;
}

QString pictureFolder()
{
    // VARNOLITH_TEST_DATA is a string literal joined to the rest at compile time; cleanPath folds
    // the two ".." steps into a path two levels above the test data folder.
    return QDir::cleanPath(QStringLiteral(VARNOLITH_TEST_DATA "/../../docs/bilder"));
}

QString controlsFile(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("controls.tsv"));
}

} // namespace GuidePictures
