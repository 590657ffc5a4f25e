// SPDX-License-Identifier: MIT

#include "collect/search.h"
#include "drop_root.h"
#include "scripted_host.h"
#include "startup/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace veldrin;
using veldrin::testing::ScriptedHost;

namespace {

// Creates any missing parent folders (everything before the last slash), then writes a one-byte
// file. A failed QVERIFY returns only from this helper, so the calling test goes on.
void touch(const QString& path) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Joins SubFolder and FileName of the first count entries into relative paths. The caller passes
// SearchFile's return value as count, so a negative count gives an empty list.
QStringList paths(const FoundFileList& list, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << list[static_cast<size_t>(i)].SubFolder + list[static_cast<size_t>(i)].FileName;
    return out;
}

// Returns a sorted copy, so that comparisons ignore the order in which the search produced the
// files.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

} // namespace

// Each test function works inside one temporary folder, which init empties before every function
// and every data row.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void collects_data();
    void collects();
    void searchOrderKeepsSubtreesTogether();
    void missingRootGivesNothing();
    void subfolderOnlyMatch();
    void folderLinks_data();
    void folderLinks();
    void unreadableFolder_data();
    void unreadableFolder();
    void stopEndsAtNextFolder();
    void informationLineNamesEachFolder();

private:
    // Made once for the whole test object. init clears its contents instead of creating a new
    // folder.
    QTemporaryDir m_dir;
    // The temporary folder's path with a trailing slash. SearchFile takes this form as its root,
    // and the expected information texts repeat it.
    QString m_root;
    // Reset to defaults by init, so that a setting changed by one row, such as CREATESPIC, does
    // not carry into the next.
    Settings m_settings;
};

// QtTest calls this before each test function, and once for each data row.
void TestSearch::init() {
    QVERIFY(m_dir.isValid());
    m_root = m_dir.path() + u'/';
    // Hidden and System entries are listed too, so dot files and dangling links left by an earlier
    // row are removed as well.
    for (const QString& e :
         QDir(m_dir.path())
             .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        QFileInfo info(m_dir.path() + u'/' + e);
        // A link to a folder is removed as a plain entry rather than entered, so removeRecursively
        // never deletes the contents of a folder outside m_dir, such as the second folder in
        // folderLinks.
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
    m_settings = defaultSettings(QStringLiteral("/prog/"));
}

// Each row gives the files to create, whether to descend into subfolders, the CREATESPIC value and
// the expected relative paths.
void TestSearch::collects_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("subfolders");
    QTest::addColumn<QString>("createSpic");
    QTest::addColumn<QStringList>("expected");

    // The tree mixes cases the search must tell apart: an unlisted extension, a hidden dot file
    // and a dot folder, a folder named like an image (a.jpg/), an upper-case extension, non-ASCII
    // names with a blank, and a name carrying the default thumbnail affix.
    const QStringList tree{QStringLiteral("b.jpg"),         QStringLiteral("a.gif"),
                           QStringLiteral("notes.txt"),     QStringLiteral(".hidden.jpg"),
                           QStringLiteral("a.jpg/x.png"),   QStringLiteral(".secret/y.jpg"),
                           QStringLiteral("sub/z.JPG"),     QStringLiteral("sub/deeper/w.bmp"),
                           QStringLiteral("写真 2/猫.png"), QStringLiteral("sub/tm_z.jpg")};
    // Without subfolders, only a.gif and b.jpg are expected. The test expects .hidden.jpg to be
    // left out, and the folder a.jpg/ not to be taken for a file.
    QTest::newRow("top folder only") << tree << false << "0" << QStringList{"a.gif", "b.jpg"};
    QTest::newRow("with subfolders") << tree << true << "0" << QStringList{"a.gif",        "a.jpg/x.png",
                                                                           "b.jpg",        "sub/deeper/w.bmp",
                                                                           "sub/tm_z.jpg", "sub/z.JPG",
                                                                           "写真 2/猫.png"};
    // With CREATESPIC set to "1", sub/tm_z.jpg is expected to drop out, because its name starts
    // with the default affix and ends in jpg (see tst_target_file).
    QTest::newRow("own thumbnails left out")
        << tree << true << "1"
        << QStringList{"a.gif", "a.jpg/x.png", "b.jpg", "sub/deeper/w.bmp", "sub/z.JPG", "写真 2/猫.png"};
}

void TestSearch::collects() {
    QFETCH(QStringList, files);
    QFETCH(bool, subfolders);
    QFETCH(QString, createSpic);
    QFETCH(QStringList, expected);
    for (const QString& f : files)
        touch(m_root + f);
    m_settings.CREATESPIC = createSpic;
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    FoundFileList list;
    const int count = SearchFile(m_root, QString(), subfolders, list, 0, settings, host);
    // The return value must equal both the expected count and the list's size. The list starts
    // empty, so it holds only what this call found.
    QCOMPARE(count, expected.size());
    QCOMPARE(static_cast<int>(list.size()), count);
    QCOMPARE(sorted(paths(list, count)), sorted(expected));
    // A fully readable tree must raise no message box.
    QVERIFY(host.boxes().empty());
    // Every SubFolder is either empty, for the root, or a relative path ending in a slash. This is
    // what lets paths() join it straight to FileName.
    for (const FoundFile& f : list)
        QVERIFY(f.SubFolder.isEmpty() || f.SubFolder.endsWith(u'/'));
}

void TestSearch::searchOrderKeepsSubtreesTogether() {
    // Three files sit in the root. x holds two files of its own plus one in x/y, and z holds one.
    for (const char* f : {"r1.jpg", "r2.jpg", "x/1.jpg", "x/2.jpg", "x/y/3.jpg", "z/4.jpg", "r3.jpg"})
        touch(m_root + QString::fromUtf8(f));
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    FoundFileList list;
    QCOMPARE(SearchFile(m_root, QString(), true, list, 0, settings, host), 7);
    // The root's files come first, then each subfolder's whole subtree in one block.
    for (int i = 0; i < 3; ++i)
        QVERIFY(list[static_cast<size_t>(i)].SubFolder.isEmpty());
    // blocks records each top folder once per run of entries after the root files. For example,
    // x,x,x,z gives x,z, whereas a split subtree such as x,z,x would give x,z,x and fail the
    // comparison.
    QStringList blocks;
    for (size_t i = 3; i < list.size(); ++i) {
        const QString top = list[i].SubFolder.section(u'/', 0, 0);
        if (blocks.isEmpty() || blocks.last() != top)
            blocks << top;
    }
    // The blocks are sorted because the test does not fix the order of x and z relative to each
    // other.
    QCOMPARE(sorted(blocks), QStringList({"x", "z"}));
    // Within x, its own file comes before the file of its subfolder y.
    const QStringList found = paths(list, 7);
    QVERIFY(found.indexOf("x/y/3.jpg") > found.indexOf("x/1.jpg"));
    QVERIFY(found.indexOf("x/y/3.jpg") > found.indexOf("x/2.jpg"));
}

void TestSearch::missingRootGivesNothing() {
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    FoundFileList list;
    // A root that does not exist yields 0 and no message box, unlike an unreadable root (see
    // unreadableFolder).
    QCOMPARE(SearchFile(m_root + QStringLiteral("nowhere/"), QString(), true, list, 0, settings, host), 0);
    QVERIFY(list.empty());
    QVERIFY(host.boxes().empty());
}

void TestSearch::subfolderOnlyMatch() {
    touch(m_root + QStringLiteral("readme.txt"));
    touch(m_root + QStringLiteral("pics/cat.png"));
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    FoundFileList list;
    // Without subfolders, the root holds only an unlisted txt file, so nothing is found.
    QCOMPARE(SearchFile(m_root, QString(), false, list, 0, settings, host), 0);
    // The same list is reused. Because the first call added nothing, front() is the single file
    // found under pics/.
    QCOMPARE(SearchFile(m_root, QString(), true, list, 0, settings, host), 1);
    // The whole FoundFile is compared, so SubFolder must be exactly "pics/", trailing slash
    // included.
    QCOMPARE(list.front(), (FoundFile{QStringLiteral("pics/"), QStringLiteral("cat.png")}));
}

void TestSearch::folderLinks_data() {
    QTest::addColumn<bool>("follow");
    QTest::addColumn<QStringList>("expected");
    // A link to a file is a file; a link to a folder leads anywhere and is followed only on request,
    // and then each real folder is searched once, however many links lead to it.
    QTest::newRow("not followed") << false
                                  << QStringList{"a/b/dog.jpg", "a/cat.jpg", "alias.png", "near.png"};
    // When links are followed, far.png appears once even though both linked and twice lead to its
    // folder. The loops back and self add no second copy of the files under a.
    QTest::newRow("followed") << true
                              << QStringList{"a/b/dog.jpg", "a/cat.jpg", "alias.png", "linked/far.png",
                                             "near.png"};
}

void TestSearch::folderLinks() {
    QFETCH(bool, follow);
    QFETCH(QStringList, expected);
    // A second temporary folder outside m_root, so far.png can be reached only through a followed
    // link. It is deleted when this function returns.
    QTemporaryDir elsewhere;
    touch(elsewhere.path() + QStringLiteral("/far.png"));
    touch(m_root + QStringLiteral("near.png"));
    touch(m_root + QStringLiteral("a/cat.jpg"));
    touch(m_root + QStringLiteral("a/b/dog.jpg"));
    // back points from a/b up to a, forming a cycle, and self points at the folder it sits in.
    QVERIFY(QFile::link(m_root + QStringLiteral("a"), m_root + QStringLiteral("a/b/back")));
    QVERIFY(QFile::link(m_root + QStringLiteral("a/b"), m_root + QStringLiteral("a/b/self")));
    // Two links to the same real folder. Which of them the search enters is not fixed by the test.
    QVERIFY(QFile::link(elsewhere.path(), m_root + QStringLiteral("linked")));
    QVERIFY(QFile::link(elsewhere.path(), m_root + QStringLiteral("twice")));
    QVERIFY(QFile::link(m_root + QStringLiteral("near.png"), m_root + QStringLiteral("alias.png")));
    // gone.png is never created, so this link dangles.
    QVERIFY(QFile::link(m_root + QStringLiteral("gone.png"), m_root + QStringLiteral("dangling.png")));
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    FoundFileList list;
    const int count = SearchFile(m_root, QString(), true, list, 0, settings, host, follow);
    QStringList found = paths(list, count);
    // Whichever of the two links the search entered, its file is renamed under linked/, so the
    // comparison does not depend on the link taken.
    found.replaceInStrings(QStringLiteral("twice/"), QStringLiteral("linked/"));
    QCOMPARE(sorted(found), expected);
    QVERIFY(host.boxes().empty());
}

// locked is the folder to make unreadable, relative to m_root, with empty meaning the root itself.
// answers are the replies queued on the host, expectedCount is SearchFile's return value and
// expectedBoxes is the number of message boxes.
void TestSearch::unreadableFolder_data() {
    QTest::addColumn<QString>("locked");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("expectedCount");
    QTest::addColumn<int>("expectedBoxes");

    const auto ignore = static_cast<int>(MessageAnswer::Ignore);
    const auto retry = static_cast<int>(MessageAnswer::Retry);
    const auto abort = static_cast<int>(MessageAnswer::Abort);
    // Ignore skips the locked folder, so top.jpg and open/fine.jpg give 2 after one box.
    QTest::newRow("subfolder, ignore") << "locked" << QList<int>{ignore} << 2 << 1;
    // Retry raises the box a second time, and ignore then skips the folder: 2 files, 2 boxes.
    QTest::newRow("subfolder, retry then ignore") << "locked" << QList<int>{retry, ignore} << 2 << 2;
    // Abort ends the whole search with -1, not just the locked folder.
    QTest::newRow("subfolder, abort ends the search") << "locked" << QList<int>{abort} << -1 << 1;
    QTest::newRow("root, abort") << "" << QList<int>{abort} << -1 << 1;
    // With the root unreadable and ignored, nothing below it can be read, so the count is 0.
    QTest::newRow("root, ignore") << "" << QList<int>{ignore} << 0 << 1;
}

void TestSearch::unreadableFolder() {
    QFETCH(QString, locked);
    QFETCH(QList<int>, answers);
    QFETCH(int, expectedCount);
    QFETCH(int, expectedBoxes);

    touch(m_root + QStringLiteral("top.jpg"));
    touch(m_root + QStringLiteral("open/fine.jpg"));
    touch(m_root + QStringLiteral("locked/hidden.jpg"));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0777);
    ::chmod(QFile::encodeName(m_root + QStringLiteral("open")).constData(), 0777);
    // When locked is empty, lockedPath is m_root itself, so the root gets mode 0. The mode is set
    // back to 0700 after the search so that init can delete the tree for the next row.
    const QString lockedPath = m_root + locked;
    ::chmod(QFile::encodeName(lockedPath).constData(), 0);

    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    // Answers are queued in order and are handed to the boxes SearchFile raises, one per box.
    for (int a : answers)
        host.answerNext(static_cast<MessageAnswer>(a));
    FoundFileList list;
    int count = 0;
    {
        // A process with root rights reads a mode-0 folder anyway. asNobody lives only for the
        // SearchFile call, and its scope closes before the permissions are restored.
        veldrin::testing::DropRoot asNobody;
        count = SearchFile(m_root, QString(), true, list, 0, settings, host);
    }
    ::chmod(QFile::encodeName(lockedPath).constData(), 0700);

    QCOMPARE(count, expectedCount);
    QCOMPARE(static_cast<int>(host.boxes().size()), expectedBoxes);
    // The first box must start with "SearchFile:", contain the full unreadable path, and carry the
    // fixed caption, abort/retry/ignore buttons and a critical icon.
    const auto& box = host.boxes().front().request;
    QVERIFY2(box.text.startsWith(QStringLiteral("SearchFile:")), qPrintable(box.text));
    QVERIFY(box.text.contains(lockedPath));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN エラー"));
    QCOMPARE(box.buttons, MessageButtons::AbortRetryIgnore);
    QCOMPARE(box.icon, MessageIcon::Critical);
    // Each box comes with one beep, so the beep count equals the box count.
    QCOMPARE(host.beeps(), expectedBoxes);
    // After an abort the count is -1, and in the root-ignore row it is 0, so the list is checked
    // only when files were found. It must then exclude locked/hidden.jpg.
    if (count > 0)
        QCOMPARE(sorted(paths(list, count)), QStringList({"open/fine.jpg", "top.jpg"}));
}

void TestSearch::stopEndsAtNextFolder() {
    touch(m_root + QStringLiteral("top.jpg"));
    touch(m_root + QStringLiteral("one/a.jpg"));
    touch(m_root + QStringLiteral("one/two/b.jpg"));
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    // The host stops the search when the information line announces one/two/. top.jpg and
    // one/a.jpg, found earlier, are kept, and one/two/b.jpg is not.
    host.stopWhenInfoStartsWith(QStringLiteral("ファイル検索中... ") + m_root + QStringLiteral("one/two/"));
    FoundFileList list;
    const int count = SearchFile(m_root, QString(), true, list, 0, settings, host);
    QCOMPARE(sorted(paths(list, count)), QStringList({"one/a.jpg", "top.jpg"}));

    // A stop before the search begins finds nothing at all.
    FoundFileList none;
    // The same host is reused for this second search.
    QCOMPARE(SearchFile(m_root, QString(), true, none, 0, settings, host), 0);
}

void TestSearch::informationLineNamesEachFolder() {
    touch(m_root + QStringLiteral("s/t/a.jpg"));
    RecordSettingsAccess settings(m_settings);
    ScriptedHost host;
    FoundFileList list;
    // The return value is ignored, because only the recorded texts matter here.
    SearchFile(m_root, QString(), true, list, 0, settings, host);
    const QString prefix = QStringLiteral("ファイル検索中... ") + m_root;
    // One text per folder entered, in order: the root, then s/, then s/t/. Each is the fixed
    // prefix plus the folder's full path with its trailing slash.
    QCOMPARE(host.infoTexts(),
             QStringList({prefix, prefix + QStringLiteral("s/"), prefix + QStringLiteral("s/t/")}));
}

// Builds main() without a GUI application object.
QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
