/*
 * Each data row gives a factory that builds a dialog around a WorkingState, plus the object name
 * of one of its line edits. The test shows and activates the dialog and types a name character by
 * character into that edit. It then checks the replaced text, the note naming the dropped letters
 * and where focus ends up. Finally it closes the dialog with Escape, which must show no prompt.
 */
#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "classes/classdialog.h"
#include "final/reportexport.h"
#include "final/sksettingsdialog.h"
#include "platform/storabletextwidget.h"
#include "setup/basicsettingsdialog.h"
#include "state/workingstate.h"
#include "scriptedprompter.h"

using MakeDialog = std::function<QDialog *(WorkingState &)>;
// Registering the factory type lets it be a QTest data column fetched with QFETCH.
Q_DECLARE_METATYPE(MakeDialog)

// The text boxes of dialogs whose text goes into a data file keep only what the file stores: a
// letter the code page lacks is replaced while typed and named beside the box.
class TestStorableTextBoxes : public QObject
{
    Q_OBJECT

private slots:
    void lettersTheFileLacksAreReplacedWhileTyped_data()
    {
        QTest::addColumn<MakeDialog>("make");
        QTest::addColumn<QString>("box");
        // Object names such as "txt(1)" are looked up by findChild, so each row must match the
        // name its dialog gives the box.
        QTest::newRow("class header") << MakeDialog([](WorkingState &state) -> QDialog * {
            return new ClassDialog(state, ClassDialogMode::New);
        }) << QStringLiteral("txt(1)");
        QTest::newRow("school name") << MakeDialog([](WorkingState &state) -> QDialog * {
            return new BasicSettingsDialog(state);
        }) << QStringLiteral("txt(1)");
        QTest::newRow("SK settings") << MakeDialog([](WorkingState &state) -> QDialog * {
            return new SkSettingsDialog(state, SkSettings{}, QString());
        }) << QStringLiteral("txt(0)");
    }

    void lettersTheFileLacksAreReplacedWhileTyped()
    {
        QFETCH(MakeDialog, make);
        QFETCH(QString, box);
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state{prompter};
        // The program folder is a temporary directory with a trailing separator, so no real data
        // folder is touched.
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        std::unique_ptr<QDialog> dialog(make(state));
        dialog->show();
        // The window must be active before key events are sent, or the edit would not receive them
        // as typed input.
        QApplication::setActiveWindow(dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto *edit = dialog->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setFocus();
        // Selecting everything makes the typed text replace whatever the dialog put in the box.
        edit->selectAll();
        for (const QChar c : QStringLiteral("Ayşe Łódź"))
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Worked case: ş becomes s, Ł becomes L and ź becomes z, while ó is in the code page and
        // stays.
        QCOMPARE(edit->text(), QStringLiteral("Ayse Lódz"));
        // The note beside the box must name every letter that was replaced.
        for (const QString &letter : {QStringLiteral("ş"), QStringLiteral("Ł"), QStringLiteral("ź")})
            QVERIFY(storableNote(edit).contains(letter));
        // Replacing letters must not move focus out of the box.
        QVERIFY(edit->hasFocus());
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        // An empty prompt list shows that cancelling the dialog asked nothing.
        QVERIFY(prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestStorableTextBoxes)
#include "test_storabletextboxes.moc"
