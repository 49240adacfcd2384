// Return in a dialog presses the dialog's default button from every control that is not a push
// button, whatever push button had the focus before.

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "longestclass.h"

namespace {

WindowMaker maker(const QString &name)
{
    for (const WindowMaker &m : everyWindow()) {
        if (m.name == name)
            return m;
    }
    qFatal("no window %s", qPrintable(name));
}

// The first visible, enabled control of each kind that takes the focus and is no push button.
QList<std::pair<QString, QWidget *>> controlsOfEachKind(QWidget *dialog)
{
    QList<std::pair<QString, QWidget *>> kinds = {
        {QStringLiteral("Textfeld"), nullptr},   {QStringLiteral("Kontrollkästchen"), nullptr},
        {QStringLiteral("Optionsfeld"), nullptr}, {QStringLiteral("Kombinationsfeld"), nullptr},
        {QStringLiteral("Liste"), nullptr},      {QStringLiteral("Zahlenfeld"), nullptr}};
    auto kindOf = [](QWidget *w) {
        if (qobject_cast<QLineEdit *>(w) && !qobject_cast<QLineEdit *>(w)->isReadOnly()
            && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            && !qobject_cast<QComboBox *>(w->parentWidget()))
            return 0;
        if (qobject_cast<QCheckBox *>(w))
            return 1;
        if (qobject_cast<QRadioButton *>(w))
            return 2;
        if (qobject_cast<QComboBox *>(w))
            return 3;
        if (qobject_cast<QAbstractItemView *>(w))
            return 4;
        if (qobject_cast<QAbstractSpinBox *>(w))
            return 5;
        return -1;
    };
    for (QWidget *w : dialog->findChildren<QWidget *>()) {
        const int kind = kindOf(w);
        if (kind < 0 || kinds[kind].second || !w->isVisible() || !w->isEnabled()
            || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        kinds[kind].second = w;
    }
    kinds.removeIf([](const auto &kind) { return kind.second == nullptr; });
    return kinds;
}

QPushButton *otherPushButton(QWidget *dialog, QPushButton *defaultButton)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b != defaultButton && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
            return b;
    }
    return nullptr;
}

} // namespace

class TestDefaultButtons : public QObject
{
    Q_OBJECT

private slots:
    void returnPressesTheDefaultButtonAfterAnotherPushButtonHadTheFocus_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("defaultButton");
        // Every dialog with a default button and a control that is no push button; the import
        // wizard's first page and the short guide hold push buttons only.
        const QList<std::pair<const char *, const char *>> rows = {
            {"yeinst", "ok"},        {"ypfad", "ok"},          {"classNew", "ok"},
            {"classChange", "ok"},   {"splitCopy", "ok"},
            {"reportProgram", "ok"}, {"dynParameters", "ok"},  {"gradeList", "ok"},
            {"manipulation", "ok"},  {"newDynamicTest", "ok"}, {"pointsTable", "ok"},
            {"newPlan", "ok"},        {"labelLayout", "ok"},
            {"nameList", "ok"},      {"printerAdjust", "ok"},  {"printerChoice", "ok"},
            {"yprona", "ok"},        {"missedTests", "drucken"}, {"yrs", "ok"},
            {"yabgl", "ok"},         {"yabdaten", "ok"}};
        for (const auto &[window, button] : rows)
            QTest::newRow(window) << QString::fromLatin1(window) << QString::fromLatin1(button);
    }

    // Fault: the dialog adopted the first push button that took the focus ("Daten....." in the
    // reconciliation dialog) as its default for good, so Return from a check box opened the
    // source dialog instead of starting the run.
    void returnPressesTheDefaultButtonAfterAnotherPushButtonHadTheFocus()
    {
        QFETCH(QString, window);
        QFETCH(QString, defaultButton);
        LongestClass c;
        std::unique_ptr<QWidget> dialog = maker(window).make(c);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        auto *expected = dialog->findChild<QPushButton *>(defaultButton);
        QVERIFY(expected);
        QVERIFY(expected->isVisible());
        // The button's own work is not the point here; only its being pressed is counted.
        QObject::disconnect(expected, &QPushButton::clicked, nullptr, nullptr);
        int presses = 0;
        connect(expected, &QPushButton::clicked, this, [&presses] { ++presses; });

        QPushButton *other = otherPushButton(dialog.get(), expected);
        QVERIFY2(other, "the dialog has no other push button");
        const auto kinds = controlsOfEachKind(dialog.get());
        QVERIFY2(!kinds.isEmpty(), "the dialog has no control but push buttons");
        for (const auto &[kind, control] : kinds) {
            other->setFocus(Qt::TabFocusReason);
            QVERIFY(other->hasFocus());
            control->setFocus(Qt::TabFocusReason);
            QVERIFY2(control->hasFocus(), qPrintable(kind));
            const int before = presses;
            QTest::keyClick(control, Qt::Key_Return);
            QVERIFY2(presses == before + 1,
                     qPrintable(QStringLiteral("Return in %1 %2 after %3 did not press %4")
                                    .arg(kind, control->objectName(), other->objectName(), defaultButton)));
            QVERIFY(dialog->isVisible());
        }
    }

    // The reconciliation dialog as the teacher meets it: the focus on "Daten....." of source 1,
    // then Tab onwards to a check box and an option button.
    void reconciliationStartsOnReturnAfterTabFromDataButton()
    {
        LongestClass c;
        std::unique_ptr<QWidget> dialog = maker(QStringLiteral("yabgl")).make(c);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        auto *start = dialog->findChild<QPushButton *>(QStringLiteral("ok"));
        auto *data = dialog->findChild<QPushButton *>(QStringLiteral("daten(0)"));
        QObject::disconnect(start, &QPushButton::clicked, nullptr, nullptr);
        QObject::disconnect(data, &QPushButton::clicked, nullptr, nullptr);
        int starts = 0;
        int sources = 0;
        connect(start, &QPushButton::clicked, this, [&starts] { ++starts; });
        connect(data, &QPushButton::clicked, this, [&sources] { ++sources; });

        data->setFocus(Qt::TabFocusReason);
        QTest::keyClick(data, Qt::Key_Return);
        QCOMPARE(sources, 1);
        // Tab from "Daten....." of source 1 reaches the check box of source 2, then passes
        // "Daten....." of source 2 on its way to the check box of source 3.
        for (const QString &name : {QStringLiteral("chk(1)"), QStringLiteral("chk(2)")}) {
            auto *target = dialog->findChild<QWidget *>(name);
            for (int tabs = 0; tabs < 10 && QApplication::focusWidget() != target; ++tabs)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), target);
            QTest::keyClick(target, Qt::Key_Return);
        }
        auto *option = dialog->findChild<QWidget *>(QStringLiteral("op(2)"));
        option->setFocus(Qt::TabFocusReason);
        QTest::keyClick(option, Qt::Key_Return);
        QCOMPARE(starts, 3);
        QCOMPARE(sources, 1);
    }
};

QTEST_MAIN(TestDefaultButtons)
#include "test_defaultbuttons.moc"
