// SPDX-License-Identifier: MIT

// Whole generation runs compared byte for byte (as Shift_JIS text with CR LF line ends) with the
// pages expected for each setting.

#include "run_fixture.h"

#include <QTest>

#include <ctime>

using namespace veldrin;
using namespace htmlgen_test;

namespace {

// Title written when HTMLTITLE is empty and the fixture's extension list is searched; the
// absolute-link rows expect it after the searched folder and a blank.
const QString kDefaultTitle = QStringLiteral("gif,jpg,jpeg,bmp,tga,png LIST");

// Frameset that stacks the list frame above the other frames, with the list row fixed at 100; the
// rows that write text links in frames expect it.
QString frameRows() {
    return QStringLiteral("<FRAMESET ROWS=100,* FRAMEBORDER=1 FRAMESPACING=0>");
}

// Frameset that puts the list frame beside the others. The width is passed as text so that both a
// pixel count such as "200" and a share such as "50%" fit.
QString frameCols(const QString& width) {
    return QStringLiteral("<FRAMESET COLS=") + width + QStringLiteral(",* FRAMEBORDER=1 FRAMESPACING=0>");
}

} // namespace

// Each test pairs a _data function with a test slot. The _data function fills the five shared
// columns with one row per settings case, and the slot only calls check, so every case goes
// through the same fixture steps and checks.
class TestRunPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // Qt Test calls each _data slot before its test slot and runs the test once per row added
    // there.
    void pictures_data();
    void pictures() { check(); }
    void links_data();
    void links() { check(); }
    void thumbnails_data();
    void thumbnails() { check(); }
    void splits_data();
    void splits() { check(); }
    void frames_data();
    void frames() { check(); }
    void outputFolder_data();
    void outputFolder() { check(); }
    void oddNames_data();
    void oddNames() { check(); }

private:
    // Declares the five columns that every _data function needs; it must be called before any row
    // is added.
    static void addColumns();
    // Fetches the current row, runs one generation and compares every expected page; it relies on
    // the columns made by addColumns.
    static void check();
};

// Runs once before all rows. Setting TZ and then calling ::tzset makes the C library pick up the
// Tokyo zone, so the file times written into the details of the thumbnails rows come out alike on
// any machine.
void TestRunPages::initTestCase() {
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
}

void TestRunPages::addColumns() {
    QTest::addColumn<QString>("folderName");   // the searched folder inside the temporary folder
    QTest::addColumn<QString>("fileSet");      // see RunFixture::addFiles
    QTest::addColumn<QStringList>("settings"); // KEY=VALUE over the fixture's settings
    // Each entry pairs an output file name with its expected lines, in order.
    QTest::addColumn<Pages>("pages");
    // Text that must appear among the host's info texts after the run. In every row its two counts
    // match the number of listed files, for example 2/2 when SUBFS=0 leaves out sub/c.gif.
    QTest::addColumn<QString>("completion");
}

void TestRunPages::check() {
    QFETCH(QString, folderName);
    QFETCH(QString, fileSet);
    QFETCH(QStringList, settings);
    QFETCH(Pages, pages);
    QFETCH(QString, completion);

    // The fixture is built on folderName, and isValid is checked before any file is added, so a
    // failed setup stops the row instead of comparing pages against files that were never made.
    RunFixture f(folderName);
    QVERIFY(f.isValid());
    f.addFiles(fileSet);
    f.set(settings);
    // Every row runs with .bmp associated with "paint". The exact-size rows expect d.bmp with a
    // plain link and no TARGET, unlike the other pictures.
    f.host.setAssociation(QStringLiteral(".bmp"), QStringLiteral("paint"));
    f.host.answerNext(MessageAnswer::No); // the completion question

    const RunResult result = f.run();

    // A run that writes its pages must end in Written; any other end fails the row before the
    // pages are looked at.
    QCOMPARE(int(result.end), int(RunResult::End::Written));
    QVERIFY(!f.host.unexpectedBox());
    // Exactly one box is allowed, and it must be the OpenResult question answered No above; any
    // warning or extra question changes the count from 1.
    QCOMPARE(f.host.boxes().size(), size_t(1));
    QCOMPARE(int(f.host.boxes()[0].request.question), int(Question::OpenResult));
    // On failure the message joins all info texts with '|', so a wrong count in the completion
    // text shows what was written instead.
    QVERIFY2(f.host.infoTexts().contains(completion), qPrintable(f.host.infoTexts().join(u'|')));
    // Pages are compared last, so a page mismatch only shows up after the run has passed the end,
    // box and info checks.
    comparePages(f, pages);
}

// These rows leave OUTHTMLTYPE alone, so each file is listed as a picture; they vary the link
// type, title, background colour and output name.
void TestRunPages::pictures_data() {
    addColumns();
    const auto a = [](const QString& src) {
        return pictureEntry(src + QStringLiteral("a.gif"), QStringLiteral("a.gif 12KB "));
    };
    const auto b = [](const QString& src) {
        return pictureEntry(src + QStringLiteral("b.gif"), QStringLiteral("b.gif 2KB "));
    };
    const auto c = [](const QString& src) {
        return pictureEntry(src + QStringLiteral("sub/c.gif"), QStringLiteral("sub/c.gif 512バイト "));
    };
    const QString absolute = QStringLiteral("file:///{U}");

    QTest::newRow("absolute links with the script")
        << "pics"
        << "three" << QStringList{}
        << Pages{{"{R}list.html", QStringList{head("Photos")} << script() << kBody << a(absolute)
                                                              << b(absolute) << c(absolute) << kEnd}}
        << "処理完了 3/3";
    // PATHTYPE=1 gives bare relative links and drops the script; an empty HTMLTITLE falls back to
    // kDefaultTitle.
    QTest::newRow("relative links, title from the extensions")
        << "pics"
        << "three" << QStringList{"PATHTYPE=1", "HTMLTITLE="}
        << Pages{{"{R}list.html", QStringList{head(kDefaultTitle), kBody, a(""), b(""), c(""), kEnd}}}
        << "処理完了 3/3";
    // With absolute links, an empty title gets the searched folder in front of it; SUBFS=0 leaves
    // out sub/c.gif, hence 2/2.
    QTest::newRow("absolute links, title with the folder")
        << "pics"
        << "three" << QStringList{"HTMLTITLE=", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("{R} " + kDefaultTitle)}
                                      << script() << kBody << a(absolute) << b(absolute) << kEnd}}
        << "処理完了 2/2";
    // A title of only blanks is treated as empty, and the fallback title then follows OBJTYPE,
    // here "gif LIST".
    QTest::newRow("blank title counts as empty")
        << "pics"
        << "three" << QStringList{"HTMLTITLE=   ", "PATHTYPE=1", "OBJTYPE=gif"}
        << Pages{{"{R}list.html", QStringList{head("gif LIST"), kBody, a(""), b(""), c(""), kEnd}}}
        << "処理完了 3/3";
    // A title with text is written as given, with its leading, doubled and trailing blanks.
    QTest::newRow("title kept with its blanks")
        << "pics"
        << "three" << QStringList{"HTMLTITLE= My  Photos ", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head(" My  Photos "), kBody, a(""), b(""), kEnd}}}
        << "処理完了 2/2";
    // USEFRAME=1 alone writes no frameset with the picture list: a single page is expected, and it
    // has no script even though its links are absolute.
    QTest::newRow("frames on but pictures themselves: one list without script")
        << "pics"
        << "three" << QStringList{"USEFRAME=1"}
        << Pages{{"{R}list.html",
                  QStringList{head("Photos"), kBody, a(absolute), b(absolute), c(absolute), kEnd}}}
        << "処理完了 3/3";
    // BGCOLOR1=255 is 0x0000FF and comes out as #FF0000, so the lowest byte of the number is
    // written first, as the red part.
    QTest::newRow("background colour")
        << "pics"
        << "three" << QStringList{"BGCOLOR1=255", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), "<BODY TEXT=BLACK BGCOLOR=#FF0000 LINK=BLUE>",
                                              a(""), b(""), kEnd}}}
        << "処理完了 2/2";
    // Blanks around OUTFILENAME are kept in the file name, which gives " my list .html".
    QTest::newRow("output name with blanks")
        << "pics"
        << "three" << QStringList{"OUTFILENAME= my list ", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R} my list .html", QStringList{head("Photos"), kBody, a(""), b(""), kEnd}}}
        << "処理完了 2/2";
}

// With OUTHTMLTYPE=2, each file gets one text link carrying its name and size.
void TestRunPages::links_data() {
    addColumns();
    // Link entries give sizes in KB: the 512-byte sub/c.gif is listed as 1KB, while its picture
    // alt text in other rows says 512バイト.
    QTest::newRow("absolute links")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=2"}
        << Pages{{"{R}list.html", QStringList{head("Photos")}
                                      << script() << kBody << linkEntry(fileUrl("a.gif"), "a.gif", "12KB")
                                      << linkEntry(fileUrl("b.gif"), "b.gif", "2KB")
                                      << linkEntry(fileUrl("sub/c.gif"), "sub/c.gif", "1KB") << kEnd}}
        << "処理完了 3/3";
    QTest::newRow("relative links") << "pics"
                                    << "three" << QStringList{"OUTHTMLTYPE=2", "PATHTYPE=1"}
                                    << Pages{{"{R}list.html",
                                              QStringList{head("Photos"), kBody}
                                                  << linkEntry("a.gif", "a.gif", "12KB")
                                                  << linkEntry("b.gif", "b.gif", "2KB")
                                                  << linkEntry("sub/c.gif", "sub/c.gif", "1KB") << kEnd}}
                                    << "処理完了 3/3";
    // In the "pages" file set with GETHTMLTITLE=1, a.html is expected with an extra line between
    // its name and size. That line holds its title, with the characters written as HTML entities.
    // b.htm and c.gif keep the plain link form.
    QTest::newRow("titles of HTML files")
        << "pics"
        << "pages" << QStringList{"OUTHTMLTYPE=2", "PATHTYPE=1", "GETHTMLTITLE=1", "OBJTYPE=gif,html,htm"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, "<A HREF='a.html'>", "a.html", "</A>",
                                              " - [Caf&#233; &amp; &lt;b&gt;]", " - 1KB", "<BR>"}
                                      << linkEntry("b.htm", "b.htm", "1KB")
                                      << linkEntry("c.gif", "c.gif", "1KB") << kEnd}}
        << "処理完了 3/3";
    // With GETHTMLTITLE=0 the same three files all take the plain link form.
    QTest::newRow("titles not asked for")
        << "pics"
        << "pages" << QStringList{"OUTHTMLTYPE=2", "PATHTYPE=1", "GETHTMLTITLE=0", "OBJTYPE=gif,html,htm"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody} << linkEntry("a.html", "a.html", "1KB")
                                                                     << linkEntry("b.htm", "b.htm", "1KB")
                                                                     << linkEntry("c.gif", "c.gif", "1KB")
                                                                     << kEnd}}
        << "処理完了 3/3";
}

// With OUTHTMLTYPE=1, each file gets a thumbnail, either in a table or one after another.
void TestRunPages::thumbnails_data() {
    addColumns();
    // Opening of the details block; FILESTATUS_FONTCOLOR=255 becomes #FF0000 the same way BGCOLOR1
    // does.
    const QString details = QStringLiteral("<FONT SIZE=-1 COLOR=#FF0000><BR>");
    // TABLECOLS=2 puts a <TR> before the first and the third cell. BGCOLOR2=65280 is 0x00FF00 and
    // reaches each cell as "00FF00". FILESTATUS_ATTR=1111111 writes the name, size, date and time
    // lines, then the file's comment as an HTML comment; sub/c.gif has its folder on a line of its
    // own.
    QTest::newRow("table with details")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=1",
                                  "USETABLE=1",
                                  "TABLECOLS=2",
                                  "FILESTATUS_ATTR=1111111",
                                  "FILESTATUS_FONTCOLOR=255",
                                  "BGCOLOR2=65280"}
        << Pages{{"{R}list.html", QStringList{head("Photos")}
                                      << script() << kBody << kTable << "<TR>"
                                      << cell("00FF00") + pop2Link("a.gif") +
                                             img(fileUrl("a.gif"), "a.gif 12KB ", "WIDTH=100") + "</A>" +
                                             details + "a.gif<BR>12KB<BR>2003/01/09<BR>07:05:30<BR>"
                                      << "<!-- a.gifのコメント --></FONT></TD>"
                                      << cell("00FF00") + pop2Link("b.gif") +
                                             img(fileUrl("b.gif"), "b.gif 2KB ", "WIDTH=100") + "</A>" +
                                             details + "b.gif<BR>2KB<BR>2003/01/09<BR>07:05:30<BR>"
                                      << "<!-- b.gifのコメント --></FONT></TD>"
                                      << "<TR>"
                                      << cell("00FF00") + pop2Link("sub/c.gif") +
                                             img(fileUrl("sub/c.gif"), "sub/c.gif 512バイト ", "WIDTH=100") +
                                             "</A>" + details +
                                             "sub/<BR>c.gif<BR>512バイト<BR>2003/01/09<BR>07:05:30<BR>"
                                      << "<!-- c.gifのコメント --></FONT></TD>"
                                      << "</TABLE>" << kEnd}}
        << "処理完了 3/3";
    // SUMSIZE=100.5,80 reaches the cell as the texts "100.5" and "80", while the image keeps
    // WIDTH=100. With one column, each cell gets its own <TR>.
    QTest::newRow("one column, fractional box")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=1", "SUMSIZE=100.5,80", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("Photos")}
                                      << script() << kBody << kTable << "<TR>"
                                      << cell("FFFFFF", "100.5", "80") + pop2Link("a.gif") +
                                             img(fileUrl("a.gif"), "a.gif 12KB ", "WIDTH=100") + "</A></TD>"
                                      << "<TR>"
                                      << cell("FFFFFF", "100.5", "80") + pop2Link("b.gif") +
                                             img(fileUrl("b.gif"), "b.gif 2KB ", "WIDTH=100") + "</A></TD>"
                                      << "</TABLE>" << kEnd}}
        << "処理完了 2/2";
    // One row per EASYSIZE value, with SUMSIZE=120,90 and no table: 0 writes both sizes, 1 only
    // the width, 2 only the height, and an empty value neither.
    for (const auto& [easy, size] : {std::pair{"0", "WIDTH=120 HEIGHT=90"}, std::pair{"1", "WIDTH=120"},
                                     std::pair{"2", "HEIGHT=90"}, std::pair{"", ""}}) {
        QTest::addRow("no table, easy size type '%s'", easy)
            << "pics"
            << "three"
            << QStringList{"OUTHTMLTYPE=1", QStringLiteral("EASYSIZE=") + easy, "SUMSIZE=120,90", "SUBFS=0"}
            << Pages{{"{R}list.html",
                      QStringList{head("Photos")}
                          << script() << kBody
                          << pop2Link("a.gif") + img(fileUrl("a.gif"), "a.gif 12KB ", size) + "</A>"
                          << pop2Link("b.gif") + img(fileUrl("b.gif"), "b.gif 2KB ", size) + "</A>" << kEnd}}
            << "処理完了 2/2";
    }
    // relativeCell with false is the form used outside frames; the frame rows further down pass
    // true.
    const auto rc = [](const char* path) { return relativeCell(path, false); };
    // The "five" set has p1 to p3 in the top folder and p4 and p5 in sub, and SUBFS=0 keeps the
    // three. With 2.5 taken as 2, the first row holds p1 and p2 and the second holds p3.
    QTest::newRow("TABLECOLS 2.5 counts as 2")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=2.5", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, kTable, "<TR>", rc("p1.gif"),
                                              rc("p2.gif"), "<TR>", rc("p3.gif"), "</TABLE>", kEnd}}}
        << "処理完了 3/3";
    // 3.5 is taken as 4, so p1 to sub/p4 share the first row and sub/p5 starts the second.
    // Together with 2.5 becoming 2, these rows pin halves to the even neighbour.
    QTest::newRow("TABLECOLS 3.5 counts as 4")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=3.5", "PATHTYPE=1"}
        << Pages{{"{R}list.html",
                  QStringList{head("Photos"), kBody, kTable, "<TR>", rc("p1.gif"), rc("p2.gif"), rc("p3.gif"),
                              rc("sub/p4.gif"), "<TR>", rc("sub/p5.gif"), "</TABLE>", kEnd}}}
        << "処理完了 5/5";
    // 1.4 writes the cells with no <TR> at all, unlike TABLECOLS=1 in the fractional-box row,
    // which opens a row for each cell.
    QTest::newRow("TABLECOLS 1.4 starts no row")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=1.4", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody, kTable, rc("p1.gif"), rc("p2.gif"),
                                              rc("p3.gif"), "</TABLE>", kEnd}}}
        << "処理完了 3/3";
    // FILESTATUS_ATTR=0100000 shows only the pixel size; the exact-size-off row below expects no
    // details at all with the same flags.
    const QString size = QStringLiteral("<FONT SIZE=-1 COLOR=#000000><BR>");
    // TRUERATIO=1 fits each picture in the 100 box while keeping its ratio: 640x480 gives 100x75,
    // and 150x100 gives 100x67 (66.7 rounded). d.bmp at 64x32 keeps its own size, and broken.gif,
    // read as 0x0, fills 100x100. Popup sizes add 40 to each side: 640+40=680, 480+40=520,
    // 150+40=190, 100+40=140. broken.gif gets the popup link without sizes, and d.bmp a plain
    // link.
    QTest::newRow("exact size in a table")
        << "pics"
        << "mixed" << QStringList{"OUTHTMLTYPE=1", "TRUERATIO=1", "USETABLE=1", "FILESTATUS_ATTR=0100000"}
        << Pages{{"{R}list.html",
                  QStringList{head("Photos")}
                      << script() << kBody << kTable << "<TR>"
                      << cell() + pop1Link("a.gif", "680", "520") +
                             img(fileUrl("a.gif"), "a.gif 640x480 12KB ", "WIDTH=100 HEIGHT=75") + "</A>" +
                             size + "640x480</FONT></TD>"
                      << cell() + pop2Link("broken.gif") +
                             img(fileUrl("broken.gif"), "broken.gif 0x0 7バイト ", "WIDTH=100 HEIGHT=100") +
                             "</A>" + size + "0x0</FONT></TD>"
                      << cell() + plainLink(fileUrl("d.bmp")) +
                             img(fileUrl("d.bmp"), "d.bmp 64x32 2KB ", "WIDTH=64 HEIGHT=32") + "</A>" + size +
                             "64x32</FONT></TD>"
                      << cell() + pop1Link("e.png", "190", "140") +
                             img(fileUrl("e.png"), "e.png 150x100 3KB ", "WIDTH=100 HEIGHT=67") + "</A>" +
                             size + "150x100</FONT></TD>"
                      << "</TABLE>" << kEnd}}
        << "処理完了 4/4";
    // Without TRUERATIO, the same files get only WIDTH=100 and no pixel sizes in the alt text. All
    // four, d.bmp included, get the sizeless popup link, and no details are written.
    QTest::newRow("exact size off")
        << "pics"
        << "mixed" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "FILESTATUS_ATTR=0100000"}
        << Pages{{"{R}list.html", QStringList{head("Photos")}
                                      << script() << kBody << kTable << "<TR>"
                                      << cell() + pop2Link("a.gif") +
                                             img(fileUrl("a.gif"), "a.gif 12KB ", "WIDTH=100") + "</A></TD>"
                                      << cell() + pop2Link("broken.gif") +
                                             img(fileUrl("broken.gif"), "broken.gif 7バイト ", "WIDTH=100") +
                                             "</A></TD>"
                                      << cell() + pop2Link("d.bmp") +
                                             img(fileUrl("d.bmp"), "d.bmp 2KB ", "WIDTH=100") + "</A></TD>"
                                      << cell() + pop2Link("e.png") +
                                             img(fileUrl("e.png"), "e.png 3KB ", "WIDTH=100") + "</A></TD>"
                                      << "</TABLE>" << kEnd}}
        << "処理完了 4/4";
    // With relative links and no table, the exact-size links carry TARGET='top', except for d.bmp,
    // which again has none.
    QTest::newRow("exact size, relative links")
        << "pics"
        << "mixed" << QStringList{"OUTHTMLTYPE=1", "TRUERATIO=1", "PATHTYPE=1"}
        << Pages{{"{R}list.html",
                  QStringList{
                      head("Photos"), kBody,
                      "<A HREF='a.gif' TARGET='top'>" +
                          img("a.gif", "a.gif 640x480 12KB ", "WIDTH=100 HEIGHT=75") + "</A>",
                      "<A HREF='broken.gif' TARGET='top'>" +
                          img("broken.gif", "broken.gif 0x0 7バイト ", "WIDTH=100 HEIGHT=100") + "</A>",
                      "<A HREF='d.bmp'>" + img("d.bmp", "d.bmp 64x32 2KB ", "WIDTH=64 HEIGHT=32") + "</A>",
                      "<A HREF='e.png' TARGET='top'>" +
                          img("e.png", "e.png 150x100 3KB ", "WIDTH=100 HEIGHT=67") + "</A>",
                      kEnd}}}
        << "処理完了 4/4";
}

// These rows split the list into numbered parts, with an index page under the output name.
void TestRunPages::splits_data() {
    addColumns();
    // Every file in the "five" set is 100 bytes, listed as 1KB in links and as 100バイト in picture
    // alt texts.
    const auto link = [](const QString& path) { return linkEntry(fileUrl(path), path, "1KB"); };
    const auto picture = [](const QString& path) {
        return pictureEntry(fileUrl(path), path + " 100バイト ");
    };

    // FILECOUNT=2 over five files gives parts of 2, 2 and 1, named list001 to list003. Each index
    // entry names the part's first file followed by ～. The index page has no script, while each
    // part has one.
    QTest::newRow("by count: 2 of 5 files a part")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=2"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )")
                                      << indexEntry("list002.html", "list002.html ( p3.gif～ )")
                                      << indexEntry("list003.html", "list003.html ( sub/p5.gif～ )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos")} << script() << kBody << link("p1.gif")
                                                                 << link("p2.gif") << kEnd},
                 {"{R}list002.html", QStringList{head("Photos")} << script() << kBody << link("p3.gif")
                                                                 << link("sub/p4.gif") << kEnd},
                 {"{R}list003.html",
                  QStringList{head("Photos")} << script() << kBody << link("sub/p5.gif") << kEnd}}
        << "処理完了 5/5";
    // FILECOUNT=0 is taken as 100, so all five files go into list001; with PATHTYPE=1 no script is
    // written.
    QTest::newRow("by count: FILECOUNT 0 becomes 100")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=0", "PATHTYPE=1"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )") << kEnd},
                 {"{R}list001.html",
                  QStringList{head("Photos"), kBody}
                      << linkEntry("p1.gif", "p1.gif", "1KB") << linkEntry("p2.gif", "p2.gif", "1KB")
                      << linkEntry("p3.gif", "p3.gif", "1KB") << linkEntry("sub/p4.gif", "sub/p4.gif", "1KB")
                      << linkEntry("sub/p5.gif", "sub/p5.gif", "1KB") << kEnd}}
        << "処理完了 5/5";
    // DIVFOLDER=1 starts a part for each folder, and the index entry names the folder, left empty
    // for the top folder. Table rows start again in each part: list002 opens with <TR> although
    // list001 ended with a one-cell row. A subfolder's part has the folder name and a blank added
    // to its title.
    QTest::newRow("by folder: thumbnails, rows counted per part")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "TABLECOLS=2", "DIVFOLDER=1", "PATHTYPE=1"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html (  )")
                                      << indexEntry("list002.html", "list002.html ( sub/ )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos"), kBody, kTable, "<TR>",
                                                 relativeCell("p1.gif", false), relativeCell("p2.gif", false),
                                                 "<TR>", relativeCell("p3.gif", false), "</TABLE>", kEnd}},
                 {"{R}list002.html",
                  QStringList{head("Photos sub "), kBody, kTable, "<TR>", relativeCell("sub/p4.gif", false),
                              relativeCell("sub/p5.gif", false), "</TABLE>", kEnd}}}
        << "処理完了 5/5";
    // A nested folder adds each of its names to the title, giving "trip day1 ", while the index
    // entry keeps the path "trip/day1/".
    QTest::newRow("by folder: nested folder in the title")
        << "pics"
        << "deep" << QStringList{"OUTHTMLTYPE=2", "DIVFOLDER=1", "PATHTYPE=1"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html (  )")
                                      << indexEntry("list002.html", "list002.html ( trip/day1/ )") << kEnd},
                 {"{R}list001.html",
                  QStringList{head("Photos"), kBody} << linkEntry("x.gif", "x.gif", "1KB") << kEnd},
                 {"{R}list002.html", QStringList{head("Photos trip day1 "), kBody}
                                         << linkEntry("trip/day1/y.gif", "trip/day1/y.gif", "1KB") << kEnd}}
        << "処理完了 2/2";
    // With both limits, a part ends after FILECOUNT files or at a change of folder. So p3 is alone
    // in list002, and the sub folder gets list003 with its count started again.
    QTest::newRow("by count and folder")
        << "pics"
        << "five" << QStringList{"FILELIMIT=1", "FILECOUNT=2", "DIVFOLDER=1"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )")
                                      << indexEntry("list002.html", "list002.html ( p3.gif～ )")
                                      << indexEntry("list003.html", "list003.html ( sub/p4.gif～ )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos")} << script() << kBody << picture("p1.gif")
                                                                 << picture("p2.gif") << kEnd},
                 {"{R}list002.html",
                  QStringList{head("Photos")} << script() << kBody << picture("p3.gif") << kEnd},
                 {"{R}list003.html", QStringList{head("Photos sub ")} << script() << kBody
                                                                      << picture("sub/p4.gif")
                                                                      << picture("sub/p5.gif") << kEnd}}
        << "処理完了 5/5";
}

// With USEFRAME=1, the output name holds a frameset, a _blank page fills empty frames, and a _list
// page carries the list.
void TestRunPages::frames_data() {
    addColumns();
    const QString rows = frameRows();
    // Thumbnails in a table put the list frame beside the image frame, with FLAMESET_LISTSIZE
    // giving it a width of 200. The list page uses headWithTarget with the image frame, and its
    // links are plain links.
    QTest::newRow("side by side")
        << "pics"
        << "three"
        << QStringList{"OUTHTMLTYPE=1", "USEFRAME=1", "USETABLE=1", "FLAMESET_LISTSIZE=200", "SUBFS=0"}
        << Pages{{"{R}list.html",
                  QStringList{head("Photos"), frameCols("200") + frame("list", "list_list.html"),
                              frame("image", "list_blank.html"), kFrameTail}},
                 {"{R}list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}list_list.html",
                  QStringList{headWithTarget("Photos", "image"), kBody, kTable, "<TR>",
                              cell() + plainLink(fileUrl("a.gif")) +
                                  img(fileUrl("a.gif"), "a.gif 12KB ", "WIDTH=100") + "</A></TD>",
                              cell() + plainLink(fileUrl("b.gif")) +
                                  img(fileUrl("b.gif"), "b.gif 2KB ", "WIDTH=100") + "</A></TD>",
                              "</TABLE>", kEnd}}}
        << "処理完了 2/2";
    // Text links stack the frames with the list on top; the list page gets no script although its
    // links are absolute.
    QTest::newRow("top and bottom")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), rows + frame("list", "list_list.html"),
                                              frame("image", "list_blank.html"), kFrameTail}},
                 {"{R}list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}list_list.html", QStringList{headWithTarget("Photos", "image"), kBody}
                                           << linkEntry("a.gif", "a.gif", "12KB")
                                           << linkEntry("b.gif", "b.gif", "2KB") << kEnd}}
        << "処理完了 2/2";
    // With a split, the top frame shows the part index, aimed at a link frame, and a 50% column
    // pair holds the link and image frames. The parts aim at the image frame. Frame sources
    // percent-encode the blank in "my list", while the written file names keep it.
    QTest::newRow("split: index, link and image frames")
        << "pics"
        << "five"
        << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1", "FILELIMIT=1", "FILECOUNT=3", "OUTFILENAME=my list"}
        << Pages{{"{R}my list.html", QStringList{head("Photos"), rows + frame("list", "my%20list_list.html"),
                                                 frameCols("50%") + frame("link", "my%20list_blank.html") +
                                                     frame("image", "my%20list_blank.html") + "</FRAMESET>",
                                                 kFrameTail}},
                 {"{R}my list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}my list_list.html",
                  QStringList{headWithTarget("Photos", "link"), kBody}
                      << indexEntry("my list001.html", "my list001.html ( p1.gif～ )")
                      << indexEntry("my list002.html", "my list002.html ( sub/p4.gif～ )") << kEnd},
                 {"{R}my list001.html", QStringList{headWithTarget("Photos", "image"), kBody}
                                            << linkEntry(fileUrl("p1.gif"), "p1.gif", "1KB")
                                            << linkEntry(fileUrl("p2.gif"), "p2.gif", "1KB")
                                            << linkEntry(fileUrl("p3.gif"), "p3.gif", "1KB") << kEnd},
                 {"{R}my list002.html", QStringList{headWithTarget("Photos", "image"), kBody}
                                            << linkEntry(fileUrl("sub/p4.gif"), "sub/p4.gif", "1KB")
                                            << linkEntry(fileUrl("sub/p5.gif"), "sub/p5.gif", "1KB") << kEnd}}
        << "処理完了 5/5";
    // The same frame layout applies when parts are cut per folder. Each part's table holds all of
    // its files in one row, and relativeCell gets true.
    QTest::newRow("split by folder with thumbnails")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=1", "USEFRAME=1", "DIVFOLDER=1", "USETABLE=1", "PATHTYPE=1"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), rows + frame("list", "list_list.html"),
                                              frameCols("50%") + frame("link", "list_blank.html") +
                                                  frame("image", "list_blank.html") + "</FRAMESET>",
                                              kFrameTail}},
                 {"{R}list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}list_list.html", QStringList{headWithTarget("Photos", "link"), kBody}
                                           << indexEntry("list001.html", "list001.html (  )")
                                           << indexEntry("list002.html", "list002.html ( sub/ )") << kEnd},
                 {"{R}list001.html", QStringList{headWithTarget("Photos", "image"), kBody, kTable, "<TR>",
                                                 relativeCell("p1.gif", true), relativeCell("p2.gif", true),
                                                 relativeCell("p3.gif", true), "</TABLE>", kEnd}},
                 {"{R}list002.html", QStringList{headWithTarget("Photos sub ", "image"), kBody, kTable,
                                                 "<TR>", relativeCell("sub/p4.gif", true),
                                                 relativeCell("sub/p5.gif", true), "</TABLE>", kEnd}}}
        << "処理完了 5/5";
    // Thumbnails without a table use the side-by-side layout at 50%. The exact sizes match the
    // table row above, but every link here is a plain link.
    QTest::newRow("exact size in frames")
        << "pics"
        << "mixed" << QStringList{"OUTHTMLTYPE=1", "TRUERATIO=1", "USEFRAME=1"}
        << Pages{{"{R}list.html",
                  QStringList{head("Photos"), frameCols("50%") + frame("list", "list_list.html"),
                              frame("image", "list_blank.html"), kFrameTail}},
                 {"{R}list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}list_list.html",
                  QStringList{
                      headWithTarget("Photos", "image"), kBody,
                      plainLink(fileUrl("a.gif")) +
                          img(fileUrl("a.gif"), "a.gif 640x480 12KB ", "WIDTH=100 HEIGHT=75") + "</A>",
                      plainLink(fileUrl("broken.gif")) +
                          img(fileUrl("broken.gif"), "broken.gif 0x0 7バイト ", "WIDTH=100 HEIGHT=100") +
                          "</A>",
                      plainLink(fileUrl("d.bmp")) +
                          img(fileUrl("d.bmp"), "d.bmp 64x32 2KB ", "WIDTH=64 HEIGHT=32") + "</A>",
                      plainLink(fileUrl("e.png")) +
                          img(fileUrl("e.png"), "e.png 150x100 3KB ", "WIDTH=100 HEIGHT=67") + "</A>",
                      kEnd}}}
        << "処理完了 4/4";
    // A searched folder that is itself named list.html changes nothing in the expected pages.
    QTest::newRow("searched folder named like the list file")
        << "list.html"
        << "three" << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), rows + frame("list", "list_list.html"),
                                              frame("image", "list_blank.html"), kFrameTail}},
                 {"{R}list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}list_list.html", QStringList{headWithTarget("Photos", "image"), kBody}
                                           << linkEntry("a.gif", "a.gif", "12KB")
                                           << linkEntry("b.gif", "b.gif", "2KB") << kEnd}}
        << "処理完了 2/2";
    // On the list page, the BASE TARGET is expected both inside the title, before the </HEAD>
    // found there, and where headWithTarget puts it. The other two pages keep the title as given.
    QTest::newRow("title holding </HEAD> gets the target twice")
        << "pics"
        << "three"
        << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1", "PATHTYPE=1", "SUBFS=0", "HTMLTITLE=a</HEAD>b"}
        << Pages{{"{R}list.html", QStringList{head("a</HEAD>b"), rows + frame("list", "list_list.html"),
                                              frame("image", "list_blank.html"), kFrameTail}},
                 {"{R}list_blank.html", QStringList{head("a</HEAD>b"), kBody, kEnd}},
                 {"{R}list_list.html",
                  QStringList{headWithTarget("a<BASE TARGET='image'></HEAD>b", "image"), kBody}
                      << linkEntry("a.gif", "a.gif", "12KB") << linkEntry("b.gif", "b.gif", "2KB") << kEnd}}
        << "処理完了 2/2";
    // In frame sources, & becomes &amp; and ' becomes %27, while the written file names keep
    // "a&b'c".
    QTest::newRow("odd output name in the frame sources")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1", "PATHTYPE=1", "SUBFS=0", "OUTFILENAME=a&b'c"}
        << Pages{{"{R}a&b'c.html", QStringList{head("Photos"), rows + frame("list", "a&amp;b%27c_list.html"),
                                               frame("image", "a&amp;b%27c_blank.html"), kFrameTail}},
                 {"{R}a&b'c_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{R}a&b'c_list.html", QStringList{headWithTarget("Photos", "image"), kBody}
                                            << linkEntry("a.gif", "a.gif", "12KB")
                                            << linkEntry("b.gif", "b.gif", "2KB") << kEnd}}
        << "処理完了 2/2";
}

// With OUTFOLDER=1, the pages are expected under {P} instead of {R}.
void TestRunPages::outputFolder_data() {
    addColumns();
    // The links stay absolute and the script is written, even though PATHTYPE=1; the empty title
    // still gets the searched folder in front of it.
    QTest::newRow("program folder: links absolute although relative is chosen")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=1", "PATHTYPE=1", "OUTFOLDER=1", "SUBFS=0", "HTMLTITLE="}
        << Pages{{"{P}list.html",
                  QStringList{head("{R} " + kDefaultTitle)}
                      << script() << kBody
                      << pop2Link("a.gif") + img(fileUrl("a.gif"), "a.gif 12KB ", "WIDTH=100") + "</A>"
                      << pop2Link("b.gif") + img(fileUrl("b.gif"), "b.gif 2KB ", "WIDTH=100") + "</A>"
                      << kEnd}}
        << "処理完了 2/2";
    // The frame pages follow the same rule: the list_list links are absolute despite PATHTYPE=1.
    QTest::newRow("program folder: frames")
        << "pics"
        << "three" << QStringList{"OUTHTMLTYPE=2", "USEFRAME=1", "OUTFOLDER=1", "PATHTYPE=1", "SUBFS=0"}
        << Pages{{"{P}list.html", QStringList{head("Photos"), frameRows() + frame("list", "list_list.html"),
                                              frame("image", "list_blank.html"), kFrameTail}},
                 {"{P}list_blank.html", QStringList{head("Photos"), kBody, kEnd}},
                 {"{P}list_list.html", QStringList{headWithTarget("Photos", "image"), kBody}
                                           << linkEntry(fileUrl("a.gif"), "a.gif", "12KB")
                                           << linkEntry(fileUrl("b.gif"), "b.gif", "2KB") << kEnd}}
        << "処理完了 2/2";
    // The part pages are written in the same place as the index, with absolute links and the
    // script.
    QTest::newRow("program folder: parts beside the index")
        << "pics"
        << "five" << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=3", "OUTFOLDER=1", "PATHTYPE=1"}
        << Pages{{"{P}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( p1.gif～ )")
                                      << indexEntry("list002.html", "list002.html ( sub/p4.gif～ )") << kEnd},
                 {"{P}list001.html", QStringList{head("Photos")}
                                         << script() << kBody << linkEntry(fileUrl("p1.gif"), "p1.gif", "1KB")
                                         << linkEntry(fileUrl("p2.gif"), "p2.gif", "1KB")
                                         << linkEntry(fileUrl("p3.gif"), "p3.gif", "1KB") << kEnd},
                 {"{P}list002.html", QStringList{head("Photos")}
                                         << script() << kBody
                                         << linkEntry(fileUrl("sub/p4.gif"), "sub/p4.gif", "1KB")
                                         << linkEntry(fileUrl("sub/p5.gif"), "sub/p5.gif", "1KB") << kEnd}}
        << "処理完了 5/5";
}

// These rows use the "odd" set of six files whose names hold characters that need escaping.
void TestRunPages::oddNames_data() {
    addColumns();
    const QString font = QStringLiteral("<FONT SIZE=-1 COLOR=#000000><BR>");
    // Builds a table cell with a sizeless popup link. The URL is used both as the link and as the
    // image source, the alt text gets the fixed 100バイト size, and status is the details line.
    const auto oddCell = [&](const QString& url, const QString& alt, const QString& status) {
        return cell() + pop2Link(url) + img(fileUrl(url), alt + " 100バイト ", "WIDTH=100") + "</A>" + font +
               status + "</FONT></TD>";
    };
    // FILESTATUS_ATTR=1000010 writes only the name, split at the folder with <BR>. In URLs, '
    // becomes %27, % becomes %25 and # becomes %23, é and the emoji become their UTF-8 bytes
    // percent-encoded, and & is written &amp;. In text, é and the emoji appear as numeric
    // references, while 夕焼け stays as is. The alt text writes ' as &#39;, but the details line
    // leaves it plain.
    QTest::newRow("thumbnails by folder")
        << "pics"
        << "odd" << QStringList{"OUTHTMLTYPE=1", "USETABLE=1", "DIVFOLDER=1", "FILESTATUS_ATTR=1000010"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html (  )")
                                      << indexEntry("list002.html", "list002.html ( &#233; d/ )") << kEnd},
                 {"{R}list001.html", QStringList{head("Photos")}
                                         << script() << kBody << kTable << "<TR>"
                                         << oddCell("a&amp;b.gif", "a&amp;b.gif", "a&amp;b.gif")
                                         << oddCell("blue sky.gif", "blue sky.gif", "blue sky.gif")
                                         << oddCell("it%27s.gif", "it&#39;s.gif", "it's.gif") << "</TABLE>"
                                         << kEnd},
                 {"{R}list002.html",
                  QStringList{head("Photos &#233; d ")}
                      << script() << kBody << kTable << "<TR>"
                      << oddCell("%C3%A9 d/100%25%23.gif", "&#233; d/100%#.gif", "&#233; d/<BR>100%#.gif")
                      << oddCell("%C3%A9 d/夕焼け.gif", "&#233; d/夕焼け.gif", "&#233; d/<BR>夕焼け.gif")
                      << oddCell("%C3%A9 d/%F0%9F%98%80.gif", "&#233; d/&#128512;.gif",
                                 "&#233; d/<BR>&#128512;.gif")
                      << "</TABLE>" << kEnd}}
        << "処理完了 6/6";
    // FILECOUNT=3 splits the six files into 3 and 3. Index entries and link texts use the same
    // escaping as the thumbnail row, with it's.gif left plain in the link text.
    QTest::newRow("links by count")
        << "pics"
        << "odd" << QStringList{"OUTHTMLTYPE=2", "FILELIMIT=1", "FILECOUNT=3"}
        << Pages{{"{R}list.html", QStringList{head("Photos"), kBody}
                                      << indexEntry("list001.html", "list001.html ( a&amp;b.gif～ )")
                                      << indexEntry("list002.html", "list002.html ( &#233; d/100%#.gif～ )")
                                      << kEnd},
                 {"{R}list001.html", QStringList{head("Photos")}
                                         << script() << kBody
                                         << linkEntry(fileUrl("a&amp;b.gif"), "a&amp;b.gif", "1KB")
                                         << linkEntry(fileUrl("blue sky.gif"), "blue sky.gif", "1KB")
                                         << linkEntry(fileUrl("it%27s.gif"), "it's.gif", "1KB") << kEnd},
                 {"{R}list002.html",
                  QStringList{head("Photos")}
                      << script() << kBody
                      << linkEntry(fileUrl("%C3%A9 d/100%25%23.gif"), "&#233; d/100%#.gif", "1KB")
                      << linkEntry(fileUrl("%C3%A9 d/夕焼け.gif"), "&#233; d/夕焼け.gif", "1KB")
                      << linkEntry(fileUrl("%C3%A9 d/%F0%9F%98%80.gif"), "&#233; d/&#128512;.gif", "1KB")
                      << kEnd}}
        << "処理完了 6/6";
    // The searched folder's name holds ' and &. The title keeps ' and writes &amp;, the script
    // path writes %27 and leaves & bare, and the picture URLs do both.
    QTest::newRow("searched folder with an apostrophe and an ampersand")
        << "it's & pics"
        << "three" << QStringList{"HTMLTITLE=", "SUBFS=0"}
        << Pages{{"{R}list.html", QStringList{head("{B}it's &amp; pics/ " + kDefaultTitle)}
                                      << script("{b}it%27s & pics/") << kBody
                                      << pictureEntry("file:///{b}it%27s &amp; pics/a.gif", "a.gif 12KB ")
                                      << pictureEntry("file:///{b}it%27s &amp; pics/b.gif", "b.gif 2KB ")
                                      << kEnd}}
        << "処理完了 2/2";
}

// QTEST_GUILESS_MAIN builds a main that runs the tests with a QCoreApplication. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRunPages)
#include "tst_run_pages.moc"
