#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "final/finalgradedialog.h"
#include "grades/arithmetic.h"
#include "modal.h"
#include "printfixture.h"

// "Tendenz zeigen" of the final grades: the tendency of the row's student, and afterwards the
// averages as the grades now stand, with the typed grades kept.
class TestFinalGradeTendency : public QObject
{
    Q_OBJECT

private slots:
    void tendencyOfTheRowsStudentThenFreshAverages()
    {
        PrintFixture f(3);
        f.addTest(1, {200, 300, 400});
        computeAllStudentAverages(*f.state);
        FinalGradeDialog dialog(*f.state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *first = dialog.findChild<QLineEdit *>(QStringLiteral("txt(0)"));
        QTest::keyClick(first, Qt::Key_4);
        QCOMPARE(first->text(), QStringLiteral("4"));
        QTest::mouseClick(dialog.findChild<QLabel *>(QStringLiteral("lbl(1)")), Qt::LeftButton);
        QCOMPARE(f.state->roster.currentStudent, 2);

        QString name;
        QString student;
        whenModalOpens([&](QWidget *window) {
            name = window->objectName();
            student = window->findChild<QLabel *>(QStringLiteral("lsch"))->text();
            // As if the single grades had been changed from the tendency window.
            f.list().cell(2, 1, 1).value = 500;
            window->findChild<QPushButton *>(QStringLiteral("fertig"))->click();
        });
        dialog.findChild<QPushButton *>(QStringLiteral("tendenz"))->click();
        QCOMPARE(name, QStringLiteral("ytendenz"));
        QCOMPARE(student, QStringLiteral("Kim Schueler02"));
        QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("lbl(1)"))->text(), QStringLiteral("5,0 Schueler02, Kim"));
        QCOMPARE(first->text(), QStringLiteral("4"));
        QCOMPARE(f.list().cell(2, 0, 0).value, 500);
    }
};

QTEST_MAIN(TestFinalGradeTendency)
#include "test_finalgradetendency.moc"
