/*
 * Table-driven checks of the grade text helpers, where grades are whole hundredths, so 235 stands
 * for 2,35. One group checks the three written forms of a value. One reads every entry of the
 * quarter-grade mark table back to its value. Two parse mark text and typed text into a
 * GradeEntry. The last drives gradeKeystroke one key at a time, starting from a given field text.
 */
#include <QTest>

#include "grades/gradetext.h"

class TestGradeText : public QObject
{
    Q_OBJECT

private slots:
    void writtenForms_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("twoDecimals");
        QTest::addColumn<QString>("cutOneDecimal");
        QTest::addColumn<QString>("mark");

        QTest::newRow("2,35") << 235 << "2,35" << "2,3" << "";
        // The one-decimal form truncates rather than rounds: 349 shows as 3,4, not 3,5, and the
        // negative -1 still shows as 0,0.
        QTest::newRow("cut, not rounded") << 349 << "3,49" << "3,4" << "";
        QTest::newRow("2,99 stays 2,9") << 299 << "2,99" << "2,9" << "";
        // A mark exists only for the quarter steps of the table: 375 reads as 4+, while 235, 0, -1
        // and 625 give an empty mark.
        QTest::newRow("4+") << 375 << "3,75" << "3,7" << "4+";
        QTest::newRow("1") << 100 << "1,00" << "1,0" << "1";
        QTest::newRow("1/2") << 150 << "1,50" << "1,5" << "1/2";
        QTest::newRow("6") << 600 << "6,00" << "6,0" << "6";
        QTest::newRow("nothing") << 0 << "0,00" << "0,0" << "";
        QTest::newRow("below 0") << -1 << "-0,01" << "0,0" << "";
        QTest::newRow("small") << 5 << "0,05" << "0,0" << "";
        QTest::newRow("above 6") << 625 << "6,25" << "6,2" << "";
    }
    void writtenForms()
    {
        QFETCH(int, value);
        QFETCH(QString, twoDecimals);
        QFETCH(QString, cutOneDecimal);
        QFETCH(QString, mark);
        QCOMPARE(twoDecimalText(value), twoDecimals);
        QCOMPARE(cutOneDecimalText(value), cutOneDecimal);
        QCOMPARE(markText(value), mark);
    }

    void markTextsReadBack()
    {
        // Twenty-one marks cover 1,00 to 6,00 in quarter steps. Entry i has the value 100 + 25·i,
        // so entry 11 is 375, and the mark written for that value must be the same text again.
        QCOMPARE(markTexts().size(), 21);
        for (int i = 0; i < markTexts().size(); ++i) {
            const GradeEntry entry = ::markTextToGrade(markTexts()[i]);
            QCOMPARE(int(entry.value), 100 + 25 * i);
            QCOMPARE(markText(entry.value), markTexts()[i]);
        }
    }

    void markTextToGrade_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");

        QTest::newRow("4+") << "4+" << 375 << "3,75";
        // Surrounding blanks are dropped before the table lookup. Text missing from the table
        // falls back to reading a leading number, where a point is a decimal separator but a comma
        // ends the number. Text with no number reads as 0.
        QTest::newRow("blanks around") << " 2/3 " << 250 << "2,50";
        QTest::newRow("plain digit") << "5" << 500 << "5,00";
        QTest::newRow("number with point") << "2.5" << 250 << "2,50";
        QTest::newRow("comma stops the number") << "3,5" << 300 << "3,00";
        QTest::newRow("no table entry") << "6-" << 600 << "6,00";
        QTest::newRow("no number") << "gut" << 0 << "0,00";
        // 999 would be 99900 hundredths, outside the qint16 that holds the value, and it reads
        // back as 0.
        QTest::newRow("beyond 16 bits") << "999" << 0 << "0,00";
    }
    void markTextToGrade()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, shown);
        const GradeEntry entry = ::markTextToGrade(text);
        QCOMPARE(int(entry.value), value);
        QCOMPARE(entry.text, shown);
    }

    void typedGrade_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");

        QTest::newRow("4,30") << "4,30" << 430 << "4,30";
        QTest::newRow("4.30") << "4.30" << 430 << "4,30";
        // The value -1 with the text *.* marks an unusable entry: outside 1,00 to 6,00, empty, or
        // already *.*. The value -2 with X is the separate marker that the X key also produces.
        QTest::newRow("7") << "7" << -1 << "*.*";
        QTest::newRow("0,5") << "0,5" << -1 << "*.*";
        QTest::newRow("X") << "X" << -2 << "X";
        QTest::newRow("single digit") << "3" << 300 << "3,00";
        QTest::newRow("1 and 6 are grades") << "6" << 600 << "6,00";
        QTest::newRow("just above 6") << "6,01" << -1 << "*.*";
        // Only two decimals count and later ones are cut. Text after a second comma is ignored,
        // and blanks anywhere are removed before reading.
        QTest::newRow("hundredths cut") << "2,555" << 255 << "2,55";
        QTest::newRow("only the first comma") << "4,3,1" << 430 << "4,30";
        QTest::newRow("empty") << "" << -1 << "*.*";
        QTest::newRow("*.*") << "*.*" << -1 << "*.*";
        QTest::newRow("blanks inside") << " 2, 5" << 250 << "2,50";
    }
    void typedGrade()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QFETCH(QString, shown);
        const GradeEntry entry = typedGradeToValue(text);
        QCOMPARE(int(entry.value), value);
        QCOMPARE(entry.text, shown);
    }

    void keystrokes_data()
    {
        QTest::addColumn<QString>("present");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("goOn");
        QTest::addColumn<bool>("beep");

        // A first digit from 1 to 6 starts the field without finishing it. A second digit d
        // finishes it as d tenths, + takes off a quarter, - adds a quarter and / adds a half, so 4
        // then + gives 3,75. Any step that would leave 1,00 to 6,00 is refused with a beep.
        QTest::newRow("first digit") << "" << QChar('4') << "4" << false << false;
        QTest::newRow("4 then 3") << "4" << QChar('3') << "4,30" << true << false;
        QTest::newRow("4 then +") << "4" << QChar('+') << "3,75" << true << false;
        QTest::newRow("4 then -") << "4" << QChar('-') << "4,25" << true << false;
        QTest::newRow("4 then /") << "4" << QChar('/') << "4,50" << true << false;
        QTest::newRow("4 then 5") << "4" << QChar('5') << "4,50" << true << false;
        QTest::newRow("4 then 0") << "4" << QChar('0') << "4,00" << true << false;
        QTest::newRow("1 then + refused") << "1" << QChar('+') << "1" << false << true;
        QTest::newRow("6 then - refused") << "6" << QChar('-') << "6" << false << true;
        QTest::newRow("6 then / refused") << "6" << QChar('/') << "6" << false << true;
        QTest::newRow("6 then 3 refused") << "6" << QChar('3') << "6" << false << true;
        QTest::newRow("6 then 0") << "6" << QChar('0') << "6,00" << true << false;
        // A point is stored as a comma, and a digit after the comma finishes the field exactly as
        // a second digit would.
        QTest::newRow("digit then comma") << "4" << QChar(',') << "4," << false << false;
        QTest::newRow("point counts as comma") << "4" << QChar('.') << "4," << false << false;
        QTest::newRow("digit then other") << "4" << QChar('a') << "4" << false << false;
        QTest::newRow("comma then digit") << "4," << QChar('3') << "4,30" << true << false;
        QTest::newRow("comma then 0") << "2," << QChar('0') << "2,00" << true << false;
        QTest::newRow("6 comma then digit refused") << "6," << QChar('0') << "6," << false << true;
        QTest::newRow("comma then other") << "4," << QChar('+') << "4," << false << false;
        // X finishes the field from any state, and a new digit on a finished, X or *.* field
        // starts over from that digit.
        QTest::newRow("x on empty") << "" << QChar('x') << "X" << true << false;
        QTest::newRow("X on full") << "4,30" << QChar('X') << "X" << true << false;
        QTest::newRow("digit replaces X") << "X" << QChar('5') << "5" << false << false;
        QTest::newRow("digit replaces *.*") << "*.*" << QChar('2') << "2" << false << false;
        QTest::newRow("digit replaces full") << "4,30" << QChar('2') << "2" << false << false;
        QTest::newRow("7 refused") << "" << QChar('7') << "" << false << true;
        QTest::newRow("0 refused") << "" << QChar('0') << "" << false << true;
        // Keys that cannot continue a finished or X field beep, while a three-character field
        // ignores further digits silently.
        QTest::newRow("other on full") << "4,30" << QChar('+') << "4,30" << false << true;
        QTest::newRow("other on X") << "X" << QChar('+') << "X" << false << true;
        QTest::newRow("three characters") << "4,3" << QChar('5') << "4,3" << false << false;
        // backspaceKey clears the whole field, not only its last character.
        QTest::newRow("backspace") << "4,30" << backspaceKey << "" << false << false;
    }
    void keystrokes()
    {
        QFETCH(QString, present);
        QFETCH(QChar, key);
        QFETCH(QString, text);
        QFETCH(bool, goOn);
        QFETCH(bool, beep);
        // goOn tells whether the entry is complete so input may move on; beep tells whether the
        // key was refused.
        const GradeKeyResult result = gradeKeystroke(present, key);
        QCOMPARE(result.text, text);
        QCOMPARE(result.goOn, goOn);
        QCOMPARE(result.beep, beep);
    }
};

QTEST_GUILESS_MAIN(TestGradeText)
#include "test_gradetext.moc"
