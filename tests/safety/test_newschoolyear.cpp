/*
 * Checks the change to the next school year from plan to disk. planNewSchoolYear reads a
 * WorkingState opened on a NewYearFolder into a NewYearPlan, and startNewSchoolYear carries the
 * plan out. Each prompt along the way is answered by a ScriptedPrompter, in the order its
 * expectations were set. FaultyFileIo makes one named step (Create, Sync, Write, Remove, Commit,
 * Read, Move) fail for a given file, and folder snapshots taken before and after show byte for
 * byte what a failed or refused change left. The helpers in the anonymous namespace turn plans,
 * file lists and class files into string lists so QCOMPARE can compare them whole.
 */
#include <QDir>
#include <QTest>

#include "classes/classfile.h"
#include "state/filecatalog.h"
#include "state/settings.h"
#include "faultyfileio.h"
#include "newyearfolder.h"
#include "recordingviews.h"
#include "safety/newschoolyear.h"
#include "scriptedprompter.h"
#include "testfiles.h"

namespace {

using Answer = Prompter::Answer;

// The prompt texts the scripted prompter is told to expect: the question that starts the change,
// the question whether to delete the old year, the closing note naming the old year's folder, and
// the endings of a refused or failed change. Tests elsewhere expect only a file name or part of a
// message as the prompt text.
const QString kAskStart = QStringLiteral("Wollen Sie fortfahren?");
const QString kAskDelete = QStringLiteral("Sollen die alten Daten von der Festplatte gelöscht werden?");
const QString kDone = QStringLiteral("Die Daten des alten Schuljahrs liegen im Ordner");
const QString kNothingChanged = QStringLiteral("Es wurde nichts geändert.");
// Also the whole last message of a failed change whose new-year class files could all be put back
// (see notEnteredChangeLeftNewYearClassesWritten); when one cannot go back, more text follows it.
const QString kNotEntered =
    QStringLiteral("Das neue Schuljahr konnte nicht eingetragen werden. Es wurde nichts gelöscht.");

// The plan's classes as lines: "carry 5a 6a" or "skip 10a leaving".
QStringList classLines(const NewYearPlan &plan)
{
    // Keeps the plan's order, so the expected lists below also check how the plan sorts its
    // classes.
    QStringList lines;
    for (const NewYearClass &cls : plan.classes) {
        // Carried classes show both designations; leaving classes and groups show only the old
        // one, because neither gets a file in the new year.
        switch (cls.kind) {
        case NewYearClass::Kind::Carried:
            lines << QStringLiteral("carry %1 %2").arg(cls.oldDesignation, cls.newDesignation);
            break;
        case NewYearClass::Kind::Leaving:
            lines << QStringLiteral("skip %1 leaving").arg(cls.oldDesignation);
            break;
        case NewYearClass::Kind::Group:
            lines << QStringLiteral("skip %1 group").arg(cls.oldDesignation);
            break;
        }
    }
    return lines;
}

QStringList names(const QList<NewYearFile> &files)
{
    QStringList list;
    for (const NewYearFile &f : files)
        list << (f.where == 0 ? QString() : QStringLiteral("%1:").arg(f.where)) + f.name;
    return list;
}

// The students of a class file: "name number repeater" each.
QStringList studentsOf(const QString &path)
{
    // The file is read as lines, with two header lines (the count, then the head text) followed by
    // ten lines per student. Line i is the name, i + 1 the number, and i + 7 the repeater field.
    const QStringList lines = TestFiles::readLines(path);
    QStringList students;
    // The loop takes only whole records, since i + 9 must be a valid index. A file of 22 lines
    // gives students at 2 and 12 and stops at 22, and a cut-off last record is left out.
    for (int i = 2; i + 9 < lines.size(); i += 10)
        students << lines[i] + QLatin1Char(' ') + lines[i + 1] + QLatin1Char(' ') + lines[i + 7];
    return students;
}

} // namespace

// The change to the next school year: which classes go up and how, the numbering, what is kept
// and what is deleted, and that nothing of the old year is lost on the way.
class TestNewSchoolYear : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the old designations and the highest level, and expects the plan's lines,
    // which the rows show sorted as text by old designation ("10a" before "5a").
    void classesGoUpOneLevel_data()
    {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<int>("highest");
        QTest::addColumn<QStringList>("expected");
        // With highest 10, "10a" is at the highest level and leaves, while "11a", above it, is
        // still carried to "12a".
        QTest::newRow("levels, leaving class, a level above the highest")
            << QStringList{"5a", "5b", "9c", "10a", "11a"} << 10
            << QStringList{"skip 10a leaving", "carry 11a 12a", "carry 5a 6a", "carry 5b 6b",
                           "carry 9c 10c"};
        // Designations that do not start with a level, and level 0 ("0a"), are groups and are
        // skipped, not carried.
        QTest::newRow("groups stay") << QStringList{"sport", "s8", "0a", "7b"} << 10
                                     << QStringList{"skip 0a group", "carry 7b 8b", "skip s8 group",
                                                    "skip sport group"};
        // The leading zero is dropped: level 05 plus one is written as "6", not "06".
        QTest::newRow("leading zero follows all digits")
            << QStringList{"05a"} << 10 << QStringList{"carry 05a 6a"};
        // A level may grow a digit, so "99a" becomes "100a", and a class with no letter ("10")
        // stays without one.
        QTest::newRow("two-digit level becomes three digits")
            << QStringList{"99a", "10"} << 12 << QStringList{"carry 10 11", "carry 99a 100a"};
        QTest::newRow("other highest level") << QStringList{"10a", "12b"} << 12
                                             << QStringList{"carry 10a 11a", "skip 12b leaving"};
    }

    void classesGoUpOneLevel()
    {
        QFETCH(QStringList, classes);
        QFETCH(int, highest);
        QFETCH(QStringList, expected);
        // Each class gets 2 students, and first steps on by that 2, so no student number appears
        // in two classes.
        NewYearFolder folder;
        folder.writeSettings(qint16(highest));
        int first = 1;
        for (const QString &c : classes) {
            folder.writeClass(c + QStringLiteral("07.quk"), NewYearFolder::students(c, 2, first));
            first += 2;
        }
        ScriptedPrompter prompter;
        auto state = folder.open(prompter, FileIo::standard());
        const NewYearPlan plan = planNewSchoolYear(*state);
        // An empty refusal means the plan was accepted, so its classes can be compared.
        QCOMPARE(plan.refusal, QString());
        QCOMPARE(classLines(plan), expected);
    }

    void schoolYearAdvances_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("next");
        QTest::newRow("07") << "07" << "08";
        QTest::newRow("09") << "09" << "10";
        // The school year is kept as two digits and wraps from 99 to 00.
        QTest::newRow("99") << "99" << "00";
    }

    void schoolYearAdvances()
    {
        QFETCH(QString, year);
        QFETCH(QString, next);
        NewYearFolder folder(year);
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a") + year + QStringLiteral(".quk"),
                          NewYearFolder::students(QStringLiteral("A"), 1, 1));
        ScriptedPrompter prompter;
        // Expected in this order: the start question, No to deleting the old data, then the
        // closing note.
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::No, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        auto state = folder.open(prompter, FileIo::standard());
        QVERIFY(startNewSchoolYear(*state));
        // The new year appears in the state, as the first line of the settings file initn2.quc,
        // and in the class file name, which now carries both the new level and the new year
        // ("5a07" style names become "6a08").
        QCOMPARE(state->settings.schoolYear, next);
        QCOMPARE(TestFiles::readLines(folder.file(QStringLiteral("initn2.quc"))).value(0), next);
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("6a") + next + QStringLiteral(".quk"))));
        QCOMPARE(state->classList, QStringList{QStringLiteral("6a")});
    }

    // Students are numbered anew from 1 across all carried classes in the order 5a, 5b, 9c,
    // whatever their old numbers (30, 7, none, 2), and the repeater field ("1", "x") is reset to
    // 0.
    void studentsAreNumberedAcrossClasses()
    {
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"),
                          {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 30"), QStringLiteral("1")},
                           {QStringLiteral("mBauer, Bernd"), QStringLiteral(" 7")}},
                          QStringLiteral("Frau Huber"));
        folder.writeClass(QStringLiteral("5b07.quk"), {{QStringLiteral("mCarl, Conrad"), {}}});
        folder.writeClass(QStringLiteral("9c07.quk"),
                          {{QStringLiteral("fDorn, Doris"), QStringLiteral(" 2"), QStringLiteral("x")}});
        ScriptedPrompter prompter;
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::No, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        auto state = folder.open(prompter, FileIo::standard());
        QVERIFY(startNewSchoolYear(*state));
        QCOMPARE(studentsOf(folder.file(QStringLiteral("6a08.quk"))),
                 (QStringList{"fAdler, Anna 1 0", "mBauer, Bernd 2 0"}));
        QCOMPARE(studentsOf(folder.file(QStringLiteral("6b08.quk"))), QStringList{"mCarl, Conrad 3 0"});
        QCOMPARE(studentsOf(folder.file(QStringLiteral("10c08.quk"))), QStringList{"fDorn, Doris 4 0"});
        // The header and the other fields are carried unchanged.
        const QStringList lines = TestFiles::readLines(folder.file(QStringLiteral("6a08.quk")));
        // The class header keeps the count " 2 " and the head text "Frau Huber". The first
        // student's name, new number "1" and the field after it follow.
        QCOMPARE(lines.mid(0, 5), (QStringList{" 2 ", "Frau Huber", "fAdler, Anna", "1", "01.02.2000"}));
        // 22 lines: two header lines plus two students of ten lines each.
        QCOMPARE(lines.size(), 22);
        // The old year's files stay when they are not to be deleted.
        QCOMPARE(studentsOf(folder.file(QStringLiteral("5a07.quk"))),
                 (QStringList{"fAdler, Anna  30 1", "mBauer, Bernd  7 0"}));
    }

    // A new-year class that stays (5b08.quk, number 40) moves the numbering on: the carried
    // students get 41 and 42. 6A08.quk differs from the carried 6a08.quk only in letter case, so
    // it is replaced and its 90 is not counted.
    void numbersContinueAfterNewYearClassesThatStay()
    {
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 2, 1));
        // A class of the new year imported already keeps its numbers; one that the change
        // writes anew (letter case aside) does not count.
        folder.writeClass(QStringLiteral("5b08.quk"), {{QStringLiteral("mNeu, Nils"), QStringLiteral(" 40")}});
        folder.writeClass(QStringLiteral("6A08.quk"), {{QStringLiteral("mAlt, Otto"), QStringLiteral(" 90")}});
        ScriptedPrompter prompter;
        auto state = folder.open(prompter, FileIo::standard());
        const NewYearPlan plan = planNewSchoolYear(*state);
        // Only 5a is carried; the new-year classes already present are not part of the plan's
        // classes.
        QCOMPARE(plan.classes.size(), 1);
        QVERIFY(plan.classes[0].replacesFile);
        // roster.students is read from index 1, so indices 1 and 2 are the two students of 5a.
        QCOMPARE(plan.classes[0].roster.students[1].studentNumber, QStringLiteral("41"));
        QCOMPARE(plan.classes[0].roster.students[2].studentNumber, QStringLiteral("42"));
        // The file about to be replaced goes into the safety copy; the one that stays is left out.
        QVERIFY(names(plan.safetyCopy).contains(QStringLiteral("6A08.quk")));
        QVERIFY(!names(plan.safetyCopy).contains(QStringLiteral("5b08.quk")));

        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::No, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        QVERIFY(startNewSchoolYear(*state));
        // The file of that name is replaced, not joined by a second spelling.
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("6a08.quk"))));
        QCOMPARE(studentsOf(folder.file(QStringLiteral("6A08.quk"))).size(), 2);
        // After the change lastStudentNumber is back at -1, and the next number is found again as
        // 43, one past the highest in use, in the padded form with a leading space.
        QCOMPARE(state->lastStudentNumber, -1);
        QCOMPARE(nextStudentNumber(*state), QStringLiteral(" 43"));
    }

    // Each row is a folder the change must refuse: the row's file next to a good class 9c07.quk,
    // plus a picture. textPart is the piece of the error text expected.
    void refusalChangesNothing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("textPart");
        // A valid class file with count 1 and one student of ten lines, used as the good body of
        // the rows.
        const QStringList one = {" 1 ", "Kopf", "mA, B", " 1", "", "", "", "", "", "0", "", "0"};
        // "9abcdef" goes up to "10abcdef", which the plan refuses as a new designation too long.
        QTest::newRow("new designation too long") << one << "9abcdef07.quk" << "10abcdef";
        // "09c" and the "9c" written by the test both become "10c", so two classes would land in
        // one file.
        QTest::newRow("two classes become one") << one << "09c07.quk" << "Die Klassen 09c und 9c";
        // The header claims 50 students but the file has none; the error names the file.
        QTest::newRow("count beyond the roster")
            << QStringList{" 50 ", "Kopf"} << "5a07.quk" << "5a07.quk";
        // The first six lines stop inside the only student's record.
        QTest::newRow("file ends inside a student") << one.mid(0, 6) << "5a07.quk" << "5a07.quk";
    }

    void refusalChangesNothing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, fileName);
        QFETCH(QString, textPart);
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("9c07.quk"), NewYearFolder::students(QStringLiteral("C"), 2, 1));
        TestFiles::writeLines(folder.file(fileName), lines);
        folder.writeFile(QStringLiteral("q0000001.jpg"), "bild");
        const auto before = folder.snapshot();
        ScriptedPrompter prompter;
        // The refusal comes after Yes to the start question and is confirmed with Ok.
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::Ok, textPart);
        auto state = folder.open(prompter, FileIo::standard());
        QVERIFY(!startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        const auto &shown = prompter.shown.last();
        // A refusal is an error titled "Neues Schuljahr" whose text ends in kNothingChanged; the
        // folder is byte for byte as before and the year is still 07.
        QCOMPARE(shown.icon, Prompter::Icon::Error);
        QCOMPARE(shown.title, QStringLiteral("Neues Schuljahr"));
        QVERIFY(shown.text.endsWith(kNothingChanged));
        QCOMPARE(folder.snapshot(), before);
        QCOMPARE(state->settings.schoolYear, QStringLiteral("07"));
    }

    void anyAnswerButYesChangesNothing_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Cancel") << Answer::Cancel;
        QTest::newRow("No") << Answer::No;
    }

    // Any answer but Yes to the first question ends the change: exactly one prompt was shown, with
    // Yes, No and Cancel, one beep sounded and no file changed.
    void anyAnswerButYesChangesNothing()
    {
        QFETCH(Answer, answer);
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 3, 1));
        folder.writeGradeList(QStringLiteral("m5a.n07"));
        const auto before = folder.snapshot();
        ScriptedPrompter prompter;
        prompter.expect(answer, kAskStart);
        auto state = folder.open(prompter, FileIo::standard());
        QVERIFY(!startNewSchoolYear(*state));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].buttons, Prompter::Buttons::YesNoCancel);
        QCOMPARE(prompter.beeps, 1);
        QCOMPARE(folder.snapshot(), before);
    }

    // The whole change on a folder with everything a change meets: own files and files that
    // only look like them, pictures of carried, leaving and unknown students, a new-year class
    // to replace and one to keep, and three reconciliation sources.
    void wholeChange_data()
    {
        // keep answers No to the delete question and delete answers Yes; the rest of the change is
        // the same.
        QTest::addColumn<bool>("deleteOld");
        QTest::newRow("keep") << false;
        QTest::newRow("delete") << true;
    }

    void wholeChange()
    {
        QFETCH(bool, deleteOld);
        NewYearFolder folder;
        // Three reconciliation sources: a real folder, the program folder itself, and a folder
        // that does not exist. The highest level is 10.
        const QString source = folder.makeFolder(QStringLiteral("stick"));
        folder.writeSettings(10, {source, folder.path(), folder.path() + QStringLiteral("fehlt/")});
        // 5a is carried to 6a and replaces the 6a08.quk already there; 10a is at the highest level
        // and leaves; sport is a group; 5a06.quk belongs to another year.
        folder.writeClass(QStringLiteral("5a07.quk"),
                          {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 3"), QStringLiteral("1")},
                           {QStringLiteral("mBauer, Bernd"), QStringLiteral(" 7")}});
        folder.writeClass(QStringLiteral("10a07.quk"), {{QStringLiteral("mDorn, Dieter"), QStringLiteral(" 20")}});
        folder.writeClass(QStringLiteral("sport07.quk"), {{QStringLiteral("f5a Adler, Anna"), QStringLiteral(" 3")}});
        folder.writeClass(QStringLiteral("5a06.quk"), {{QStringLiteral("mAlt, Otto"), QStringLiteral(" 3")}});
        folder.writeClass(QStringLiteral("6a08.quk"), {{QStringLiteral("mVorher, Veit"), QStringLiteral(" 5")}});
        folder.writeGradeList(QStringLiteral("m5a.n07"));
        folder.writeGradeList(QStringLiteral("d10a.n07"));
        // notes.n07 and x-y07.quk carry the names of own files but not their content, so the plan
        // lists them as not its own and leaves them.
        folder.writeFile(QStringLiteral("notes.n07"), "kein Notenbuch");
        folder.writeFile(QStringLiteral("x-y07.quk"), " 0 \r\nKopf\r\n");
        // Pictures are named after student numbers: 3 is Anna, carried to number 1; 20 is Dieter
        // of the leaving class; 99 matches no student.
        folder.writeFile(QStringLiteral("q0000003.jpg"), "Anna");
        folder.writeFile(QStringLiteral("q0000020.jpg"), "Dieter");
        folder.writeFile(QStringLiteral("q0000099.jpg"), "niemand");
        folder.writeFile(QStringLiteral("plan.quc"), "Stundenplan");
        // The source also holds own files of the old year (5a07.quk, m5a.n07) and files of other
        // kinds, among them fremd07.quk, which the plan lists as "1:fremd07.quk".
        folder.writeClass(QStringLiteral("5a07.quk"), {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 3")}},
                          QStringLiteral("Kopf"), source);
        folder.writeGradeList(QStringLiteral("m5a.n07"), source);
        for (const QString &name : {QStringLiteral("initn2.quc"), QStringLiteral("plan.quc"),
                                    QStringLiteral("lehr.quc"), QStringLiteral("sen.dbf"),
                                    QStringLiteral("q07.dbf"), QStringLiteral("fremd07.quk")})
            folder.writeFile(name, "fremd", source);
        const auto before = folder.snapshot();
        const auto sourceBefore = folder.snapshot(source);

        ScriptedPrompter prompter;
        RecordingViews views;
        auto state = folder.open(prompter, FileIo::standard());
        state->views = &views;
        // A class and a grade list are loaded so the test can see that the change unloads them.
        state->activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(*state));
        state->gradeListFile = QStringLiteral("m5a.n07");
        const NewYearPlan plan = planNewSchoolYear(*state);
        QCOMPARE(plan.refusal, QString());
        QCOMPARE(names(plan.notOwnFiles),
                 (QStringList{"notes.n07", "x-y07.quk", "1:fremd07.quk"}));
        // Only the stick folder is used: the program folder given as a source is skipped, and the
        // missing folder is skipped as unreadable.
        QCOMPARE(plan.skippedSources.size(), 2);
        QCOMPARE(plan.skippedSources[0].reason, SkippedSource::Reason::ProgramFolder);
        QCOMPARE(plan.skippedSources[1].reason, SkippedSource::Reason::Unreadable);

        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(deleteOld ? Answer::Yes : Answer::No, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        QVERIFY(startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        // shown[1] is the delete question, asked with only Yes and No; shown[2] is the closing
        // note, an information.
        QCOMPARE(prompter.shown[1].buttons, Prompter::Buttons::YesNo);
        QCOMPARE(prompter.shown[2].icon, Prompter::Icon::Information);

        const auto after = folder.snapshot();
        // The new year: carried class with new numbers, the settings, the pictures.
        QCOMPARE(after.at(QStringLiteral("initn2.quc")).left(4), QByteArray("08\r\n"));
        QCOMPARE(studentsOf(folder.file(QStringLiteral("6a08.quk"))),
                 (QStringList{"fAdler, Anna 1 0", "mBauer, Bernd 2 0"}));
        QVERIFY(!after.count(QStringLiteral("11a08.quk")));
        QVERIFY(!after.count(QStringLiteral("sport08.quk")));
        // Anna's picture moved from q0000003.jpg to her new number 1; the pictures of the leaving
        // student and of the unknown number are gone from the program folder.
        QCOMPARE(after.at(QStringLiteral("q0000001.jpg")), QByteArray("Anna"));
        for (const char *gone : {"q0000003.jpg", "q0000020.jpg", "q0000099.jpg"})
            QVERIFY2(!after.count(QString::fromLatin1(gone)), gone);
        // The old year's own files go only on Yes; files that merely look like them stay.
        for (const char *own : {"5a07.quk", "10a07.quk", "sport07.quk", "m5a.n07", "d10a.n07"})
            QCOMPARE(after.count(QString::fromLatin1(own)), deleteOld ? 0u : 1u);
        // These are compared byte for byte, so "merely look like" includes unchanged content.
        for (const char *other : {"notes.n07", "x-y07.quk", "5a06.quk", "plan.quc"})
            QCOMPARE(after.at(QString::fromLatin1(other)), before.at(QString::fromLatin1(other)));
        // Everything replaced or deleted is in the safety folder, byte for byte.
        const QString safety = QDir(folder.safetyFolder()).dirName() + QLatin1Char('/');
        // The safety folder's path in the snapshot is its directory name under the program folder.
        // Deleted old files, the replaced settings and 6a08.quk, and all three old pictures are
        // there in the same bytes.
        for (const char *kept : {"5a07.quk", "10a07.quk", "sport07.quk", "m5a.n07", "d10a.n07",
                                    "initn2.quc", "6a08.quk", "q0000003.jpg", "q0000020.jpg",
                                    "q0000099.jpg"})
            QCOMPARE(after.at(safety + QString::fromLatin1(kept)), before.at(QString::fromLatin1(kept)));
        // The staged picture has moved in.
        QVERIFY(!after.count(safety + QStringLiteral("Bilder im neuen Schuljahr/q0000001.jpg")));
        // Own files taken from reconciliation source 1 are kept under "Abgleichpfad 1" in the
        // safety folder.
        QCOMPARE(after.at(safety + QStringLiteral("Abgleichpfad 1/5a07.quk")),
                 sourceBefore.at(QStringLiteral("5a07.quk")));
        QCOMPARE(after.at(safety + QStringLiteral("Abgleichpfad 1/m5a.n07")),
                 sourceBefore.at(QStringLiteral("m5a.n07")));
        // The source loses its own files of the old year whatever the answer; the rest stays.
        auto sourceAfter = folder.snapshot(source);
        // Of the eight files in the source, exactly the two own files of the old year are removed;
        // the other six are unchanged.
        QCOMPARE(sourceAfter.size(), sourceBefore.size() - 2);
        for (const auto &[name, bytes] : sourceAfter)
            QCOMPARE(bytes, sourceBefore.at(name));

        // The views show the new year; nothing of the old year stays loaded.
        QCOMPARE(state->activeClass, QString());
        // The roster is emptied and only the carried class 6a is listed; the views are called in
        // exactly this order.
        QCOMPARE(state->roster.count, 0);
        QCOMPARE(state->gradeListFile, QString());
        QCOMPARE(state->classList, QStringList{QStringLiteral("6a")});
        QCOMPARE(views.calls, (QStringList{"resetGradeColumns", "showYearCaption",
                                           "listGradeListsOfYear", "refreshClassList",
                                           "clearStudentFields"}));
    }

    // The settings file cannot be created. The failure prompt comes after the closing note and is
    // answered Cancel, then kNotEntered follows. Even with Yes to deleting, nothing is deleted.
    void failedSettingsSaveKeepsOldYear()
    {
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 3")}});
        folder.writeGradeList(QStringLiteral("m5a.n07"));
        folder.writeFile(QStringLiteral("q0000003.jpg"), "Anna");
        const auto before = folder.snapshot();
        ScriptedPrompter prompter;
        FaultyFileIo files;
        // The rest of the test loads class 5a so it can check that the loaded class and its old
        // numbers stay in memory.
        files.failAt(FaultyFileIo::Step::Create, folder.file(QStringLiteral("initn2.quc")));
        auto state = folder.open(prompter, files);
        state->activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(*state));
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::Yes, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        prompter.expect(Answer::Cancel, QStringLiteral("initn2.quc"));
        // (the prompt names the settings file of the program folder)
        prompter.expect(Answer::Ok, kNotEntered);
        QVERIFY(!startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        QCOMPARE(state->settings.schoolYear, QStringLiteral("07"));
        QCOMPARE(state->activeClass, QStringLiteral("5a"));
        // Student 1 still has the old number " 3", not the new 1.
        QCOMPARE(state->roster.students[1].studentNumber, QStringLiteral(" 3"));
        // Nothing deleted, no picture moved: every file of the old year is as it was.
        const auto after = folder.snapshot();
        for (const auto &[name, bytes] : before)
            QCOMPARE(after.at(name), bytes);
        // Anna's picture was not moved to number 1.
        QVERIFY(!after.count(QStringLiteral("q0000001.jpg")));
    }

    // The settings file was renamed into place but the folder sync failed: the save reports a
    // failure, so the old year goes back on the disk too.
    void settingsSaveReportedFailedLeavesNoNewYearOnDisk()
    {
        // The settings file was put in place, but the failed sync makes the save fail, so the old
        // bytes must be written back.
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 3")}});
        folder.writeFile(QStringLiteral("q0000003.jpg"), "Anna");
        const QByteArray settings = TestFiles::readBytes(folder.file(QStringLiteral("initn2.quc")));
        ScriptedPrompter prompter;
        FaultyFileIo files;
        // The last argument is passed on to FaultyFileIo together with the step.
        files.failAt(FaultyFileIo::Step::Sync, folder.file(QStringLiteral("initn2.quc")), 1);
        auto state = folder.open(prompter, files);
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::Yes, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        prompter.expect(Answer::Cancel, QStringLiteral("initn2.quc"));
        prompter.expect(Answer::Ok, kNotEntered);
        QVERIFY(!startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        // The settings are the old bytes again, the old class file and the old picture are still
        // there.
        QCOMPARE(TestFiles::readBytes(folder.file(QStringLiteral("initn2.quc"))), settings);
        QVERIFY(QFileInfo::exists(folder.file(QStringLiteral("5a07.quk"))));
        QCOMPARE(TestFiles::readBytes(folder.file(QStringLiteral("q0000003.jpg"))), QByteArray("Anna"));
    }

    // 7a goes up to 8a, and writing 8a08.quk fails before the delete question is reached. Cancel
    // at the failure prompt ends the change with kNotEntered.
    void cancelledClassWriteKeepsOldYear()
    {
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 2, 1));
        folder.writeClass(QStringLiteral("7a07.quk"), NewYearFolder::students(QStringLiteral("B"), 2, 3));
        const auto before = folder.snapshot();
        ScriptedPrompter prompter;
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Write, QStringLiteral("8a08.quk"));
        auto state = folder.open(prompter, files);
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::Cancel, QStringLiteral("8a08.quk"));
        prompter.expect(Answer::Ok, kNotEntered);
        QVERIFY(!startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        const auto after = folder.snapshot();
        for (const auto &[name, bytes] : before)
            QCOMPARE(after.at(name), bytes);
        QVERIFY(!after.count(QStringLiteral("8a08.quk")));
        QCOMPARE(state->settings.schoolYear, QStringLiteral("07"));
    }

    // A change that was not entered left the class file of the new year that it had replaced
    // with the carried class, and one it had made, while it said nothing but that nothing was
    // deleted. They go back now; what cannot go back is named with the safety folder.
    void notEnteredChangeLeftNewYearClassesWritten_data()
    {
        // failing is the file whose creation fails: 10c08.quk (9c carried) or the settings file.
        // undoFails also makes the removal of 10c08.quk fail.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("undoFails");
        QTest::newRow("class write cancelled") << "10c08.quk" << false;
        QTest::newRow("settings save cancelled") << "initn2.quc" << false;
        QTest::newRow("settings save cancelled, new class not deleted") << "initn2.quc" << true;
    }

    void notEnteredChangeLeftNewYearClassesWritten()
    {
        QFETCH(QString, failing);
        QFETCH(bool, undoFails);
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 2, 1));
        folder.writeClass(QStringLiteral("9c07.quk"), NewYearFolder::students(QStringLiteral("C"), 2, 3));
        // 6A08.quk is replaced by the carried 5a, so it must be written back from before.
        folder.writeClass(QStringLiteral("6A08.quk"), {{QStringLiteral("mVorher, Veit"), QStringLiteral(" 5")}});
        const auto before = folder.snapshot();
        ScriptedPrompter prompter;
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Create, folder.file(failing));
        if (undoFails)
            files.failAt(FaultyFileIo::Step::Remove, folder.file(QStringLiteral("10c08.quk")));
        auto state = folder.open(prompter, files);
        prompter.expect(Answer::Yes, kAskStart);
        // The settings are saved after the delete question and the closing note, so those two
        // prompts come first only when the settings are the file that fails.
        if (failing == QLatin1String("initn2.quc")) {
            prompter.expect(Answer::No, kAskDelete);
            prompter.expect(Answer::Ok, kDone);
        }
        prompter.expect(Answer::Cancel, failing);
        prompter.expect(Answer::Ok, kNotEntered);
        QVERIFY(!startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        const QString text = prompter.shown.last().text;
        const auto after = folder.snapshot();
        QCOMPARE(after.at(QStringLiteral("6A08.quk")), before.at(QStringLiteral("6A08.quk")));
        // When 10c08.quk cannot be removed, the file stays and the message names it and the safety
        // folder, with native separators and no trailing separator.
        if (undoFails) {
            QVERIFY(after.count(QStringLiteral("10c08.quk")));
            QVERIFY(text.endsWith(QStringLiteral("Diese Klassendateien des neuen Schuljahrs sind "
                                                 "schon geschrieben: 10c08.quk. Die vorigen liegen im Ordner ")
                                  + QDir::toNativeSeparators(folder.safetyFolder().chopped(1)) + QLatin1Char('.')));
            return;
        }
        QCOMPARE(text, kNotEntered);
        // Without that fault the text is exactly kNotEntered. Every file outside the safety folder
        // existed before with the same bytes, so no new-year file was left behind.
        for (const auto &[name, bytes] : after) {
            if (!name.startsWith(QStringLiteral("Vor dem neuen Schuljahr")))
                QVERIFY2(before.count(name) && before.at(name) == bytes, qPrintable(name));
        }
        QCOMPARE(state->settings.schoolYear, QStringLiteral("07"));
    }

    // Commit fails for a path containing "Schuljahr", as the safety folder's name does, so the
    // change stops at once with kNothingChanged and neither moves pictures nor writes 6a08.quk.
    void failedSafetyCopyChangesNothing()
    {
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 2, 1));
        folder.writeFile(QStringLiteral("q0000001.jpg"), "Anna");
        const auto before = folder.snapshot();
        ScriptedPrompter prompter;
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Commit, QStringLiteral("Schuljahr"));
        auto state = folder.open(prompter, files);
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::Ok, kNothingChanged);
        QVERIFY(!startNewSchoolYear(*state));
        const auto after = folder.snapshot();
        for (const auto &[name, bytes] : before)
            QCOMPARE(after.at(name), bytes);
        QVERIFY(!after.count(QStringLiteral("6a08.quk")));
    }

    // The name is built from the time given, with dashes in place of colons. If a folder or even a
    // file of that name exists, " (2)", then " (3)", and so on is added.
    void safetyFolderNameTakesTheNextFreeNumber()
    {
        NewYearFolder folder;
        folder.writeSettings();
        const QDateTime when(QDate(2008, 7, 30), QTime(14, 5, 9));
        const QString base = QStringLiteral("Vor dem neuen Schuljahr 2008-07-30 14-05-09");
        ScriptedPrompter prompter;
        auto state = folder.open(prompter, FileIo::standard());
        QCOMPARE(newYearSafetyFolderName(*state, when), base);
        folder.makeFolder(base);
        QCOMPARE(newYearSafetyFolderName(*state, when), base + QStringLiteral(" (2)"));
        folder.writeFile(base + QStringLiteral(" (2)"), "eine Datei");
        QCOMPARE(newYearSafetyFolderName(*state, when), base + QStringLiteral(" (3)"));
    }

    // Anna 9, Bernd 2 and Zoe 1 become 1, 2 and 3. Bernd keeps number 2 and his picture; Zoe's
    // upper-case Q0000001.JPG moves to q0000003.jpg.
    void pictureOfAnotherStudentNeverShowsUnderHisNewNumber()
    {
        // Before, q0000002.jpg was Bernd's; after the change number 2 is Anna's.
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"),
                          {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 9")},
                           {QStringLiteral("mBauer, Bernd"), QStringLiteral(" 2")}});
        folder.writeClass(QStringLiteral("5b07.quk"), {{QStringLiteral("fZorn, Zoe"), QStringLiteral(" 1")}});
        folder.writeFile(QStringLiteral("q0000002.jpg"), "Bernd");
        folder.writeFile(QStringLiteral("Q0000001.JPG"), "Zoe");
        ScriptedPrompter prompter;
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::No, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        auto state = folder.open(prompter, FileIo::standard());
        QVERIFY(startNewSchoolYear(*state));
        const auto after = folder.snapshot();
        // Anna has no picture, so nothing may appear under number 1, where Zoe's old picture was.
        QCOMPARE(after.count(QStringLiteral("q0000001.jpg")), 0u);
        QCOMPARE(after.at(QStringLiteral("q0000002.jpg")), QByteArray("Bernd"));
        QCOMPARE(after.at(QStringLiteral("q0000003.jpg")), QByteArray("Zoe"));
        QCOMPARE(after.count(QStringLiteral("Q0000001.JPG")), 0u);
    }

    // A class file of the new year that stays and cannot be read was passed over, and the
    // carried students were numbered from 1 again, into the numbers its students have.
    void unreadableStayingClassOfTheNewYearRestartedTheNumbering()
    {
        // The staying new-year class cannot be read once, so the change is refused after the start
        // question instead of numbering the carried students from 1 into its numbers.
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"), NewYearFolder::students(QStringLiteral("A"), 2, 1));
        folder.writeClass(QStringLiteral("5b08.quk"), NewYearFolder::students(QStringLiteral("B"), 2, 1));
        const auto before = folder.snapshot();
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Read, QStringLiteral("5b08.quk"), 1);
        ScriptedPrompter prompter;
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::Ok, QStringLiteral("5b08.quk kann nicht gelesen werden"));
        auto state = folder.open(prompter, files);
        QVERIFY(!startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        QVERIFY(prompter.shown.last().text.endsWith(kNothingChanged));
        QCOMPARE(folder.snapshot(), before);
        QCOMPARE(state->settings.schoolYear, QStringLiteral("07"));
    }

    // A picture whose move to its new number failed stayed in the safety folder, and nobody
    // was told.
    void pictureNotMovedWasNotNamed()
    {
        // Anna 9 and Bernd 4 become 1 and 2. Moving Bernd's picture to q0000002.jpg fails, yet the
        // change still succeeds.
        NewYearFolder folder;
        folder.writeSettings();
        folder.writeClass(QStringLiteral("5a07.quk"),
                          {{QStringLiteral("fAdler, Anna"), QStringLiteral(" 9")},
                           {QStringLiteral("mBauer, Bernd"), QStringLiteral(" 4")}});
        folder.writeFile(QStringLiteral("q0000009.jpg"), "Anna");
        folder.writeFile(QStringLiteral("q0000004.jpg"), "Bernd");
        FaultyFileIo files;
        files.failAt(FaultyFileIo::Step::Move, QStringLiteral("/q0000002.jpg"));
        ScriptedPrompter prompter;
        prompter.expect(Answer::Yes, kAskStart);
        prompter.expect(Answer::No, kAskDelete);
        prompter.expect(Answer::Ok, kDone);
        // After the closing note, a warning titled "Neues Schuljahr" lists the picture that could
        // not be moved and names the safety folder.
        prompter.expect(Answer::Ok, QStringLiteral("Diese Bilder konnten nicht unter die neue "
                                                   "Schülernummer gestellt werden:\nq0000002.jpg\n"));
        auto state = folder.open(prompter, files);
        QVERIFY(startNewSchoolYear(*state));
        QVERIFY(prompter.done());
        const auto &shown = prompter.shown.last();
        QCOMPARE(shown.icon, Prompter::Icon::Warning);
        QCOMPARE(shown.title, QStringLiteral("Neues Schuljahr"));
        QVERIFY(shown.text.contains(QDir::toNativeSeparators(folder.safetyFolder())));
        const auto after = folder.snapshot();
        QCOMPARE(after.at(QStringLiteral("q0000001.jpg")), QByteArray("Anna"));
        QCOMPARE(after.count(QStringLiteral("q0000002.jpg")), 0u);
        // The path is made relative to the program folder to match the snapshot keys: the picture
        // is still in the staging folder inside the safety folder.
        const QString staged = QDir(folder.path()).relativeFilePath(folder.safetyFolder())
            + QLatin1Char('/') + stagedPicturesFolderName() + QStringLiteral("/q0000002.jpg");
        QCOMPARE(after.at(staged), QByteArray("Bernd"));
    }
};

QTEST_GUILESS_MAIN(TestNewSchoolYear)
#include "test_newschoolyear.moc"
