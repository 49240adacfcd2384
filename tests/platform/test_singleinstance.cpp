#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "platform/singleinstance.h"

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // The lock is held while the holder lives and free again as soon as it is gone; another
    // program folder has a lock of its own.
    void heldUntilTheHolderEnds()
    {
        QTemporaryDir one;
        QTemporaryDir other;
        auto first = std::make_unique<SingleInstance>(one.path() + QLatin1Char('/'));
        QVERIFY(first->acquire());
        QVERIFY(first->acquire());
        SingleInstance second(one.path() + QLatin1Char('/'));
        QVERIFY(!second.acquire());
        SingleInstance elsewhere(other.path() + QLatin1Char('/'));
        QVERIFY(elsewhere.acquire());
        first.reset();
        QVERIFY(second.acquire());
        SingleInstance third(one.path() + QLatin1Char('/'));
        QVERIFY(!third.acquire());
        QVERIFY(QDir(one.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
