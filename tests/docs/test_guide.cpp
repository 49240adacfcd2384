#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include "../grades/gradefixture.h"
#include "classes/classimport.h"
#include "grades/testdata.h"
#include "grades/testdialog.h"
#include "guidepictures.h"
#include "print/overallcsv.h"
#include "safety/backupset.h"
#include "safety/newschoolyear.h"
#include "testfiles.h"

// The teacher's guide docs/anleitung.md taken at its word: the key sequences of its tables are
// typed into the real test dialog and the grade-list file must hold what the guide promises; its
// pictures must show the controls the windows have now; what it says about the table file and
// the kept folders must be what the program writes.

namespace {

QString guideText()
{
    QFile file(QFileInfo(GuidePictures::pictureFolder()).dir().filePath(QStringLiteral("anleitung.md")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The lines of the list of the pictures' controls (UTF-8, one control a line).
QStringList listedControls()
{
    const QByteArray bytes = TestFiles::readBytes(GuidePictures::controlsFile(GuidePictures::pictureFolder()));
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The section whose heading begins with `heading` ("## 4."), up to the next section.
QString section(const QString &heading)
{
    const QString text = guideText();
    const qsizetype start = text.indexOf(QLatin1Char('\n') + heading);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n## "), start + 1);
    return text.mid(start + 1, end < 0 ? -1 : end - start - 1);
}

struct Table
{
    QStringList head;
    QList<QStringList> rows;

    int column(const QString &name) const { return int(head.indexOf(name)); }
};

QStringList cells(const QString &line)
{
    QStringList parts = line.trimmed().split(QLatin1Char('|'));
    parts.removeFirst();
    parts.removeLast();
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

// The Markdown tables of a section, without their separator lines.
QList<Table> tablesOf(const QString &text)
{
    QList<Table> tables;
    bool inTable = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|'))) {
            inTable = false;
            continue;
        }
        if (!inTable) {
            tables.append(Table{cells(line), {}});
            inTable = true;
        } else if (!line.startsWith(QLatin1String("|---"))) {
            tables.last().rows.append(cells(line));
        }
    }
    return tables;
}

// The tables of the section on entering a test that say what to type.
QList<Table> typingTables()
{
    QList<Table> typing;
    for (const Table &table : tablesOf(section(QStringLiteral("## 4. "))))
        if (table.column(QStringLiteral("Sie tippen")) >= 0)
            typing.append(table);
    return typing;
}

// The keys of a cell such as "`4` `+`"; empty when the cell holds anything besides keys.
QStringList keysOf(const QString &cell)
{
    static const QRegularExpression key(QStringLiteral("`([^`]+)`"));
    QStringList keys;
    QString rest = cell;
    for (const QRegularExpressionMatch &match : key.globalMatch(cell)) {
        keys << match.captured(1);
        rest.remove(match.captured(0));
    }
    return rest.trimmed().isEmpty() ? keys : QStringList();
}

// Presses one key as the guide names it on the widget with the focus.
bool press(const QString &key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return false;
    if (key == QStringLiteral("↓"))
        QTest::keyClick(target, Qt::Key_Down);
    else if (key == QStringLiteral("↑"))
        QTest::keyClick(target, Qt::Key_Up);
    else if (key == QStringLiteral("Rücktaste"))
        QTest::keyClick(target, Qt::Key_Backspace);
    else if (key.size() == 1 && key.front().unicode() < 128)
        QTest::keyClick(target, key.front().toLatin1());
    else
        return false;
    return true;
}

// The cell value of a result as the guide writes it: "2,50 (2/3)" is 250, "12,5 Punkte" 125,
// "*.*" no result (-1), "X" not yet in the class (-2).
qint16 valueOf(const QString &written, bool points)
{
    const QString first = written.section(QLatin1Char(' '), 0, 0);
    if (first == QLatin1String("*.*"))
        return -1;
    if (first == QLatin1String("X"))
        return -2;
    bool number = false;
    const double value = QString(first).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&number);
    if (!number)
        return 0;
    return qint16(std::lround(value * (points ? 10 : 100)));
}

QLineEdit *box(QWidget *dialog, int i)
{
    return control<QLineEdit>(dialog, QStringLiteral("t(%1)").arg(i));
}

// The part of a kept folder's name before its date.
QString withoutDate(const QString &folder)
{
    return folder.left(folder.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).trimmed();
}

} // namespace

class TestGuide : public QObject
{
    Q_OBJECT

private slots:
    // Each table of section 4 that says "Sie tippen", typed as the guide says: a click on the
    // first student's name, then the keys of each row, the input going on to the next student
    // by itself; "Speichern". A table with a column "vorher" is typed into a test that holds
    // those grades, the others into a new test (a table promising points into a points test
    // with the maximum 30). The file must hold what the table promises, and the student after
    // the table stays as he was.
    void guideKeySequencesStoreWhatTheGuidePromises_data()
    {
        QTest::addColumn<int>("table");
        const QList<Table> tables = typingTables();
        QVERIFY2(tables.size() >= 4, "the guide's tables of typed grades are gone");
        for (int i = 0; i < tables.size(); ++i)
            QTest::addRow("%d: %s", i + 1, qPrintable(tables[i].rows.value(0).join(QStringLiteral(" | "))))
                << i;
    }

    void guideKeySequencesStoreWhatTheGuidePromises()
    {
        QFETCH(int, table);
        const Table t = typingTables().at(table);
        const int keysColumn = t.column(QStringLiteral("Sie tippen"));
        const int storedColumn = t.column(QStringLiteral("Varnolith speichert"));
        const int beforeColumn = t.column(QStringLiteral("vorher"));
        QVERIFY(storedColumn >= 0);
        QVERIFY(!t.rows.isEmpty());
        const bool points = t.rows.first().value(storedColumn).contains(QStringLiteral("Punkte"));

        const int n = int(t.rows.size());
        GradeFixture f(n + 1, 0);
        std::unique_ptr<TestDialog> dialog;
        if (beforeColumn >= 0) {
            QList<int> before;
            for (const QStringList &row : t.rows)
                before << valueOf(row.value(beforeColumn), false);
            f.addTest(1, QStringLiteral("SA 1"), QStringLiteral("0"), before);
            f.write();
            f.state.currentGroup = 1;
            f.state.currentTest = 1;
            dialog = std::make_unique<TestDialog>(f.state, false);
        } else {
            f.write();
            QVERIFY(appendNewTest(f.state, 1));
            dialog = std::make_unique<TestDialog>(f.state, true);
        }
        showActive(dialog.get());
        if (points) {
            auto *option = control<QRadioButton>(dialog.get(), QStringLiteral("op(1)"));
            QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, QPoint(6, option->height() / 2));
            auto *maximum = control<QLineEdit>(dialog.get(), QStringLiteral("txt(3)"));
            maximum->clear();
            QTest::keyClicks(maximum, QStringLiteral("30"));
            QTest::mouseClick(control<QPushButton>(dialog.get(), QStringLiteral("okpf")), Qt::LeftButton);
        }

        QTest::mouseClick(control<QLabel>(dialog.get(), QStringLiteral("lb(0)")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box(dialog.get(), 0));
        for (int r = 0; r < n; ++r) {
            const QStringList keys = keysOf(t.rows[r].value(keysColumn));
            QVERIFY2(!keys.isEmpty(), qPrintable(t.rows[r].value(keysColumn)));
            for (const QString &key : keys)
                QVERIFY2(press(key), qPrintable(key));
            // The guide promises that the input goes on to the next student by itself.
            QVERIFY2(QApplication::focusWidget() == box(dialog.get(), r + 1), qPrintable(t.rows[r].join(QStringLiteral(" | "))));
        }
        if (beforeColumn < 0) {
            QTest::mouseClick(control<QLineEdit>(dialog.get(), QStringLiteral("txt(0)")), Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("SA 1"));
        }
        QTest::mouseClick(control<QPushButton>(dialog.get(), QStringLiteral("ok")), Qt::LeftButton);
        QVERIFY(dialog->isHidden());
        QCOMPARE(f.prompter.beeps, 0);
        QVERIFY(f.prompter.shown.isEmpty());

        const GradeList stored = f.stored();
        QCOMPARE(stored.groups[1].testCount, qint16(1));
        QCOMPARE(stored.groups[1].tests[1].name, QStringLiteral("SA 1"));
        for (int r = 0; r < n; ++r)
            QVERIFY2(stored.cell(r + 1, 1, 1).value == valueOf(t.rows[r].value(storedColumn), points),
                     qPrintable(t.rows[r].join(QStringLiteral(" | ")) + QStringLiteral(": ")
                                + QString::number(stored.cell(r + 1, 1, 1).value)));
        QCOMPARE(stored.cell(n + 1, 1, 1).value, qint16(-1));
    }

    // Every picture the guide shows is there, listed with its controls, and every listed
    // picture is shown by the guide.
    void everyPictureOfTheGuideHasItsControlsListed()
    {
        static const QRegularExpression picture(QStringLiteral("\\]\\(bilder/([a-z-]+)\\.png\\)"));
        QStringList shown;
        for (const QRegularExpressionMatch &match : picture.globalMatch(guideText()))
            shown << match.captured(1);
        QVERIFY(!shown.isEmpty());
        const QStringList listed = listedControls();
        QSet<QString> listedPictures;
        for (const QString &line : listed)
            if (!line.isEmpty())
                listedPictures << line.section(QLatin1Char('\t'), 0, 0);
        for (const QString &name : shown) {
            QVERIFY2(QFile::exists(QDir(GuidePictures::pictureFolder()).filePath(name + QStringLiteral(".png"))), qPrintable(name));
            QVERIFY2(listedPictures.contains(name), qPrintable(name));
        }
        for (const QString &name : listedPictures)
            QVERIFY2(shown.contains(name), qPrintable(name));
    }

    // The pictures were made from the windows as they are now: the same windows, built in the
    // same state, have the same controls with the same captions, enabled and disabled as the
    // list written beside the pictures says. Otherwise scripts/screenshots.sh makes them again.
    void picturesGreyOutOnlyWhatTheWindowsGreyOut()
    {
        QStringList now;
        QStringList names;
        QVERIFY(GuidePictures::show([&](QWidget *window, const QString &name) {
            names << name;
            now << GuidePictures::controls(window, name);
        }));
        QCOMPARE(names.size(), 10);
        const QStringList listed = listedControls();
        QString problems;
        for (const QString &line : now)
            if (!listed.contains(line))
                problems += QStringLiteral("\n  the windows now: ") + line;
        for (const QString &line : listed)
            if (!now.contains(line))
                problems += QStringLiteral("\n  the pictures:    ") + line;
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("run scripts/screenshots.sh:") + problems));
        // A teacher with an open list and its grades finds these enabled, and so do the pictures.
        for (const char *entry : {"menue-drucken\tyaproto\t", "menue-drucken\tyeltern\t", "arbeit\taadrk\t",
                                  "einzelnoten\tnndrk\t", "zeugnisnoten\tdrucken\t", "zeugnisnoten\texport\t",
                                  "hauptfenster\tspln\t"}) {
            const QStringList lines = now.filter(QString::fromUtf8(entry));
            QVERIFY2(lines.size() == 1 && lines.first().endsWith(QStringLiteral("\tenabled")), entry);
        }
    }

    // What the guide says about the table file is what the program writes: UTF-8 with its mark
    // at the start, fields separated by a semicolon, and how LibreOffice and Excel read that.
    void tableFileIsWrittenAsTheGuideDescribesIt()
    {
        const QString text = section(QStringLiteral("## 6. "));
        const QByteArray bytes = OverallCsv::encode({{QStringLiteral("Nr."), QStringLiteral("Name")},
                                                     {QStringLiteral("1"), QStringLiteral("Ayşe")}});
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.contains(QStringLiteral("Nr.;Name\r\n1;Ayşe").toUtf8()));
        QVERIFY(text.contains(QStringLiteral("**UTF-8**")));
        QVERIFY(text.contains(QStringLiteral("**Semikolon** (`;`)")));
        QVERIFY(text.contains(QStringLiteral("„Unicode (UTF-8)“")));      // LibreOffice
        QVERIFY(text.contains(QStringLiteral("„65001: Unicode (UTF-8)“"))); // Excel
        QVERIFY(text.contains(QStringLiteral("nur „Semikolon“")));
    }

    // The section on protecting the data names where they live and the folders in which the
    // program keeps files before it replaces them, by the names the program gives them.
    void dataProtectionNamesTheKeptFolders()
    {
        const QString text = section(QStringLiteral("## 7. Daten schützen")).simplified();
        QVERIFY(!text.isEmpty());
        QVERIFY(text.contains(QStringLiteral("`~/Varnolith`")));
        QVERIFY(text.contains(QStringLiteral("*Datei > Sicherung*")));
        QVERIFY(text.contains(QStringLiteral("*Datei > Rücklesen*")));
        const QDateTime when(QDate(2026, 12, 14), QTime(9, 30));
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        WorkingState state(prompter);
        state.programFolder = dir.path() + QLatin1Char('/');
        for (const QString &folder : {keptFilesFolderName(when), importKeptFolderName(when),
                                      newYearSafetyFolderName(state, when)}) {
            const QString name = withoutDate(folder);
            QVERIFY2(name.startsWith(QStringLiteral("Vor dem ")), qPrintable(folder));
            QVERIFY2(text.contains(QStringLiteral("„") + name + QStringLiteral(" …“")), qPrintable(name));
        }
    }
};

QTEST_MAIN(TestGuide)
#include "test_guide.moc"
