/*
 * Tests SingleInstance, a lock on one program folder that a test takes by calling acquire() on an
 * object built from a folder path. The first slot follows one holder's lifetime across two
 * temporary folders. The data-driven slot names one folder in several spellings and runs both
 * orders of taking the lock, then compares folderKey results. The last slot checks that folders
 * are told apart by place, not by name. Each slot destroys the holder with reset() before it
 * expects a waiting instance to get the lock.
 */
#include <QDir>
#include <QFile>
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
        // Asking again while already holding the lock still succeeds, so repeated acquire() calls
        // by one holder are harmless.
        QVERIFY(first->acquire());
        SingleInstance second(one.path() + QLatin1Char('/'));
        // A second object on the same folder is refused while the first one lives.
        QVERIFY(!second.acquire());
        SingleInstance elsewhere(other.path() + QLatin1Char('/'));
        // A different temporary folder has its own lock and is not blocked by the first.
        QVERIFY(elsewhere.acquire());
        // Destroying the holder releases the lock, so the waiting instance now gets it and a
        // newcomer is refused again.
        first.reset();
        QVERIFY(second.acquire());
        SingleInstance third(one.path() + QLatin1Char('/'));
        QVERIFY(!third.acquire());
        // The program folder shows no entries, hidden ones included, even while an instance holds
        // the lock.
        QVERIFY(QDir(one.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    // The rule holds for the folder, not for its spelling: a second instance that names the
    // same folder another way is refused, whichever spelling came first.
    void regressionOtherSpellingOfTheFolderStartsASecondInstance_data()
    {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("symbolic link") << "link";
        QTest::newRow("trailing separator") << "slash";
        QTest::newRow("no trailing separator") << "noslash";
        QTest::newRow("dot dot") << "dotdot";
        QTest::newRow("dot") << "dot";
        QTest::newRow("letter case") << "case";
    }

    void regressionOtherSpellingOfTheFolderStartsASecondInstance()
    {
        QFETCH(QString, spelling);
        QTemporaryDir root;
        // The Daten subfolder exists so the "dotdot" spelling can step into it and back out to the
        // same folder.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Varnolith/Daten")));
        const QString folder = root.filePath(QStringLiteral("Varnolith"));
        QString other;
        if (spelling == QLatin1String("link")) {
            other = root.filePath(QStringLiteral("Noten"));
            QVERIFY(QFile::link(folder, other));
            // The trailing separator is added after the link is made, so the link itself is
            // created at the plain path.
            other += QLatin1Char('/');
        } else if (spelling == QLatin1String("slash")) {
            // A doubled separator at the end must still name the same folder.
            other = folder + QStringLiteral("//");
        } else if (spelling == QLatin1String("noslash")) {
            other = folder;
        } else if (spelling == QLatin1String("dotdot")) {
            other = folder + QStringLiteral("/Daten/../");
        } else if (spelling == QLatin1String("dot")) {
            other = root.path() + QStringLiteral("/./Varnolith/.");
        } else {
            other = root.filePath(QStringLiteral("VARNOLITH/"));
            // The upper-case path exists only where the file system ignores letter case, and
            // otherwise the row is skipped.
            if (!QFileInfo::exists(other))
                QSKIP("This file system tells letter case apart: another case is another folder.");
        }
        QVERIFY(QFileInfo(other).isDir());
        // Both orders run: with linkFirst the other spelling takes the lock first, and the usual
        // path with its trailing separator is refused.
        for (const bool linkFirst : {false, true}) {
            auto first = std::make_unique<SingleInstance>(linkFirst ? other : folder + QLatin1Char('/'));
            QVERIFY(first->acquire());
            SingleInstance second(linkFirst ? folder + QLatin1Char('/') : other);
            QVERIFY(!second.acquire());
            first.reset();
            QVERIFY(second.acquire());
        }
        // The key built from either spelling must be the same, which is what ties the two
        // instances to one lock.
        QCOMPARE(SingleInstance::folderKey(other), SingleInstance::folderKey(folder + QLatin1Char('/')));
        // After both loop passes have freed their locks, no file, hidden or not, is left in the
        // folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // Two folders of the same name in different places are two program folders.
    void anotherFolderOfTheSameNameIsFree()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        QVERIFY(QDir(one.path()).mkpath(QStringLiteral("Varnolith")));
        QVERIFY(QDir(two.path()).mkpath(QStringLiteral("Varnolith")));
        SingleInstance first(one.filePath(QStringLiteral("Varnolith/")));
        QVERIFY(first.acquire());
        SingleInstance second(two.filePath(QStringLiteral("Varnolith/")));
        QVERIFY(second.acquire());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
