/*
 * Tests the class-file functions without a GUI: inserting students into the in-memory roster in
 * the configured sort order, refusing a full class and a duplicate student number, loading and
 * saving the line-based class file, checking designations, handing out student numbers across all
 * classes of the year, splitting a name field, and re-sorting every class file. Folder extends
 * ClassFolder with pend, which fills state.roster.pendingRecord for insertStudent to take, and
 * names, which reads the roster's students from index 1 up to count. Prompts are scripted with
 * prompter.expect before the call that raises them and checked afterwards through prompter.shown,
 * prompter.beeps and prompter.done.
 */
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

#include "classes/classfile.h"
#include "setup/basicsettings.h"
#include "state/filecatalog.h"
#include "state/workingstate.h"
#include "classfixture.h"

namespace {

using Answer = Prompter::Answer;

struct Folder : ClassFolder
{
    // The pending record is cleared first so that no field of the previous insert leaks into this
    // one.
    void pend(const QString &name, const QString &number = {})
    {
        state.roster.pendingRecord.clear();
        state.roster.pendingRecord.nameField = name;
        state.roster.pendingRecord.studentNumber = number;
    }

    // Roster slots are read from index 1 to count; this helper leaves index 0 out.
    QStringList names() const
    {
        QStringList result;
        for (int i = 1; i <= state.roster.count; ++i)
            result << state.roster.students[i].nameField;
        return result;
    }
};

} // namespace

class TestClassFile : public QObject
{
    Q_OBJECT

private slots:
    // The first character of a name field is the sex: sort order 0 ignores it, 1 puts girls first
    // and 2 boys first, and "f" and "w" both count as female. Case is ignored, "Ö" sorts between
    // "O" and "P", and the surname is compared before the first name, so "Maier, Hans" comes
    // before "Maierhofer, Al" although "H" follows "A".
    void rosterOrder_data()
    {
        QTest::addColumn<int>("sortOrder");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("girls first") << 1 << QStringList{"mAdler, Bernd", "fZorn, Anna"}
                                     << QStringList{"fZorn, Anna", "mAdler, Bernd"};
        QTest::newRow("sex not considered")
            << 0 << QStringList{"fZorn, Anna", "mAdler, Bernd"}
            << QStringList{"mAdler, Bernd", "fZorn, Anna"};
        QTest::newRow("boys first") << 2 << QStringList{"wZorn, Anna", "mAdler, Bernd"}
                                    << QStringList{"mAdler, Bernd", "wZorn, Anna"};
        QTest::newRow("case ignored")
            << 0 << QStringList{"mzorn, Udo", "mAdler, Bernd", "wbecker, Eva"}
            << QStringList{"mAdler, Bernd", "wbecker, Eva", "mzorn, Udo"};
        QTest::newRow("German umlauts")
            << 0 << QStringList{"mPaul, Tim", "mÖzil, Ali", "mOtto, Ben"}
            << QStringList{"mOtto, Ben", "mÖzil, Ali", "mPaul, Tim"};
        QTest::newRow("surname before first name")
            << 1 << QStringList{"mMaierhofer, Al", "mMaier, Hans", "mMaier, Anna"}
            << QStringList{"mMaier, Anna", "mMaier, Hans", "mMaierhofer, Al"};
        QTest::newRow("girls first, both sexes sorted")
            << 1 << QStringList{"mBerg, Udo", "fAhrens, Eva", "mAbel, Jan", "fZahn, Ida"}
            << QStringList{"fAhrens, Eva", "fZahn, Ida", "mAbel, Jan", "mBerg, Udo"};
    }

    // After each insert currentStudent points at the record just inserted, wherever the sort
    // placed it.
    void rosterOrder()
    {
        QFETCH(int, sortOrder);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, expected);
        Folder f;
        f.state.settings.studentSortOrder = qint16(sortOrder);
        for (const QString &name : inserted) {
            f.pend(name);
            QVERIFY(insertStudent(f.state));
            QCOMPARE(f.state.roster.students[f.state.roster.currentStudent].nameField, name);
        }
        QCOMPARE(f.names(), expected);
        QCOMPARE(f.state.dialogResult, qint16(0));
    }

    // Names that differ only in case count as equal, and the newer one goes after the older, so it
    // lands at index 2.
    void sameNameGoesAfter()
    {
        Folder f;
        f.pend(QStringLiteral("mMaier, Hans"), QStringLiteral(" 1"));
        QVERIFY(insertStudent(f.state));
        f.pend(QStringLiteral("mmaier, hans"), QStringLiteral(" 2"));
        QVERIFY(insertStudent(f.state));
        QCOMPARE(f.state.roster.currentStudent, 2);
        QCOMPARE(f.state.roster.students[2].studentNumber, QStringLiteral(" 2"));
    }

    // The roster holds at most 40 students: 39 loaded plus one fits, while 40 loaded leaves the
    // new one out.
    void fullClass_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("39 students") << 39 << true;
        QTest::newRow("40 students") << 40 << false;
    }

    // Whether refused or not, count ends at 40; the refusal shows the error "Zielklasse ist voll!"
    // and sets dialogResult to 27, against 0 on success.
    void fullClass()
    {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        Folder f;
        f.writeClass(QStringLiteral("5a07.quk"), QString(), numberedStudents(size));
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        if (!accepted)
            f.prompter.expect(Answer::Ok, QStringLiteral("Zielklasse ist voll!"));
        f.pend(QStringLiteral("wNeu, Lea"), QStringLiteral(" 99"));
        QCOMPARE(insertStudent(f.state), accepted);
        QCOMPARE(f.state.roster.count, 40);
        QCOMPARE(f.state.dialogResult, qint16(accepted ? 0 : 27));
        QVERIFY(f.prompter.done());
        if (!accepted) {
            QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Error);
            QCOMPARE(f.prompter.shown[0].text, QStringLiteral("Zielklasse ist voll!"));
        }
    }

    // Numbers are compared without their blanks, so " 5" clashes with "5 ". The values "0" and
    // empty never count as clashes, so students without a number can be inserted side by side.
    void duplicateNumbers_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("same number") << " 5" << " 5" << false;
        QTest::newRow("same value, other blanks") << " 5" << "5 " << false;
        QTest::newRow("other number") << " 5" << " 6" << true;
        QTest::newRow("both 0") << "0" << " 0" << true;
        QTest::newRow("both empty") << "" << "" << true;
    }

    // A clash beeps once and shows an error naming the student without the sex letter and the
    // active class, and the roster keeps only the first student.
    void duplicateNumbers()
    {
        QFETCH(QString, existing);
        QFETCH(QString, pending);
        QFETCH(bool, accepted);
        Folder f;
        f.state.activeClass = QStringLiteral("5a");
        f.pend(QStringLiteral("mAlt, Otto"), existing);
        QVERIFY(insertStudent(f.state));
        if (!accepted)
            f.prompter.expect(Answer::Ok);
        f.pend(QStringLiteral("wHuber, Anna"), pending);
        QCOMPARE(insertStudent(f.state), accepted);
        QCOMPARE(f.state.roster.count, accepted ? 2 : 1);
        if (!accepted) {
            QCOMPARE(f.prompter.shown[0].text,
                     QStringLiteral("Huber, Anna (Schüler mit gleicher Nummer) ist schon\n"
                                    "in 5a, wird NICHT einsortiert!"));
            QCOMPARE(f.prompter.shown[0].icon, Prompter::Icon::Error);
            QCOMPARE(f.prompter.beeps, 1);
            QCOMPARE(f.state.dialogResult, qint16(27));
        }
    }

    void loadAndSaveKeepTheLayout()
    {
        Folder f;
        const QStringList lines = {" 2 ",         "Frau Kühn",  "wHuber, Anna", " 3", "12.03.1995",
                                   "D",           "ev ",        "MUM",          "   ", "0",
                                   "0761 12",     "x",          "mMaier, Hans", " 17", "",
                                   "Tü ",         "rk ",        " F ",          "BK ", "1",
                                   "",            "1"};
        TestFiles::writeLines(f.path(QStringLiteral("5a07.quk")), lines);
        f.state.activeClass = QStringLiteral("5a");
        f.state.roster.currentStudent = 2;
        QVERIFY(loadClass(f.state));
        QCOMPARE(f.state.roster.count, 2);
        QCOMPARE(f.state.roster.classHeader, QStringLiteral("Frau Kühn"));
        QCOMPARE(f.state.roster.students[1].telephone, QStringLiteral("0761 12"));
        QCOMPARE(f.state.roster.students[1].marker, QStringLiteral("0"));
        QCOMPARE(f.state.roster.students[2].marker, QStringLiteral("0"));
        QCOMPARE(f.state.roster.currentStudent, 0);
        QVERIFY(saveClass(f.state));
        QStringList expected = lines;
        expected[11] = QStringLiteral("0");
        expected[21] = QStringLiteral("0");
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("5a07.quk"))), expected);
        QVERIFY(TestFiles::readBytes(f.path(QStringLiteral("5a07.quk"))).startsWith(" 2 \r\nFrau K\xFChn\r\n"));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // An empty class is saved as its count and header alone; loading it back gives count 0 and
    // restores the cleared header.
    void emptyClassFile()
    {
        Folder f;
        f.state.activeClass = QStringLiteral("s8");
        f.state.roster.classHeader = QStringLiteral("Sport");
        QVERIFY(saveClass(f.state));
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("s807.quk"))),
                 QByteArray(" 0 \r\nSport\r\n"));
        f.state.roster.classHeader.clear();
        QVERIFY(loadClass(f.state));
        QCOMPARE(f.state.roster.count, 0);
        QCOMPARE(f.state.roster.classHeader, QStringLiteral("Sport"));
    }

    void abandonedLoad_data()
    {
        QTest::addColumn<QStringList>("lines"); // empty: no file
        QTest::addColumn<QString>("promptPart");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("activeClass");
        QTest::newRow("missing file") << QStringList() << "5a07.quk" << 0 << "";
        QTest::newRow("count above 40") << QStringList{" 41 ", "x"} << "41" << 0 << "";
        QTest::newRow("count not a number") << QStringList{"viele", "x"} << "viele" << 0 << "";
        QStringList short1 = {" 2 ", "Kopf", "mA, B", " 1", "", "", "", "", "", "0", "", "0",
                              "mC, D", " 2", ""};
        QTest::newRow("second student cut off") << short1 << "Dateiende" << 1 << "5a";
    }

    // The roster starts with count 3 and a name in slot 3 so the test can see that a failed load
    // also clears slots of the class held before. Answering Cancel to the error prompt makes
    // loadClass give up and return false with dialogResult 27.
    void abandonedLoad()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, promptPart);
        QFETCH(int, count);
        QFETCH(QString, activeClass);
        Folder f;
        if (!lines.isEmpty())
            TestFiles::writeLines(f.path(QStringLiteral("5a07.quk")), lines);
        // The roster still holds another class.
        f.state.roster.count = 3;
        f.state.roster.students[3].nameField = QStringLiteral("mAlt, Otto");
        f.state.activeClass = QStringLiteral("5a");
        f.prompter.expect(Answer::Cancel, promptPart);
        QVERIFY(!loadClass(f.state));
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[0].title, QStringLiteral("Fehler aufgetreten"));
        QCOMPARE(f.state.dialogResult, qint16(27));
        QCOMPARE(f.state.roster.count, count);
        QCOMPARE(f.state.activeClass, activeClass);
        QVERIFY(f.state.roster.students[3].nameField.isEmpty());
        QVERIFY(f.state.roster.students[2].nameField.isEmpty());
    }

    void countAboveFortyRetried()
    {
        Folder f;
        const QString file = f.path(QStringLiteral("5a07.quk"));
        TestFiles::writeLines(file, {QStringLiteral(" 41 "), QStringLiteral("x")});
        f.state.activeClass = QStringLiteral("5a");
        f.prompter.expect(Answer::Retry, QStringLiteral("41"));
        // The file is mended while the prompt is open; Retry reads it anew.
        TestFiles::writeLines(file, {QStringLiteral(" 0 "), QStringLiteral("Kopf")});
        QVERIFY(loadClass(f.state));
        QCOMPARE(f.state.roster.classHeader, QStringLiteral("Kopf"));
    }

    // Refused are "..", path separators, a colon, control characters, blanks, eight or more
    // characters, the empty string and letters outside ASCII; letters and digits up to seven
    // characters, in either case, are accepted.
    void invalidDesignationRefused_data()
    {
        QTest::addColumn<QString>("designation");
        QTest::newRow("parent folder") << "..";
        QTest::newRow("separator") << "5a/b";
        QTest::newRow("back slash") << "5a\\b";
        QTest::newRow("colon") << "c:5a";
        QTest::newRow("control character") << "5a\t";
        QTest::newRow("blank") << "5 a";
        QTest::newRow("eight characters") << "abcdefgh";
        QTest::newRow("empty") << "";
        QTest::newRow("umlaut") << "5ä";
    }

    // Both saveClass and loadClass refuse such a designation before touching the folder: each
    // beeps once and shows a prompt about the designation, and the folder stays empty, so no file
    // or path is built from it.
    void invalidDesignationRefused()
    {
        QFETCH(QString, designation);
        Folder f;
        QVERIFY(!isValidDesignation(designation));
        f.state.activeClass = designation;
        f.prompter.expect(Answer::Ok, QStringLiteral("Klassenbezeichnung"));
        QVERIFY(!saveClass(f.state));
        f.state.activeClass = designation;
        f.prompter.expect(Answer::Ok, QStringLiteral("Klassenbezeichnung"));
        QVERIFY(!loadClass(f.state));
        QCOMPARE(f.state.dialogResult, qint16(27));
        QCOMPARE(f.prompter.beeps, 2);
        QVERIFY(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(isValidDesignation(QStringLiteral("sport7")));
        QVERIFY(isValidDesignation(QStringLiteral("10B")));
    }

    // findClass compares the active designation with the listed files without regard to case and
    // returns the index of the match, 0 here, or -1 when none matches. Saving then writes to the
    // existing "5A07.quk" rather than creating "5a07.quk".
    void designationCaseIgnored()
    {
        Folder f;
        f.writeClass(QStringLiteral("5A07.quk"), QStringLiteral("Kopf"), {"mA, B| 1"});
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QCOMPARE(findClass(f.state), 0);
        QVERIFY(loadClass(f.state));
        QCOMPARE(f.state.roster.count, 1);
        f.state.roster.classHeader = QStringLiteral("Neu");
        QVERIFY(saveClass(f.state));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"5A07.quk"});
        f.state.activeClass = QStringLiteral("5b");
        QCOMPARE(findClass(f.state), -1);
    }

    // The file name is designation, year and ".quk", so year "08" turns class 6a into "6a08.quk"
    // instead of the "07" file.
    void saveForAnotherYear()
    {
        Folder f;
        f.state.activeClass = QStringLiteral("6a");
        f.pend(QStringLiteral("mA, B"), QStringLiteral(" 1"));
        QVERIFY(insertStudent(f.state));
        QVERIFY(saveClassForYear(f.state, QStringLiteral("08")));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"6a08.quk"});
    }

    // Removing the current student moves the later ones down by one and empties the last slot;
    // with currentStudent 0 nothing is removed.
    void removeStudentClosesTheGap()
    {
        Folder f;
        for (const char *name : {"mA, A", "mB, B", "mC, C"}) {
            f.pend(QString::fromUtf8(name));
            QVERIFY(insertStudent(f.state));
        }
        f.state.roster.currentStudent = 2;
        removeStudent(f.state);
        QCOMPARE(f.names(), (QStringList{"mA, A", "mC, C"}));
        QVERIFY(f.state.roster.students[3].nameField.isEmpty());
        f.state.roster.currentStudent = 0;
        removeStudent(f.state);
        QCOMPARE(f.state.roster.count, 2);
    }

    // The first number is one above the highest trimmed number in all classes of the year, written
    // with a leading blank. With numbers "" and "0" only, none counts, so it is " 1"; with 3, 17
    // and 40 in s8 it is " 41". The 500 in "5a06.quk" belongs to another year and is ignored.
    void studentNumbers_data()
    {
        QTest::addColumn<QStringList>("numbers5a"); // numbers in 5a07.quk
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("no numbers anywhere") << QStringList{"", "0"} << " 1" << " 2";
        QTest::newRow("highest of all classes") << QStringList{" 3", " 17"} << " 41" << " 42";
    }

    // Reading the other class files must leave the active class s8 and its one-student roster as
    // they were.
    void studentNumbers()
    {
        QFETCH(QStringList, numbers5a);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Folder f;
        QStringList students;
        for (const QString &n : numbers5a)
            students << QStringLiteral("mX, Y|") + n;
        f.writeClass(QStringLiteral("5a07.quk"), {}, students);
        const bool withNumbers = numbers5a.contains(QStringLiteral(" 17"));
        f.writeClass(QStringLiteral("s807.quk"), {}, {withNumbers ? "mZ, Z| 40" : "mZ, Z|"});
        f.writeClass(QStringLiteral("5a06.quk"), {}, {"mOld, Year| 500"});
        f.listClasses();
        f.state.activeClass = QStringLiteral("s8");
        QVERIFY(loadClass(f.state));
        QCOMPARE(nextStudentNumber(f.state), first);
        QCOMPARE(f.state.activeClass, QStringLiteral("s8"));
        QCOMPARE(f.state.roster.count, 1);
        // Later numbers continue without looking at the files again.
        f.writeClass(QStringLiteral("7c07.quk"), {}, {"mNeu, N| 300"});
        f.listClasses();
        QCOMPARE(nextStudentNumber(f.state), second);
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // A class whose file could not be read may hold any number: none is handed out until every
    // class was read.
    void unreadableClassLeavesNoNumberHandedOut()
    {
        Folder f;
        f.writeClass(QStringLiteral("5a07.quk"), {}, {"mX, Y| 12"});
        TestFiles::writeLines(f.path(QStringLiteral("7c07.quk")),
                              {QStringLiteral(" 2 "), QStringLiteral("Kopf"), QStringLiteral("wZorn, Anna")});
        f.listClasses();
        f.prompter.expect(Answer::Cancel, QStringLiteral("Dateiende"));
        QCOMPARE(nextStudentNumber(f.state), QString());
        QCOMPARE(f.state.lastStudentNumber, -1);
        QVERIFY(f.prompter.done());
        f.writeClass(QStringLiteral("7c07.quk"), {}, {"wZorn, Anna| 30"});
        QCOMPARE(nextStudentNumber(f.state), QStringLiteral(" 31"));
    }

    // The first character gives the sex without regard to case, with "f" read as "w"; the rest
    // splits at the comma into surname and first name. A leading group such as "5a " or "10b "
    // stays in the surname for the window, while the list form moves it behind the surname in
    // brackets. A leading word of letters, or digits without a following blank, is left alone, and
    // an empty field gives sex "w".
    void splitName_data()
    {
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<bool>("forList");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("male") << "mMaier, Hans" << false << "m" << "Maier" << "Hans";
        QTest::newRow("capital M") << "MMaier, Hans" << false << "m" << "Maier" << "Hans";
        QTest::newRow("f reads as w") << "fHuber, Anna" << false << "w" << "Huber" << "Anna";
        QTest::newRow("no comma") << "wHuber" << false << "w" << "Huber" << "";
        QTest::newRow("group, window") << "w5a Huber, Anna" << false << "w" << "5a Huber" << "Anna";
        QTest::newRow("group, list") << "w5a Huber, Anna" << true << "w" << "Huber(5a)" << "Anna";
        QTest::newRow("class 10, list") << "m10b Graf von Berg, Jo" << true << "m"
                                        << "Graf von Berg(10b)" << "Jo";
        QTest::newRow("letter surname, list") << "mVan Dyk, Tom" << true << "m" << "Van Dyk" << "Tom";
        QTest::newRow("digits without blank") << "m5a, X" << true << "m" << "5a" << "X";
        QTest::newRow("empty") << "" << true << "w" << "" << "";
    }

    // splitStudentName reads the current student, so the field is placed in slot 1 and that slot
    // selected.
    void splitName()
    {
        QFETCH(QString, nameField);
        QFETCH(bool, forList);
        Folder f;
        f.state.roster.count = 1;
        f.state.roster.students[1].nameField = nameField;
        f.state.roster.currentStudent = 1;
        const StudentName name = splitStudentName(f.state, forList);
        QTEST(name.sex, "sex");
        QTEST(name.surname, "surname");
        QTEST(name.firstName, "firstName");
    }

    // Re-sorting rewrites each file of the year in the new order and also the female letter, "f"
    // under order 1 and "w" under order 2, keeping the header and students whose numbers clash. A
    // file of another year stays byte for byte the same, and the active class is loaded again in
    // its new order.
    void resortRewritesEveryClassOfTheYear()
    {
        Folder f;
        f.state.settings.studentSortOrder = 0;
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"),
                     {"mAdler, Bernd| 1", "wZorn, Anna| 2"});
        // Numbers that clash in a file are kept; the re-sort drops nobody.
        f.writeClass(QStringLiteral("s807.quk"), {}, {"mBerg, Udo| 7", "w5a Zorn, Anna| 7"});
        f.writeClass(QStringLiteral("5a06.quk"), {}, {"mAdler, Bernd| 1", "wZorn, Anna| 2"});
        const QByteArray otherYear = TestFiles::readBytes(f.path(QStringLiteral("5a06.quk")));
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));

        f.state.settings.studentSortOrder = 1;
        resortAllClasses(f.state);
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")),
                 (QStringList{"fZorn, Anna", "mAdler, Bernd"}));
        QCOMPARE(f.namesInFile(QStringLiteral("s807.quk")),
                 (QStringList{"f5a Zorn, Anna", "mBerg, Udo"}));
        QCOMPARE(TestFiles::readLines(f.path(QStringLiteral("5a07.quk")))[1], QStringLiteral("Kopf"));
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("5a06.quk"))), otherYear);
        // The active class is loaded again in its new order.
        QCOMPARE(f.state.activeClass, QStringLiteral("5a"));
        QCOMPARE(f.names(), (QStringList{"fZorn, Anna", "mAdler, Bernd"}));

        f.state.settings.studentSortOrder = 2;
        resortAllClasses(f.state);
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")),
                 (QStringList{"mAdler, Bernd", "wZorn, Anna"}));
        f.state.activeClass = QStringLiteral("s8");
        QVERIFY(loadClass(f.state));
        QCOMPARE(f.names(), (QStringList{"mBerg, Udo", "w5a Zorn, Anna"}));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // Applying unchanged settings leaves the file untouched, bytes included; only a changed sort
    // order re-sorts, here also turning "fZorn" into "wZorn".
    void basicSettingsResortOnlyWhenTheOrderChanges()
    {
        Folder f;
        f.writeClass(QStringLiteral("5a07.quk"), {}, {"mAdler, Bernd| 1", "fZorn, Anna| 2"});
        const QByteArray unsorted = TestFiles::readBytes(f.path(QStringLiteral("5a07.quk")));
        BasicSettingsInput input = basicSettingsOf(f.state);
        applyBasicSettings(f.state, input);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("5a07.quk"))), unsorted);
        input.sortOrder = 2;
        applyBasicSettings(f.state, input);
        QCOMPARE(f.namesInFile(QStringLiteral("5a07.quk")),
                 (QStringList{"mAdler, Bernd", "wZorn, Anna"}));
    }

    // A class file that breaks off raises the load prompt; after Cancel the re-sort leaves that
    // file exactly as it was.
    void resortLeavesAnUnreadableClassAlone()
    {
        Folder f;
        const QString file = f.path(QStringLiteral("5a07.quk"));
        TestFiles::writeLines(file, {QStringLiteral(" 2 "), QStringLiteral("Kopf"),
                                     QStringLiteral("wZorn, Anna")});
        const QByteArray before = TestFiles::readBytes(file);
        f.prompter.expect(Answer::Cancel, QStringLiteral("Dateiende"));
        resortAllClasses(f.state);
        QCOMPARE(TestFiles::readBytes(file), before);
    }
};

QTEST_GUILESS_MAIN(TestClassFile)
#include "test_classfile.moc"
