// Every window and dialog fits a screen of 1024 × 768 pixels with the largest class: 40 students
// whose names are 60 characters long. Long names are cut short with the whole name as tooltip,
// long content scrolls, and every button stays on the screen.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "longestclass.h"

namespace {

const QSize screenSize(1024, 768);

bool insideScrollArea(QWidget *w, QWidget *window)
{
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<QAbstractScrollArea *>(p))
            return true;
    }
    return false;
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->size(), screenSize); }

    void everyButtonIsOnTheScreenWithTheLongestNames_data()
    {
        QTest::addColumn<int>("index");
        const QList<WindowMaker> makers = everyWindow();
        for (int i = 0; i < makers.size(); ++i)
            QTest::newRow(qPrintable(makers[i].name)) << i;
    }

    // Fault: the test dialog widened every name label to the longest name and became 1074
    // pixels wide with names of 41 and 44 characters, its buttons cut off.
    void everyButtonIsOnTheScreenWithTheLongestNames()
    {
        QFETCH(int, index);
        LongestClass c;
        std::unique_ptr<QWidget> window = everyWindow()[index].make(c);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();

        const QSize frame = window->frameGeometry().size();
        QVERIFY2(frame.width() <= screenSize.width() && frame.height() <= screenSize.height(),
                 qPrintable(QStringLiteral("%1 × %2").arg(frame.width()).arg(frame.height())));
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->window() != window.get() || insideScrollArea(button, window.get()))
                continue;
            const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            QVERIFY2(window->rect().contains(at),
                     qPrintable(QStringLiteral("%1 \"%2\" at %3,%4 %5 × %6 outside %7 × %8")
                                    .arg(button->objectName(), button->text())
                                    .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
                                    .arg(window->width()).arg(window->height())));
        }
    }

    void aCutNameShowsTheWholeNameAsTooltip()
    {
        LongestClass c;
        std::unique_ptr<QWidget> window;
        for (const WindowMaker &maker : everyWindow()) {
            if (maker.name == QLatin1String("yaa"))
                window = maker.make(c);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *first = window->findChild<QLabel *>(QStringLiteral("lb(0)"));
        QVERIFY(first);
        QVERIFY(first->text().contains(LongestClass::name(1).left(20)));
        QVERIFY(first->width() < first->fontMetrics().horizontalAdvance(first->text()));
        QCOMPARE(first->toolTip(), first->text());
    }
};

// The offscreen screen is 1024 × 768 pixels here; the platform reads its screens from a file.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QByteArrayLiteral(R"({"screens": [{"name": "1024x768", "x": 0, "y": 0, "width": 1024, )"
                                 R"("height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"));
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TestWindowFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_windowfit.moc"
