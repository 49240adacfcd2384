/*
 * Drives the import wizard, the DBF import dialog and the IMP class import dialog through mouse
 * clicks and key presses, then checks their widgets, messages, class files and WorkingState.
 * ImportFolder gives each test a program folder with an import folder "in" set as the transfer
 * path. ScriptedPrompter expectations answer the message boxes, each expect naming part of the
 * message text. whenModalOpens gets a callback that acts inside a modal dialog and has finished by
 * the time the click that opened the dialog returns. A class file is named from class and school
 * year, so class 7a in year 07 gives 7a07.quk, and its first line counts the students, " 1 " for
 * one record and " 2 " for two.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/gradebookwindow.h"
#include "classes/classimportdialog.h"
#include "classes/dbfimportdialog.h"
#include "classes/importwizarddialog.h"
#include "classfixture.h"
#include "dbffixture.h"
#include "faultyfileio.h"
#include "gradebook.h"
#include "modal.h"
#include "platform/textcodec.h"

namespace {

// Searches all descendants by object name; a missing widget only logs its name and yields nullptr.
template<typename T>
T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

// On a missing widget QVERIFY returns from this helper alone; the failure is still recorded for
// the running test.
void click(QWidget *parent, const QString &name)
{
    QWidget *widget = child<QWidget>(parent, name);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Item texts in row order.
QStringList items(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A program folder with an import folder "in".
struct ImportFolder : ClassFolder
{
    // The transfer path gets the import folder with a trailing slash, the same form the hand-built
    // state in the Esc test uses.
    ImportFolder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("in"));
        state.transferPath = path(QStringLiteral("in")) + QLatin1Char('/');
    }

    // One SKTRANS record whose class value RS7a is imported as class 7a and whose last value "Herr
    // Weiß" becomes the second line of 7a07.quk in the wizard test.
    void writeSktrans(const QString &name = QStringLiteral("SKTRANS.DBF"))
    {
        TestFiles::writeBytes(path(QStringLiteral("in/") + name),
            DbfFixture::file(DbfFixture::sktransFields(),
                {{QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("m"),
                  QStringLiteral("19950312"), QStringLiteral("D"), QStringLiteral("rk"),
                  QStringLiteral("RS7a"), QStringLiteral("Herr Weiß")}}));
    }
};

// Presses Esc on the DBF import once while the import lets events run.
class EscapingPrompter : public ScriptedPrompter
{
public:
    // Acts on the first call made once dialog is set: it notes whether the cover frame "abdeck" is
    // visible, presses Esc and notes whether the dialog is still visible; later calls do nothing.
    void processEvents() override
    {
        if (!dialog || pressed)
            return;
        pressed = true;
        coverShown = dialog->findChild<QFrame *>(QStringLiteral("abdeck"))->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
        stillOpen = dialog->isVisible();
    }
    // Stays null until the test sets it after show, so no Esc can come before the import starts.
    QWidget *dialog = nullptr;
    bool pressed = false;
    bool coverShown = false;
    bool stillOpen = false;
};

} // namespace

class TestImportDialogs : public QObject
{
    Q_OBJECT

private slots:
    void wizardLeadsToTheDbfImport()
    {
        ImportFolder f;
        f.writeSktrans();
        ImportWizardDialog wizard(f.state);
        wizard.show();
        // School year 07 shows as 07/08, and the first page offers no way back.
        QCOMPARE(child<QLabel>(&wizard, QStringLiteral("lbljahr"))->text(),
                 QStringLiteral("Schuljahr 07/08"));
        QVERIFY(!child<QPushButton>(&wizard, QStringLiteral("zurueck"))->isEnabled());
        // Pages count from 0, so three clicks reach page 3, the kind page.
        for (int page = 1; page <= 3; ++page) {
            click(&wizard, QStringLiteral("weiter"));
            QCOMPARE(wizard.page(), page);
        }
        // With only SKTRANS.DBF in the import folder, option 2 is the only one of the five
        // enabled, and it is preselected.
        for (int k = 0; k < 5; ++k) {
            auto *option = child<QRadioButton>(&wizard, QStringLiteral("op(%1)").arg(k));
            QCOMPARE(option->isEnabled(), k == 2);
            QCOMPARE(option->isChecked(), k == 2);
        }
        // Page 4 is the summary; the deletion warning stays hidden because the check box was not
        // ticked.
        click(&wizard, QStringLiteral("weiter"));
        QCOMPARE(child<QLabel>(&wizard, QStringLiteral("lblart"))->text(),
                 QStringLiteral("SCHULKARTEI - Importdatei"));
        QVERIFY(child<QLabel>(&wizard, QStringLiteral("lblloeschen"))->isHidden());

        bool worked = false;
        // The next Weiter opens the DBF import modally; this callback works inside it, and worked
        // shows afterwards that it ran.
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("dbfimport"));
            auto *fields = child<QListWidget>(modal, QStringLiteral("lst"));
            // In this entry mode KLASSE is preassigned to txt(10) and RELUNTER to txt(7).
            QCOMPARE(items(fields).value(6), QStringLiteral("(014) KLASSE"));
            QCOMPARE(child<QLineEdit>(modal, QStringLiteral("txt(10)"))->text(), QStringLiteral("KLASSE"));
            QCOMPARE(child<QLineEdit>(modal, QStringLiteral("txt(7)"))->text(), QStringLiteral("RELUNTER"));
            // Without a marked field nothing is assigned.
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Keine Auswahl getroffen!"));
            // Clicking lbl(11) with no field marked in lst gives the message and leaves txt(11)
            // empty; after row 7 is marked, clicking txt(11) assigns LEHRER.
            click(modal, QStringLiteral("lbl(11)"));
            QCOMPARE(child<QLineEdit>(modal, QStringLiteral("txt(11)"))->text(), QString());
            fields->setCurrentRow(7);
            click(modal, QStringLiteral("txt(11)"));
            QCOMPARE(child<QLineEdit>(modal, QStringLiteral("txt(11)"))->text(), QStringLiteral("LEHRER"));
            // The first record, one line per field.
            click(modal, QStringLiteral("cmdinhalt"));
            const QString record = child<QPlainTextEdit>(modal, QStringLiteral("txtdatensatz"))->toPlainText();
            QVERIFY2(record.contains(QStringLiteral("(014) KLASSE: RS7a")), qPrintable(record));
            QVERIFY(record.contains(QStringLiteral("(008) GEBURTSTAG: 12.03.1995")));
            click(modal, QStringLiteral("cmdfertig2"));
            f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Import beendet."));
            click(modal, QStringLiteral("ok"));
            worked = true;
        });
        // Returns only after the modal has closed, and by then the wizard has closed too.
        click(&wizard, QStringLiteral("weiter"));
        QVERIFY(worked);
        QVERIFY(!wizard.isVisible());
        QVERIFY(f.prompter.done());
        // The first four lines: the student count, the value "Herr Weiß", the sex letter followed
        // by "surname, first name", and " 1".
        const QStringList file = TestFiles::readLines(f.path(QStringLiteral("7a07.quk")));
        QCOMPARE(file.mid(0, 4), (QStringList{QStringLiteral(" 1 "), QStringLiteral("Herr Weiß"),
                                              QStringLiteral("mMüller, Jürgen"), QStringLiteral(" 1")}));
        QCOMPARE(f.state.classList, QStringList{QStringLiteral("7a")});
    }

    // With the deletion ticked the wizard asks first; Cancel stays on the summary page.
    void wizardDeletesAndLeadsToTheClassDialog()
    {
        ImportFolder f;
        // Classes of two school years, 07 and 06, which the deletion below has to remove together.
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Alt"), numberedStudents(2));
        f.writeClass(QStringLiteral("5a06.quk"), QStringLiteral("Alt"), numberedStudents(2));
        f.listClasses();
        QByteArray imp;
        // "\x9a" and "bel" are separate literals because b and e are hex digits that a \x escape
        // would take in; the lines give surname, first name, sex and class, and class xa is
        // imported as 10a.
        for (const char *line : {"\x9a" "bel", "Ida", "w", "xa", "ev"})
            TextCodec::appendLine(imp, TextCodec::decode(QByteArray(line)));
        TestFiles::writeBytes(f.path(QStringLiteral("in/xa.imp")), imp);
        ImportWizardDialog wizard(f.state);
        // A fixed clock makes the backup folder name below, "Vor dem Import 2007-09-03 08-00-00",
        // predictable.
        wizard.setClock([] { return QDateTime(QDate(2007, 9, 3), QTime(8, 0)); });
        wizard.show();
        click(&wizard, QStringLiteral("weiter"));
        // Ticks the deletion on page 1.
        QTest::mouseClick(child<QCheckBox>(&wizard, QStringLiteral("chk")), Qt::LeftButton, {},
                          QPoint(5, 5));
        QVERIFY(child<QCheckBox>(&wizard, QStringLiteral("chk"))->isChecked());
        for (int i = 0; i < 3; ++i)
            click(&wizard, QStringLiteral("weiter"));
        QCOMPARE(wizard.page(), 4);
        QCOMPARE(child<QLabel>(&wizard, QStringLiteral("lblart"))->text(), QStringLiteral("IMP - Dateien"));
        QVERIFY(!child<QLabel>(&wizard, QStringLiteral("lblloeschen"))->isHidden());
        // The first confirmation is answered with Cancel, so the wizard stays on page 4 and
        // 5a07.quk is still there.
        f.prompter.expect(Prompter::Answer::Cancel, QStringLiteral("(Sie haben doch sicherlich eine Sicherungskopie!)"));
        click(&wizard, QStringLiteral("weiter"));
        QCOMPARE(wizard.page(), 4);
        QVERIFY(QFile::exists(f.path(QStringLiteral("5a07.quk"))));

        bool worked = false;
        // On the second Weiter the yimp dialog opens with option 1 selected; pressing cmdalle
        // twice still lists xa.imp only once in lst2.
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("yimp"));
            QVERIFY(child<QRadioButton>(modal, QStringLiteral("op(1)"))->isChecked());
            QCOMPARE(items(child<QListWidget>(modal, QStringLiteral("lst1"))),
                     QStringList{QStringLiteral("xa.imp")});
            click(modal, QStringLiteral("cmdalle"));
            click(modal, QStringLiteral("cmdalle"));
            QCOMPARE(items(child<QListWidget>(modal, QStringLiteral("lst2"))),
                     QStringList{QStringLiteral("xa.imp")});
            click(modal, QStringLiteral("ok"));
            worked = true;
        });
        // This time the confirmation gets Ok, and the deletion is then reported.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Wollen Sie fortfahren?"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Daten sind gelöscht."));
        click(&wizard, QStringLiteral("weiter"));
        QVERIFY(worked);
        QVERIFY(f.prompter.done());
        // shown[1] is the accepted confirmation, here checked with its whole text.
        QCOMPARE(f.prompter.shown[1].text,
                 QStringLiteral("Es werden alle Schüler- und Notendaten vor dem Import gelöscht.\n"
                                "Wollen Sie fortfahren?\n(Sie haben doch sicherlich eine Sicherungskopie!)"));
        // Both class files leave the program folder, and 5a06.quk turns up again in the dated
        // backup folder.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("5a07.quk"))));
        QVERIFY(!QFile::exists(f.path(QStringLiteral("5a06.quk"))));
        QVERIFY(QFile::exists(f.path(QStringLiteral("Vor dem Import 2007-09-03 08-00-00/5a06.quk"))));
        // The name keeps the Ü decoded from byte 0x9a, and sex w is stored as the letter f in
        // front of it.
        QCOMPARE(f.namesInFile(QStringLiteral("10a07.quk")), QStringList{QStringLiteral("fÜbel, Ida")});
        QCOMPARE(f.state.classList, QStringList{QStringLiteral("10a")});
    }

    // "Ändern" shows the basic settings, "Ordner suchen...." the path dialog for the import
    // folder, whose cancel keeps the folder.
    void wizardOpensSettingsAndPathDialog()
    {
        ImportFolder f;
        ImportWizardDialog wizard(f.state);
        wizard.show();
        QString opened;
        // Every modal opened here is closed with Esc at once, and only its object name is kept.
        whenModalOpens([&](QWidget *modal) {
            opened = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        click(&wizard, QStringLiteral("cmdaendern"));
        QCOMPARE(opened, QStringLiteral("ygrund"));
        // Two Weiter reach page 2, which shows the import folder.
        click(&wizard, QStringLiteral("weiter"));
        click(&wizard, QStringLiteral("weiter"));
        const QString folder = f.state.transferPath;
        QCOMPARE(child<QLabel>(&wizard, QStringLiteral("lblpfad"))->text(), folder);
        bool checked = false;
        whenModalOpens([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("ypfad"));
            QCOMPARE(modal->windowTitle(), QStringLiteral("Importpfad eingeben"));
            // In the path dialog the check box op is disabled; Esc cancels, so both transferPath
            // and the label keep the old folder.
            QVERIFY(!modal->findChild<QCheckBox *>(QStringLiteral("op"))->isEnabled());
            QTest::keyClick(modal, Qt::Key_Escape);
            checked = true;
        });
        click(&wizard, QStringLiteral("cmdordner"));
        QVERIFY(checked);
        QCOMPARE(f.state.transferPath, folder);
        QCOMPARE(child<QLabel>(&wizard, QStringLiteral("lblpfad"))->text(), folder);
    }

    void kindPageWithoutImportFiles()
    {
        ImportFolder f;
        // A file that is neither DBF nor IMP, so the kind page offers nothing and Weiter stays
        // disabled.
        TestFiles::writeBytes(f.path(QStringLiteral("in/liesmich.txt")), "x");
        ImportWizardDialog wizard(f.state);
        wizard.show();
        for (int i = 0; i < 3; ++i)
            click(&wizard, QStringLiteral("weiter"));
        QVERIFY(child<QLabel>(&wizard, QStringLiteral("lblkeine"))->isVisible());
        QVERIFY(!child<QPushButton>(&wizard, QStringLiteral("weiter"))->isEnabled());
        // Written while page 3 is shown; option 3 is still disabled on page 2 and only becomes
        // checked after moving forward again, so the kind page looks at the folder when it is
        // entered.
        f.writeSktrans(QStringLiteral("bestand.dbf"));
        click(&wizard, QStringLiteral("zurueck"));
        QCOMPARE(wizard.page(), 2);
        QVERIFY(!child<QRadioButton>(&wizard, QStringLiteral("op(3)"))->isEnabled());
        click(&wizard, QStringLiteral("weiter"));
        QVERIFY(child<QRadioButton>(&wizard, QStringLiteral("op(3)"))->isChecked());
        QVERIFY(child<QPushButton>(&wizard, QStringLiteral("weiter"))->isEnabled());
        // Esc closes the wizard.
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY(!wizard.isVisible());
    }

    void dbfDialogEntryModes()
    {
        ImportFolder f;
        f.writeSktrans(QStringLiteral("Bestand.DBF"));
        f.writeSktrans(QStringLiteral("rs07.dbf"));
        // In SkBackup mode the dialog picks Bestand.DBF by itself, assigns SEX to the sex entry
        // and selects op(1).
        DbfImportDialog backup(f.state, DbfImportDialog::EntryMode::SkBackup);
        QCOMPARE(backup.chosenFile(), QStringLiteral("Bestand.DBF"));
        QCOMPARE(backup.assignment().fields[DbfAssignment::Sex], QStringLiteral("SEX"));
        QVERIFY(child<QRadioButton>(&backup, QStringLiteral("op(1)"))->isChecked());

        // In AnyDbf mode no file is chosen, and ok stays disabled until one is clicked.
        DbfImportDialog any(f.state, DbfImportDialog::EntryMode::AnyDbf);
        QCOMPARE(any.chosenFile(), QString());
        QVERIFY(!child<QPushButton>(&any, QStringLiteral("ok"))->isEnabled());
        auto *files = child<QListWidget>(&any, QStringLiteral("fle"));
        QCOMPARE(items(files), (QStringList{QStringLiteral("Bestand.DBF"), QStringLiteral("rs07.dbf")}));
        // Clicks the centre of the second item on the viewport, where item clicks arrive;
        // lblanzahl then shows the file's single record.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->item(1)).center());
        QCOMPARE(any.chosenFile(), QStringLiteral("rs07.dbf"));
        QCOMPARE(child<QLabel>(&any, QStringLiteral("lblanzahl"))->text(), QStringLiteral("1"));
        // AnyDbf preassigns STAATSANGE to txt(5) but leaves txt(7) empty, unlike SkTrans with
        // RELUNTER; cmdloeschen empties txt(10).
        QCOMPARE(child<QLineEdit>(&any, QStringLiteral("txt(5)"))->text(), QStringLiteral("STAATSANGE"));
        QCOMPARE(child<QLineEdit>(&any, QStringLiteral("txt(7)"))->text(), QString());
        click(&any, QStringLiteral("cmdloeschen"));
        QCOMPARE(child<QLineEdit>(&any, QStringLiteral("txt(10)"))->text(), QString());
        // Without the class nothing is imported and the dialog stays.
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Ohne das Feld \"Klasse\""));
        // Shown first so that the refusal can be seen in the dialog staying visible.
        any.show();
        click(&any, QStringLiteral("ok"));
        QVERIFY(any.isVisible());
        click(&any, QStringLiteral("hilfe"));
        QVERIFY(child<QFrame>(&any, QStringLiteral("frhinweise"))->isVisible());
        click(&any, QStringLiteral("cmdfertig"));
        QVERIFY(!child<QFrame>(&any, QStringLiteral("frhinweise"))->isVisible());
        // Esc closes the dialog and leaves dialogResult cancelled.
        QTest::keyClick(&any, Qt::Key_Escape);
        QVERIFY(!any.isVisible());
        QCOMPARE(f.state.dialogResult, WorkingState::cancelled);
        QVERIFY(f.prompter.done());
    }

    // Names from the import folder that could lead out of the program folder or name no class
    // file, through both import dialogs: a class value of the DBF file is skipped and counted in
    // the closing message, an IMP file name is refused with the message of an invalid
    // designation. Neither writes a class file.
    void importDialogsRefuseNamesOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("..\\7a");
        QTest::newRow("drive letter") << QStringLiteral("c:7a");
        // "\x02" and "a" are split because a is a hex digit that the escape would take in.
        QTest::newRow("control character") << QStringLiteral("7\x02" "a");
        QTest::newRow("eight characters") << QStringLiteral("7abcdefg");
    }
    void importDialogsRefuseNamesOutsideTheFolder()
    {
        QFETCH(QString, name);
        ImportFolder f;
        // The seventh value is the class, so the tested name goes there.
        TestFiles::writeBytes(f.path(QStringLiteral("in/SKTRANS.DBF")),
            DbfFixture::file(DbfFixture::sktransFields(),
                {{QStringLiteral("Weg"), QStringLiteral("Ina"), QStringLiteral("w"), QStringLiteral("19950312"),
                  QStringLiteral("D"), QStringLiteral("rk"), name, QString()}}));
        DbfImportDialog dbf(f.state, DbfImportDialog::EntryMode::SkTrans);
        dbf.show();
        f.prompter.expect(Prompter::Answer::Ok,
                          QStringLiteral("Import beendet.\n1 Datensätze ohne gültige Klassenbezeichnung "
                                         "wurden übergangen."));
        // The record is skipped, not imported, and the closing message counts it.
        click(&dbf, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());

        // The same name used as an IMP file name in the import folder.
        TestFiles::writeLines(f.path(QStringLiteral("in/") + name + QStringLiteral(".imp")),
                              {QStringLiteral("Weg"), QStringLiteral("Ina"), QStringLiteral("w"),
                               QStringLiteral("7a"), QString()});
        ClassImportDialog imp(f.state, ClassFileKind::Imp);
        imp.show();
        QCOMPARE(items(child<QListWidget>(&imp, QStringLiteral("lst1"))),
                 QStringList{name + QStringLiteral(".imp")});
        click(&imp, QStringLiteral("cmdalle"));
        // The message repeats the name in lower case.
        f.prompter.expect(Prompter::Answer::Ok,
                          QStringLiteral("Die Klassenbezeichnung \"") + name.toLower()
                              + QStringLiteral("\" ist ungültig."));
        click(&imp, QStringLiteral("ok"));
        QVERIFY(f.prompter.done());
        // Lists only files at the top level; "in" is a folder, so an empty list means neither
        // dialog wrote a class file.
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
    }

    void escDuringTheImportDoesNotBreakItOff()
    {
        QTemporaryDir dir;
        EscapingPrompter prompter;
        // Built by hand so that the EscapingPrompter takes the messages; the transfer path is the
        // program folder itself, where SKTRANS.DBF lies.
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        state.settings.schoolYear = QStringLiteral("07");
        state.transferPath = state.programFolder;
        TestFiles::writeBytes(dir.filePath(QStringLiteral("SKTRANS.DBF")),
            DbfFixture::file(DbfFixture::sktransFields(),
                {{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("m"), QString(), QString(),
                  QString(), QStringLiteral("7a"), QString()},
                 {QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("w"), QString(), QString(),
                  QString(), QStringLiteral("7a"), QString()}}));
        DbfImportDialog dialog(state, DbfImportDialog::EntryMode::SkTrans);
        dialog.show();
        // Set after show, so the Esc can only come while the import started by ok lets events run.
        prompter.dialog = &dialog;
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Import beendet."));
        click(&dialog, QStringLiteral("ok"));
        // Esc came while the cover was visible and did not close the dialog; the import still
        // finished with result 0 and both records of class 7a.
        QVERIFY(prompter.pressed);
        QVERIFY(prompter.coverShown);
        QVERIFY(prompter.stillOpen);
        QCOMPARE(state.dialogResult, qint16(0));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(TestFiles::readLines(dir.filePath(QStringLiteral("7a07.quk"))).value(0), QStringLiteral(" 2 "));
    }

    // Enter on a folder opens it, and the file list shows its dBASE files.
    void aFolderOpensFromTheFolderList()
    {
        ImportFolder f;
        QDir(f.path(QStringLiteral("in"))).mkpath(QStringLiteral("unter"));
        f.writeSktrans(QStringLiteral("unter/schueler.dbf"));
        DbfImportDialog dialog(f.state, DbfImportDialog::EntryMode::AnyDbf);
        dialog.show();
        auto *folders = child<QListWidget>(&dialog, QStringLiteral("dir"));
        // Folder entries carry padding, hence trimmed(); the subfolder is the last entry.
        QCOMPARE(folders->item(folders->count() - 1)->text().trimmed(), QStringLiteral("unter"));
        folders->setFocus();
        // End selects it and Return opens it; QTRY_COMPARE polls because the file list may change
        // only through later events.
        QTest::keyClick(folders, Qt::Key_End);
        QTest::keyClick(folders, Qt::Key_Return);
        QTRY_COMPARE(items(child<QListWidget>(&dialog, QStringLiteral("fle"))),
                     QStringList{QStringLiteral("schueler.dbf")});
        // Return opened the folder and did not finish the dialog.
        QVERIFY(dialog.isVisible());
    }

    void anUnavailableDriveIsRefused()
    {
        FaultyFileIo files;
        // Added with false, so selecting it is expected to bring up the unavailable-drive message.
        files.addVolume(QStringLiteral("/nirgends-laufwerk/"), QStringLiteral("fehlt"), false);
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        WorkingState state(prompter, files);
        state.transferPath = dir.path() + QLatin1Char('/');
        DbfImportDialog dialog(state, DbfImportDialog::EntryMode::AnyDbf);
        dialog.show();
        auto *drives = child<QComboBox>(&dialog, QStringLiteral("drv"));
        const int before = drives->currentIndex();
        prompter.expect(Prompter::Answer::Ok, QStringLiteral("Laufwerk nicht verfügbar!"));
        drives->setFocus();
        QTest::keyClick(drives, Qt::Key_End);
        QVERIFY(prompter.done());
        // One beep, an error icon, and the selection goes back to the drive chosen before.
        QCOMPARE(prompter.beeps, 1);
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Error);
        QCOMPARE(drives->currentIndex(), before);
    }

    void bothMainWindowsOpenTheWizard()
    {
        GradeBook book;
        book.open();
        QString opened;
        // Each modal is closed with Esc at once; only its name is kept, here kimp for the wizard.
        whenModalOpens([&](QWidget *modal) {
            opened = modal->objectName();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QVERIFY(book.window->entry(QStringLiteral("mimport"))->isEnabled());
        book.window->entry(QStringLiteral("mimport"))->trigger();
        QCOMPARE(opened, QStringLiteral("kimp"));
        // Not while a student is being admitted or changed.
        book.state.studentTransactionOpen = true;
        book.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Zuerst Schülertransaktion beenden!"));
        book.window->entry(QStringLiteral("mimport"))->trigger();
        QVERIFY(book.prompter.done());
    }

    void damagedFileIsNamedInTheInfo()
    {
        ImportFolder f;
        f.writeSktrans();
        QByteArray bytes = TestFiles::readBytes(f.path(QStringLiteral("in/SKTRANS.DBF")));
        // Sets the count's low byte to 9 while one record is stored; the upper count bytes are
        // still zero, so the header claims 9.
        bytes[4] = 9;
        TestFiles::writeBytes(f.path(QStringLiteral("in/SKTRANS.DBF")), bytes);
        // Four bytes, shorter than a header, so selecting the file gives the NotDbf message and ok
        // stays disabled.
        TestFiles::writeBytes(f.path(QStringLiteral("in/kaputt.dbf")), "kurz");
        DbfImportDialog dialog(f.state, DbfImportDialog::EntryMode::SkTrans);
        // The hint is already set at construction for the preselected SKTRANS.DBF.
        QCOMPARE(child<QLabel>(&dialog, QStringLiteral("lblhinweis"))->text(),
                 QStringLiteral("Die Datei enthält nur 1 vollständige Datensätze (laut Dateikopf 9)."));
        child<QRadioButton>(&dialog, QStringLiteral("op(1)"))->click();
        f.prompter.expect(Prompter::Answer::Ok,
                          QStringLiteral("Die Datei \"kaputt.dbf\" ist keine gültige dBASE-Datei."));
        auto *files = child<QListWidget>(&dialog, QStringLiteral("fle"));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(files->findItems(QStringLiteral("kaputt.dbf"), Qt::MatchExactly)[0]).center());
        QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("ok"))->isEnabled());
        QVERIFY(f.prompter.done());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestImportDialogs)
#include "test_importdialogs.moc"
