// SPDX-License-Identifier: MIT

#include "htmlgen/entry_texts.h"
#include "htmlgen/html_escape.h"
#include "htmlgen_fixture.h"
#include "startup/settings.h"
#include "startup/settings_access.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace veldrin;
using namespace htmlgen_test;

// Data-driven tests of the page-text helpers: size texts, strchange, ColorToHex, GetHtmlTitle,
// MakeFileStatusStr, MakeFileStatusStrAlt and the escaping functions. QtTest runs each slot once
// for every row its _data slot adds. The tests that read files write them into separate subfolders
// of one temporary folder, so rows of different tests never share a path.
class TestEntryTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // Each _data slot declares columns and rows; the slot of the same name fetches one row at a
    // time with QFETCH, so column names and types must match exactly.
    void byteSize_data();
    void byteSize();
    void kbSize_data();
    void kbSize();
    void replaceAll_data();
    void replaceAll();
    void colourCode_data();
    void colourCode();

    // Writes a real file per row and reads its title back, so encoding, line ends and file length
    // all count.
    void htmlTitle_data();
    void htmlTitle();

    // Both status tests create a file of the row's byte count, because the helpers read the size
    // (and time) from the file, not from a parameter.
    void statusBlock_data();
    void statusBlock();
    void altText_data();
    void altText();

    // One table checks seven escaping helpers against the same name, one column per page context.
    void escaping_data();
    void escaping();

private:
    // Lives for the whole test case and is removed with it; rows that reuse a file name overwrite
    // the earlier file.
    QTemporaryDir m_dir;
};

// Runs once before any test slot; a failure here skips every test in the case.
void TestEntryTexts::initTestCase() {
    // Dates and times are local; the expected texts are those of Tokyo.
    qputenv("TZ", "Asia/Tokyo");
    ::tzset();
    // Checked after the zone is set so that a missing temporary folder fails the case before any
    // file test runs.
    QVERIFY(m_dir.isValid());
}

// ---------------------------------------------------------------------------------------------
// Size texts, replace-all and colour codes

void TestEntryTexts::byteSize_data() {
    // Below 1024 the text is in bytes with thousands separators and バイト; from 1024 up it is whole
    // KB rounded up, e.g. 1025/1024 is just over 1, giving 2KB.
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    // Zero stays in the byte form, it does not become 0KB.
    QTest::newRow("empty file") << qint64(0) << QStringLiteral("0バイト");
    QTest::newRow("512 bytes") << qint64(512) << QStringLiteral("512バイト");
    QTest::newRow("1023 bytes with separator") << qint64(1023) << QStringLiteral("1,023バイト");
    // The unit switches exactly at 1024, which is 1KB, not 1,024バイト.
    QTest::newRow("exactly 1024") << qint64(1024) << QStringLiteral("1KB");
    QTest::newRow("1025 rounds up") << qint64(1025) << QStringLiteral("2KB");
    QTest::newRow("12 KB exactly") << qint64(12288) << QStringLiteral("12KB");
    // 1500000/1024 is about 1464.8, rounded up to 1465 and written with a separator.
    QTest::newRow("one and a half million") << qint64(1500000) << QStringLiteral("1,465KB");
    // 1073741824/1024 is exactly 1048576; one byte more rounds up to 1048577, so rounding applies
    // at any size.
    QTest::newRow("one GiB") << qint64(1073741824) << QStringLiteral("1,048,576KB");
    QTest::newRow("one GiB and a byte") << qint64(1073741825) << QStringLiteral("1,048,577KB");
}

// byteSizeText is compared with the expected text as a whole.
void TestEntryTexts::byteSize() {
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(byteSizeText(bytes), expected);
}

// Unlike the byte form, every size is in KB: anything from 1 to 1024 bytes is 1KB, only an empty
// file is 0KB.
void TestEntryTexts::kbSize_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty file") << qint64(0) << QStringLiteral("0KB");
    QTest::newRow("100 bytes") << qint64(100) << QStringLiteral("1KB");
    QTest::newRow("1023 bytes") << qint64(1023) << QStringLiteral("1KB");
    QTest::newRow("exactly 1024") << qint64(1024) << QStringLiteral("1KB");
    QTest::newRow("1025 bytes") << qint64(1025) << QStringLiteral("2KB");
    QTest::newRow("one and a half million") << qint64(1500000) << QStringLiteral("1,465KB");
}

// kbSizeText takes the same qint64 byte count as byteSizeText.
void TestEntryTexts::kbSize() {
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(kbSizeText(bytes), expected);
}

// strchange replaces every occurrence, scanning left to right without overlap, case-sensitively,
// and never rescans inserted text.
void TestEntryTexts::replaceAll_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    // Each "/" becomes a blank, including the trailing one.
    QTest::newRow("folder separators to blanks") << "a/b/c/"
                                                 << "/"
                                                 << " "
                                                 << "a b c ";
    // The replacement contains the searched text, yet each of the two "x" is replaced once, giving
    // "xxxx", so the scan does not loop.
    QTest::newRow("replacement not scanned again") << "xx"
                                                   << "x"
                                                   << "xx"
                                                   << "xxxx";
    // The match at position 0 consumes two "a"; the scan resumes at 2, where only one "a" is left,
    // so the result is "ba".
    QTest::newRow("leftmost non-overlapping") << "aaa"
                                              << "aa"
                                              << "b"
                                              << "ba";
    // "b" does not match "B".
    QTest::newRow("case-sensitive") << "ABC"
                                    << "b"
                                    << "x"
                                    << "ABC";
    // An empty source gives an empty result.
    QTest::newRow("empty source") << ""
                                  << "a"
                                  << "b"
                                  << "";
    // An empty replacement deletes each occurrence.
    QTest::newRow("to nothing") << "a-b-c"
                                << "-"
                                << ""
                                << "abc";
    // Both occurrences are replaced even though the replacement itself contains "list.html".
    QTest::newRow("every occurrence in a path") << "/p/list.html/list.html"
                                                << "list.html"
                                                << "list_list.html"
                                                << "/p/list_list.html/list_list.html";
    // The same replacement puts a BASE TARGET tag just before </HEAD>, the form headWithTarget in
    // the run fixture expects.
    QTest::newRow("base target into the head") << "<HEAD><TITLE>t</TITLE></HEAD>"
                                               << "</HEAD>"
                                               << "<BASE TARGET='image'></HEAD>"
                                               << "<HEAD><TITLE>t</TITLE><BASE TARGET='image'></HEAD>";
    // Japanese characters around the separators pass through unchanged.
    QTest::newRow("Japanese") << "旅行/夕焼け/"
                              << "/"
                              << " "
                              << "旅行 夕焼け ";
}

void TestEntryTexts::replaceAll() {
    QFETCH(QString, source);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(strchange(source, find, replacement), expected);
}

// The colour value holds red in its lowest byte, green in the next and blue in the third; the text
// lists them in red, green, blue order.
void TestEntryTexts::colourCode_data() {
    QTest::addColumn<double>("colour");
    QTest::addColumn<QString>("expected");
    QTest::newRow("black") << 0.0 << "000000";
    QTest::newRow("pure red") << 255.0 << "FF0000";
    QTest::newRow("pure green") << 65280.0 << "00FF00";
    QTest::newRow("pure blue") << 255.0 * 65536 << "0000FF";
    QTest::newRow("white") << 16777215.0 << "FFFFFF";
    // 0x123456 has low byte 0x56 (red), then 0x34 (green), then 0x12 (blue), hence "563412".
    QTest::newRow("0x123456: red 56, green 34, blue 12") << double(0x123456) << "563412";
    // 1 + 2*256 + 3*65536 gives red 1, green 2, blue 3; each is padded to two digits, giving
    // "010203".
    QTest::newRow("one digit gets a leading zero") << 1.0 + 2 * 256 + 3 * 65536 << "010203";
}

// ColorToHex takes the colour as a double.
void TestEntryTexts::colourCode() {
    QFETCH(double, colour);
    QFETCH(QString, expected);
    QCOMPARE(ColorToHex(colour), expected);
}

// ---------------------------------------------------------------------------------------------
// Titles of HTML files

void TestEntryTexts::htmlTitle_data() {
    // File path relative to the test's title folder; it decides whether the file is read at all.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // a null array: the file is not created
    QTest::addColumn<QString>("expected");

    const QByteArray page = "<html><head><title>My Page</title></head><body></body></html>\r\n";
    // Tag names are found whatever their case.
    QTest::newRow("lower-case tags") << "page.html" << page << "My Page";
    // The extension check ignores case.
    QTest::newRow("capital HTM extension") << "PAGE.HTM" << page << "My Page";
    // A path with ".htm" in a folder name is still read, so the test expects the check to look at
    // the whole path, not only the last extension.
    QTest::newRow(".htm inside a folder name") << "site.htm.d/readme.txt" << page << "My Page";
    // Any other extension gives an empty title without the file being read.
    QTest::newRow("other extension is not read") << "page.txt" << page << "";
    // A missing file gives an empty title, not a failure.
    QTest::newRow("missing file") << "missing.html" << QByteArray() << "";
    // Tags are matched without regard to case, but the title text keeps its own.
    QTest::newRow("mixed-case tags, title keeps its case")
        << "mixed.html" << QByteArray("<HTML><TiTlE>MiXeD Case</tItLe></HTML>") << "MiXeD Case";
    // Lines are joined with nothing between them, so "Holiday" and "Photos" run together.
    QTest::newRow("title over lines joined without blank")
        << "lines.html" << QByteArray("<html><title>Holiday\r\nPhotos\r\n</title>\r\n") << "HolidayPhotos";
    // Empty lines add nothing to the joined text.
    QTest::newRow("empty lines do not matter")
        << "empty.html" << QByteArray("<html>\r\n\r\n<title>\r\n\r\nA\r\n\r\nB\r\n\r\n</title>\r\n") << "AB";
    // A bare line feed ends a line just like CR LF.
    QTest::newRow("line feeds alone end lines") << "lf.html" << QByteArray("<title>a\nb\n</title>\n") << "ab";
    // Because lines are joined without a separator, "<ti" and "tle>" on two lines form a whole tag
    // again.
    QTest::newRow("tag broken over two lines")
        << "broken.html" << QByteArray("<ti\r\ntle>X</ti\r\ntle>\r\n") << "X";
    // A title over 100 characters keeps its first 100 and gets "..." appended.
    QTest::newRow("101 characters cut to 100 and ...")
        << "long.html" << QByteArray("<title>" + QByteArray(100, 'a') + "b</title>")
        << QString(100, u'a') + QStringLiteral("...");
    // Exactly 100 characters are kept without "...".
    QTest::newRow("exactly 100 characters unchanged")
        << "hundred.html" << QByteArray("<title>" + QByteArray(99, 'a') + "b</title>")
        << QString(99, u'a') + QStringLiteral("b");
    // An empty title gives an empty text.
    QTest::newRow("empty title") << "none.html" << QByteArray("<title></title><body>") << "";
    // A line containing a body tag before the title is closed ends the search with no title.
    QTest::newRow("body before closing title")
        << "body1.html" << QByteArray("<html><title>abc\r\n<BODY bgcolor=white>\r\n</title>\r\n") << "";
    // A body tag on a line before any title also ends the search.
    QTest::newRow("body line before any title")
        << "body2.html" << QByteArray("<html><Body>\r\n<title>x</title>\r\n") << "";
    // When the closing title tag is on the same line as the body tag, the title is taken.
    QTest::newRow("closing title found before body is looked at")
        << "body3.html" << QByteArray("<html><body><title>x</title>\r\n") << "x";
    // The text runs from the first opening tag to the first closing tag, so a second opening tag
    // stays in the title.
    QTest::newRow("second title tag is part of the title")
        << "twice.html" << QByteArray("<title>a<title>b</title>") << "a<title>b";

    // Ten lines of 1024 characters each, 10240 characters without the line ends.
    QByteArray filler;
    for (int i = 0; i < 10; ++i)
        filler += QByteArray(1024, 'x') + "\r\n";
    // The line read right after 10240 characters is still searched.
    QTest::newRow("title right after 10240 characters")
        << "late1.html" << QByteArray(filler + "<title>Late</title>\r\n") << "Late";
    // One more line of a single character comes first, and the title after it is no longer
    // reached.
    QTest::newRow("no title in the first 10240 characters")
        << "late2.html" << QByteArray(filler + "y\r\n<title>Late</title>\r\n") << "";
    // A line longer than 10240 characters is cut, so a title beyond that point on the same line is
    // lost.
    QTest::newRow("a line is cut to 10240 characters")
        << "cut.html" << QByteArray(QByteArray(10240, 'x') + "<title>Cut</title>\r\n") << "";
    // Only the long line is cut: reading goes on with the next line, where the title is found.
    QTest::newRow("a very long first line is cut, the next line still read")
        << "huge.html" << QByteArray(QByteArray(2000000, 'x') + "\r\n<title>After</title>\r\n") << "After";

    // A UTF-8 file is decoded as UTF-8.
    QTest::newRow("UTF-8 file") << "utf8.html" << QByteArray("<html><title>夕焼けの写真</title></html>")
                                << "夕焼けの写真";
    // The title must come back whole when a case-blind search meets a letter whose lower-case form
    // is longer.
    QTest::newRow("UTF-8 letter whose lower case is longer")
        << "istanbul.html" << QByteArray("<TITLE>İstanbul</TITLE>") << "İstanbul";
    // 夕焼けの写真 in Shift_JIS: 97 5B 8F C4 82 AF 82 CC 8E CA 90 5E
    QTest::newRow("Shift_JIS file") << "sjis.html"
                                    << QByteArray("<html><title>" +
                                                  QByteArray::fromHex("975B8FC482AF82CC8ECA905E") +
                                                  "</title></html>")
                                    << "夕焼けの写真";
}

// Null content means the file is not written, so GetHtmlTitle sees a missing path.
void TestEntryTexts::htmlTitle() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString path = m_dir.path() + QStringLiteral("/title/") + fileName;
    // isNull, not isEmpty: only a default-built QByteArray skips the file.
    if (!content.isNull())
        writeFile(path, content);
    QCOMPARE(GetHtmlTitle(path), expected);
}

// ---------------------------------------------------------------------------------------------
// Status block and ALT text

void TestEntryTexts::statusBlock_data() {
    // Seven "0"/"1" flags: name, picture size, file size, date, comment, folder, time; the output
    // order differs, e.g. folder comes first.
    QTest::addColumn<QString>("attr");
    // Decimal colour value, turned into the FONT colour code as ColorToHex does: 255 gives FF0000.
    QTest::addColumn<QString>("fontColour");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<int>("bytes");
    // Modification time set on the file; dates and times appear in Tokyo time set up by
    // initTestCase.
    QTest::addColumn<qint64>("mtime");
    QTest::addColumn<QString>("expected");

    // Prefix of every non-empty block; each shown piece follows its own <BR>.
    const QString font = QStringLiteral("<FONT SIZE=-1 COLOR=#000000>");
    // With all flags off the block is empty, with no FONT tag at all.
    QTest::newRow("every piece off") << "0000000"
                                     << "0"
                                     << "photos/"
                                     << "cat.jpg"
                                     << "640x480" << 12288 << kFixedTime << "";
    // An empty setting counts as all flags off.
    QTest::newRow("empty setting") << ""
                                   << "0"
                                   << "photos/"
                                   << "cat.jpg"
                                   << "640x480" << 12288 << kFixedTime << "";
    // A flag whose piece is empty (here no folder) adds nothing, so the block stays empty.
    QTest::newRow("only the folder, and no folder") << "0000010"
                                                    << "0"
                                                    << ""
                                                    << "cat.jpg"
                                                    << "640x480" << 12288 << kFixedTime << "";
    QTest::newRow("only the folder") << "0000010"
                                     << "0"
                                     << "photos/"
                                     << "cat.jpg"
                                     << "" << 12288 << kFixedTime << font + "<BR>photos/</FONT>";
    // With an empty size text the picture-size flag adds nothing.
    QTest::newRow("only the picture size, and none") << "0100000"
                                                     << "0"
                                                     << ""
                                                     << "cat.jpg"
                                                     << "" << 12288 << kFixedTime << "";
    QTest::newRow("only the picture size") << "0100000"
                                           << "0"
                                           << ""
                                           << "cat.jpg"
                                           << "640x480" << 12288 << kFixedTime << font + "<BR>640x480</FONT>";
    // The file size follows byteSizeText: 12288 bytes is 12KB.
    QTest::newRow("name, file size and date")
        << "1011000"
        << "0"
        << ""
        << "cat.jpg"
        << "" << 12288 << kFixedTime << font + "<BR>cat.jpg<BR>12KB<BR>2003/01/09</FONT>";
    // A file under 1024 bytes shows its size in bytes with a separator.
    QTest::newRow("small file in bytes") << "0010000"
                                         << "0"
                                         << ""
                                         << "cat.jpg"
                                         << "" << 1023 << kFixedTime << font + "<BR>1,023バイト</FONT>";
    // The time is on a 24-hour clock, so 23:59:59 rather than an afternoon form.
    QTest::newRow("time on a 24-hour clock")
        << "0001001"
        << "0"
        << ""
        << "cat.jpg"
        << "" << 10 << kLateTime << font + "<BR>2003/12/31<BR>23:59:59</FONT>";
    // The comment piece starts a new line after its <BR> and is an HTML comment naming the file
    // with のコメント.
    QTest::newRow("comment on a line of its own")
        << "0000100"
        << "0"
        << ""
        << "cat.jpg"
        << "" << 10 << kFixedTime << font + "<BR>\r\n<!-- cat.jpgのコメント --></FONT>";
    // With every flag on the order is folder, name, picture size, file size, date, time, comment,
    // whatever the flag order.
    QTest::newRow("every piece in order, coloured")
        << "1111111"
        << "255"
        << "trip/day1/"
        << "cat.jpg"
        << "640x480" << 500 << kFixedTime
        << "<FONT SIZE=-1 COLOR=#FF0000><BR>trip/day1/<BR>cat.jpg<BR>640x480<BR>500バイト<BR>2003/01/09"
           "<BR>07:05:30<BR>\r\n<!-- cat.jpgのコメント --></FONT>";
    // Folder and name are escaped as text everywhere, inside the comment too.
    QTest::newRow("markup characters escaped")
        << "1000110"
        << "0"
        << "a&b/"
        << "x<y>&z.jpg"
        << "" << 10 << kFixedTime
        << font +
               "<BR>a&amp;b/<BR>x&lt;y&gt;&amp;z.jpg<BR>\r\n<!-- x&lt;y&gt;&amp;z.jpgのコメント --></FONT>";
    // "-->" in a name becomes "--&gt;", so it cannot end the HTML comment early.
    QTest::newRow("a name cannot close the comment")
        << "0000100"
        << "0"
        << ""
        << "a-->b.jpg"
        << "" << 10 << kFixedTime << font + "<BR>\r\n<!-- a--&gt;b.jpgのコメント --></FONT>";
    // Characters Shift_JIS cannot hold become decimal character references.
    QTest::newRow("characters outside Shift_JIS")
        << "1000010"
        << "0"
        << "café/"
        << "😀.jpg"
        << "" << 10 << kFixedTime << font + "<BR>caf&#233;/<BR>&#128512;.jpg</FONT>";
    // Characters Shift_JIS can hold are written as they are.
    QTest::newRow("Japanese names unchanged")
        << "1000010"
        << "0"
        << "旅行/"
        << "夕焼け.jpg"
        << "" << 10 << kFixedTime << font + "<BR>旅行/<BR>夕焼け.jpg</FONT>";
}

// Builds default settings, sets only the two status fields, and reads them through the same access
// type the run uses.
void TestEntryTexts::statusBlock() {
    QFETCH(QString, attr);
    QFETCH(QString, fontColour);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, sizeText);
    QFETCH(int, bytes);
    QFETCH(qint64, mtime);
    QFETCH(QString, expected);

    // The folder is part of the file's path, so it matches the folder text passed in.
    const QString path = m_dir.path() + QStringLiteral("/status/") + folder + name;
    // The file holds `bytes` bytes and gets the row's time; the helper reads both from the file.
    writeFile(path, QByteArray(bytes, 'p'), mtime);
    Settings settings = defaultSettings(QStringLiteral("/prog/"));
    settings.FILESTATUS_ATTR = attr;
    settings.FILESTATUS_FONTCOLOR = fontColour;
    const RecordSettingsAccess access(settings);
    QCOMPARE(MakeFileStatusStr(access, folder, name, sizeText, path), expected);
}

// The ALT text is folder and name, the size text, then the file size, each followed by one blank,
// in single quotes.
void TestEntryTexts::altText_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("sub-folder, picture size, KB")
        << "photos/"
        << "cat.jpg"
        << "640x480" << 12288 << "ALT='photos/cat.jpg 640x480 12KB '";
    // An empty size text leaves no double blank.
    QTest::newRow("no size text, bytes") << ""
                                         << "cat.jpg"
                                         << "" << 1023 << "ALT='cat.jpg 1,023バイト '";
    // A size text of 0x0 is written as given, not left out.
    QTest::newRow("size not read") << "旅行/"
                                   << "夕焼け.jpg"
                                   << "0x0" << 1500000 << "ALT='旅行/夕焼け.jpg 0x0 1,465KB '";
    // The value is single-quoted, so an apostrophe becomes &#39;.
    QTest::newRow("apostrophe cannot end the value") << ""
                                                     << "it's.jpg"
                                                     << "" << 1024 << "ALT='it&#39;s.jpg 1KB '";
    // Double quotes and markup characters are escaped as well.
    QTest::newRow("double quotes and markup")
        << "a&b/"
        << "\"<x>\".jpg"
        << "" << 10 << "ALT='a&amp;b/&quot;&lt;x&gt;&quot;.jpg 10バイト '";
    // Characters outside Shift_JIS become decimal character references, as in the status block.
    QTest::newRow("characters outside Shift_JIS") << ""
                                                  << "café😀.jpg"
                                                  << "" << 10 << "ALT='caf&#233;&#128512;.jpg 10バイト '";
}

// Only the size of the file matters here, so an empty file is made and resized rather than filled.
void TestEntryTexts::altText() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, sizeText);
    QFETCH(int, bytes);
    QFETCH(QString, expected);
    const QString path = m_dir.path() + QStringLiteral("/alt/") + folder + name;
    writeFile(path, QByteArray());
    QFile f(path);
    // A failed resize ends the row, since the size text would not match.
    QVERIFY(f.resize(bytes));
    QCOMPARE(MakeFileStatusStrAlt(folder, name, sizeText, path), expected);
}

// ---------------------------------------------------------------------------------------------
// Names from the file system in each context of a page

void TestEntryTexts::escaping_data() {
    // A name as it comes from the file system; each other column is its expected form in one
    // context.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");     // between tags
    QTest::addColumn<QString>("attr");     // quoted attribute value
    QTest::addColumn<QString>("url");      // path of a URL
    QTest::addColumn<QString>("urlAttr");  // URL path in a quoted attribute
    QTest::addColumn<QString>("unquoted"); // URL path as an unquoted attribute
    QTest::addColumn<QString>("title");    // title taken from another page

    // Adds a row named by the name itself for names that every context leaves unchanged.
    const auto same = [](const char* name) {
        const QString s = QString::fromUtf8(name);
        QTest::newRow(name) << s << s << s << s << s << s << s;
    };
    same("ordinary_name-1(2)~,+!@.jpg");
    // "=" is encoded only in an unquoted attribute, where it could end the value.
    QTest::newRow("=, encoded only where unquoted") << "a=b.jpg"
                                                    << "a=b.jpg"
                                                    << "a=b.jpg"
                                                    << "a=b.jpg"
                                                    << "a=b.jpg"
                                                    << "a%3Db.jpg"
                                                    << "a=b.jpg";
    // In a quoted URL attribute only the blanks at the two ends are encoded; unquoted, every blank
    // is; a bare URL path keeps them all.
    QTest::newRow("blanks at the ends of a URL") << " lead .jpg "
                                                 << " lead .jpg "
                                                 << " lead .jpg "
                                                 << " lead .jpg "
                                                 << "%20lead .jpg%20"
                                                 << "%20lead%20.jpg%20"
                                                 << " lead .jpg ";

    same("夕焼け.jpg");
    // Inner blanks are encoded only where the attribute is unquoted.
    QTest::newRow("blanks, %20 only where unquoted") << "blue sky (2).gif"
                                                     << "blue sky (2).gif"
                                                     << "blue sky (2).gif"
                                                     << "blue sky (2).gif"
                                                     << "blue sky (2).gif"
                                                     << "blue%20sky%20(2).gif"
                                                     << "blue sky (2).gif";
    // An apostrophe is a character reference in an attribute and %27 in every URL form, but plain
    // in text.
    QTest::newRow("apostrophe") << "it's.jpg"
                                << "it's.jpg"
                                << "it&#39;s.jpg"
                                << "it%27s.jpg"
                                << "it%27s.jpg"
                                << "it%27s.jpg"
                                << "it's.jpg";
    QTest::newRow("double quote") << "say\"hi\".jpg"
                                  << "say\"hi\".jpg"
                                  << "say&quot;hi&quot;.jpg"
                                  << "say%22hi%22.jpg"
                                  << "say%22hi%22.jpg"
                                  << "say%22hi%22.jpg"
                                  << "say\"hi\".jpg";
    QTest::newRow("hash") << "a#b.jpg"
                          << "a#b.jpg"
                          << "a#b.jpg"
                          << "a%23b.jpg"
                          << "a%23b.jpg"
                          << "a%23b.jpg"
                          << "a#b.jpg";
    // "%" is encoded as %25 in every URL form, so it is not read as the start of an escape.
    QTest::newRow("percent") << "100%.jpg"
                             << "100%.jpg"
                             << "100%.jpg"
                             << "100%25.jpg"
                             << "100%25.jpg"
                             << "100%25.jpg"
                             << "100%.jpg";
    // A bare URL path keeps "&", but URL attributes escape it as markup, so URL encoding comes
    // first and attribute escaping after.
    QTest::newRow("ampersand") << "a&b.jpg"
                               << "a&amp;b.jpg"
                               << "a&amp;b.jpg"
                               << "a&b.jpg"
                               << "a&amp;b.jpg"
                               << "a&amp;b.jpg"
                               << "a&b.jpg";
    QTest::newRow("less and greater than") << "a<b>.jpg"
                                           << "a&lt;b&gt;.jpg"
                                           << "a&lt;b&gt;.jpg"
                                           << "a%3Cb%3E.jpg"
                                           << "a%3Cb%3E.jpg"
                                           << "a%3Cb%3E.jpg"
                                           << "a&lt;b&gt;.jpg";
    // "?", backslash and backquote are percent-encoded in URLs only.
    QTest::newRow("question mark, backslash, backquote") << "a?b\\c`d.jpg"
                                                         << "a?b\\c`d.jpg"
                                                         << "a?b\\c`d.jpg"
                                                         << "a%3Fb%5Cc%60d.jpg"
                                                         << "a%3Fb%5Cc%60d.jpg"
                                                         << "a%3Fb%5Cc%60d.jpg"
                                                         << "a?b\\c`d.jpg";
    // A tab stays in text but becomes %09 in URLs.
    QTest::newRow("control character") << "a\tb.jpg"
                                       << "a\tb.jpg"
                                       << "a\tb.jpg"
                                       << "a%09b.jpg"
                                       << "a%09b.jpg"
                                       << "a%09b.jpg"
                                       << "a\tb.jpg";
    // URLs carry the UTF-8 bytes percent-encoded; text and titles carry a numeric character
    // reference.
    QTest::newRow("emoji") << "😀.jpg"
                           << "&#128512;.jpg"
                           << "&#128512;.jpg"
                           << "%F0%9F%98%80.jpg"
                           << "%F0%9F%98%80.jpg"
                           << "%F0%9F%98%80.jpg"
                           << "&#128512;.jpg";
    QTest::newRow("e acute") << "café.jpg"
                             << "caf&#233;.jpg"
                             << "caf&#233;.jpg"
                             << "caf%C3%A9.jpg"
                             << "caf%C3%A9.jpg"
                             << "caf%C3%A9.jpg"
                             << "caf&#233;.jpg";
    // titleText keeps an entity already present in a taken title but escapes markup; the other
    // helpers escape "&" again.
    QTest::newRow("entity in a title stays") << "Tom &amp; Jerry <i>"
                                             << "Tom &amp;amp; Jerry &lt;i&gt;"
                                             << "Tom &amp;amp; Jerry &lt;i&gt;"
                                             << "Tom &amp; Jerry %3Ci%3E"
                                             << "Tom &amp;amp; Jerry %3Ci%3E"
                                             << "Tom%20&amp;amp;%20Jerry%20%3Ci%3E"
                                             << "Tom &amp; Jerry &lt;i&gt;";
}

// Each helper gets the same name and is compared with its column.
void TestEntryTexts::escaping() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, attr);
    QFETCH(QString, url);
    QFETCH(QString, urlAttr);
    QFETCH(QString, unquoted);
    QFETCH(QString, title);
    QCOMPARE(htmlText(name), text);
    // commentText is compared with the text column, so both give the same result for every row.
    QCOMPARE(commentText(name), text);
    QCOMPARE(htmlAttr(name), attr);
    QCOMPARE(urlPath(name), url);
    // Qualified, because the fetched local urlAttr hides the function of the same name.
    QCOMPARE(veldrin::urlAttr(name), urlAttr);
    QCOMPARE(unquotedUrlAttr(name), unquoted);
    QCOMPARE(titleText(name), title);
}

// Builds main with a non-GUI application object, enough for these file and text tests.
QTEST_GUILESS_MAIN(TestEntryTexts)
#include "tst_entry_texts.moc"
