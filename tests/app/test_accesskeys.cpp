// No menu has two entries with the same access key, and no window or dialog two controls: with
// two, Alt and the letter only cycles between them.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>

#include "longestclass.h"

namespace {

// The access key of a caption ("&Drucken" gives D), 0 when it has none.
int accessKey(const QString &caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? 0 : key[0].key();
}

// The captions that share an access key, one line per key.
QStringList clashes(const QList<std::pair<QString, QString>> &captions)
{
    QMap<int, QStringList> byKey;
    for (const auto &[where, caption] : captions) {
        if (const int key = accessKey(caption))
            byKey[key] << where + QStringLiteral(" \"") + caption + QLatin1Char('"');
    }
    QStringList found;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (it.value().size() > 1)
            found << it.value().join(QStringLiteral(", "));
    }
    return found;
}

QStringList menuClashes(const QString &window, QMenu *menu)
{
    QList<std::pair<QString, QString>> entries;
    QStringList found;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries.append({action->objectName(), action->text()});
    }
    for (const QString &clash : clashes(entries))
        found << window + QStringLiteral(", Menü \"") + menu->title() + QStringLiteral("\": ") + clash;
    return found;
}

// The captions with an access key that a window shows at opening: buttons, check boxes, option
// buttons, frames, labels of a control, tabs and the titles of its menu bar.
QList<std::pair<QString, QString>> controlCaptions(QWidget *window)
{
    QList<std::pair<QString, QString>> captions;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            captions.append({w->objectName(), button->text()});
        else if (auto *frame = qobject_cast<QGroupBox *>(w))
            captions.append({w->objectName(), frame->title()});
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            captions.append({w->objectName(), label->text()});
        else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                captions.append({w->objectName(), tabs->tabText(i)});
        } else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (QAction *action : bar->actions())
                captions.append({action->objectName(), action->text()});
        }
    }
    return captions;
}

} // namespace

class TestAccessKeys : public QObject
{
    Q_OBJECT

private slots:
    void noTwoEntriesOfAMenuShareAnAccessKey_data()
    {
        QTest::addColumn<QString>("window");
        for (const WindowMaker &maker : everyWindow())
            QTest::newRow(qPrintable(maker.name)) << maker.name;
    }

    // Fault: "Punkte&tabelle" and "Gesamtliste als &Tabelle (CSV)..." in "D&rucken/Auswerten".
    void noTwoEntriesOfAMenuShareAnAccessKey()
    {
        QFETCH(QString, window);
        LongestClass c;
        std::unique_ptr<QWidget> w;
        for (const WindowMaker &maker : everyWindow()) {
            if (maker.name == window)
                w = maker.make(c);
        }
        QStringList found;
        for (QMenu *menu : w->findChildren<QMenu *>())
            found << menuClashes(window, menu);
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void noTwoControlsOfAWindowShareAnAccessKey_data() { noTwoEntriesOfAMenuShareAnAccessKey_data(); }

    void noTwoControlsOfAWindowShareAnAccessKey()
    {
        QFETCH(QString, window);
        LongestClass c;
        std::unique_ptr<QWidget> w;
        for (const WindowMaker &maker : everyWindow()) {
            if (maker.name == window)
                w = maker.make(c);
        }
        const QStringList found = clashes(controlCaptions(w.get()));
        QVERIFY2(found.isEmpty(), qPrintable(window + QStringLiteral(": ") + found.join(QLatin1Char('\n'))));
    }

    void theOverallListAsCsvTakesC()
    {
        LongestClass c;
        std::unique_ptr<QWidget> book = everyWindow().first().make(c);
        QStringList captions;
        for (QAction *action : book->findChildren<QAction *>())
            captions << action->text();
        QVERIFY(captions.contains(QStringLiteral("Gesamtliste als Tabelle (&CSV)...")));
        QVERIFY(captions.contains(QStringLiteral("Punkte&tabelle")));
    }
};

QTEST_MAIN(TestAccessKeys)
#include "test_accesskeys.moc"
