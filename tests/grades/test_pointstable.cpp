/*
 * Checks the points-table builder with data-driven QTest cases. pointsTableMaximum must turn a
 * typed maximum into whole or half points. pointsTable turns a request of kind, maximum, result
 * scale and percentage into either a list of lines or a refusal. A refusal carries its message, a
 * beep flag, the field to focus and whether to clear it. Each _data slot fills rows that its
 * same-named slot reads back with QFETCH, so the column names and types have to match between the
 * two.
 */
#include <QTest>

#include "grades/pointstable.h"

// Registering both enums as metatypes lets QTest::addColumn store them and QFETCH read them back
// in tables_data and refusals_data.
Q_DECLARE_METATYPE(PointsTableKind)
Q_DECLARE_METATYPE(PointsTableResult)

class TestPointsTable : public QObject
{
    Q_OBJECT

private slots:
    void maximumOfTypedText_data()
    {
        // Each row pairs the text typed as maximum with the value expected back: whole points are
        // kept, and from the first decimal alone a half is added when that digit is 5 or more.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("maximum");
        QTest::newRow("whole") << "30" << 30.0;
        QTest::newRow("first decimal below 5") << "12,3" << 12.0;
        QTest::newRow("first decimal 5") << "12,5" << 12.5;
        QTest::newRow("first decimal above 5") << "12,7" << 12.5;
        QTest::newRow("only the first decimal counts") << "12,49" << 12.0;
        QTest::newRow("point as the comma") << "12.7" << 12.5;
        QTest::newRow("empty") << "" << 0.0;
        // Any negative text, whole or fractional, must give -1, which the refusal rows below treat
        // like an empty field with "Punktezahl fehlt!".
        QTest::newRow("negative") << "-3" << -1.0;
        QTest::newRow("negative fraction") << "-0,7" << -1.0;
    }

    void maximumOfTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(double, maximum);
        QCOMPARE(pointsTableMaximum(typed), maximum);
    }

    // Whole tables as the list shows them; `rows` holds the first and the last line of the rows
    // and the number of rows.
    void tables_data()
    {
        // Each row gives the whole list: heading, the header of four column pairs, then rows that
        // run down the first column and continue at the top of the next, so n values make
        // ceil(n/4) rows and the last column takes what is left.
        QTest::addColumn<PointsTableKind>("kind");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<PointsTableResult>("result");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QStringList>("lines");
        // Sixteen characters per column pair, repeated four times, the header the points and
        // percentage-list tables share.
        const QString points4 = QStringLiteral(" Punkte Note    ").repeated(4);
        // 30 points in half steps give 61 values from 30,0 to 0,0: 16 rows, 16 values in each of
        // the first three columns and the remaining 13 in the fourth.
        QTest::newRow("30 points, quarters")
            << PointsTableKind::points << "30" << PointsTableResult::quarters << ""
            << QStringList{QStringLiteral("Punkteliste, maximal 30 Punkte (Viertelnoten)"), points4,
                           QStringLiteral(" 30,0   1,00     22,0   2,25     14,0   3,50      6,0   5,00"),
                           QStringLiteral(" 29,5   1,00     21,5   2,50     13,5   3,75      5,5   5,00"),
                           QStringLiteral(" 29,0   1,00     21,0   2,50     13,0   3,75      5,0   5,00"),
                           QStringLiteral(" 28,5   1,25     20,5   2,50     12,5   4,00      4,5   5,25"),
                           QStringLiteral(" 28,0   1,25     20,0   2,50     12,0   4,00      4,0   5,25"),
                           QStringLiteral(" 27,5   1,50     19,5   2,75     11,5   4,00      3,5   5,50"),
                           QStringLiteral(" 27,0   1,50     19,0   2,75     11,0   4,00      3,0   5,50"),
                           QStringLiteral(" 26,5   1,50     18,5   3,00     10,5   4,25      2,5   5,50"),
                           QStringLiteral(" 26,0   1,50     18,0   3,00     10,0   4,25      2,0   5,50"),
                           QStringLiteral(" 25,5   1,75     17,5   3,00      9,5   4,50      1,5   5,75"),
                           QStringLiteral(" 25,0   1,75     17,0   3,00      9,0   4,50      1,0   5,75"),
                           QStringLiteral(" 24,5   2,00     16,5   3,25      8,5   4,50      0,5   6,00"),
                           QStringLiteral(" 24,0   2,00     16,0   3,25      8,0   4,50      0,0   6,00"),
                           QStringLiteral(" 23,5   2,00     15,5   3,50      7,5   4,75"),
                           QStringLiteral(" 23,0   2,00     15,0   3,50      7,0   4,75"),
                           QStringLiteral(" 22,5   2,25     14,5   3,50      6,5   5,00")};
        // 10 points give 21 values: 6 rows, so the first three columns take 18 and the fourth the
        // last 3.
        QTest::newRow("10 points, tenths: the fourth column holds three values")
            << PointsTableKind::points << "10" << PointsTableResult::tenths << ""
            << QStringList{QStringLiteral("Punkteliste, maximal 10 Punkte (Zehntelnoten)"), points4,
                           QStringLiteral(" 10,0   1,00      7,0   2,50      4,0   4,00      1,0   5,50"),
                           QStringLiteral("  9,5   1,20      6,5   2,70      3,5   4,20      0,5   5,70"),
                           QStringLiteral("  9,0   1,50      6,0   3,00      3,0   4,50      0,0   6,00"),
                           QStringLiteral("  8,5   1,70      5,5   3,20      2,5   4,70"),
                           QStringLiteral("  8,0   2,00      5,0   3,50      2,0   5,00"),
                           QStringLiteral("  7,5   2,20      4,5   3,70      1,5   5,20")};
        // With the percent scale the second cell of a pair is points divided by the maximum times
        // 100, e.g. 8,5 of 12 gives 70,83; 25 values make 7 rows with 4 in the last column.
        QTest::newRow("percent of 12 points")
            << PointsTableKind::points << "12" << PointsTableResult::percent << ""
            << QStringList{QStringLiteral("Punkteliste, maximal 12 Punkte (Prozent)"),
                           QStringLiteral(" Punkte Prozent ").repeated(4),
                           QStringLiteral(" 12,0   100,0      8,5   70,83      5,0   41,67      1,5   12,50"),
                           QStringLiteral(" 11,5   95,83      8,0   66,67      4,5   37,50      1,0   8,33"),
                           QStringLiteral(" 11,0   91,67      7,5   62,50      4,0   33,33      0,5   4,17"),
                           QStringLiteral(" 10,5   87,50      7,0   58,33      3,5   29,17      0,0   0,00"),
                           QStringLiteral(" 10,0   83,33      6,5   54,17      3,0   25,00"),
                           QStringLiteral("  9,5   79,17      6,0   50,00      2,5   20,83"),
                           QStringLiteral("  9,0   75,00      5,5   45,83      2,0   16,67")};
        // An errors table runs from the error count that gives grade 6,00 down to no error for
        // 1,00; 4 errors in half steps give 9 values, so 3 rows fill only three columns.
        QTest::newRow("errors, quarters")
            << PointsTableKind::errors << "4" << PointsTableResult::quarters << ""
            << QStringList{QStringLiteral("Fehlerliste, 4 Fehler für Note 6 (Viertelnoten)"),
                           QStringLiteral(" Fehler Note    ").repeated(4),
                           QStringLiteral("  4,0   6,00      2,5   4,00      1,0   2,25"),
                           QStringLiteral("  3,5   5,25      2,0   3,50      0,5   1,50"),
                           QStringLiteral("  3,0   4,75      1,5   2,75      0,0   1,00")};
        // The percentage list uses tenth grades and says so in its heading although quarters are
        // requested, and its heading starts with the percentage from the fourth column; 20 points
        // give 41 values in 11 rows, 8 of them in the fourth column.
        QTest::newRow("50%-list of 20 points")
            << PointsTableKind::percentList << "20" << PointsTableResult::quarters << "50"
            << QStringList{QStringLiteral(" 50%-Liste, maximal 20 Punkte (Zehntelnoten)"), points4,
                           QStringLiteral(" 20,0   1,00     14,5   2,90      9,0   4,60      3,5   5,40"),
                           QStringLiteral(" 19,5   1,10     14,0   3,00      8,5   4,70      3,0   5,50"),
                           QStringLiteral(" 19,0   1,30     13,5   3,20      8,0   4,80      2,5   5,60"),
                           QStringLiteral(" 18,5   1,50     13,0   3,40      7,5   4,80      2,0   5,70"),
                           QStringLiteral(" 18,0   1,60     12,5   3,60      7,0   4,90      1,5   5,70"),
                           QStringLiteral(" 17,5   1,80     12,0   3,70      6,5   5,00      1,0   5,80"),
                           QStringLiteral(" 17,0   2,00     11,5   3,90      6,0   5,10      0,5   5,90"),
                           QStringLiteral(" 16,5   2,20     11,0   4,10      5,5   5,10      0,0   6,00"),
                           QStringLiteral(" 16,0   2,30     10,5   4,30      5,0   5,20"),
                           QStringLiteral(" 15,5   2,50     10,0   4,40      4,5   5,30"),
                           QStringLiteral(" 15,0   2,70      9,5   4,50      4,0   5,40")};
        // 1,7 is cut to 1,5 as pointsTableMaximum does, so 4 values make a single row; the heading
        // writes this maximum with a point while the rows use commas.
        QTest::newRow("a maximum of 1,7 gives 1,5: one row")
            << PointsTableKind::points << "1,7" << PointsTableResult::tenths << ""
            << QStringList{QStringLiteral("Punkteliste, maximal 1.5 Punkte (Zehntelnoten)"), points4,
                           QStringLiteral("  1,5   1,00      1,0   2,60      0,5   4,30      0,0   6,00")};
    }

    void tables()
    {
        QFETCH(PointsTableKind, kind);
        QFETCH(QString, maximum);
        QFETCH(PointsTableResult, result);
        QFETCH(QString, percent);
        QFETCH(QStringList, lines);
        // The request is brace-initialised in the order kind, maximum text, result scale,
        // percentage text.
        PointsTableRequest request{kind, maximum, result, percent};
        const PointsTable table = pointsTable(request);
        // QVERIFY2 prints the refusal message if the builder refuses a request these rows expect
        // to succeed.
        QVERIFY2(!table.refused(), qPrintable(table.refusal));
        QCOMPARE(table.lines, lines);
    }

    void refusals_data()
    {
        // Each row holds the expected refusal message (empty when accepted), whether it beeps, the
        // field to focus ("txt" for the maximum, "pztxt" for the percentage) and whether that
        // field's text is cleared.
        QTest::addColumn<PointsTableKind>("kind");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("cleared");
        // An over-large maximum is cleared without a beep, while a missing one beeps and keeps its
        // text; exactly 100 passes.
        QTest::newRow("above 100") << PointsTableKind::points << "100,5" << "" << "Maximal 100 Punkte" << false << "txt" << true;
        QTest::newRow("100 is allowed") << PointsTableKind::points << "100" << "" << "" << false << "" << false;
        QTest::newRow("points missing") << PointsTableKind::points << "0" << "" << "Punktezahl fehlt!" << true << "txt" << false;
        QTest::newRow("empty") << PointsTableKind::points << "" << "" << "Punktezahl fehlt!" << true << "txt" << false;
        QTest::newRow("below 0 counts as missing") << PointsTableKind::points << "-3" << "" << "Punktezahl fehlt!" << true << "txt" << false;
        // 0,3 rounds down to 0 by the first-decimal rule, so the errors kind refuses it as
        // missing, with its own message.
        QTest::newRow("errors missing") << PointsTableKind::errors << "0,3" << "" << "Fehlerzahl fehlt!" << true << "txt" << false;
        QTest::newRow("x%-list: points missing") << PointsTableKind::percentList << "0" << "50" << "Punktezahl fehlt!" << true << "txt" << false;
        // For a percentage list 0 and 100 are refused with the percentage field cleared, while 1
        // and 99 pass.
        QTest::newRow("percent 100") << PointsTableKind::percentList << "20" << "100" << "Prozentangaben nicht sinnvoll" << false << "pztxt" << true;
        QTest::newRow("percent 0") << PointsTableKind::percentList << "20" << "0" << "Prozentangaben nicht sinnvoll" << false << "pztxt" << true;
        QTest::newRow("percent 99") << PointsTableKind::percentList << "20" << "99" << "" << false << "" << false;
        QTest::newRow("percent 1") << PointsTableKind::percentList << "20" << "1" << "" << false << "" << false;
    }

    void refusals()
    {
        QFETCH(PointsTableKind, kind);
        QFETCH(QString, maximum);
        QFETCH(QString, percent);
        QFETCH(QString, message);
        QFETCH(bool, beep);
        QFETCH(QString, field);
        QFETCH(bool, cleared);
        // Quarters serve for every row because none of these refusals depends on the result scale.
        PointsTableRequest request{kind, maximum, PointsTableResult::quarters, percent};
        const PointsTable table = pointsTable(request);
        QCOMPARE(table.refusal, message);
        QCOMPARE(table.beep, beep);
        QCOMPARE(table.field, field);
        QCOMPARE(table.clearField, cleared);
        // Lines and refusal exclude each other: a refused table has no lines and an accepted one
        // has at least one.
        QCOMPARE(table.lines.isEmpty(), table.refused());
    }

    // 100 points, the largest maximum accepted, give 201 values in half steps; ceil(201/4) = 51
    // rows plus heading and header make 53 lines, and the first column runs from 100,0 down to
    // 75,0, so the last row starts with 75,0.
    void largestTableHasAtMost51Rows()
    {
        const PointsTable table = pointsTable({PointsTableKind::points, QStringLiteral("100"), PointsTableResult::tenths, {}});
        QCOMPARE(table.lines.size(), 2 + 51); // R = 251, C = 255
        QVERIFY(table.lines.last().startsWith(QStringLiteral(" 75,0   ")));
    }
};

QTEST_MAIN(TestPointsTable)
#include "test_pointstable.moc"
