#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/gradebookwindow.h"
#include "classes/classfile.h"
#include "classes/picturedialog.h"
#include "classes/studentpicture.h"
#include "classes/studentwindow.h"
#include "classfixture.h"
#include "platform/fileio.h"
#include "setup/drivefolderwidget.h"

namespace {

using Answer = Prompter::Answer;

// A photograph of its own colour, so that every file has other bytes.
void writeJpeg(const QString &path, int n)
{
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 200, 200));
    QVERIFY(image.save(path, "JPG"));
}

// A camera folder of `count` photographs IMG_001.jpg ..., and the leftovers a camera or a
// system puts beside them.
QString cameraFolder(const QTemporaryDir &dir, int count)
{
    const QString folder = dir.filePath(QStringLiteral("kamera"));
    QDir().mkpath(folder);
    for (int n = 1; n <= count; ++n)
        writeJpeg(QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(n, 3, 10, QLatin1Char('0'))), n);
    TestFiles::writeBytes(QDir(folder).filePath(QStringLiteral(".IMG_000.jpg")), "versteckt");
    TestFiles::writeBytes(QDir(folder).filePath(QStringLiteral("Thumbs.db")), "Vorschau");
    TestFiles::writeBytes(QDir(folder).filePath(QStringLiteral("liesmich.txt")), "Text");
    return folder;
}

QByteArray photo(const QString &folder, int n)
{
    return TestFiles::readBytes(QDir(folder).filePath(QStringLiteral("IMG_%1.jpg").arg(n, 3, 10, QLatin1Char('0'))));
}

// Runs `work` on the modal dialog named `name` as soon as it is the active modal widget.
void whenDialogOpens(const QString &name, std::function<void(QWidget *)> work, int attempts = 400)
{
    QTimer::singleShot(0, [=]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name && modal->isVisible())
            work(modal);
        else if (attempts > 0)
            whenDialogOpens(name, work, attempts - 1);
    });
}

void clickButton(QWidget *dialog, const QString &name)
{
    auto *b = dialog->findChild<QPushButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

void clickRow(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Every file below `folder` with its bytes, by path inside the folder.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestFiles::readBytes(path));
    }
    return files;
}

// A class 5a of `count` students, each with a picture of his own in the program folder, the
// student window showing it, and the program folder as the working folder, as at a real start.
struct PictureClass
{
    explicit PictureClass(int count)
    {
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(count));
        for (int s = 1; s <= count; ++s)
            writeJpeg(f.path(QStringLiteral("q%1.jpg").arg(s, 7, 10, QLatin1Char('0'))), 100 + s);
        f.state.views = &views;
        book.setStudentWindow(&win);
        win.refreshClassList();
        win.show();
        QApplication::setActiveWindow(&win);
        previousFolder = QDir::currentPath();
        QDir::setCurrent(f.dir.path());
        auto *lst1 = win.findChild<QListWidget *>(QStringLiteral("lst1"));
        clickRow(lst1, 0);
    }
    ~PictureClass() { QDir::setCurrent(previousFolder); }

    QString picture(int s) const { return f.path(QStringLiteral("q%1.jpg").arg(s, 7, 10, QLatin1Char('0'))); }

    // Opens "Bilder zuordnen" with Ctrl+B and runs `work` on it; false when it never opened.
    bool withDialog(const std::function<void(PictureDialog *)> &work)
    {
        bool worked = false;
        whenDialogOpens(QStringLiteral("bildhinzu"), [&](QWidget *modal) {
            work(static_cast<PictureDialog *>(modal));
            worked = true;
        });
        // The shortcut reaches only the active window; a dialog closed before may have left none.
        QApplication::setActiveWindow(&win);
        QTest::keyClick(&win, Qt::Key_B, Qt::ControlModifier);
        return worked;
    }

    ClassFolder f;
    GradeBookWindow book{f.state};
    StudentWindow win{f.state};
    MainViews views{book, win};
    QString previousFolder;
};

} // namespace

// Student pictures: a class's photographs in roster order, deleting them, one picture for one
// student; the dialogs "Bilder hinzufügen" and "Bild einem Schüler zuweisen".
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void classGetsPhotographsInRosterOrder_data()
    {
        QTest::addColumn<int>("photos");
        QTest::addColumn<int>("students");
        QTest::newRow("25 for 25") << 25 << 25;
        QTest::newRow("24 for 25") << 24 << 25;
        QTest::newRow("more photographs than students") << 5 << 3;
    }

    void classGetsPhotographsInRosterOrder()
    {
        QFETCH(int, photos);
        QFETCH(int, students);
        ClassFolder f;
        const QString camera = cameraFolder(f.dir, photos);
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(students));
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        // Hidden files and files that are no JPEG are no photographs of the class.
        const QStringList files = pictureFilesIn(f.state.files, camera);
        QCOMPARE(files.size(), photos);
        QCOMPARE(assignClassPictures(f.state, camera, files), std::min(photos, students));
        for (int s = 1; s <= students; ++s) {
            const QString picture = f.path(QStringLiteral("q%1.jpg").arg(s, 7, 10, QLatin1Char('0')));
            if (s <= photos)
                QCOMPARE(TestFiles::readBytes(picture), photo(camera, s));
            else
                QVERIFY(!QFileInfo::exists(picture));
        }
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("q%1.jpg").arg(students + 1, 7, 10, QLatin1Char('0')))));
    }

    void studentWithoutNumberShiftsNobody()
    {
        ClassFolder f;
        const QString camera = cameraFolder(f.dir, 3);
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"),
                     {"mA, A| 7", "mB, B|", "mC, C| 9"});
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        QCOMPARE(assignClassPictures(f.state, camera, pictureFilesIn(f.state.files, camera)), 2);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000007.jpg"))), photo(camera, 1));
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000009.jpg"))), photo(camera, 3));
        QVERIFY(!assignPicture(f.state, QDir(camera).filePath(QStringLiteral("IMG_002.jpg")), 2));
    }

    void assigningReplacesAndDeletingRemovesEverySpelling()
    {
        ClassFolder f;
        const QString camera = cameraFolder(f.dir, 2);
        TestFiles::writeBytes(QDir(camera).filePath(QStringLiteral("Passbild.JPEG")), "jpeg");
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), {"mA, A| 5", "mB, B| 6"});
        f.writeClass(QStringLiteral("5b07.quk"), QStringLiteral("Kopf"), {"mC, C| 8"});
        TestFiles::writeBytes(f.path(QStringLiteral("Q0000005.JPG")), "alt");
        TestFiles::writeBytes(f.path(QStringLiteral("q0000008.jpg")), "andere Klasse");
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        QVERIFY(pictureFilesIn(f.state.files, camera).contains(QStringLiteral("Passbild.JPEG")));
        QVERIFY(assignPicture(f.state, QDir(camera).filePath(QStringLiteral("IMG_002.jpg")), 1));
        // The picture there is replaced, under its own spelling, not doubled.
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("Q0000005.JPG"))), photo(camera, 2));
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("q0000005.jpg"))));
        QCOMPARE(loadStudentPicture(f.state, QStringLiteral(" 5")).isNull(), false);

        QVERIFY(assignPicture(f.state, QDir(camera).filePath(QStringLiteral("IMG_001.jpg")), 2));
        deleteClassPictures(f.state);
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("Q0000005.JPG"))));
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("q0000006.jpg"))));
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000008.jpg"))), QByteArray("andere Klasse"));
    }

    // The student window: "&Bilder zuordnen" on a class, the camera folder chosen, "Bilder
    // kopieren und zuordnen"; the chosen student shows his photograph at once.
    void studentWindowCopiesAClassesPhotographs()
    {
        ClassFolder f;
        const QString camera = cameraFolder(f.dir, 25);
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(25));
        f.writeClass(QStringLiteral("sport07.quk"), QStringLiteral("Sport"), {});
        GradeBookWindow book{f.state};
        StudentWindow win{f.state};
        MainViews views{book, win};
        f.state.views = &views;
        book.setStudentWindow(&win);
        win.refreshClassList();
        win.show();
        QApplication::setActiveWindow(&win);
        QVERIFY(QTest::qWaitForWindowActive(&win));
        auto *lst1 = win.findChild<QListWidget *>(QStringLiteral("lst1"));
        auto *lst2 = win.findChild<QListWidget *>(QStringLiteral("lst2"));
        auto *bild = win.findChild<QLabel *>(QStringLiteral("bild"));

        // A group has no pictures.
        clickRow(lst1, 1);
        QCOMPARE(f.state.activeClass, QStringLiteral("sport"));
        f.prompter.expect(Answer::Ok, QStringLiteral("Keine Klasse gewählt."));
        win.findChild<QAction *>(QStringLiteral("mbild"))->trigger();
        QVERIFY(f.prompter.done());

        clickRow(lst1, 0);
        clickRow(lst2, 4);
        QCOMPARE(f.state.roster.currentStudent, 5);
        QVERIFY(bild->pixmap().isNull());
        bool worked = false;
        whenDialogOpens(QStringLiteral("bildhinzu"), [&](QWidget *modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Bilder hinzufügen"));
            QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("klasse"))->text(),
                     QStringLiteral("Gewählte Klasse: 5a"));
            auto *dialog = static_cast<PictureDialog *>(modal);
            dialog->openFolder(camera);
            auto *fle = modal->findChild<QListWidget *>(QStringLiteral("fle"));
            QCOMPARE(fle->count(), 25);
            QCOMPARE(fle->item(0)->text(), QStringLiteral("IMG_001.jpg"));
            clickButton(modal, QStringLiteral("kopieren"));
            worked = true;
        });
        // The shortcut reaches only the active window; a dialog closed before may have left none.
        QApplication::setActiveWindow(&win);
        QTest::keyClick(&win, Qt::Key_B, Qt::ControlModifier);
        QVERIFY(worked);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000005.jpg"))), photo(camera, 5));
        QVERIFY(!bild->pixmap().isNull());

        // "Alle Bilder dieser Klasse löschen": No keeps them, Yes deletes them.
        f.prompter.expect(Answer::No, QStringLiteral("Alle Bilder der Klasse 5a löschen?"));
        f.prompter.expect(Answer::Yes, QStringLiteral("Alle Bilder der Klasse 5a löschen?"));
        worked = false;
        whenDialogOpens(QStringLiteral("bildhinzu"), [&](QWidget *modal) {
            clickButton(modal, QStringLiteral("loeschen"));
            QVERIFY(modal->isVisible());
            QCOMPARE(pictureFilesIn(f.state.files, f.dir.path()).size(), 25);
            clickButton(modal, QStringLiteral("loeschen"));
            worked = true;
        });
        win.findChild<QAction *>(QStringLiteral("mbild"))->trigger();
        QVERIFY(worked);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[1].buttons, Prompter::Buttons::YesNo);
        QCOMPARE(pictureFilesIn(f.state.files, f.dir.path()), QStringList{});
        QVERIFY(bild->pixmap().isNull());
    }

    // "Bild eines einzelnen Schülers ändern": the single dialog takes the folder, refuses
    // without a picture or a student, assigns, and stays open until "Fertig".
    void singlePictureDialogAssignsOnePicture()
    {
        ClassFolder f;
        const QString camera = cameraFolder(f.dir, 3);
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"),
                     {"fHuber, Anna| 3", "mOhne, Nummer|"});
        TestFiles::writeBytes(f.path(QStringLiteral("q0000003.jpg")), "alt");
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        PictureDialog dialog(f.state);
        dialog.openFolder(camera);
        dialog.show();
        f.prompter.expect(Answer::Ok, QStringLiteral("Kein Bild gewählt!"));
        f.prompter.expect(Answer::Ok, QStringLiteral("Kein Schüler gewählt!"));
        f.prompter.expect(Answer::Ok, QStringLiteral("Zuordnung fehlgeschlagen!"));
        bool worked = false;
        whenDialogOpens(QStringLiteral("einzelbild"), [&](QWidget *modal) {
            QVERIFY(!dialog.isVisible());
            QCOMPARE(modal->windowTitle(), QStringLiteral("Bild einem Schüler zuweisen"));
            QCOMPARE(modal->findChild<QLabel *>(QStringLiteral("klasse"))->text(), QStringLiteral("Klasse: 5a"));
            auto *fle = modal->findChild<QListWidget *>(QStringLiteral("fle"));
            auto *lst = modal->findChild<QListWidget *>(QStringLiteral("lst"));
            auto *bild = modal->findChild<QLabel *>(QStringLiteral("bild"));
            QCOMPARE(fle->count(), 3);
            QCOMPARE(lst->count(), 2);
            QCOMPARE(lst->item(0)->text(), QStringLiteral("Huber, Anna"));
            clickButton(modal, QStringLiteral("zuordnen"));
            clickRow(fle, 1);
            QVERIFY(!bild->pixmap().isNull());
            clickButton(modal, QStringLiteral("zuordnen"));
            clickRow(lst, 0);
            clickButton(modal, QStringLiteral("zuordnen"));
            QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000003.jpg"))), photo(camera, 2));
            clickRow(lst, 1);
            clickButton(modal, QStringLiteral("zuordnen"));
            QVERIFY(modal->isVisible());
            clickButton(modal, QStringLiteral("fertig"));
            worked = true;
        });
        clickButton(&dialog, QStringLiteral("einzeln"));
        QVERIFY(worked);
        QVERIFY(f.prompter.done());
        QCOMPARE(f.prompter.shown[2].icon, Prompter::Icon::Error);
        QVERIFY(!dialog.isVisible());
    }

    // "Bilder zuordnen" in the program folder: the dialog does not open there, and the program
    // folder, the same folder through a link, or a folder of the program's own picture files is
    // refused as the source with a message; nothing of the program folder changes, and the
    // dialog is left by "Abbrechen", Esc or its close box.
    void regressionPictureDialogCopiesTheClassesOwnPicturesOntoEachOther_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QString>("message");
        const QString programFolder =
            QStringLiteral("Im Programmordner liegen die Schülerbilder des Programms selbst, keine "
                           "Fotos der Klasse.\nWählen Sie den Ordner, in dem die Fotos der Klasse liegen.");
        const QString ownPictures =
            QStringLiteral("In diesem Ordner liegen Schülerbilder des Programms (q0000001.jpg), keine "
                           "Fotos der Klasse.\nWählen Sie den Ordner, in dem die Fotos der Klasse liegen.");
        QTest::newRow("program folder, Abbrechen") << "program" << "esc" << programFolder;
        QTest::newRow("program folder through a link, Esc") << "link" << "Esc" << programFolder;
        QTest::newRow("program folder spelt with .., close box") << "dotdot" << "close" << programFolder;
        QTest::newRow("copy of the program's pictures, Abbrechen") << "copy" << "esc" << ownPictures;
    }

    void regressionPictureDialogCopiesTheClassesOwnPicturesOntoEachOther()
    {
        QFETCH(QString, source);
        QFETCH(QString, leave);
        QFETCH(QString, message);
        PictureClass c(5);
        QVERIFY(QDir(c.f.dir.path()).mkpath(QStringLiteral("sub")));
        QTemporaryDir elsewhere;
        QString folder = c.f.state.programFolder;
        if (source == QLatin1String("link")) {
            folder = elsewhere.filePath(QStringLiteral("Programm"));
            QVERIFY(QFile::link(c.f.dir.path(), folder));
        } else if (source == QLatin1String("dotdot")) {
            folder = c.f.dir.filePath(QStringLiteral("sub/.."));
        } else if (source == QLatin1String("copy")) {
            folder = elsewhere.path();
            for (int s = 1; s <= 5; ++s)
                QVERIFY(QFile::copy(c.picture(s), QDir(folder).filePath(QFileInfo(c.picture(s)).fileName())));
        }
        const auto before = snapshot(c.f.dir.path());
        c.f.prompter.expect(Answer::Ok, message);
        c.f.prompter.expect(Answer::Ok, message);
        QVERIFY(c.withDialog([&](PictureDialog *dialog) {
            QVERIFY(QFileInfo(dialog->folder()).canonicalFilePath() != QFileInfo(c.f.dir.path()).canonicalFilePath());
            dialog->openFolder(folder);
            QCOMPARE(dialog->findChild<QListWidget *>(QStringLiteral("fle"))->count(), 5);
            clickButton(dialog, QStringLiteral("kopieren"));
            QVERIFY(dialog->isVisible());
            clickButton(dialog, QStringLiteral("einzeln"));
            QVERIFY(dialog->isVisible());
            if (leave == QLatin1String("esc"))
                clickButton(dialog, QStringLiteral("esc"));
            else if (leave == QLatin1String("Esc"))
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        }));
        QVERIFY(c.f.prompter.done());
        QCOMPARE(c.f.prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(snapshot(c.f.dir.path()), before);
        // A refused folder is not the one the dialog opens on the next time.
        QVERIFY(c.withDialog([&](PictureDialog *dialog) {
            QVERIFY(QFileInfo(dialog->folder()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath());
            dialog->reject();
        }));
    }

    // Photographs copied from a camera folder: every picture replaced is kept first in a folder
    // of its own run, the dialog opens on the camera folder the next time, and a single
    // assignment keeps the picture it replaces too.
    void replacedPicturesAreKeptAndTheFolderRemembered()
    {
        PictureClass c(3);
        QTemporaryDir cameraRoot;
        const QString camera = cameraFolder(cameraRoot, 3);
        QMap<QString, QByteArray> old;
        for (int s = 1; s <= 3; ++s)
            old.insert(QFileInfo(c.picture(s)).fileName(), TestFiles::readBytes(c.picture(s)));
        QVERIFY(c.withDialog([&](PictureDialog *dialog) {
            dialog->openFolder(camera);
            clickButton(dialog, QStringLiteral("kopieren"));
        }));
        for (int s = 1; s <= 3; ++s)
            QCOMPARE(TestFiles::readBytes(c.picture(s)), photo(camera, s));
        const QStringList kept = QDir(c.f.dir.path()).entryList({QStringLiteral("Vor dem Zuordnen der Bilder *")}, QDir::Dirs);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(snapshot(c.f.dir.filePath(kept.first())), old);

        bool assigned = false;
        whenDialogOpens(QStringLiteral("einzelbild"), [&](QWidget *modal) {
            clickRow(modal->findChild<QListWidget *>(QStringLiteral("fle")), 2);
            clickRow(modal->findChild<QListWidget *>(QStringLiteral("lst")), 0);
            clickButton(modal, QStringLiteral("zuordnen"));
            clickButton(modal, QStringLiteral("fertig"));
            assigned = true;
        });
        QVERIFY(c.withDialog([&](PictureDialog *dialog) {
            QCOMPARE(QFileInfo(dialog->folder()).canonicalFilePath(), QFileInfo(camera).canonicalFilePath());
            clickButton(dialog, QStringLiteral("einzeln"));
        }));
        QVERIFY(assigned);
        QCOMPARE(TestFiles::readBytes(c.picture(1)), photo(camera, 3));
        QStringList keptNow = QDir(c.f.dir.path()).entryList({QStringLiteral("Vor dem Zuordnen der Bilder *")}, QDir::Dirs);
        keptNow.removeAll(kept.first());
        QCOMPARE(keptNow.size(), 1);
        QCOMPARE(snapshot(c.f.dir.filePath(keptNow.first())),
                 (QMap<QString, QByteArray>{{QStringLiteral("q0000001.jpg"), photo(camera, 1)}}));
        QVERIFY(c.f.prompter.done());
    }

    // A picture file of the program folder that is itself one of the sources, through a link in
    // the camera folder, is not written over before it was read.
    void pictureThatIsASourceIsNotReplaced()
    {
        ClassFolder f;
        QTemporaryDir cameraRoot;
        const QString camera = cameraFolder(cameraRoot, 3);
        f.writeClass(QStringLiteral("5a07.quk"), QStringLiteral("Kopf"), numberedStudents(3));
        writeJpeg(f.path(QStringLiteral("q0000001.jpg")), 50);
        const QByteArray first = TestFiles::readBytes(f.path(QStringLiteral("q0000001.jpg")));
        QFile::remove(QDir(camera).filePath(QStringLiteral("IMG_002.jpg")));
        QVERIFY(QFile::link(f.path(QStringLiteral("q0000001.jpg")), QDir(camera).filePath(QStringLiteral("IMG_002.jpg"))));
        f.listClasses();
        f.state.activeClass = QStringLiteral("5a");
        QVERIFY(loadClass(f.state));
        QCOMPARE(assignClassPictures(f.state, camera, pictureFilesIn(f.state.files, camera)), 2);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000001.jpg"))), first);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000002.jpg"))), first);
        QCOMPARE(TestFiles::readBytes(f.path(QStringLiteral("q0000003.jpg"))), photo(camera, 3));
    }

    void mainWindowNeedsAnActiveClass()
    {
        // The entry is offered only beside the sibling program.
        ClassFolder f;
        f.state.siblingPresent = true;
        GradeBookWindow book{f.state};
        QAction *entry = book.findChild<QAction *>(QStringLiteral("bildzu"));
        QVERIFY(entry->isEnabled());
        f.prompter.expect(Answer::Ok, QStringLiteral("Klasse muss gewählt sein."));
        entry->trigger();
        QVERIFY(f.prompter.done());
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
