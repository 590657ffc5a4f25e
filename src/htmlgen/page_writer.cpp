// SPDX-License-Identifier: MIT

#include "htmlgen/page_writer.h"

#include "htmlgen/entry_texts.h"
#include "htmlgen/html_escape.h"
#include "startup/vb_runtime.h"

namespace veldrin {
namespace {

// Closing line of every frame-set file: it ends the outermost FRAMESET and adds a NOFRAMES notice
// for browsers that cannot show frames.
const QString kFrameTail =
    QStringLiteral("</FRAMESET><NOFRAMES><P>このページはフレームに対応したブラウザでのみ"
                   "アクセスできます。</P></NOFRAMES></HTML>");

// Builds one FRAME tag. For example, frameLine("list", "pics_list.html") gives "<FRAME NAME=list
// SRC=… SCROLLING=auto MARGINHEIGHT=5 MARGINWIDTH=5>", with SRC set to whatever unquotedUrlAttr
// makes of the source.
QString frameLine(const QString& name, const QString& source) {
    return QStringLiteral("<FRAME NAME=") + name + QStringLiteral(" SRC=") + unquotedUrlAttr(source) +
           QStringLiteral(" SCROLLING=auto MARGINHEIGHT=5 MARGINWIDTH=5>");
}

} // namespace

// Fills TargetFolderUrl, PageHead, ScriptBlock, BodyLine and TableOpen on the run from
// TargetFolder and the settings. TargetFolder must already be set. WriteFrameSetFiles and
// BeginListFile only write these texts out, so this runs before both.
void ComposePageTexts(RunContext& run) {
    const SettingsAccess& settings = run.env.settings;
    run.TargetFolderUrl = run.TargetFolder.startsWith(u'/') ? run.TargetFolder.mid(1) : run.TargetFolder;

    QString title;
    run.guard.step([&] {
        const QString typed = settings.value(u"HTMLTITLE");
        // A blank or whitespace-only HTMLTITLE gets a default title. With TargetFolder "/pics/"
        // (nothing to escape), OBJTYPE "JPEG" and absolute links, the title is "/pics/ JPEG LIST";
        // with relative links it is just "JPEG LIST".
        if (typed.trimmed().isEmpty()) {
            const QString prefix = run.absoluteLinks() ? htmlText(run.TargetFolder) + u' ' : QString();
            title = prefix + settings.value(u"OBJTYPE") + QStringLiteral(" LIST");
        } else {
            // A typed title goes into the head as typed, without escaping.
            title = typed;
        }
    });
    // The head declares Shift JIS, the encoding OutputFile::writeLine turns every line into.
    run.PageHead =
        QStringLiteral("<HTML><HEAD><TITLE>") + title +
        QStringLiteral("</TITLE><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=x-sjis'></HEAD>");

    // pop1 opens a picture, given relative to the searched folder, in a new window sized to the
    // width and height passed in. pop2 opens it in a new window at its own size.
    const QString folderUrl = urlPath(run.TargetFolderUrl);
    // The lines are joined with CRLF, so the block is written as a single line yet ends up with
    // the same CRLF line ends as every other line.
    run.ScriptBlock =
        QStringList{
            QStringLiteral("<script LANGUAGE='JavaScript'><!--"),
            QStringLiteral("function pop1(wpic,wwidth,wheight){"),
            QStringLiteral("open('file:///") + folderUrl +
                QStringLiteral("'+wpic,'_blank','scrollbars,resizable,width='+wwidth+',height='+wheight);"),
            QStringLiteral("return false;}"),
            QStringLiteral("function pop2(wpic){"),
            QStringLiteral("open('file:///") + folderUrl + QStringLiteral("'+wpic);"),
            QStringLiteral("return false;}"),
            QStringLiteral("//--></script>"),
        }
            .join(QStringLiteral("\r\n"));

    // BGCOLOR1 is read as a number by Val and turned into the hex digits after "#" by ColorToHex.
    run.guard.step([&] {
        run.BodyLine = QStringLiteral("<BODY TEXT=BLACK BGCOLOR=#") +
                       ColorToHex(Val(settings.value(u"BGCOLOR1"))) + QStringLiteral(" LINK=BLUE>");
    });
    run.TableOpen = QStringLiteral("<TABLE BORDER=0 CELLSPACING=2 CELLPADDING=2>");
}

// Expects ListFilePath to hold the list path built from BaseName + ".html". That path becomes the
// frame-set file, and ListFilePath is moved to BaseName + "_list.html". Calling this twice would
// therefore turn the _list path itself into the frame set.
void WriteFrameSetFiles(RunContext& run) {
    const QString& n = run.BaseName;
    // Only the file name changes: a folder named like the list file must not send the pages astray.
    const QString fileName = n + QStringLiteral(".html");
    run.FrameSetFilePath = run.ListFilePath;
    // With BaseName "pics" and outputFolder "/out/", this gives "/out/pics_blank.html" here and
    // "/out/pics_list.html" on the next line.
    run.BlankPagePath = run.outputFolder + strchange(fileName, fileName, n + QStringLiteral("_blank.html"));
    run.ListFilePath = run.outputFolder + strchange(fileName, fileName, n + QStringLiteral("_list.html"));

    // The frame set shares run.staged, so closing it stages it to be renamed into place together
    // with the list. If the run ends before the close, its destructor deletes the temporary
    // instead.
    OutputFile frameSet(run.staged);
    run.guard.step([&] { frameSet.create(run.FrameSetFilePath); });
    run.write(frameSet, run.PageHead);

    // FLAMESET_LISTSIZE is put into COLS as typed; it sets the width of the first column.
    const QString width = run.env.settings.value(u"FLAMESET_LISTSIZE");
    const QString cols =
        QStringLiteral("<FRAMESET COLS=") + width + QStringLiteral(",* FRAMEBORDER=1 FRAMESPACING=0>");
    const QString rows = QStringLiteral("<FRAMESET ROWS=100,* FRAMEBORDER=1 FRAMESPACING=0>");
    const QString list = frameLine(QStringLiteral("list"), n + QStringLiteral("_list.html"));
    const QString blankLink = frameLine(QStringLiteral("link"), n + QStringLiteral("_blank.html"));
    const QString blankImage = frameLine(QStringLiteral("image"), n + QStringLiteral("_blank.html"));
    // Split mode puts the list in a 100-pixel top row, with a column of that width for the link
    // frame and the image frame beside it below. Type "1" puts the list in a side column next to
    // the image frame. Any other type puts the list in a top row with the image frame below.
    if (run.splitMode()) {
        run.write(frameSet, rows + list);
        run.write(frameSet, cols + blankLink + blankImage + QStringLiteral("</FRAMESET>"));
    } else if (run.outputType() == u"1") {
        run.write(frameSet, cols + list);
        run.write(frameSet, blankImage);
    } else {
        run.write(frameSet, rows + list);
        run.write(frameSet, blankImage);
    }
    run.write(frameSet, kFrameTail);
    closeGuarded(run, frameSet);

    // The blank page fills the link and image frames until a link in the list loads something into
    // them.
    OutputFile blank(run.staged);
    run.guard.step([&] { blank.create(run.BlankPagePath); });
    run.write(blank, run.PageHead);
    run.write(blank, run.BodyLine);
    run.write(blank, QStringLiteral("</BODY></HTML>"));
    closeGuarded(run, blank);
}

// In split mode the list file is also the index: ListFile and IndexFile both point at listFile.
// The corrections callback runs after the BODY line and before the table start, so whatever it
// writes appears at the top of the body.
void BeginListFile(RunContext& run, const std::function<void()>& corrections) {
    const bool split = run.splitMode();
    run.guard.step([&] { run.listFile.create(run.ListFilePath); });
    run.ListFile = &run.listFile;
    if (split)
        run.IndexFile = &run.listFile;

    QString head = run.PageHead;
    // In frame mode, a BASE tag inserted before </HEAD> sends the list's links to the named frame:
    // "link" in split mode, "image" otherwise.
    if (run.frameMode()) {
        head = strchange(head, QStringLiteral("</HEAD>"),
                         split ? QStringLiteral("<BASE TARGET='link'></HEAD>")
                               : QStringLiteral("<BASE TARGET='image'></HEAD>"));
    }
    run.write(run.listFile, head);
    if (!split && !run.on(u"USEFRAME") && run.absoluteLinks())
        run.write(run.listFile, run.ScriptBlock);
    run.write(run.listFile, run.BodyLine);
    corrections();
    // The table opens here only for a single list of type "1" with USETABLE on; the index of split
    // mode gets no table from this function.
    if (!split && run.outputType() == u"1" && run.on(u"USETABLE"))
        run.write(run.listFile, run.TableOpen);
}

// Uses the same conditions as the table start, so a file gets "</TABLE>" exactly when it was given
// "<TABLE …>".
void writeTableEnd(RunContext& run, OutputFile& file) {
    if (run.outputType() == u"1" && run.on(u"USETABLE"))
        run.write(file, QStringLiteral("</TABLE>"));
}

// Closing flushes the buffer and stages the file. A failure is handled by the guard like any other
// step.
void closeGuarded(RunContext& run, OutputFile& file) {
    run.guard.step([&] { file.close(); });
}

// In split mode, the file ListFile points at is ended and closed first and then cleared, and only
// after that is the index ended. A null pointer skips its file.
void EndListFiles(RunContext& run) {
    if (run.splitMode()) {
        if (run.ListFile) {
            writeTableEnd(run, *run.ListFile);
            run.write(*run.ListFile, QStringLiteral("</BODY></HTML>"));
            closeGuarded(run, *run.ListFile);
            run.ListFile = nullptr;
        }
        if (run.IndexFile) {
            run.write(*run.IndexFile, QStringLiteral("</BODY></HTML>"));
            closeGuarded(run, *run.IndexFile);
        }
        return;
    }
    // Single mode has only one file: table end, BODY end, close.
    if (run.ListFile) {
        writeTableEnd(run, *run.ListFile);
        run.write(*run.ListFile, QStringLiteral("</BODY></HTML>"));
        closeGuarded(run, *run.ListFile);
    }
}

} // namespace veldrin
