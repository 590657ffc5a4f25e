// SPDX-License-Identifier: MIT

// The course of a generation run: its questions and messages, stops, errors, corrections of the
// settings, progress texts, and opening the result.

#include "drop_root.h"
#include "htmlgen/generation_run.h"
#include "run_fixture.h"

#include <QTest>

#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

using namespace veldrin;
using namespace htmlgen_test;
using veldrin::testing::DropRoot;

// Drives whole generation runs through a scripted host and checks how each run ends and what it
// asked, showed and wrote. Each test builds a RunFixture over a temporary folder tree and applies
// settings as KEY=value strings. It queues message-box answers in the order the questions will
// come, and may hook the host's event processing or info texts to stop the run or change files
// midway. After the run it compares the end kind, each box's text, caption, buttons and icon, the
// beep count, the progress and caption texts, and the written pages. Placeholders such as {R}, {P}
// and {B} in expected values are turned into real paths by the fixture's expand. The two metatype
// declarations let the answer and end enums serve as QTest data columns.
Q_DECLARE_METATYPE(veldrin::MessageAnswer)
Q_DECLARE_METATYPE(veldrin::RunResult::End)

namespace {

// Expected box text when a stop request is honoured; the stop test queues an Ok answer for it.
const QString kStopText = QStringLiteral("リストの作成を中断します。（途中まで作成したリストは出力します）");
const QString kDivisionByZero = QStringLiteral("0 で除算しました。");
// Holds the {R} placeholder, so it only matches once the expected box list has gone through
// f.expand.
const QString kNotOpen = QStringLiteral("ファイルが開かれていません。（{R}list001.html）");

// Builds the exact closing question, with the path inserted as given and a CRLF between the two
// sentences. Callers pass either an expanded path or one still holding {R}, which a later expand
// fills in.
QString completionQuestion(const QString& path) {
    return QStringLiteral("ファイル（") + path +
           QStringLiteral("）を作成しました。\r\nブラウザで表示しますか？");
}

// Turns a brace list into a QList so it can be streamed into a QList<MessageAnswer> data column.
QList<MessageAnswer> answers(std::initializer_list<MessageAnswer> list) {
    return QList<MessageAnswer>(list);
}

// Queues the answers in list order; the host hands them out one per box, in the order the boxes
// are asked.
void script(RunFixture& f, const QList<MessageAnswer>& list) {
    for (MessageAnswer a : list)
        f.host.answerNext(a);
}

// The user nobody must be able to reach the searched folder and own it, so that it can change its
// mode while acting as nobody.
void handFolderToNobody(RunFixture& f) {
    // Lets other users read and enter the fixture's base folder, so an unprivileged user can reach
    // the searched folder below it.
    QVERIFY(::chmod(QFile::encodeName(f.base()).constData(), 0755) == 0);
    // Changing the owner needs root, so this only happens when the effective user id is 0.
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(f.root).constData(), 65534, 65534) == 0);
}

// Fails the current test, naming the path, when the mode cannot be changed.
void setMode(const QString& path, mode_t mode) {
    QVERIFY2(::chmod(QFile::encodeName(path).constData(), mode) == 0, qPrintable(path));
}

// Returns an empty string before any info text exists, so event hooks can call it from the very
// first event.
QString lastInfo(const RunFixture& f) {
    return f.host.infoTexts().isEmpty() ? QString() : f.host.infoTexts().last();
}

} // namespace

// Each test slot with a _data partner runs once per row that partner adds; the private field keeps
// the working folder of the test process.
class TestRunFlow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void normalizeFolder_data();
    void normalizeFolder();
    void folderSetting_data();
    void folderSetting();

    void emptyName_data();
    void emptyName();
    void nothingFound_data();
    void nothingFound();
    void overwrite_data();
    void overwrite();
    void appearsDuringSearch_data();
    void appearsDuringSearch();

    void stop_data();
    void stop();
    void progressTexts();
    void completion_data();
    void completion();
    void openResult_data();
    void openResult();

    void corrections_data();
    void corrections();
    void shiftJisBytes();

    void unwritableFolder_data();
    void unwritableFolder();
    void pathNotFound_data();
    void pathNotFound();
    void arithmetic_data();
    void arithmetic();
    void vanishedFile();
    void searchAbortEndsTheRun();

private:
    // Saved once at start-up and set back by every test that changes the current folder, so later
    // tests resolve relative paths from the same place.
    QString m_startFolder;
};

// Fixes the process time zone before any test runs, so time conversions do not depend on the
// machine running the tests.
void TestRunFlow::initTestCase() {
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
    m_startFolder = QDir::currentPath();
}

// ---------------------------------------------------------------------------------------------
// The searched folder

void TestRunFlow::normalizeFolder_data() {
    QTest::addColumn<QString>("path");
    // The second column may hold {C}, which the test replaces with the temporary folder it made
    // current.
    QTest::addColumn<QString>("expected"); // {C}: the current folder
    // An empty path yields the program folder that normalizeFolder passes as the second argument,
    // unchanged.
    QTest::newRow("empty: the program's own folder") << ""
                                                     << "/opt/veldrin/";
    QTest::newRow("slash added") << "/data/pics"
                                 << "/data/pics/";
    QTest::newRow("slash kept") << "/data/pics/"
                                << "/data/pics/";
    QTest::newRow("file-system root") << "/"
                                      << "/";
    QTest::newRow("Japanese folder") << "/data/旅行"
                                     << "/data/旅行/";
    QTest::newRow("relative to the current folder") << "pics"
                                                    << "{C}/pics/";
    // "./a/../pics/" collapses to "pics", then resolves against the current folder and gains a
    // final slash.
    QTest::newRow("relative with dots cleaned") << "./a/../pics/"
                                                << "{C}/pics/";
}

// Makes a fresh temporary folder current so that relative rows resolve inside it. The start folder
// is restored before the comparison because a failing QCOMPARE returns at once and would leave the
// process in the temporary folder.
void TestRunFlow::normalizeFolder() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir current;
    QVERIFY(QDir::setCurrent(current.path()));
    const QString result = NormalizeFolderPath(path, QStringLiteral("/opt/veldrin/"));
    QDir::setCurrent(m_startFolder);
    QCOMPARE(result, QString(expected).replace(QStringLiteral("{C}"), current.path()));
}

// Empty current means the test keeps the working folder it has; the other values are placeholders
// expanded against the fixture.
void TestRunFlow::folderSetting_data() {
    QTest::addColumn<QString>("folder");   // FOLDER as typed
    QTest::addColumn<QString>("current");  // the current folder, below the temporary folder
    QTest::addColumn<QString>("expected"); // FOLDER after the run, and where the list goes
    QTest::newRow("empty: the program's folder") << ""
                                                 << ""
                                                 << "{P}";
    QTest::newRow("without the final slash") << "{B}pics"
                                             << ""
                                             << "{R}";
    // From {B}, the relative name "pics" must reach {R}; the next row reaches the same folder from
    // {P} through "../pics/./".
    QTest::newRow("relative") << "pics"
                              << "{B}"
                              << "{R}";
    QTest::newRow("relative with dots") << "../pics/./"
                                        << "{P}"
                                        << "{R}";
}

// One picture lies in the searched folder and one in the program folder, so whichever folder
// FOLDER resolves to holds exactly one file and the run ends with a written list.
void TestRunFlow::folderSetting() {
    QFETCH(QString, folder);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    RunFixture f;
    QVERIFY(f.isValid());
    writeFile(f.root + "a.gif", gifBytes(10, 10, 100));
    writeFile(f.prog + "b.gif", gifBytes(10, 10, 100));
    f.set({"FOLDER=" + folder});
    f.host.answerNext(MessageAnswer::No);
    // Only changes the current folder when the row asks for it; the start folder is set back right
    // after the run.
    if (!current.isEmpty())
        QVERIFY(QDir::setCurrent(f.expand(current)));
    const RunResult result = f.run();
    QDir::setCurrent(m_startFolder);

    QCOMPARE(int(result.end), int(RunResult::End::Written));
    // The run rewrites FOLDER to the normalized absolute folder, and the list file goes into that
    // same folder.
    QCOMPARE(f.settings.FOLDER, f.expand(expected));
    QCOMPARE(result.listFilePath, f.expand(expected) + "list.html");
    QCOMPARE(f.pages(), QStringList{f.expand(expected) + "list.html"});
    // The completion question is the only box, answered No by the single queued answer.
    QCOMPARE(f.host.boxTexts(), QStringList{completionQuestion(f.expand(expected) + "list.html")});
}

// ---------------------------------------------------------------------------------------------
// Questions and messages before anything is written

void TestRunFlow::emptyName_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
}

void TestRunFlow::emptyName() {
    QFETCH(QString, name);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    // JPEGCOMP 0 and a 26-character SPICNAME are both values the run would otherwise correct, so
    // finding them unchanged below shows when the run stopped.
    f.set({"OUTFILENAME=" + name, "JPEGCOMP=0", "SPICNAME=abcdefghijklmnopqrstuvwxyz"});

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::NoFileName));
    // The missing-name warning is the only box, and it is shown without a beep.
    QCOMPARE(f.host.boxes().size(), size_t(1));
    const MessageBoxRequest& box = f.host.boxes()[0].request;
    QCOMPARE(box.text, QStringLiteral("出力HTMLファイル名が指定されていません"));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN"));
    QCOMPARE(int(box.buttons), int(MessageButtons::Ok));
    QCOMPARE(int(box.icon), int(MessageIcon::Warning));
    QCOMPARE(f.host.beeps(), 0);
    QVERIFY(f.pages().isEmpty());
    // The run ended before the corrections and before the search.
    QCOMPARE(f.settings.JPEGCOMP, QStringLiteral("0"));
    QCOMPARE(f.settings.SPICNAME, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    // A single empty info text: the info line was cleared once and the search never started.
    QCOMPARE(f.host.infoTexts(), QStringList{""});
    QCOMPARE(f.host.captions(), QStringList{"VELDRIN"});
}

void TestRunFlow::nothingFound_data() {
    QTest::addColumn<QString>("fileSet");
    QTest::addColumn<QString>("stopPrefix");
    // In an empty folder the only file is notes.txt, added by the test, which is not a picture.
    QTest::newRow("empty folder") << ""
                                  << "";
    // Stopping on the first search text leaves nothing gathered, although three pictures are
    // present.
    QTest::newRow("pictures, but the search is stopped at once") << "three"
                                                                 << "ファイル検索中...";
}

void TestRunFlow::nothingFound() {
    QFETCH(QString, fileSet);
    QFETCH(QString, stopPrefix);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles(fileSet);
    // A non-picture file that must not count as found, in both rows.
    writeFile(f.root + "notes.txt", "text");
    f.set({"JPEGCOMP=0"});
    // The stop is requested from the host as soon as an info text starts with the given prefix.
    if (!stopPrefix.isEmpty())
        f.host.stopWhenInfoStartsWith(stopPrefix);

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::NothingFound));
    // A stopped search reports only the nothing-found box; no stop notice is shown for it.
    QCOMPARE(f.host.boxes().size(), size_t(1));
    const MessageBoxRequest& box = f.host.boxes()[0].request;
    QCOMPARE(box.text, QStringLiteral("対象ファイルは見つかりませんでした。"));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN"));
    QCOMPARE(int(box.buttons), int(MessageButtons::Ok));
    QCOMPARE(int(box.icon), int(MessageIcon::Information));
    QCOMPARE(f.host.beeps(), 0);
    QVERIFY(f.pages().isEmpty());
    // JPEGCOMP 0 was corrected to 75, which shows the corrections ran before the search gave up.
    QCOMPARE(f.settings.JPEGCOMP, QStringLiteral("75")); // corrected before the search
    QCOMPARE(lastInfo(f), QString());
    QCOMPARE(f.host.captions().last(), QStringLiteral("VELDRIN"));
}

void TestRunFlow::overwrite_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<RunResult::End>("end");
    // The .hidden rows check that a list whose name starts with a dot is still noticed as
    // existing.
    QTest::newRow("list exists, no") << "list" << MessageAnswer::No << RunResult::End::OverwriteRefused;
    QTest::newRow("list exists, yes") << "list" << MessageAnswer::Yes << RunResult::End::Written;
    QTest::newRow("hidden list exists, no")
        << ".hidden" << MessageAnswer::No << RunResult::End::OverwriteRefused;
    QTest::newRow("hidden list exists, yes") << ".hidden" << MessageAnswer::Yes << RunResult::End::Written;
}

// The list is written beforehand with the content "old", so a refusal can be checked byte for
// byte. The first queued answer goes to the overwrite question.
void TestRunFlow::overwrite() {
    QFETCH(QString, name);
    QFETCH(MessageAnswer, answer);
    QFETCH(RunResult::End, end);
    RunFixture f;
    QVERIFY(f.isValid());
    // "three" with SUBFS=0 leaves a.gif and b.gif in the searched folder, which is why the page
    // below has two entries.
    f.addFiles("three");
    const QString list = f.root + name + ".html";
    writeFile(list, "old");
    f.set({"OUTFILENAME=" + name, "OUTHTMLTYPE=2", "PATHTYPE=1", "SUBFS=0"});
    f.host.answerNext(answer);
    f.host.answerNext(MessageAnswer::No); // the completion question, if it comes

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(end));
    QVERIFY(!f.host.unexpectedBox());
    // Whatever the answer, the first box is the overwrite question for the full list path.
    const MessageBoxRequest& box = f.host.boxes().at(0).request;
    QCOMPARE(box.text, QStringLiteral("ファイル（") + list +
                           QStringLiteral("）が既に存在します。\r\n上書きしますか？"));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN"));
    QCOMPARE(int(box.buttons), int(MessageButtons::YesNo));
    QCOMPARE(int(box.icon), int(MessageIcon::Question));
    QCOMPARE(int(box.question), int(Question::OverwriteList));
    if (answer == MessageAnswer::No) {
        QCOMPARE(f.host.boxes().size(), size_t(1));
        // One beep for the question; on Yes a second beep comes with the completion question.
        QCOMPARE(f.host.beeps(), 1);
        QCOMPARE(readBytes(list), QByteArray("old"));
        QCOMPARE(f.host.infoTexts(), QStringList{""}); // no search
    } else {
        QCOMPARE(f.host.boxTexts(), (QStringList{box.text, completionQuestion(list)}));
        QCOMPARE(f.host.beeps(), 2);
        comparePage(list, QStringList{head("Photos"), kBody} << linkEntry("a.gif", "a.gif", "12KB")
                                                             << linkEntry("b.gif", "b.gif", "2KB") << kEnd);
    }
    // Neither answer creates any other page next to the list.
    QCOMPARE(f.pages(), QStringList{list});
}

// The third row writes the list before the run, so its question comes first and the file appearing
// during the search is not asked about again.
void TestRunFlow::appearsDuringSearch_data() {
    QTest::addColumn<bool>("existedBefore");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<RunResult::End>("end");
    QTest::newRow("appears, no") << false << MessageAnswer::No << RunResult::End::OverwriteRefused;
    QTest::newRow("appears, yes") << false << MessageAnswer::Yes << RunResult::End::Written;
    QTest::newRow("existed and confirmed: no second question")
        << true << MessageAnswer::Yes << RunResult::End::Written;
}

void TestRunFlow::appearsDuringSearch() {
    QFETCH(bool, existedBefore);
    QFETCH(MessageAnswer, answer);
    QFETCH(RunResult::End, end);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    const QString list = f.root + "list.html";
    if (existedBefore)
        writeFile(list, "old");
    f.set({"OUTHTMLTYPE=2", "PATHTYPE=1", "SUBFS=0"});
    bool made = false;
    // Fires once, on the first search text that names a folder (the prefix ends with a blank). It
    // writes the list as another process would; the flag keeps later events from rewriting it.
    f.host.onProcessEvents([&] {
        if (!made && lastInfo(f).startsWith(QStringLiteral("ファイル検索中... "))) {
            made = true;
            writeFile(list, "other");
        }
    });
    f.host.answerNext(answer);
    f.host.answerNext(MessageAnswer::No); // the completion question, if it comes

    const RunResult result = f.run();

    QVERIFY(made);
    QCOMPARE(int(result.end), int(end));
    QVERIFY(!f.host.unexpectedBox());
    // A file that was already there gets the usual overwrite text, while one that appeared during
    // the search gets its own wording; both carry the full list path.
    const QString first = existedBefore ? QStringLiteral("ファイル（") + list +
                                              QStringLiteral("）が既に存在します。\r\n上書きしますか？")
                                        : QStringLiteral("ファイル検索中に、他プロセスがファイル（") + list +
                                              QStringLiteral("）を作成しました。\r\n上書きしますか？");
    const MessageBoxRequest& box = f.host.boxes().at(0).request;
    QCOMPARE(box.text, first);
    QCOMPARE(int(box.buttons), int(MessageButtons::YesNo));
    QCOMPARE(int(box.icon), int(MessageIcon::Question));
    if (answer == MessageAnswer::No) {
        QCOMPARE(f.host.boxes().size(), size_t(1));
        QCOMPARE(f.host.beeps(), 1);
        // Refusing keeps what the other process wrote, not the content of an earlier run.
        QCOMPARE(readBytes(list), QByteArray("other"));
    } else {
        QCOMPARE(f.host.boxTexts(), (QStringList{first, completionQuestion(list)}));
        QCOMPARE(f.host.beeps(), 2);
        comparePage(list, QStringList{head("Photos"), kBody} << linkEntry("a.gif", "a.gif", "12KB")
                                                             << linkEntry("b.gif", "b.gif", "2KB") << kEnd);
    }
}

// ---------------------------------------------------------------------------------------------
// Stops, progress and the end of a run

void TestRunFlow::stop_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("stopPrefix");
    QTest::addColumn<bool>("stopMessage");
    QTest::addColumn<QString>("completion");
    // Pages maps each expected page path, with placeholders, to its lines in order.
    QTest::addColumn<Pages>("pages");

    const auto link = [](const char* path) { return linkEntry(path, path, "1KB"); };
    // The stop is asked for on the second entry's progress text, yet p2 is still written; the run
    // stops before the third entry and reports "2/5" done.
    QTest::newRow("before the third entry")
        << QStringList{"OUTHTMLTYPE=2"} << "処理中... 2/" << true << "処理完了 2/5"
        << Pages{{"{R}list.html",
                  QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif") << kEnd}};
    // With parts of two entries, a stop on entry 3 still closes part two and lists both parts in
    // the index.
    QTest::newRow("split: the open part is closed")
        << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=2"} << "処理中... 3/" << true
        << "処理完了 3/5"
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )")
                                      << indexEntry("list002.html", "list002.html ( p3.gif～ )") << kEnd},
                 {"{R}list001.html",
                  QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif") << kEnd},
                 {"{R}list002.html", QStringList{head("Photos"), kBody} << link("p3.gif") << kEnd}};
    // A stop on entry 2 comes just as part one is full, so no part two is opened and the index
    // names one part.
    QTest::newRow("split: stop right after a part ended")
        << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=2"} << "処理中... 2/" << true
        << "処理完了 2/5"
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )") << kEnd},
                 {"{R}list001.html",
                  QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif") << kEnd}};
    // A stop after the first cell still ends the table with </TABLE> before the page's closing
    // line.
    QTest::newRow("the table is closed")
        << QStringList{"OUTHTMLTYPE=1", "USETABLE=1"} << "処理中... 1/" << true << "処理完了 1/5"
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, kTable, "<TR>",
                                              relativeCell("p1.gif", false), "</TABLE>", kEnd}}};
    // Stopping on the last entry has nothing left to skip, so the stop notice does not appear and
    // all five entries are written.
    QTest::newRow("on the last entry: no stop message")
        << QStringList{"OUTHTMLTYPE=2"} << "処理中... 5/5" << false << "処理完了 5/5"
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif")
                                                                     << link("p3.gif") << link("sub/p4.gif")
                                                                     << link("sub/p5.gif") << kEnd}};
    // A stop while the sub folder is being searched ends the search with the three root pictures
    // found, processes none ("0/3"), and still writes an empty list.
    QTest::newRow("during the search, after the first folder")
        << QStringList{"OUTHTMLTYPE=2"} << "ファイル検索中... {R}sub/" << true << "処理完了 0/3"
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, kEnd}}};
}

void TestRunFlow::stop() {
    QFETCH(QStringList, settings);
    QFETCH(QString, stopPrefix);
    QFETCH(bool, stopMessage);
    QFETCH(QString, completion);
    QFETCH(Pages, pages);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("five");
    f.set(settings);
    // Applied after the row settings so that every row uses the path form that the expected links
    // assume.
    f.set({"PATHTYPE=1"});
    // Expanded because the last row's prefix names the sub folder through {R}.
    f.host.stopWhenInfoStartsWith(f.expand(stopPrefix));
    // The Ok goes to the stop notice, and the No that follows goes to the completion question.
    if (stopMessage)
        f.host.answerNext(MessageAnswer::Ok);
    f.host.answerNext(MessageAnswer::No);

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::Written));
    QVERIFY(!f.host.unexpectedBox());
    QStringList expectedBoxes;
    if (stopMessage) {
        expectedBoxes << kStopText;
        const MessageBoxRequest& box = f.host.boxes().at(0).request;
        QCOMPARE(box.caption, QStringLiteral("VELDRIN"));
        QCOMPARE(int(box.buttons), int(MessageButtons::Ok));
        QCOMPARE(int(box.icon), int(MessageIcon::Warning));
    }
    expectedBoxes << completionQuestion(f.root + "list.html");
    QCOMPARE(f.host.boxTexts(), expectedBoxes);
    // One beep for the completion question, plus one for the stop notice when it appears.
    QCOMPARE(f.host.beeps(), stopMessage ? 2 : 1);
    // On failure the message shows all info texts joined by '|' to see where the run went.
    QVERIFY2(f.host.infoTexts().contains(completion), qPrintable(f.host.infoTexts().join(u'|')));
    comparePages(f, pages);
}

// With default settings, "three" gives a.gif and b.gif in the root and c.gif in sub, all three
// processed.
void TestRunFlow::progressTexts() {
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    f.host.answerNext(MessageAnswer::No);

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::Written));
    QCOMPARE(result.processed, 3);
    QCOMPARE(result.found, 3);
    // The search text names each folder as it is entered, and an empty text separates the search
    // from sorting and sorting from processing. Each entry shows index, total and path after three
    // blanks, and the line is cleared at the end.
    QCOMPARE(f.host.infoTexts(), f.expand(QStringList{"ファイル検索中...", "ファイル検索中... {R}",
                                                      "ファイル検索中... {R}sub/", "", "ソート中...", "",
                                                      "処理中... 1/3   {R}a.gif", "処理中... 2/3   {R}b.gif",
                                                      "処理中... 3/3   {R}sub/c.gif", "処理完了 3/3", ""}));
    // The caption changes once for the search and once for sorting, then shows the truncated
    // percentage per entry: 1/3 gives 33 and 2/3 gives 66, not 67. It returns to the plain caption
    // at the end.
    QCOMPARE(f.host.captions(),
             (QStringList{"ファイル検索中... VELDRIN", "ソート中... VELDRIN", "処理中... 33% VELDRIN",
                          "処理中... 66% VELDRIN", "処理中... 100% VELDRIN", "VELDRIN"}));
}

void TestRunFlow::completion_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QString>("questionPath");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("yes opens the list")
        << QStringList{} << MessageAnswer::Yes << "{R}list.html" << QStringList{"{R}list.html"};
    QTest::newRow("no opens nothing")
        << QStringList{} << MessageAnswer::No << "{R}list.html" << QStringList{};
    // With frames the question names the list page list_list.html, but Yes opens the frame set
    // list.html.
    QTest::newRow("frames: the list is named, the frame set opens")
        << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1"} << MessageAnswer::Yes << "{R}list_list.html"
        << QStringList{"{R}list.html"};
    QTest::newRow("split: the index opens")
        << QStringList{"FILELIMIT=1"} << MessageAnswer::Yes << "{R}list.html" << QStringList{"{R}list.html"};
    // OUTFOLDER=1 puts the list in the program folder, and both the question and the opened file
    // use that path.
    QTest::newRow("program folder") << QStringList{"OUTFOLDER=1"} << MessageAnswer::Yes << "{P}list.html"
                                    << QStringList{"{P}list.html"};
    QTest::newRow("hidden list name") << QStringList{"OUTFILENAME=.hidden"} << MessageAnswer::Yes
                                      << "{R}.hidden.html" << QStringList{"{R}.hidden.html"};
}

void TestRunFlow::completion() {
    QFETCH(QStringList, settings);
    QFETCH(MessageAnswer, answer);
    QFETCH(QString, questionPath);
    QFETCH(QStringList, opened);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    f.set(settings);
    // Limits the run to the two root pictures, which the "2/2" progress check below relies on.
    f.set({"SUBFS=0"});
    f.host.answerNext(answer);

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::Written));
    QVERIFY(!f.host.unexpectedBox());
    QCOMPARE(f.host.boxes().size(), size_t(1));
    const MessageBoxRequest& box = f.host.boxes()[0].request;
    QCOMPARE(box.text, completionQuestion(f.expand(questionPath)));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN"));
    QCOMPARE(int(box.buttons), int(MessageButtons::YesNo));
    QCOMPARE(int(box.icon), int(MessageIcon::Question));
    QCOMPARE(int(box.question), int(Question::OpenResult));
    // Yes opens exactly the expected page; No opens nothing.
    QCOMPARE(f.host.openedFiles(), f.expand(opened));
    QCOMPARE(f.host.beeps(), 1);
    QCOMPARE(f.host.infoTexts().mid(f.host.infoTexts().size() - 2), (QStringList{"処理完了 2/2", ""}));
    QCOMPARE(f.host.captions().last(), QStringLiteral("VELDRIN"));
    QCOMPARE(result.processed, 2);
    QCOMPARE(result.found, 2);
    // Answering the question opens the page directly and leaves OpenWhenDone unset.
    QVERIFY(!f.values.OpenWhenDone);
}

void TestRunFlow::openResult_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("opened");
    // Without an existing page the whole run is done first, and the page is then opened without
    // the completion question.
    QTest::newRow("missing: a whole run, then opened without asking")
        << QStringList{} << false << "{R}list.html";
    QTest::newRow("present: only opened") << QStringList{} << true << "{R}list.html";
    QTest::newRow("frames: the frame set")
        << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1"} << false << "{R}list.html";
    QTest::newRow("program folder") << QStringList{"OUTFOLDER=1"} << false << "{P}list.html";
    QTest::newRow("program folder, present") << QStringList{"OUTFOLDER=1"} << true << "{P}list.html";
}

// Calls the open entry point directly instead of f.run(), with an existing page for some rows and
// none for others.
void TestRunFlow::openResult() {
    QFETCH(QStringList, settings);
    QFETCH(bool, exists);
    QFETCH(QString, opened);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    f.set(settings);
    f.set({"SUBFS=0"});
    const QString target = f.expand(opened);
    if (exists)
        writeFile(target, "old");

    OpenResultInBrowser(f.env);

    QCOMPARE(f.host.openedFiles(), QStringList{target});
    // No box at all in either case, not even the completion question.
    QVERIFY(f.host.boxes().empty());
    QVERIFY(!f.values.OpenWhenDone);
    if (exists) {
        // An existing page is opened as it is: not rewritten, no progress texts, and no other page
        // written.
        QCOMPARE(readBytes(target), QByteArray("old"));
        QVERIFY(f.host.infoTexts().isEmpty());
        QCOMPARE(f.pages(), QStringList{target});
    } else {
        // A missing page is generated by a full run, seen from its final progress text and header,
        // with one beep recorded although no box is shown.
        QVERIFY(f.host.infoTexts().contains(QStringLiteral("処理完了 2/2")));
        QVERIFY(readBytes(target).startsWith("<HTML><HEAD><TITLE>Photos</TITLE>"));
        QCOMPARE(f.host.beeps(), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Corrections and encoding

void TestRunFlow::corrections_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // SPICNAME is cut to its first 20 characters when longer.
    QTest::newRow("SPICNAME of 26 characters")
        << QStringList{"SPICNAME=abcdefghijklmnopqrstuvwxyz"} << "SPICNAME"
        << "abcdefghijklmnopqrst";
    // After trimming, 21 characters remain; the result is the first 20 of the trimmed text.
    QTest::newRow("SPICNAME cut after trimming")
        << QStringList{"SPICNAME=  abcdefghijklmnopqrstu  "} << "SPICNAME"
        << "abcdefghijklmnopqrst";
    // Trimmed, this is exactly 20 characters, so the value is not replaced and keeps its blanks.
    QTest::newRow("SPICNAME of 20 after trimming kept as typed")
        << QStringList{"SPICNAME=  abcdefghijklmnopqrst  "} << "SPICNAME"
        << "  abcdefghijklmnopqrst  ";
    // Zero, over 100, text, negative, fractional and empty values all reset JPEGCOMP to 75.
    for (const char* bad : {"0", "101", "abc", "-5", "100.5", ""})
        QTest::addRow("JPEGCOMP '%s' becomes 75", bad)
            << QStringList{QStringLiteral("JPEGCOMP=") + bad} << "JPEGCOMP"
            << "75";
    // Values in 1..100 stay exactly as typed, surrounding blanks and a trailing percent sign
    // included.
    for (const char* good : {"1", "100", " 50 ", "60%"})
        QTest::addRow("JPEGCOMP '%s' stays", good)
            << QStringList{QStringLiteral("JPEGCOMP=") + good} << "JPEGCOMP" << good;
    // Without FILELIMIT or DIVFOLDER the part size is not used, so 0 is left alone.
    QTest::newRow("FILECOUNT 0 stays without split")
        << QStringList{"FILECOUNT=0", "OUTHTMLTYPE=2"} << "FILECOUNT"
        << "0";
    // When parts are in use, a count of zero or below becomes 100, while a positive count such as
    // 3 stays.
    QTest::newRow("FILECOUNT 0 with FILELIMIT") << QStringList{"FILECOUNT=0", "FILELIMIT=1"} << "FILECOUNT"
                                                << "100";
    QTest::newRow("FILECOUNT 0 with DIVFOLDER") << QStringList{"FILECOUNT=0", "DIVFOLDER=1"} << "FILECOUNT"
                                                << "100";
    QTest::newRow("FILECOUNT -3 with FILELIMIT") << QStringList{"FILECOUNT=-3", "FILELIMIT=1"} << "FILECOUNT"
                                                 << "100";
    QTest::newRow("FILECOUNT 3 with FILELIMIT") << QStringList{"FILECOUNT=3", "FILELIMIT=1"} << "FILECOUNT"
                                                << "3";
    // For thumbnails, a column count of 0 or below becomes 8 with or without USETABLE; the link
    // and picture list types keep 0.
    QTest::newRow("TABLECOLS 0 for thumbnails") << QStringList{"TABLECOLS=0", "OUTHTMLTYPE=1"} << "TABLECOLS"
                                                << "8";
    QTest::newRow("TABLECOLS -1 for thumbnails")
        << QStringList{"TABLECOLS=-1", "OUTHTMLTYPE=1", "USETABLE=1"} << "TABLECOLS"
        << "8";
    QTest::newRow("TABLECOLS 0 for links") << QStringList{"TABLECOLS=0", "OUTHTMLTYPE=2"} << "TABLECOLS"
                                           << "0";
    QTest::newRow("TABLECOLS 0 for pictures") << QStringList{"TABLECOLS=0", "OUTHTMLTYPE=0"} << "TABLECOLS"
                                              << "0";
    // Each bad SUMSIZE part becomes 100 on its own, the other part kept: "0,50" gives "100,50".
    QTest::newRow("SUMSIZE width 0") << QStringList{"SUMSIZE=0,50", "OUTHTMLTYPE=1"} << "SUMSIZE"
                                     << "100,50";
    QTest::newRow("SUMSIZE height 0") << QStringList{"SUMSIZE=50,0", "OUTHTMLTYPE=1"} << "SUMSIZE"
                                      << "50,100";
    QTest::newRow("SUMSIZE not numbers") << QStringList{"SUMSIZE=abc,-1", "OUTHTMLTYPE=1"} << "SUMSIZE"
                                         << "100,100";
    // 144000,81000 is still accepted; one more in each part resets both parts to 100.
    QTest::newRow("SUMSIZE at five screens")
        << QStringList{"SUMSIZE=144000,81000", "OUTHTMLTYPE=1"} << "SUMSIZE"
        << "144000,81000";
    QTest::newRow("SUMSIZE beyond five screens")
        << QStringList{"SUMSIZE=144001,81001", "OUTHTMLTYPE=1"} << "SUMSIZE"
        << "100,100";
    // Links do not use thumbnail sizes, so "0,0" stays.
    QTest::newRow("SUMSIZE 0 for links") << QStringList{"SUMSIZE=0,0", "OUTHTMLTYPE=2"} << "SUMSIZE"
                                         << "0,0";
}

// SUBFS=0 is set before the row settings so a row could override it. The corrected value is read
// back through the key name once the run has ended.
void TestRunFlow::corrections() {
    QFETCH(QStringList, settings);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    f.set({"SUBFS=0"});
    f.set(settings);
    f.host.answerNext(MessageAnswer::No);

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::Written));
    QVERIFY(!f.host.unexpectedBox());
    // Corrections are written back to the settings, so the stored value equals the corrected one.
    QCOMPARE(f.access.value(key), expected);
}

void TestRunFlow::shiftJisBytes() {
    RunFixture f;
    QVERIFY(f.isValid());
    writeFile(f.root + "夕焼け.gif", gifBytes(10, 10, 100));
    // The title mixes Japanese text with a character that must map to a specific Shift_JIS pair,
    // as the expected bytes below show.
    f.set({"OUTHTMLTYPE=2", "PATHTYPE=1", "HTMLTITLE=写真一覧～"});
    f.host.answerNext(MessageAnswer::No);
    f.run();

    // 写真一覧～ and 夕焼け in Shift_JIS (～ is 81 60).
    const QByteArray title = QByteArray::fromHex("8ECA905E88EA97978160");
    const QByteArray name = QByteArray::fromHex("975B8FC482AF") + ".gif";
    // The whole file is compared byte for byte, so the charset meta tag, the CRLF line ends, and
    // the name used unescaped in both HREF and link text must all match.
    const QByteArray expected =
        "<HTML><HEAD><TITLE>" + title +
        "</TITLE><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=x-sjis'></HEAD>\r\n"
        "<BODY TEXT=BLACK BGCOLOR=#FFFFFF LINK=BLUE>\r\n"
        "<A HREF='" +
        name + "'>\r\n" + name + "\r\n</A>\r\n - 1KB\r\n<BR>\r\n</BODY></HTML>\r\n";
    QCOMPARE(readBytes(f.root + "list.html"), expected);
}

// ---------------------------------------------------------------------------------------------
// Errors

void TestRunFlow::unwritableFolder_data() {
    QTest::addColumn<QList<MessageAnswer>>("answers");
    // When set, a box hook restores write access, so a Retry on that box succeeds.
    QTest::addColumn<bool>("writableOnBox"); // the folder is made writable while the error box is up
    QTest::addColumn<QStringList>("boxes");  // {E}: the error of the part file
    QTest::addColumn<RunResult::End>("end");
    QTest::addColumn<Pages>("pages");

    // {E} stands for the part file's write error; the test fills it in with the real path after
    // expanding.
    const QString err = QStringLiteral("{E}");
    const QStringList index = QStringList{head("Photos"), kBody}
                              << indexEntry("list001.html", "list001.html ( a.gif～ )");
    // Retry after the folder becomes writable again writes the part normally, and the run goes on
    // to the completion question.
    QTest::newRow("retry after the folder is writable again")
        << answers({MessageAnswer::Retry, MessageAnswer::No}) << true
        << QStringList{err, completionQuestion("{R}list.html")} << RunResult::End::Written
        << Pages{{"{R}list.html", QStringList(index) << kEnd},
                 {"{R}list001.html", QStringList{head("Photos"), kBody} << linkEntry("a.gif", "a.gif", "12KB")
                                                                        << linkEntry("b.gif", "b.gif", "2KB")
                                                                        << kEnd}};
    // Ignore goes on after each failed step: every write to the part that was never created fails
    // in turn (head, BODY, two entries of five lines, closing line); the index is complete but
    // cannot be put in place, and the end says so instead of offering a page that is not there.
    QList<MessageAnswer> ignoreAll(15, MessageAnswer::Ignore);
    QStringList ignoredBoxes{err};
    for (int i = 0; i < 13; ++i)
        ignoredBoxes << kNotOpen;
    // The index write fails too, and a final box reports that the list could not be created, with
    // no completion question.
    ignoredBoxes << QStringLiteral("書き込みできません。（{R}list.html: Permission denied）")
                 << QStringLiteral("ファイル（{R}list.html）を作成できませんでした。");
    QTest::newRow("ignore goes on") << ignoreAll << false << ignoredBoxes << RunResult::End::Written
                                    << Pages{};
    // Abort on the first error ends the run with no page left in place.
    QTest::newRow("abort ends the run and writes nothing")
        << answers({MessageAnswer::Abort}) << false << QStringList{err} << RunResult::End::Aborted << Pages{};
}

void TestRunFlow::unwritableFolder() {
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(bool, writableOnBox);
    QFETCH(QStringList, boxes);
    QFETCH(RunResult::End, end);
    QFETCH(Pages, pages);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    // FILELIMIT=1 makes the run write an index plus a part file, so the index exists before the
    // part fails.
    f.set({"OUTHTMLTYPE=2", "PATHTYPE=1", "FILELIMIT=1", "SUBFS=0"});
    // The fixture folders are prepared for the unprivileged run below.
    handFolderToNobody(f);
    script(f, answers);
    // The folder becomes read-only once the entries begin, after the index has been created.
    f.host.onProcessEvents([&] {
        // Removes write access just as the first entry starts; the index has already been created,
        // so only the part file fails.
        if (lastInfo(f).startsWith(QStringLiteral("処理中... 1/")))
            setMode(f.root, 0555);
    });
    // For the retry row, the folder is made writable again while the error box is up, before the
    // answer is returned.
    if (writableOnBox)
        f.host.onBox = [&](const MessageBoxRequest&) { setMode(f.root, 0755); };

    RunResult result;
    {
        // Runs without root, so the folder's mode bits are enforced; root would write regardless.
        DropRoot nobody;
        result = f.run();
        // Restored before the checks so the test can read, list and remove files in the folder.
        setMode(f.root, 0755);
    }

    QCOMPARE(int(result.end), int(end));
    QVERIFY(!f.host.unexpectedBox());
    // Every scripted answer must have been used, so no row queues more answers than boxes.
    QCOMPARE(f.host.pendingAnswers(), 0);
    const QString error = QStringLiteral("書き込みできません。（") + f.root +
                          QStringLiteral("list001.html: Permission denied）");
    QCOMPARE(f.host.boxTexts(), f.expand(boxes).replaceInStrings(QStringLiteral("{E}"), error));
    for (const auto& box : f.host.boxes()) {
        // The completion question and the plain Ok box are skipped; every other box must be an
        // abort/retry/ignore error with the error caption.
        if (box.request.question == Question::OpenResult || box.request.buttons == MessageButtons::Ok)
            continue;
        QCOMPARE(box.request.caption, QStringLiteral("VELDRIN エラー"));
        QCOMPARE(int(box.request.buttons), int(MessageButtons::AbortRetryIgnore));
        QCOMPARE(int(box.request.icon), int(MessageIcon::Critical));
    }
    // Each box beeps once, so the beep count equals the number of expected box texts.
    QCOMPARE(f.host.beeps(), int(boxes.size()));
    // A folder made read-only during the run keeps the unfinished index under its temporary name:
    // nothing can remove it there until the folder is writable again, and the next run does.
    if (!writableOnBox) {
        // The Hidden flag is needed because the temporary name starts with a dot. The leftover is
        // removed so that comparePages sees only the expected pages.
        const QStringList left = QDir(f.root).entryList({".veldrin-*.tmp"}, QDir::Files | QDir::Hidden);
        QCOMPARE(left.size(), 1);
        QFile::remove(f.root + left.front());
    }
    comparePages(f, pages);
    QCOMPARE(lastInfo(f), QString());
    QCOMPARE(f.host.captions().last(), QStringLiteral("VELDRIN"));
}

void TestRunFlow::pathNotFound_data() {
    QTest::addColumn<QStringList>("settings");
    // The same bad list name is tried with a table list, frames and folder-split parts.
    QTest::newRow("list") << QStringList{"OUTHTMLTYPE=1", "USETABLE=1"};
    QTest::newRow("frames") << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1"};
    QTest::newRow("split") << QStringList{"OUTHTMLTYPE=2", "DIVFOLDER=1"};
}

void TestRunFlow::pathNotFound() {
    QFETCH(QStringList, settings);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    f.set(settings);
    // The name points into a subfolder that does not exist under the searched folder.
    f.set({"OUTFILENAME=nosuch/list"});

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::Aborted));
    QCOMPARE(f.host.boxes().size(), size_t(1));
    const MessageBoxRequest& box = f.host.boxes()[0].request;
    // Only the start of the text and the full bad path are checked, because the rest of the text
    // is not fixed here.
    QVERIFY2(box.text.startsWith(QStringLiteral("ファイル名又は､パス名が不正です｡\r\n")) &&
                 box.text.contains(f.root + QStringLiteral("nosuch/list")),
             qPrintable(box.text));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN エラー"));
    QCOMPARE(int(box.buttons), int(MessageButtons::Ok));
    QCOMPARE(int(box.icon), int(MessageIcon::Critical));
    QCOMPARE(f.host.beeps(), 1);
    QVERIFY(f.pages().isEmpty());
    // No processing text appears: the run ends before any entry is handled.
    QVERIFY(!f.host.infoTexts().join(u'|').contains(QStringLiteral("処理")));
    QCOMPARE(lastInfo(f), QString());
    QCOMPARE(f.host.captions().last(), QStringLiteral("VELDRIN"));
}

void TestRunFlow::arithmetic_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<int>("errorBoxes");
    // Each row's beep count is its error boxes plus overflows plus one for the completion
    // question.
    QTest::addColumn<int>("beeps"); // every failure beeps, an overflow too, and so does the completion
    QTest::addColumn<RunResult::End>("end");
    QTest::addColumn<Pages>("pages");

    const auto link = [](const char* path) { return linkEntry(path, path, "1KB"); };
    // A fractional column count gives a division by zero at each of the three entries; Ignore
    // writes the cell but leaves out the row start.
    QTest::newRow("TABLECOLS 0.3: ignore leaves out the rows")
        << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=0.3"}
        << answers({MessageAnswer::Ignore, MessageAnswer::Ignore, MessageAnswer::Ignore, MessageAnswer::No})
        << 3 << 4 << RunResult::End::Written
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, kTable, relativeCell("p1.gif", false),
                                              relativeCell("p2.gif", false), relativeCell("p3.gif", false),
                                              "</TABLE>", kEnd}}};
    // A fractional part size gives a division by zero per entry; with Ignore no part ever ends, so
    // all three entries land in list001.
    QTest::newRow("FILECOUNT 0.4: ignore never ends a part")
        << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=0.4"}
        << answers({MessageAnswer::Ignore, MessageAnswer::Ignore, MessageAnswer::Ignore, MessageAnswer::No})
        << 3 << 4 << RunResult::End::Written
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif")
                                                                        << link("p3.gif") << kEnd}};
    // Abort on the first division error ends the run with one box, one beep and no pages.
    QTest::newRow("FILECOUNT 0.4: abort writes nothing")
        << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=0.4"} << answers({MessageAnswer::Abort})
        << 1 << 1 << RunResult::End::Aborted << Pages{};
    // A count of 3e9 does not fit in 32 bits; each entry beeps but shows no box, and no row starts
    // (3 beeps plus the completion makes 4).
    QTest::newRow("TABLECOLS beyond 32 bits: the row start is skipped silently")
        << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=3e9"} << answers({MessageAnswer::No}) << 0
        << 4 << RunResult::End::Written
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, kTable, relativeCell("p1.gif", false),
                                              relativeCell("p2.gif", false), relativeCell("p3.gif", false),
                                              "</TABLE>", kEnd}}};
    QTest::newRow("FILECOUNT beyond 32 bits: the part end is skipped silently")
        << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=3e9"} << answers({MessageAnswer::No}) << 0
        << 4 << RunResult::End::Written
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif")
                                                                        << link("p3.gif") << kEnd}};
    // With DIVFOLDER but no FILELIMIT the fractional count is never divided by, and the index
    // entry shows an empty file range.
    QTest::newRow("FILECOUNT 0.4 unused without FILELIMIT")
        << QStringList{"OUTHTMLTYPE=2", "DIVFOLDER=1", "FILECOUNT=0.4"} << answers({MessageAnswer::No}) << 0
        << 1 << RunResult::End::Written
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html (  )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos"), kBody} << link("p1.gif") << link("p2.gif")
                                                                        << link("p3.gif") << kEnd}};
}

void TestRunFlow::arithmetic() {
    QFETCH(QStringList, settings);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(int, errorBoxes);
    QFETCH(int, beeps);
    QFETCH(RunResult::End, end);
    QFETCH(Pages, pages);
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("five");
    // Five files with SUBFS=0 leave p1 to p3, the three entries each row expects.
    f.set({"SUBFS=0", "PATHTYPE=1"});
    f.set(settings);
    script(f, answers);

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(end));
    QVERIFY(!f.host.unexpectedBox());
    QCOMPARE(f.host.pendingAnswers(), 0);
    int errors = 0;
    // Every box except the completion question must be a division-by-zero error with
    // abort/retry/ignore buttons.
    for (const auto& box : f.host.boxes()) {
        if (box.request.question == Question::OpenResult)
            continue;
        ++errors;
        QCOMPARE(box.request.text, kDivisionByZero);
        QCOMPARE(box.request.caption, QStringLiteral("VELDRIN エラー"));
        QCOMPARE(int(box.request.buttons), int(MessageButtons::AbortRetryIgnore));
        QCOMPARE(int(box.request.icon), int(MessageIcon::Critical));
    }
    QCOMPARE(errors, errorBoxes);
    QCOMPARE(f.host.beeps(), beeps);
    comparePages(f, pages);
}

void TestRunFlow::vanishedFile() {
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("five");
    f.set({"OUTHTMLTYPE=2", "PATHTYPE=1", "SUBFS=0"});
    // Deletes p2.gif when its entry starts, after the search has already listed it, so reading its
    // size fails.
    f.host.onProcessEvents([&] {
        if (lastInfo(f).startsWith(QStringLiteral("処理中... 2/")))
            QFile::remove(f.root + "p2.gif");
    });
    // Ignore goes to the missing-file error, and No to the completion question.
    script(f, {MessageAnswer::Ignore, MessageAnswer::No});

    const RunResult result = f.run();

    QCOMPARE(int(result.end), int(RunResult::End::Written));
    QVERIFY(!f.host.unexpectedBox());
    // One error box and the completion question.
    QCOMPARE(f.host.boxes().size(), size_t(2));
    const MessageBoxRequest& box = f.host.boxes()[0].request;
    QCOMPARE(box.text, QStringLiteral("ファイルが見つかりません。（") + f.root +
                           QStringLiteral("p2.gif: No such file or directory）"));
    QCOMPARE(box.caption, QStringLiteral("VELDRIN エラー"));
    QCOMPARE(int(box.buttons), int(MessageButtons::AbortRetryIgnore));
    // Ignore leaves out the size line of that entry only.
    comparePages(f, {{"{R}list.html", QStringList{head("Photos"), kBody}
                                          << linkEntry("p1.gif", "p1.gif", "1KB")
                                          << QStringList{"<A HREF='p2.gif'>", "p2.gif", "</A>", "<BR>"}
                                          << linkEntry("p3.gif", "p3.gif", "1KB") << kEnd}});
}

// Abort in the search of a subfolder ends the run, and the earlier list stays as it was.
void TestRunFlow::searchAbortEndsTheRun() {
    RunFixture f;
    QVERIFY(f.isValid());
    f.addFiles("three");
    // With "three" and subfolders searched, the run must enter sub, which is made unreadable
    // below.
    f.set({"PATHTYPE=1"});
    writeFile(f.root + "list.html", "earlier");
    setMode(f.base(), 0755);
    // The root is open to every user so the unprivileged run can still create files there.
    setMode(f.root, 0777);
    // Mode 0 stops the unprivileged search from entering sub, which raises the search error.
    setMode(f.root + "sub", 0);
    // Yes answers the overwrite question for the existing list; Abort answers the search error.
    script(f, {MessageAnswer::Yes, MessageAnswer::Abort});

    RunResult result;
    {
        DropRoot nobody;
        result = f.run();
    }
    // Restored after leaving the unprivileged scope so the temporary tree can be listed and
    // removed.
    setMode(f.root + "sub", 0755);

    QCOMPARE(int(result.end), int(RunResult::End::Aborted));
    // The run reports that no list file was created.
    QVERIFY(!result.listFileCreated);
    QVERIFY(!f.host.unexpectedBox());
    QCOMPARE(f.host.boxes().size(), size_t(2));
    // The second box is the search error, identified only by its prefix.
    QVERIFY(f.host.boxes()[1].request.text.startsWith(QStringLiteral("SearchFile:")));
    QCOMPARE(readBytes(f.root + "list.html"), QByteArray("earlier"));
}

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestRunFlow)
#include "tst_run_flow.moc"
