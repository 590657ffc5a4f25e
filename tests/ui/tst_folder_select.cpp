// SPDX-License-Identifier: MIT

#include "startup/errors.h"
#include "thumbs/picture_loader.h"
#include "ui/folder_select_dialog.h"
#include "ui/message_box.h"
#include "ui/network_mount.h"
#include "ui/preview_frame.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace veldrin::ui;

namespace {

// Left half blue, right half yellow: a turned or mirrored preview shows it.
void writePicture(const QString& path, QSize size, const char* format, qint64 padTo = 0) {
    // Fills the whole picture yellow and then paints the left half, width / 2 pixels, blue.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::blue);
    QVERIFY(image.save(path, format));
    // Pads the file with zero bytes to exactly padTo bytes, so a status line can be checked
    // against a known size such as 100 * 1024.
    if (padTo > 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.size() <= padTo);
        file.write(QByteArray(padTo - file.size(), '\0'));
    }
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// JPEG moves colours a little.
bool near(QRgb a, QColor b) {
    // Each channel may differ by less than 8, enough for JPEG's drift while blue and yellow stay
    // apart.
    const QColor c(a);
    return qAbs(c.red() - b.red()) < 8 && qAbs(c.green() - b.green()) < 8 && qAbs(c.blue() - b.blue()) < 8;
}

template <class T> T* child(QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Finds the tree item whose Qt::UserRole holds exactly this path, or returns nullptr when the
// folder is not listed.
QTreeWidgetItem* folderItem(QTreeWidget* list, const QString& path) {
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == path)
            return *it;
    }
    return nullptr;
}

// Returns the names in the file list's own order, so a compare also checks that order.
QStringList files(QWidget* dialog) {
    QStringList names;
    auto* list = child<QListWidget>(dialog, "filFile");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Records every location asked for and always returns the preset answer, without mounting
// anything.
struct FakeMount : NetworkMount {
    MountResult answer;
    QStringList asked;
    MountResult mount(const QString& location, QWidget*) override {
        asked << location;
        return answer;
    }
};

} // namespace

// m_dir and the folders a/b and .secret inside it are made once in initTestCase and shared by all
// the tests.
class TestFolderSelect : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString root() const { return m_dir.path(); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(root()).mkpath(QStringLiteral("a/b")));
        QVERIFY(QDir(root()).mkpath(QStringLiteral(".secret")));
    }

    // The inner area is 240 x 240 at (1, 1); the picture is scaled to fit 234 x 234, that is, 3
    // pixels in from each side, and centred. Wide 960 x 480 becomes 234 x 117 at y = 1 + 120 - 58
    // = 62; small 100 x 50 keeps its size at x = 1 + (240 - 100) / 2 = 71 and y = 96; 4000 x 3000
    // becomes 234 x 176 at y = 33.
    void preview_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QRect>("shown"); // inside a frame of 240 x 240 inner pixels, border 1
        QTest::newRow("wide, scaled to fit")
            << QSize(960, 480) << QByteArray("PNG") << QRect(4, 62, 234, 117);
        QTest::newRow("tall, scaled to fit")
            << QSize(300, 600) << QByteArray("BMP") << QRect(62, 4, 117, 234);
        QTest::newRow("small, own size, centred")
            << QSize(100, 50) << QByteArray("PNG") << QRect(71, 96, 100, 50);
        QTest::newRow("frame size keeps the margin")
            << QSize(240, 240) << QByteArray("PNG") << QRect(4, 4, 234, 234);
        QTest::newRow("large JPEG, reduced decode")
            << QSize(4000, 3000) << QByteArray("JPEG") << QRect(4, 33, 234, 176);
    }
    void preview() {
        QFETCH(QSize, picture);
        QFETCH(QByteArray, format);
        QFETCH(QRect, shown);
        // The file's extension is the format name in lower case, for example picture.jpeg.
        const QString path = root() + QStringLiteral("/picture.") + QString::fromLatin1(format).toLower();
        writePicture(path, picture, format.constData());
        FolderSelectDialog dialog(nullptr);
        auto* frame = child<PreviewFrame>(&dialog, "Picture_frame");
        QCOMPARE(frame->contentsRect(), QRect(1, 1, 240, 240));

        QVERIFY(dialog.ShowPreview(path));
        auto* view = child<QLabel>(&dialog, "Picture_view");
        QCOMPARE(view->geometry(), shown);
        QVERIFY(!view->isHidden());
        const QImage image = view->pixmap().toImage();
        QCOMPARE(image.size(), shown.size());
        // Blue at a quarter of the width and yellow at three quarters show the picture neither
        // turned nor mirrored.
        QVERIFY(near(image.pixel(shown.width() / 4, shown.height() / 2), Qt::blue));
        QVERIFY(near(image.pixel(shown.width() * 3 / 4, shown.height() / 2), Qt::yellow));
        // The status line must start with "width x height" and a space, and the preview's tooltip
        // must repeat it.
        const QString size = QStringLiteral("%1x%2 ").arg(picture.width()).arg(picture.height());
        QVERIFY(child<QLabel>(&dialog, "Label_FileStatus")->text().startsWith(size));
        QCOMPARE(view->toolTip(), child<QLabel>(&dialog, "Label_FileStatus")->text());
        QVERIFY(frame->message().isEmpty());
    }

    void sizeLine() {
        const QString path = root() + QStringLiteral("/exact.png");
        // Padded to 102400 bytes, the file must read as exactly 100KB in the status line.
        writePicture(path, QSize(640, 480), "PNG", 100 * 1024);
        FolderSelectDialog dialog(nullptr);
        QVERIFY(dialog.ShowPreview(path));
        QCOMPARE(child<QLabel>(&dialog, "Label_FileStatus")->text(), QStringLiteral("640x480 100KB "));
    }

    void brokenFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("JPEG cut after its marker") << QByteArray("\xFF\xD8\xFF\xE0\x00", 5);
        QTest::newRow("text with a picture name") << QByteArray("not a picture at all\n");
        QTest::newRow("empty") << QByteArray();
    }
    // A good picture goes first so that the failure is seen to clear the earlier preview, status
    // and picture.
    void brokenFile() {
        QFETCH(QByteArray, bytes);
        const QString good = root() + QStringLiteral("/good.png");
        writePicture(good, QSize(20, 20), "PNG");
        const QString path = root() + QStringLiteral("/broken.gif");
        writeBytes(path, bytes);
        QString expected;
        // The expected message comes from loadPicture itself, so the frame must show the loader's
        // own text, trimmed, and no text is written into the test.
        try {
            veldrin::loadPicture(path);
        } catch (const veldrin::VeldrinError& e) {
            expected = e.description().trimmed();
        }
        QVERIFY(!expected.isEmpty());

        FolderSelectDialog dialog(nullptr);
        QVERIFY(dialog.ShowPreview(good)); // the failure must clear what was shown before
        QVERIFY(!dialog.ShowPreview(path));
        QCOMPARE(child<PreviewFrame>(&dialog, "Picture_frame")->message(), expected);
        QCOMPARE(child<QLabel>(&dialog, "Label_FileStatus")->text(), QString());
        QVERIFY(child<QLabel>(&dialog, "Picture_view")->isHidden());
    }

    // Breaking the message at a width of 80 pixels must give more than two lines, lose no
    // character, and keep every line within 80 pixels unless it is a single character too wide to
    // split.
    void messageLines() {
        const QFontMetrics metrics(QApplication::font());
        const QString text =
            QStringLiteral("画像を読み込めません: /very/long/path/with/名前/that/cannot/fit.jpg");
        const QStringList lines = PreviewFrame::breakBetweenCharacters(text, metrics, 80);
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.join(QString()), text);
        for (const QString& line : lines)
            QVERIFY(metrics.horizontalAdvance(line) <= 80 || line.size() == 1);
    }

    // A %1 is replaced with the shared root. Without a trailing separator the dialog starts in the
    // parent; with one, in that folder; a box without a separator, or naming a folder that does
    // not exist, starts it in the current folder.
    void opening_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::newRow("no trailing separator: the parent") << "%1/a/b"
                                                           << "%1/a";
        QTest::newRow("trailing separator") << "%1/a/b/"
                                            << "%1/a/b";
        QTest::newRow("no separator: current folder") << "pictures" << QDir::currentPath();
        QTest::newRow("missing folder: current folder") << "%1/gone/x" << QDir::currentPath();
    }
    void opening() {
        QFETCH(QString, text);
        QFETCH(QString, start);
        // The line edit is the target whose text the dialog reads on opening and writes on OK.
        QLineEdit box(text.contains(u'%') ? text.arg(root()) : text);
        FolderSelectDialog dialog(&box);
        const QString expected = start.contains(u'%') ? start.arg(root()) : start;
        QCOMPARE(dialog.currentFolder(), expected);
        QCOMPARE(child<QLabel>(&dialog, "lblPath")->text(), expected);
        // The drive list must select the entry whose data is the root path of the starting
        // folder's volume.
        const QString volume = QStorageInfo(expected).rootPath();
        QCOMPARE(child<QComboBox>(&dialog, "drvDrive")->currentData().toString(), volume);
    }

    // With a folder highlighted, the first OK only enters it, leaving the dialog open (result 0)
    // and the box unchanged; the second OK accepts and writes the folder with a trailing slash.
    void okOnHighlightedFolder() {
        QLineEdit box(root() + u'/');
        FolderSelectDialog dialog(&box);
        auto* list = child<QTreeWidget>(&dialog, "dirDir");
        QVERIFY(!folderItem(list, root() + QStringLiteral("/.secret"))); // hidden folders stay out
        list->setCurrentItem(folderItem(list, root() + QStringLiteral("/a")));
        auto* ok = child<QPushButton>(&dialog, "cmdOk");
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.currentFolder(), root() + QStringLiteral("/a"));
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(box.text(), root() + u'/');
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(box.text(), root() + QStringLiteral("/a/"));
    }

    void cancelChangesNothing() {
        QLineEdit box(root() + QStringLiteral("/a/"));
        FolderSelectDialog dialog(&box);
        auto* list = child<QTreeWidget>(&dialog, "dirDir");
        // Emits the double-click signal directly, entering a/b without simulating a mouse.
        emit list->itemDoubleClicked(folderItem(list, root() + QStringLiteral("/a/b")), 0);
        QCOMPARE(dialog.currentFolder(), root() + QStringLiteral("/a/b"));
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(box.text(), root() + QStringLiteral("/a/"));
    }

    // Index 0 lists picture names whatever their case, jpg2 included and png left out; index 1
    // lists every file. .hidden.jpg is missing from both rows.
    void fileFilter_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("pictures, any case")
            << 0 << QStringList{"a.JPG", "b.jpeg", "c.Gif", "d.jpg2", "e.bmp"};
        QTest::newRow("all files") << 1 << QStringList{"a.JPG", "b.jpeg", "c.Gif", "d.jpg2",
                                                       "e.bmp", "f.png",  "noext"};
    }
    void fileFilter() {
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        QTemporaryDir dir;
        // Every file holds only "x", so the filter can only go by name.
        for (const char* name :
             {"a.JPG", "b.jpeg", "c.Gif", "d.jpg2", "e.bmp", "f.png", "noext", ".hidden.jpg"})
            writeBytes(dir.filePath(QString::fromLatin1(name)), "x");
        QLineEdit box(dir.path() + u'/');
        FolderSelectDialog dialog(&box);
        child<QComboBox>(&dialog, "FilesSelect")->setCurrentIndex(filter);
        QCOMPARE(files(&dialog), shown);
    }

    // A drive entry whose path does not exist, once chosen, gives one box with the caption
    // ドライブ名変更エラー; the list then goes back to the previous volume and the folder stays at a.
    void driveNotReady() {
        // MessageBoxScript records every box that the dialog raises while it exists.
        MessageBoxScript boxes;
        QLineEdit box(root() + QStringLiteral("/a/"));
        FolderSelectDialog dialog(&box);
        auto* drives = child<QComboBox>(&dialog, "drvDrive");
        const QString volume = drives->currentData().toString();
        drives->addItem(QStringLiteral("gone"), root() + QStringLiteral("/unplugged"));
        drives->setCurrentIndex(drives->count() - 1);
        QCOMPARE(int(boxes.boxes().size()), 1);
        QCOMPARE(boxes.boxes()[0].request.caption, QStringLiteral("ドライブ名変更エラー"));
        QVERIFY(!boxes.boxes()[0].request.text.isEmpty());
        QCOMPARE(drives->currentData().toString(), volume);
        QCOMPARE(dialog.currentFolder(), root() + QStringLiteral("/a"));
    }

    // asked says whether the mounter must be called, told whether a box must appear. A refusal or
    // a missing mounter is told; a cancel by the user is asked but not told; a location without a
    // scheme is told without the mounter ever being asked.
    void networkDrive_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("told");
        const QString nas = QStringLiteral("smb://nas/photos");
        QTest::newRow("mounted") << nas << int(MountError::None) << QString() << true << false;
        QTest::newRow("refused") << nas << int(MountError::Refused) << QStringLiteral("Connection refused")
                                 << true << true;
        QTest::newRow("no mounter") << nas << int(MountError::NotSupported)
                                    << QStringLiteral("volume doesn't implement mount") << true << true;
        QTest::newRow("cancelled by the user")
            << nas << int(MountError::Cancelled) << QStringLiteral("Password dialog cancelled") << true
            << false;
        QTest::newRow("no scheme") << QStringLiteral("nas/photos") << int(MountError::None) << QString()
                                   << false << true;
    }
    void networkDrive() {
        QFETCH(QString, location);
        QFETCH(int, error);
        QFETCH(QString, detail);
        QFETCH(bool, asked);
        QFETCH(bool, told);
        // The no scheme row also carries MountError::None, but its location never reaches the
        // mounter, so its mounted value is never used.
        const bool mounted = error == int(MountError::None);
        MessageBoxScript boxes;
        FakeMount mount;
        const QString local = root() + QStringLiteral("/a/b");
        // Only a successful answer carries a local folder, a/b, for the dialog to move to.
        mount.answer = {mounted, MountError(error), detail, mounted ? local : QString()};
        QLineEdit box(root() + u'/');
        FolderSelectDialog dialog(&box);
        dialog.setNetworkMount(&mount);
        // The prompt is replaced so that the location comes from the row and no input dialog
        // opens.
        dialog.setLocationPrompt([&](QWidget*) { return location; });
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdNet"), Qt::LeftButton);
        QCOMPARE(mount.asked, asked ? QStringList{location} : QStringList{});
        auto* drives = child<QComboBox>(&dialog, "drvDrive");
        QCOMPARE(int(boxes.boxes().size()), told ? 1 : 0);
        if (told) {
            // A sentence of ours that names the location; the mounter's words only as a last line.
            const QString text = boxes.boxes()[0].request.text;
            // The box's text must name the location and must not start with the mounter's detail,
            // or with the location when there is no detail; any detail must be its ending.
            QVERIFY2(text.contains(location) && !text.startsWith(detail.isEmpty() ? location : detail),
                     qPrintable(text));
            QVERIFY2(detail.isEmpty() || text.endsWith(detail), qPrintable(text));
        }
        // The folder moves to the mounted a/b only when the mounter was asked and succeeded; in
        // every other row it stays at the root given by the box.
        QCOMPARE(dialog.currentFolder(), asked && mounted ? local : root());
        if (asked && mounted)
            QCOMPARE(drives->currentData().toString(), local);
    }
};

QTEST_MAIN(TestFolderSelect)
#include "tst_folder_select.moc"
