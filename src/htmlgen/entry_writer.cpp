// SPDX-License-Identifier: MIT

#include "htmlgen/entry_writer.h"

#include "conversions_ahead.h"
#include "entry_prefetch.h"
#include "facts_read_ahead.h"
#include "htmlgen/entry_texts.h"
#include "htmlgen/html_escape.h"
#include "htmlgen/page_writer.h"
#include "imageinfo/display_size.h"
#include "listed_files.h"
#include "startup/sjis.h"
#include "startup/startup.h"
#include "startup/vb_runtime.h"
#include "thumbs/thumbnail.h"

#include <QCoreApplication>
#include <QHash>

#include <charconv>
#include <cmath>
#include <string>

namespace veldrin {
namespace {

// What the loop reads of the settings once: nothing can change them while the entries are written,
// since the window's controls are disabled. Values whose reading can fail stay with their entries.
struct LoopSettings {
    // The output type is compared as text: the loop writes pictures for "0", thumbnails for "1"
    // and links for "2". With any other value an entry writes nothing.
    QString type;
    bool table = false;
    bool trueRatio = false;
    bool createThumbnails = false;
    bool frames = false;
    bool absolute = false;
    bool divideByFolder = false;
    bool titles = false;
    bool split = false;
    // The box that a header-measured picture is fitted into, passed to showDisplaySize for each
    // thumbnail entry.
    DisplayBox box;
    QByteArray targetUrl;     // "file:///" and the searched folder's URL, in Shift_JIS
    // The byte-built thumbnail line is tried only when this is true, since it copies these bytes
    // as they are into every link.
    bool plainTarget = false; // that URL holds nothing that Shift_JIS cannot, so lines may be built as bytes
    bool entryTexts = true;   // the host shows the information line and caption of each entry
    QString infoText;         // "処理中... %1/%2   %3" in the language shown
    QString captionText;      // "処理中... %1% %2"
};

// Reads every per-run flag once, before the loop, so each entry checks plain fields instead of
// asking the settings. The translated texts are fetched here once and then filled with arg for
// each entry.
LoopSettings loopSettings(const RunContext& run) {
    LoopSettings l;
    l.type = run.outputType();
    l.table = run.on(u"USETABLE");
    l.trueRatio = run.on(u"TRUERATIO");
    l.createThumbnails = run.on(u"CREATESPIC");
    l.frames = run.on(u"USEFRAME");
    l.absolute = run.absoluteLinks();
    l.divideByFolder = run.on(u"DIVFOLDER");
    l.titles = run.on(u"GETHTMLTITLE");
    l.split = run.splitMode();
    l.box = displayBox(run.env.settings);
    l.targetUrl = "file:///";
    l.plainTarget = appendShiftJis(l.targetUrl, run.TargetFolderUrlAttr);
    l.entryTexts = run.env.host.showsEntryTexts();
    l.infoText = QCoreApplication::translate("htmlgen", "処理中... %1/%2   %3");
    l.captionText = QCoreApplication::translate("htmlgen", "処理中... %1% %2");
    return l;
}

// What one entry is made of.
struct Entry {
    // Both SubFolder and SubFolderUrl start as the found file's subfolder. FilePath is
    // TargetFolder + SubFolder + FileName, so SubFolder carries its own trailing separator or is
    // empty.
    QString SubFolder;
    QString FileName;
    QString SubFolderUrl;
    QString FilePath;
    // Starts as FileName and is replaced by the converted file's name when a conversion finishes.
    // Links point at this name, not at FileName.
    QString LinkName;
    // Taken from EntryPrefetch for this index. Its facts seed `facts`, and its pixels or current
    // thumbnail are used only when its size matches.
    std::optional<Prepared> prepared; // made ahead for a thumbnail list
    ListedFiles* listed = nullptr;
    const LoopSettings* loop = nullptr;
    // Must be set before the first call to file(), because the facts are read once with whatever
    // this flag says at that moment.
    bool withHeader = false; // the entry measures the picture by its header
    std::optional<FileFacts> facts;

    // The link to LinkName below the searched folder, escaped for the page; LinkName is final by the
    // time it is asked for.
    const QString& linkUrl() {
        // The result is cached, so a later change to LinkName would not show. The conversion step
        // therefore runs before any writer asks for the link.
        if (!linkUrlMade) {
            linkUrlCache = urlAttr(SubFolderUrl + LinkName);
            linkUrlMade = true;
        }
        return linkUrlCache;
    }
    QString linkUrlCache;
    bool linkUrlMade = false;

    // The file's status, and with withHeader its header, read once for every use in the entry.
    const FileFacts& file() {
        // Facts already taken from the prefetch or read-ahead leave `facts` set, so no second read
        // of the file happens.
        if (!facts)
            facts = listed->read(SubFolder, FileName, withHeader);
        return *facts;
    }
};

// The URL of a file below the searched folder (url escaped by urlAttr, relative to that folder) as
// the page links it.
QString link(const RunContext& run, const QString& url) {
    // Reads absoluteLinks on every call. appendLink instead takes the flag the caller cached in
    // LoopSettings.
    return run.absoluteLinks() ? QStringLiteral("file:///") + run.TargetFolderUrlAttr + url
                               : relativeUrl(url);
}

void appendLink(QString& out, const RunContext& run, bool absolute, const QString& url) {
    if (absolute) {
        out += QLatin1String("file:///");
        out += run.TargetFolderUrlAttr;
        out += url;
    } else {
        out += relativeUrl(url);
    }
}

// The note recorded for a file whose folder may not be written to, both for thumbnails and for
// conversions.
QString outsideTree() {
    return QCoreApplication::translate("htmlgen", "検索するフォルダの外にあります（シンボリックリンクの先）");
}

// The file name without its extension; a name without "." or whose only "." comes first stays whole.
QString withoutExtension(const QString& name) {
    // Examples: "a.b.jpg" gives "a.b". ".profile" has its only dot at index 0, so it stays whole.
    // "README" stays whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// Starts a new split page. It raises PartNumber before making the name, so the first part is
// numbered 1. It then writes the head, the optional script and table opening, and the part's line
// in the index. Finally it resets the part's entry count and remembers the folder that the part
// started in.
void openPart(RunContext& run, const Entry& e) {
    SettingsAccess& settings = run.env.settings;
    ++run.PartNumber;
    const QString partName = run.BaseName + formatNumber(run.PartNumber, u"000") + QStringLiteral(".html");
    run.guard.step([&] { run.partFile.create(run.outputFolder + partName); });
    run.ListFile = &run.partFile;

    QString head = run.PageHead;
    // Only a subfolder longer than one character is added to the title, with its slashes turned
    // into spaces.
    if (run.on(u"DIVFOLDER") && e.SubFolder.size() > 1) {
        head = strchange(head, QStringLiteral("</TITLE>"),
                         u' ' + htmlText(strchange(e.SubFolder, QStringLiteral("/"), QStringLiteral(" "))) +
                             QStringLiteral("</TITLE>"));
    }
    // In frame mode, the links of every type except "0" open in the frame named image.
    if (run.on(u"USEFRAME") && run.outputType() != u"0")
        head = strchange(head, QStringLiteral("</HEAD>"), QStringLiteral("<BASE TARGET='image'></HEAD>"));
    run.write(run.partFile, head);
    if (run.absoluteLinks() && !run.on(u"USEFRAME"))
        run.write(run.partFile, run.ScriptBlock);
    run.write(run.partFile, run.BodyLine);
    if (run.outputType() == u"1" && run.on(u"USETABLE"))
        run.write(run.partFile, run.TableOpen);

    if (run.IndexFile) {
        run.write(*run.IndexFile,
                  QStringLiteral("<A HREF='") + relativeUrl(urlAttr(partName)) + QStringLiteral("'>"));
        const QString label =
            isOn(settings, u"FILELIMIT")
                ? partName + QStringLiteral(" ( ") + e.SubFolderUrl + e.FileName + QStringLiteral("～ )")
                : partName + QStringLiteral(" ( ") + e.SubFolderUrl + QStringLiteral(" )");
        run.write(*run.IndexFile, htmlText(label));
        run.write(*run.IndexFile, QStringLiteral("</A><BR>"));
    }
    // PreviousFolder is reset here to this entry's folder, which clears the ".." marker that ended
    // the previous part.
    run.PartEntryCount = 0;
    run.PreviousFolder = e.SubFolder;
}

// Each entry writer says whether the entry reached the page.
bool writePictureEntry(RunContext& run, Entry& e) {
    std::optional<QString> line;
    // If the step fails, `line` stays empty and the entry counts as not written.
    run.guard.step([&] {
        line = QStringLiteral("<IMG BORDER=0 SRC='") + link(run, e.linkUrl()) +
               QStringLiteral("' VSPACE = '1' HSPACE = '1' ") +
               MakeFileStatusStrAlt(e.SubFolderUrl, e.FileName, QString(), e.FilePath, &e.file()) + u'>';
    });
    return line && run.write(*run.ListFile, *line);
}

// The result reflects only the opening anchor. The name, title, size and line break are written
// after it whatever they return.
bool writeLinkEntry(RunContext& run, Entry& e) {
    OutputFile& file = *run.ListFile;
    const bool written =
        run.write(file, QStringLiteral("<A HREF='") + link(run, e.linkUrl()) + QStringLiteral("'>"));
    run.write(file, htmlText(e.SubFolderUrl + e.FileName));
    run.write(file, QStringLiteral("</A>"));
    // The test is a case-insensitive substring match, so ".html" names also get their title looked
    // up.
    if (run.on(u"GETHTMLTITLE") && e.FileName.toLower().contains(u".htm")) {
        const QString title = GetHtmlTitle(e.FilePath);
        if (!title.isEmpty())
            run.write(file, QStringLiteral(" - [") + titleText(title) + u']');
    }
    std::optional<QString> size;
    // The size comes from the cached facts when their status is known. Otherwise the file's length
    // is asked for directly.
    run.guard.step([&] { size = kbSizeText(e.file().statusKnown ? e.file().size : fileLength(e.FilePath)); });
    if (size)
        run.write(file, QStringLiteral(" - ") + *size);
    run.write(file, QStringLiteral("<BR>"));
    return written;
}

// The link around a thumbnail that opens in the browser: a pop-up window sized to the picture
// (pop1) or of the browser's own size (pop2) with absolute links, the window named top with
// relative ones, and the frame given by the page's base target in frame mode.
void appendBrowserLink(QString& out, RunContext& run, Entry& e,
                       std::optional<std::pair<int, int>> popupSize) {
    const LoopSettings& l = *e.loop;
    const QString& path = e.linkUrl();
    out += QLatin1String("<A HREF='");
    // Frame mode ignores the pop-up size and relies on the BASE TARGET that openPart put in the
    // head.
    if (l.frames) {
        appendLink(out, run, l.absolute, path);
        out += QLatin1String("'>");
        return;
    }
    if (!l.absolute) {
        out += relativeUrl(path);
        out += QLatin1String("' TARGET='top'>");
        return;
    }
    appendLink(out, run, true, path);
    out += QLatin1String("' onClick=\"");
    if (popupSize) {
        // pop1 gets the escaped path relative to the searched folder, not the absolute href,
        // together with the fitted width and height.
        out += QLatin1String("return pop1('");
        out += path;
        out += QLatin1String("','");
        out += QString::number(popupSize->first);
        out += QLatin1String("','");
        out += QString::number(popupSize->second);
        out += QLatin1String("');return true\">");
        return;
    }
    out += QLatin1String("return pop2('");
    out += path;
    out += QLatin1String("');return true\">");
}

QString browserLink(RunContext& run, Entry& e, std::optional<std::pair<int, int>> popupSize) {
    QString out;
    appendBrowserLink(out, run, e, popupSize);
    return out;
}

// Whether the program that opens a file of this name is the one that opens the pages: worked out
// once per name suffix, which is all the desktop's answer depends on.
bool opensInBrowser(RunContext& run, Entry& e) {
    const qsizetype dot = e.LinkName.lastIndexOf(u'.');
    // A name without a dot is used whole, and is not lowercased, as its own key.
    const QString suffix = dot >= 0 ? e.LinkName.mid(dot).toLower() : e.LinkName;
    // The cache is per thread and is cleared whenever a different RunContext is seen. One run's
    // answers therefore never serve another run, as long as that run lives at a different address.
    thread_local QHash<QString, bool> known;
    thread_local const RunContext* knownFor = nullptr;
    if (knownFor != &run) {
        known.clear();
        knownFor = &run;
    }
    if (const auto found = known.constFind(suffix); found != known.cend())
        return *found;
    // A suffix counts as opening in the browser only when the host's associated program is exactly
    // equal to BrowserProgram.
    const bool browser =
        run.env.host.associatedProgram(e.LinkName, run.TargetFolder + e.SubFolder) == run.BrowserProgram;
    known.insert(suffix, browser);
    return browser;
}

// The line of a measured thumbnail entry outside a table, built as bytes in one go, when every text
// in it comes out of the escapes unchanged: names of letters, digits, "._-~()!@,+=" and characters
// that Shift_JIS holds (nearly every photograph's name). The general way below gives the very same
// bytes; this one only saves the temporary texts of it, which a folder of a hundred thousand files
// otherwise pays for in every line.
bool plainName(QStringView text) {
    // An empty text is refused, so a thumbnail or folder that is empty is skipped by the caller
    // before this test is reached.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            // A character outside ASCII passes only if it is not half of a surrogate pair and
            // Shift_JIS can hold it alone.
            if (c.isSurrogate() || !canEncodeShiftJis(QStringView(&c, 1)))
                return false;
            continue;
        }
        // Besides the characters listed above, "/" is allowed so that folder URLs with separators
        // can pass.
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
              QStringView(u"._-~()!@,+=/").contains(c)))
            return false;
    }
    return true;
}

// A line of bytes: std::string appends without the bookkeeping of QByteArray's.
using Bytes = std::string;

void appendBytes(Bytes& out, const QByteArray& bytes) {
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void appendNumber(Bytes& out, std::int64_t n) {
    char digits[24];
    // 24 bytes hold any int64 in decimal, sign included, so to_chars cannot run out of room.
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

// byteSizeText, as bytes.
void appendByteSize(Bytes& out, std::int64_t bytes) {
    // Sizes of 1024 bytes or more are shown in rounded-up kilobytes. For example, 2000000 / 1024 =
    // 1953.125, plus 0.99999 floors to 1954, shown as "1,954KB". Exactly 1024 gives 1.99999, which
    // floors to "1KB".
    const bool kilobytes = bytes >= 1024;
    const auto n = kilobytes
                       ? static_cast<std::int64_t>(std::floor(static_cast<double>(bytes) / 1024 + 0.99999))
                       : bytes;
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const std::ptrdiff_t count = end - digits;
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        // A comma goes before each digit that has a multiple of three digits after it. For four
        // digits, i = 1 leaves 3, which gives "1,954".
        if (i > 0 && (count - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    static const QByteArray byteWord = toShiftJis(u"バイト");
    if (kilobytes)
        out += "KB";
    else
        appendBytes(out, byteWord);
}

// Returns nothing whenever a check fails, and the caller then builds the line through the general
// QString path. This happens when the size or status is unknown, the entry was converted (LinkName
// differs), a name holds a character outside plainName's set, or any part fails to encode.
std::optional<Bytes> plainThumbnailLine(RunContext& run, Entry& e, const DisplaySize& size,
                                        const QString& thumbnail, bool browser) {
    const LoopSettings& l = *e.loop;
    if (!l.plainTarget || !size.SizeKnown || !e.file().statusKnown || e.LinkName != e.FileName ||
        !plainName(e.FileName) || (!e.SubFolderUrl.isEmpty() && !plainName(e.SubFolderUrl)) ||
        (!thumbnail.isEmpty() && !plainName(thumbnail)))
        return std::nullopt;
    // The list is sorted by folder: its bytes are made once for all its files.
    thread_local QString cachedFolder;
    thread_local QByteArray folderBytes;
    thread_local bool folderPlain = false;
    if (cachedFolder.isNull() || e.SubFolderUrl != cachedFolder) {
        // A null folder is stored as an empty but non-null string. This keeps isNull from forcing
        // a rebuild on the next entry, because Qt compares a null string equal to an empty one.
        cachedFolder = e.SubFolderUrl.isNull() ? QStringLiteral("") : e.SubFolderUrl;
        folderBytes.clear();
        folderPlain = appendShiftJis(folderBytes, e.SubFolderUrl);
    }
    const QByteArray& folder = folderBytes;
    QByteArray name;
    QByteArray thumb;
    if (!folderPlain || !appendShiftJis(name, e.FileName) || !appendShiftJis(thumb, thumbnail))
        return std::nullopt;
    const ScreenSize screen = run.env.host.screenSize();
    Bytes line;
    line.reserve(512);
    const auto link = [&](const QByteArray& file) {
        if (l.absolute)
            appendBytes(line, l.targetUrl);
        appendBytes(line, folder);
        appendBytes(line, file);
    };
    line += "<A HREF='";
    link(name);
    // The same choice as appendBrowserLink, flattened. Frame mode, or a file that does not open in
    // the browser, gets a plain anchor. Relative links get TARGET='top'. Absolute links get pop1
    // with the fitted size.
    if (!browser || l.frames) {
        line += "'>";
    } else if (!l.absolute) {
        line += "' TARGET='top'>";
    } else {
        int popupWidth = size.PictureWidth;
        int popupHeight = size.PictureHeight;
        FitPopupSize(popupWidth, popupHeight, screen);
        line += "' onClick=\"return pop1('";
        appendBytes(line, folder);
        appendBytes(line, name);
        line += "','";
        appendNumber(line, popupWidth);
        line += "','";
        appendNumber(line, popupHeight);
        line += "');return true\">";
    }
    line += "<IMG BORDER=0 SRC='";
    // Without a created thumbnail, the picture itself is the image source.
    link(thumbnail.isEmpty() ? name : thumb);
    line += "' VSPACE='1' HSPACE='1' ALT='";
    appendBytes(line, folder);
    appendBytes(line, name);
    line += ' ';
    appendNumber(line, size.PictureWidth);
    line += 'x';
    appendNumber(line, size.PictureHeight);
    line += ' ';
    appendByteSize(line, e.file().size);
    // The ALT text ends with a space before its closing quote.
    line += " ' ";
    const int w = size.DisplayWidth;
    const int h = size.DisplayHeight;
    // WIDTH and HEIGHT are written only when each is positive and at most five times the screen's
    // twips measure. Otherwise the browser is left to size the image.
    if (w > 0 && w <= 5 * screen.widthTwips() && h > 0 && h <= 5 * screen.heightTwips()) {
        line += "WIDTH=";
        appendNumber(line, w);
        line += " HEIGHT=";
        appendNumber(line, h);
    }
    line += "></A>";
    return line;
}

bool writeThumbnailEntry(RunContext& run, Entry& e) {
    SettingsAccess& settings = run.env.settings;
    RunHost& host = run.env.host;
    const LoopSettings& l = *e.loop;
    // The table flag decides three things: whether a cell wraps the entry, whether the byte line
    // may be tried, and whether the file status text follows the picture.
    const bool table = l.table;

    QString cellStart;
    if (table) {
        run.guard.step([&] {
            cellStart = QStringLiteral("<TD VALIGN=MIDDLE ALIGN=CENTER BGCOLOR=#") +
                        ColorToHex(Val(settings.value(u"BGCOLOR2"))) + QStringLiteral(" WIDTH=") +
                        plainNumber(Val(sumSizeItem(settings, 1))) + QStringLiteral(" HEIGHT=") +
                        plainNumber(Val(sumSizeItem(settings, 2))) + u'>';
        });
    }

    QString linkStart;
    QString picture;
    QString sizeText;
    bool built = false;
    // Without the true-ratio setting, every thumbnail uses the configured width and height. Its
    // link never carries a pop-up size, so absolute links use pop2.
    if (!l.trueRatio) {
        built = run.guard.step([&] {
            const int w = CLng(Val(sumSizeItem(settings, 1)));
            const int h = CLng(Val(sumSizeItem(settings, 2)));
            picture = QStringLiteral("<IMG BORDER=0 SRC='") + link(run, e.linkUrl()) +
                      QStringLiteral("' VSPACE='1' HSPACE='1' ") +
                      MakeFileStatusStrAlt(e.SubFolderUrl, e.FileName, QString(), e.FilePath, &e.file()) +
                      u' ' + MakeSizeAttr(w, h, GetEasySizeType(settings), host.screenSize()) + u'>';
            linkStart = browserLink(run, e, std::nullopt);
        });
    } else {
        const DisplaySize size =
            e.withHeader ? showDisplaySize(measureFacts(e.file(), e.FilePath), l.box, host, e.FilePath)
                         : GetDisplaySize(e.FilePath, settings, host);
        QString thumbName;
        bool thumbCreated = false;
        // Thumbnails are created only for pictures whose size is known. Those in a folder that may
        // not be written to get a note instead of a thumbnail.
        const bool thumbnailWanted = l.createThumbnails && size.SizeKnown;
        if (thumbnailWanted && !run.mayWriteIn(e.SubFolder))
            run.env.values.notes.thumbnailsNotWritten.add(e.FilePath, outsideTree());
        else if (thumbnailWanted) {
            thumbName = withoutExtension(e.FileName);
            run.guard.step([&] {
                ThumbnailEnv env{settings, host, run.env.values};
                env.sourceFacts = e.withHeader ? &e.file() : nullptr;
                // What the worker made is taken only for the very size this entry found.
                if (e.prepared && e.prepared->width == size.DisplayWidth &&
                    e.prepared->height == size.DisplayHeight) {
                    if (!e.prepared->currentThumbnail.isEmpty())
                        env.knownCurrent = e.prepared->currentThumbnail;
                    else if (e.prepared->pixelsMade)
                        env.preparedPixels = [&] { return std::move(e.prepared->pixels); };
                }
                thumbCreated = CreateThumbnail(run.TargetFolder + e.SubFolder, thumbName, size.DisplayWidth,
                                               size.DisplayHeight, e.FileName, env);
            });
        }
        if (!table) {
            const bool browser = opensInBrowser(run, e);
            // The byte line is only tried outside a table. When it is built, it is written
            // directly, and the guarded step's result decides whether the entry counts as written.
            if (const std::optional<Bytes> line =
                    plainThumbnailLine(run, e, size, thumbCreated ? thumbName : QString(), browser))
                return run.guard.step([&] {
                    run.ListFile->writeEncodedLine(
                        QByteArrayView(line->data(), static_cast<qsizetype>(line->size())));
                });
        }
        sizeText = QString::number(size.PictureWidth) + u'x' + QString::number(size.PictureHeight);
        built = run.guard.step([&] {
            picture.reserve(256);
            picture += QLatin1String("<IMG BORDER=0 SRC='");
            // A created thumbnail is linked by its name under the subfolder. Otherwise the
            // picture's own link is used.
            appendLink(picture, run, l.absolute,
                       thumbCreated ? urlAttr(e.SubFolderUrl + thumbName) : e.linkUrl());
            picture += QLatin1String("' VSPACE='1' HSPACE='1' ");
            picture += MakeFileStatusStrAlt(e.SubFolderUrl, e.FileName, sizeText, e.FilePath, &e.file());
            picture += u' ';
            picture += MakeSizeAttr(size.DisplayWidth, size.DisplayHeight, 0, host.screenSize());
            picture += u'>';
            int popupWidth = size.PictureWidth;
            int popupHeight = size.PictureHeight;
            // The pop-up size is fitted to the screen only when the picture's size is known.
            // Without it, appendBrowserLink gets no size and falls back to pop2.
            if (size.SizeKnown)
                FitPopupSize(popupWidth, popupHeight, host.screenSize());
            linkStart.reserve(256);
            if (opensInBrowser(run, e)) {
                appendBrowserLink(linkStart, run, e,
                                  size.SizeKnown ? std::optional(std::pair(popupWidth, popupHeight))
                                                 : std::nullopt);
            } else {
                linkStart += QLatin1String("<A HREF='");
                appendLink(linkStart, run, l.absolute, e.linkUrl());
                linkStart += QLatin1String("'>");
            }
        });
    }
    // If building the picture or link failed, nothing is written for this entry, not even its
    // table cell.
    if (!built)
        return false;

    QString status;
    if (table) {
        run.guard.step([&] {
            status = MakeFileStatusStr(settings, e.SubFolderUrl, e.FileName, sizeText, e.FilePath, &e.file());
        });
    }
    // cellStart and status stay empty outside a table, so the same concatenation serves both
    // layouts.
    QString entryText = std::move(cellStart);
    entryText += linkStart;
    entryText += picture;
    entryText += QLatin1String("</A>");
    entryText += status;
    if (table)
        entryText += QLatin1String("</TD>");
    return run.write(*run.ListFile, entryText);
}

} // namespace

// Writes one entry per found file in list order. Each entry goes through these steps: progress
// texts, feeding the prefetch and read-ahead, an optional JPEG conversion, opening a split part if
// needed, the writer for the output type, and closing the part when a file count or folder
// boundary is reached. The stop button ends the loop early, and the entries written so far stay in
// the list.
void WriteListEntries(RunContext& run) {
    SettingsAccess& settings = run.env.settings;
    RunHost& host = run.env.host;
    RunValues& values = run.env.values;
    const int count = static_cast<int>(run.FoundFiles.size());
    run.TargetFolderUrlAttr = urlAttr(run.TargetFolderUrl);
    ListedFiles listed(run.TargetFolder);
    EntryPrefetch prefetch(run);
    // The read-ahead of file facts runs only when the entry prefetch is inactive. The two never
    // both supply facts for the same run.
    std::optional<FactsReadAhead> readAhead;
    if (!prefetch.active())
        readAhead.emplace(run);
    ConversionsAhead conversions(run);
    const LoopSettings loop = loopSettings(run);

    for (int i = 0; i < count; ++i) {
        if (host.stopRequested()) {
            host.beep();
            host.showMessage(
                {QCoreApplication::translate(
                     "htmlgen", "リストの作成を中断します。（途中まで作成したリストは出力します）"),
                 AppTitle(), MessageButtons::Ok, MessageIcon::Warning});
            break;
        }
        const FoundFile& found = run.FoundFiles[static_cast<size_t>(i)];
        Entry e;
        e.SubFolder = e.SubFolderUrl = found.SubFolder;
        e.FileName = e.LinkName = found.FileName;
        e.FilePath = run.TargetFolder + found.SubFolder + found.FileName;
        e.listed = &listed;
        e.loop = &loop;
        const Conversion conversion = conversionOf(e.FileName);
        // A TGA is measured by opening it for decoding; every other picture of a measured thumbnail by
        // its header.
        e.withHeader = loop.type == u"1" && loop.trueRatio && conversion != Conversion::Tga;
        ++run.ProcessedCount;

        if (loop.entryTexts) {
            // The percent is floored. For example, 3 of 8 files gives 37.5, shown as 37.
            const int percent =
                static_cast<int>(std::floor(static_cast<double>(run.ProcessedCount) / run.FoundCount * 100));
            host.setInfo(loop.infoText.arg(QString::number(run.ProcessedCount),
                                           QString::number(run.FoundCount), e.FilePath));
            host.setCaption(loop.captionText.arg(QString::number(percent), AppTitle()));
        }
        host.progress(run.ProcessedCount, run.FoundCount, e.FilePath);
        host.processEvents();

        // Each helper is advanced to index i before its result for i is taken, so the work for i
        // is finished or started before this entry needs it.
        prefetch.advance(i);
        e.prepared = prefetch.take(i);
        if (e.prepared)
            e.facts = e.prepared->facts;
        // When present, the read-ahead's facts replace any taken from the prefetch for this entry.
        if (readAhead) {
            readAhead->advance(i);
            e.facts = readAhead->take(i);
        }
        conversions.advance(i);

        // A convertible file in a folder that may not be written to is only noted, and only when
        // mayConvert says it would have been converted. Its LinkName stays the original name.
        if (conversion != Conversion::None && values.JpegLibraryAvailable() && !run.mayWriteIn(e.SubFolder)) {
            if (mayConvert(e.FileName, values))
                values.notes.conversionsNotWritten.add(e.FilePath, outsideTree());
        } else if (conversion != Conversion::None && values.JpegLibraryAvailable()) {
            run.guard.step([&] {
                ThumbnailEnv env{settings, host, values};
                if (!askConversion(e.FileName, env))
                    return;
                // After the first question of its kind, this picture and the next few go to the workers.
                conversions.advance(i);
                const QString folder = run.TargetFolder + e.SubFolder;
                std::optional<ConversionOutcome> ahead = conversions.take(i);
                // The workers' result is used when they already have one for this index. Otherwise
                // the conversion is made here, with the JPEG quality and progressive settings.
                const ConversionOutcome outcome =
                    ahead ? *ahead
                          : makeConversion(folder, e.FileName, *values.jpegLibrary, jpegQuality(settings),
                                           isOn(settings, u"JPEGPRGRS"));
                if (std::optional<QString> jpeg = finishConversion(folder, e.FileName, outcome, values))
                    e.LinkName = *jpeg;
            });
        }

        // In split mode, a part is opened lazily by the first entry after the previous part was
        // closed, so a part is never left empty.
        if (loop.split && !run.ListFile)
            openPart(run, e);
        ++run.PartEntryCount;

        const QString& type = loop.type;
        if (type == u"1" && loop.table) {
            run.guard.step([&] {
                const double columns = Val(settings.value(u"TABLECOLS"));
                // A row opens when the part's entry count modulo the column count is 1. For
                // example, with 4 columns a row opens at entries 1, 5 and 9. With one column the
                // remainder is never 1, so the second test opens a row for every entry.
                if (vbMod(run.PartEntryCount, columns) == 1 || columns == 1)
                    run.write(*run.ListFile, QStringLiteral("<TR>"));
            });
        }

        // Without an open list file, the entry is still counted as processed and for its part, but
        // nothing is written.
        if (run.ListFile) {
            bool written = false;
            if (type == u"0")
                written = writePictureEntry(run, e);
            else if (type == u"1")
                written = writeThumbnailEntry(run, e);
            else if (type == u"2")
                written = writeLinkEntry(run, e);
            if (written)
                ++run.WrittenCount;
        }

        // The ".." marker is set when the next found file lies in another folder. The part-end
        // test below reads it, and openPart replaces it.
        if (loop.divideByFolder && i < count - 1 &&
            run.FoundFiles[static_cast<size_t>(i) + 1].SubFolder != e.SubFolder)
            run.PreviousFolder = QStringLiteral("..");

        bool partEnds = false;
        run.guard.step([&] {
            // A part ends after every FILECOUNT entries when FILELIMIT is on in split mode, or at
            // a folder change when dividing by folder.
            partEnds = (loop.split && run.on(u"FILELIMIT") &&
                        vbMod(run.PartEntryCount, Val(settings.value(u"FILECOUNT"))) == 0) ||
                       (loop.divideByFolder && run.PreviousFolder == u"..");
        });
        if (partEnds && run.ListFile) {
            writeTableEnd(run, *run.ListFile);
            run.write(*run.ListFile, QStringLiteral("</BODY></HTML>"));
            closeGuarded(run, *run.ListFile);
            // Clearing ListFile makes the next entry open a new part in split mode.
            run.ListFile = nullptr;
        }
    }
}

} // namespace veldrin
