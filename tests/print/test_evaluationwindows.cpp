/*
 * Drives the statistics, prognosis, missed-test and tendency windows as a user would: controls are
 * found by object name, then clicked or typed into, and the tests check labels, visibility, list
 * rows and what the fixture's recording printer and scripted prompter received. Each test builds
 * its own PrintFixture and computes averages before it opens a window. Prompter expectations are
 * set before the click that triggers them, and prompter.done() then checks that they were all
 * used. The helpers in the anonymous namespace find controls, click buttons, count recorded
 * pictures, save optional screenshots and watch events, and fillClass builds a 28-student class
 * with three tests.
 */
#include <functional>

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "grades/arithmetic.h"
#include "print/prognosisdialog.h"
#include "print/statisticsdialog.h"
#include "print/tendencydialog.h"
#include "printfixture.h"

namespace {

// Searches every descendant of the dialog for this object name and type. A missing or differently
// typed control returns null after a warning that names it, so the log shows which control a later
// failing check dereferenced.
template <typename T = QWidget>
T *control(QWidget *dialog, const QString &name)
{
    T *found = dialog->findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

void click(QWidget *dialog, const QString &name)
{
    auto *button = control<QAbstractButton>(dialog, name);
    // On failure QVERIFY returns only from click; the failure is recorded and the calling test
    // function goes on.
    QVERIFY(button);
    // Clicks the button's centre so that press and release both land inside it and the button
    // emits clicked.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Saves a picture of the window when VARNOLITH_SCREENSHOTS names a folder.
void screenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VARNOLITH_SCREENSHOTS");
    // When the variable is unset or empty nothing is grabbed, so ordinary runs write no files.
    if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

int pictures(const RecordingPrintDevice &printer)
{
    int count = 0;
    for (const RecordingPrintDevice::Item &item : printer.items)
        count += item.kind == RecordingPrintDevice::Kind::Picture;
    return count;
}

// Calls `seen` for every event of `type` that `watched` receives while it lives.
class EventWatch : public QObject
{
public:
    EventWatch(QObject *watched, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        // Qt removes an event filter when the filter object is destroyed, so the watch lasts as
        // long as the local EventWatch.
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        // Returning false passes the event on to the watched object, so watching never changes
        // what the window does.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// 28 students, the first 13 girls; three tests of group 1 and overall grades computed.
void fillClass(PrintFixture &f)
{
    for (int k = 1; k <= f.state->roster.count; ++k)
        f.state->roster.students[k].nameField = (k <= 13 ? QStringLiteral("w") : QStringLiteral("m"))
                                                + QStringLiteral("Schueler%1, Kim").arg(k, 2, 10, QLatin1Char('0'));
    for (int t = 0; t < 3; ++t) {
        QList<int> grades;
        for (int k = 1; k <= f.state->roster.count; ++k)
            grades << 100 + ((k * 37 + t * 53) % 21) * 25;
        f.addTest(1, grades, QStringLiteral("100%"), QStringLiteral("Klassenarbeit %1").arg(t + 1));
    }
    // Student averages come first, then class averages, once all three tests are entered.
    computeAllStudentAverages(*f.state);
    computeClassAverages(*f.state);
}

} // namespace

class TestEvaluationWindows : public QObject
{
    Q_OBJECT

private slots:
    void statisticsStepsThroughTheTestsAndPrints()
    {
        PrintFixture f(28);
        fillClass(f);
        f.state->currentGroup = 1;
        // Group 1, test 1 is where the window opens, which is why the first label names
        // "Klassenarbeit 1".
        f.state->currentTest = 1;
        StatisticsDialog dialog(*f.state);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("ystatist"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Statistik"));
        QVERIFY(control<QLabel>(&dialog, QStringLiteral("lbl(0)"))->text().startsWith(
            QStringLiteral("Mathematik 7b, Klassenarbeit 1 (Ø=")));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl(1)"))->text(), QStringLiteral("Prozentualer Anteil Jungen/Mädchen:"));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lbl(2)"))->text(), QStringLiteral("Gesamtstand in Mathematik 7b:"));
        // On the first test only forward stepping is offered.
        QVERIFY(!control(&dialog, QStringLiteral("zurueck"))->isEnabled());
        QVERIFY(control(&dialog, QStringLiteral("vor"))->isEnabled());
        auto *chart = control<QChartView>(&dialog, QStringLiteral("gra(1)"));
        QVERIFY(chart);
        QCOMPARE(chart->chart()->series().size(), 1);
        int counted = 0;
        // Sums the first series of the first chart. The total of 28 means each student falls in
        // exactly one bar.
        for (int v : dialog.charts()[0].sets[0])
            counted += v;
        QCOMPARE(counted, 28);
        screenshot(&dialog, QStringLiteral("ystatist"));

        click(&dialog, QStringLiteral("vor"));
        click(&dialog, QStringLiteral("vor"));
        // Two forward steps go from test 1 to test 3, the last one. The window writes its position
        // back into the shared state.
        QCOMPARE(f.state->currentTest, 3);
        QVERIFY(!control(&dialog, QStringLiteral("vor"))->isEnabled());
        QVERIFY(control(&dialog, QStringLiteral("zurueck"))->isEnabled());
        QVERIFY(control<QLabel>(&dialog, QStringLiteral("lbl(0)"))->text().contains(QLatin1String("Klassenarbeit 3")));

        // The print runs with colour switched off on the recording printer.
        f.printer.colour = false;
        click(&dialog, QStringLiteral("drucken"));
        QCOMPARE(f.printer.documentsEnded, 1);
        QCOMPARE(pictures(f.printer), 4);
        QVERIFY(f.printer.findText(QStringLiteral("       Klassenarbeit 3, "), true));
        QVERIFY(dialog.isVisible()); // stays open after printing
        click(&dialog, QStringLiteral("esc"));
        QVERIFY(dialog.isHidden());
        // No prompt appeared at any point in this test.
        QVERIFY(f.prompter.shown.isEmpty());
    }

    void prognosisComputesAndPrints()
    {
        // Three students in two groups. In group 2 the third student has no grade (-1).
        PrintFixture f(3, GroupMode::mainWithParts, 2);
        f.addTest(1, {250, 300, 500});
        f.addTest(2, {200, 200, -1});
        computeAllStudentAverages(*f.state);
        // This snapshot lets the test confirm afterwards that a prognosis adds no test and changes
        // no weight.
        const GradeList before = f.list();
        PrognosisDialog dialog(*f.state, PrognosisDialog::Mode::prognosis);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Prognose in Mathematik 7b"));
        auto *txt = control<QLineEdit>(&dialog, QStringLiteral("txt"));
        QCOMPARE(txt->text(), QStringLiteral("100%"));
        QVERIFY(control(&dialog, QStringLiteral("op(1)"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("op(2)"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("drucken"))->isHidden());

        // A weight of 0,5 is refused. The window stays at the input step, so ok is still visible.
        txt->setText(QStringLiteral("0,5"));
        f.prompter.expect(Prompter::Answer::Ok, QStringLiteral("Es muß die Gewichtung größer als Null sein!"));
        click(&dialog, QStringLiteral("ok"));
        QVERIFY(control(&dialog, QStringLiteral("ok"))->isVisible());

        txt->setText(QStringLiteral("50"));
        click(&dialog, QStringLiteral("op(1)"));
        click(&dialog, QStringLiteral("ok"));
        // An accepted weight is shown again with a percent sign.
        QCOMPARE(txt->text(), QStringLiteral("50%"));
        auto *lst = control<QListWidget>(&dialog, QStringLiteral("lst"));
        // The list has one row ahead of the three student rows, which is why the first student is
        // at index 1.
        QCOMPARE(lst->count(), 4);
        QVERIFY(lst->item(1)->text().startsWith(QStringLiteral("Schueler01, Kim")));
        // A fixed-pitch font keeps the underscore-padded columns aligned.
        QVERIFY(lst->font().fixedPitch() || QFontInfo(lst->font()).fixedPitch());
        QVERIFY(control(&dialog, QStringLiteral("ok"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("drucken"))->isVisible());
        QVERIFY(control(&dialog, QStringLiteral("lbinfo"))->isHidden());
        screenshot(&dialog, QStringLiteral("yprona"));

        click(&dialog, QStringLiteral("drucken"));
        // Printing also closes the window as accepted.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.printer.documentsEnded, 1);
        QVERIFY(f.printer.printedLines().contains(QStringLiteral("Auswirkung der neuen Note (50%)  in Gruppe2")));
        QCOMPARE(f.list().groups[2].testCount, before.groups[2].testCount);
        QCOMPARE(f.list().groups[2].tests[2].weight, before.groups[2].tests[2].weight);
        QVERIFY(f.prompter.done());
    }

    // The window showed and printed "12,5%" but computed with 12.
    void prognosisWindowComputesAndPrintsTheTypedWeight_data()
    {
        QTest::addColumn<QString>("typed");
        // Both decimal separators must end up as the same weight, 12,5%.
        QTest::newRow("decimal point") << "12.5";
        QTest::newRow("decimal comma") << "12,5";
    }

    void prognosisWindowComputesAndPrintsTheTypedWeight()
    {
        QFETCH(QString, typed);
        // One student with two tests of 303 and 427 in group 1.
        PrintFixture f(1);
        f.addTest(1, {303});
        f.addTest(1, {427});
        computeAllStudentAverages(*f.state);
        PrognosisDialog dialog(*f.state, PrognosisDialog::Mode::prognosis);
        dialog.show();
        auto *txt = control<QLineEdit>(&dialog, QStringLiteral("txt"));
        // Selecting all first means the typed text replaces the preset "100%" instead of being
        // appended to it.
        txt->selectAll();
        QTest::keyClicks(txt, typed);
        // Return in the weight field starts the computation just as the ok button does.
        QTest::keyClick(txt, Qt::Key_Return);
        QCOMPARE(txt->text(), QStringLiteral("12,5%"));
        auto *lst = control<QListWidget>(&dialog, QStringLiteral("lst"));
        QCOMPARE(lst->count(), 2);
        QCOMPARE(lst->item(1)->text(), QStringLiteral("Schueler01, Kim_________________(3,6)___1,0__________*(6:=3,7)"));
        // Return in the result list prints and accepts the dialog.
        QTest::keyClick(lst, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QStringList printed = f.printer.printedLines();
        // On failure, the message lists every printed line joined by '|'.
        QVERIFY2(printed.contains(QStringLiteral("Auswirkung der neuen Note (12,5%) ")), qPrintable(printed.join(u'|')));
        QVERIFY(printed.contains(lst->item(1)->text()));
        QVERIFY(f.prompter.shown.isEmpty());
    }

    // "Daten werden ermittelt." stood in the window while a refused weight was reported.
    void prognosisNoteShowsOnlyWhileComputing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tests");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("computed");
        const QString low = QStringLiteral("Es muß die Gewichtung größer als Null sein!");
        // Zero, below one and empty are all refused with the same message.
        QTest::newRow("0") << "0" << 1 << low << false;
        QTest::newRow("0,5") << "0,5" << 1 << low << false;
        QTest::newRow("empty") << "" << 1 << low << false;
        // Twenty tests fill group 1, so the group takes no further grade.
        QTest::newRow("full group") << "50" << 20
                                    << "Es kann in dieser Gruppe keine weitere Note erfaßt werden!" << false;
        QTest::newRow("accepted") << "50" << 1 << QString() << true;
    }

    void prognosisNoteShowsOnlyWhileComputing()
    {
        QFETCH(QString, typed);
        QFETCH(int, tests);
        QFETCH(QString, message);
        QFETCH(bool, computed);
        PrintFixture f(2, GroupMode::mainWithParts, 2);
        f.fillTests(1, tests);
        computeAllStudentAverages(*f.state);
        PrognosisDialog dialog(*f.state, PrognosisDialog::Mode::prognosis);
        dialog.show();
        auto *lbinfo = control<QLabel>(&dialog, QStringLiteral("lbinfo"));
        // A refused weight is reported with the note never shown; a computation shows it.
        int noteShown = 0;
        EventWatch watch(lbinfo, QEvent::Show, [&] { ++noteShown; });
        auto *txt = control<QLineEdit>(&dialog, QStringLiteral("txt"));
        txt->setText(typed);
        // Accepted rows expect no prompt at all.
        if (!message.isEmpty())
            f.prompter.expect(Prompter::Answer::Ok, message);
        click(&dialog, QStringLiteral("ok"));
        // The note must have been shown during a computation, even though it is hidden again
        // afterwards.
        QCOMPARE(noteShown > 0, computed);
        QVERIFY(lbinfo->isHidden());
        QCOMPARE(control(&dialog, QStringLiteral("ok"))->isVisible(), !computed);
        QCOMPARE(control(&dialog, QStringLiteral("lst"))->isVisible(), computed);
        QVERIFY(f.prompter.done());
        // Each refusal beeps once; an accepted weight does not beep.
        QCOMPARE(f.prompter.beeps, computed ? 0 : 1);
        click(&dialog, QStringLiteral("esc"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Leaving with escape never starts a print document.
        QCOMPARE(f.printer.documentsBegun, 0);
    }

    void missedTestsShowAtOnceAndCancelPrintsNothing()
    {
        PrintFixture f(2);
        f.addTest(1, {250, -1});
        computeAllStudentAverages(*f.state);
        // In missedTests mode the list appears at once, with no weight field, for two students.
        PrognosisDialog dialog(*f.state, PrognosisDialog::Mode::missedTests);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Nachtermine in Mathematik 7b"));
        QVERIFY(control(&dialog, QStringLiteral("txt"))->isHidden());
        QVERIFY(control(&dialog, QStringLiteral("drucken"))->isVisible());
        QCOMPARE(control<QListWidget>(&dialog, QStringLiteral("lst"))->count(), 3);
        // The Escape key rejects the dialog just as the esc button does.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(f.printer.documentsBegun, 0);
    }

    void tendencyWrapsAndPrintsTheList()
    {
        PrintFixture f(3);
        f.addTest(1, {300, 200, 500});
        // The second test counts with a weight of 200%.
        f.addTest(1, {200, 200, 600}, QStringLiteral("200%"));
        computeAllStudentAverages(*f.state);
        computeClassAverages(*f.state);
        // The window opens on student 3, the one the label names.
        TendencyDialog dialog(*f.state, 3);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("ytendenz"));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lklasse"))->text(), QStringLiteral("Mathematik Klasse 7b"));
        QCOMPARE(control<QLabel>(&dialog, QStringLiteral("lsch"))->text(), QStringLiteral("Kim Schueler03"));
        QCOMPARE(dialog.tendency().grades.size(), 2);
        screenshot(&dialog, QStringLiteral("ytendenz"));
        // Stepping forward from the last student wraps round to student 1.
        click(&dialog, QStringLiteral("naechster"));
        QCOMPARE(dialog.student(), 1);
        // 1 × 100 × 300 + 2 × 200 × 200 over 5: 220.
        QCOMPARE(dialog.tendency().hundredths, 220);
        // Stepping back from student 1 wraps round to the last student.
        click(&dialog, QStringLiteral("voriger"));
        QCOMPARE(dialog.student(), 3);
        click(&dialog, QStringLiteral("hinweis"));
        QVERIFY(control(&dialog, QStringLiteral("frhinweis"))->isVisible());
        QVERIFY(control<QLabel>(&dialog, QStringLiteral("lbl2"))->text().startsWith(
            QStringLiteral("(Das Prinzip bei der Errechnung der Notentendenz")));
        click(&dialog, QStringLiteral("fertig2"));
        QVERIFY(control(&dialog, QStringLiteral("frhinweis"))->isHidden());
        click(&dialog, QStringLiteral("liste"));
        QCOMPARE(f.printer.documentsEnded, 1);
        // Printing the list leaves the shown student unchanged.
        QCOMPARE(dialog.student(), 3);
        QVERIFY(f.printer.findText(QStringLiteral(" 3 (03) Schueler03, Kim"), true));
        click(&dialog, QStringLiteral("fertig"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // The explanation frame was drawn over the chart: its axis, "Schnitt:" and "Tendenz:" showed
    // through. While the frame shows, nothing of the drawing does.
    void tendencyExplanationCoversTheChart()
    {
        PrintFixture f(1);
        f.addTest(1, {300});
        f.addTest(1, {200}, QStringLiteral("200%"));
        computeAllStudentAverages(*f.state);
        TendencyDialog dialog(*f.state, 1);
        // A fixed size gives the grab a chart area of known extent.
        dialog.resize(640, 480);
        dialog.show();
        // Waits until the window is on screen so that the grab contains painted content.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget *bild = control(&dialog, QStringLiteral("bild"));
        QWidget *frame = control(&dialog, QStringLiteral("frhinweis"));
        // The chart rectangle is mapped into dialog coordinates, the same ones the grabbed image
        // uses.
        const QRect chartArea(bild->mapTo(&dialog, QPoint(0, 0)), bild->size());
        // The drawing's red standing and green tendency, in the window's picture.
        const auto coloured = [&] {
            const QImage image = dialog.grab().toImage();
            int count = 0;
            for (int y = chartArea.top(); y <= chartArea.bottom(); ++y) {
                for (int x = chartArea.left(); x <= chartArea.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Counts strong red pixels and strong green pixels, each with the other two
                    // channels low.
                    count += (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                             || (c.green() > 120 && c.red() < 90 && c.blue() < 90);
                }
            }
            return count;
        };
        // Before the explanation opens, the drawing must show some colour.
        QVERIFY(coloured() > 0);
        click(&dialog, QStringLiteral("hinweis"));
        QVERIFY(frame->isVisible());
        QVERIFY(bild->isHidden());
        const QRect frameArea(frame->mapTo(&dialog, QPoint(0, 0)), frame->size());
        // The frame's rectangle must enclose the whole chart area.
        QVERIFY(frameArea.contains(chartArea));
        QCOMPARE(coloured(), 0);
        screenshot(&dialog, QStringLiteral("ytendenz-hinweis"));
        // Stepping on while the explanations show keeps them in place.
        click(&dialog, QStringLiteral("naechster"));
        QVERIFY(bild->isHidden());
        QCOMPARE(coloured(), 0);
        click(&dialog, QStringLiteral("fertig2"));
        QVERIFY(frame->isHidden());
        QVERIFY(bild->isVisible());
        QVERIFY(coloured() > 0);
    }

    void tendencyWithoutStudentsShowsNobody()
    {
        // A class with no students at all.
        PrintFixture f(0);
        TendencyDialog dialog(*f.state, 1);
        dialog.show();
        QCOMPARE(dialog.student(), 0);
        // Each of these navigation and print buttons must do nothing when nobody is listed.
        for (const char *name : {"naechster", "voriger", "einzelnoten", "liste"})
            click(&dialog, QString::fromLatin1(name));
        QCOMPARE(dialog.student(), 0);
        QCOMPARE(f.printer.documentsBegun, 0);
        QVERIFY(control<QLabel>(&dialog, QStringLiteral("lsch"))->text().isEmpty());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestEvaluationWindows)
#include "test_evaluationwindows.moc"
