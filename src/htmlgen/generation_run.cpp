// SPDX-License-Identifier: MIT

#include "htmlgen/generation_run.h"

#include "collect/search.h"
#include "collect/sort.h"
#include "htmlgen/entry_writer.h"
#include "htmlgen/page_writer.h"
#include "startup/native_name.h"
#include "startup/shared_routines.h"
#include "startup/startup.h"
#include "startup/vb_runtime.h"

#include <QCoreApplication>
#include <QDir>

namespace veldrin {
namespace {

void tell(RunHost& host, const QString& text, MessageIcon icon) {
    host.showMessage({text, AppTitle(), MessageButtons::Ok, icon});
}

// True only for Yes; the Question tag travels with the message to the host.
bool ask(RunHost& host, const QString& text, Question question) {
    return host.showMessage({text, AppTitle(), MessageButtons::YesNo, MessageIcon::Question, question}) ==
           MessageAnswer::Yes;
}

// Run step 14's corrections, between the list's BODY line and its table start.
void correctSettings(RunContext& run) {
    SettingsAccess& settings = run.env.settings;
    RunHost& host = run.env.host;
    // In split mode, a file count of zero or less falls back to 100 per part.
    if (run.splitMode()) {
        run.guard.step([&] {
            if (Val(settings.value(u"FILECOUNT")) <= 0)
                settings.setValue(u"FILECOUNT", QStringLiteral("100"));
        });
    }
    // The size, column and browser corrections below matter only for output type "1".
    if (run.outputType() != u"1")
        return;
    const ScreenSize screen = host.screenSize();
    run.guard.step([&] {
        // A width of zero or less, or beyond five screen widths in twips, resets to 100. Each
        // check is its own step, so Ignore on one still lets the others run.
        const double w = Val(sumSizeItem(settings, 1));
        if (w <= 0 || w > screen.widthTwips() * 5)
            setSumSizeItem(settings, 1, QStringLiteral("100"));
    });
    run.guard.step([&] {
        const double h = Val(sumSizeItem(settings, 2));
        if (h <= 0 || h > screen.heightTwips() * 5)
            setSumSizeItem(settings, 2, QStringLiteral("100"));
    });
    run.guard.step([&] {
        if (Val(settings.value(u"TABLECOLS")) <= 0)
            settings.setValue(u"TABLECOLS", QStringLiteral("8"));
    });
    run.guard.step([&] {
        // The browser is whatever the desktop associates with a ".html" name in the output folder.
        run.BrowserProgram = host.associatedProgram(run.BaseName + QStringLiteral(".html"), run.outputFolder);
    });
}

void runSteps(RunContext& run, RunResult& result) {
    RunEnv& env = run.env;
    SettingsAccess& settings = env.settings;
    RunHost& host = env.host;
    ErrorHandler& guard = run.guard;

    guard.step([&] {
        const QDateTime now = QDateTime::currentDateTime();
        // Milliseconds are dropped, so the start time holds whole seconds only.
        env.values.RunStartTime =
            QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    });
    // Answers and notes from an earlier run must not carry into this one.
    env.values.TgaConversionAnswer = 0;
    env.values.HeicConversionAnswer = 0;
    env.values.thumbnailsWritten.clear();
    env.values.notes = {};

    // A name of blanks only counts as empty, and the run ends before touching any setting.
    if (settings.value(u"OUTFILENAME").trimmed().isEmpty()) {
        tell(host, QCoreApplication::translate("htmlgen", "出力HTMLファイル名が指定されていません"),
             MessageIcon::Warning);
        result.end = RunResult::End::NoFileName;
        return;
    }
    guard.step([&] {
        const QString affix = settings.value(u"SPICNAME").trimmed();
        // The thumbnail name affix is cut to its first 20 characters.
        if (affix.size() > 20)
            settings.setValue(u"SPICNAME", affix.left(20));
    });
    guard.step([&] {
        const double quality = Val(settings.value(u"JPEGCOMP"));
        // A JPEG quality outside 1..100 resets to 75.
        if (quality < 1 || quality > 100)
            settings.setValue(u"JPEGCOMP", QStringLiteral("75"));
    });
    env.values.ThumbOverwriteAnswer = 0;
    guard.step([&] {
        run.TargetFolder = NormalizeFolderPath(settings.value(u"FOLDER"), env.applicationFolder);
        // The normalized folder is written back, so later readers of FOLDER, such as
        // OpenResultInBrowser, see the same absolute path ending in "/".
        settings.setValue(u"FOLDER", run.TargetFolder);
    });

    run.BaseName = settings.value(u"OUTFILENAME");
    run.outputFolder = run.on(u"OUTFOLDER") ? env.ProgramFolder : run.TargetFolder;
    run.ListFilePath = run.outputFolder + run.BaseName + QStringLiteral(".html");
    // Set before any early return, so the caller has the path however the run ends.
    result.listFilePath = run.ListFilePath;

    // Hidden files count here too: this test protects a file from being replaced unasked.
    run.OverwriteConfirmed = false;
    bool exists = false;
    // When this step is ignored, exists stays false and the run goes on as if there were no file.
    guard.step([&] { exists = AnyFileExists(run.ListFilePath); });
    if (exists) {
        host.beep();
        if (!ask(
                host,
                QCoreApplication::translate("htmlgen", "ファイル（%1）が既に存在します。\r\n上書きしますか？")
                    .arg(run.ListFilePath),
                Question::OverwriteList)) {
            result.end = RunResult::End::OverwriteRefused;
            return;
        }
        run.OverwriteConfirmed = true;
    }

    host.setInfo(QCoreApplication::translate("htmlgen", "ファイル検索中..."));
    host.setCaption(QCoreApplication::translate("htmlgen", "ファイル検索中... %1").arg(AppTitle()));
    host.processEvents();
    guard.step([&] {
        // A negative count from SearchFile means the search was aborted.
        run.FoundCount = SearchFile(run.TargetFolder, QString(), run.on(u"SUBFS"), run.FoundFiles, 0,
                                    settings, host, env.values.followFolderLinks);
    });
    // Abort in the search ends the run: a list of the files found so far would replace the earlier
    // catalogue with one that lacks a folder.
    if (run.FoundCount < 0) {
        host.setInfo(QString());
        result.end = RunResult::End::Aborted;
        return;
    }
    // Makes FoundFiles exactly FoundCount long, so the sort and the entry loop can rely on its
    // size.
    run.FoundFiles.resize(static_cast<size_t>(run.FoundCount));
    result.found = run.FoundCount;

    host.setInfo(QString());
    if (run.FoundCount == 0) {
        tell(host, QCoreApplication::translate("htmlgen", "対象ファイルは見つかりませんでした。"),
             MessageIcon::Information);
        result.end = RunResult::End::NothingFound;
        return;
    }

    host.setInfo(QCoreApplication::translate("htmlgen", "ソート中..."));
    host.setCaption(QCoreApplication::translate("htmlgen", "ソート中... %1").arg(AppTitle()));
    host.processEvents();
    guard.step(
        [&] { QuickSortFiles(run.FoundFiles, 0, static_cast<int>(run.FoundFiles.size()) - 1, settings); });
    host.setInfo(QString());

    // The list is checked again only when the user has not agreed to overwrite it yet, since
    // another process may have created it during the search.
    if (!run.OverwriteConfirmed) {
        guard.step([&] { exists = AnyFileExists(run.ListFilePath); });
        if (exists) {
            host.beep();
            if (!ask(host,
                     QCoreApplication::translate(
                         "htmlgen",
                         "ファイル検索中に、他プロセスがファイル（%1）を作成しました。\r\n上書きしますか？")
                         .arg(run.ListFilePath),
                     Question::OverwriteList)) {
                result.end = RunResult::End::OverwriteRefused;
                return;
            }
        }
    }

    ComposePageTexts(run);
    if (run.frameMode())
        WriteFrameSetFiles(run);
    // correctSettings runs inside BeginListFile, after the frame set and the composed page texts
    // exist.
    BeginListFile(run, [&] { correctSettings(run); });

    run.ProcessedCount = 0;
    run.PartNumber = 0;
    run.PartEntryCount = 0;
    run.PreviousFolder = QStringLiteral("..");
    // In split mode there is no single list file; the entry loop opens part files itself.
    run.ListFile = run.splitMode() ? nullptr : &run.listFile;

    WriteListEntries(run);
    EndListFiles(run);

    // The new pages replace the old ones only when the list itself is complete; otherwise the
    // earlier catalogue stays as it was.
    const bool listComplete = run.staged.holds(run.listFile.target());
    if (listComplete)
        guard.step([&] { run.staged.commit(); });
    // When an ignored failure left the list staged after commit, it never reached its place and
    // counts as not created.
    run.listFileCreated = listComplete && !run.staged.holds(run.listFile.target());
    // Whatever commit did not move is removed here, so no temporary page stays behind.
    run.staged.discard();

    result.processed = run.ProcessedCount;
    // End stays Written even when the list could not be made; listFileCreated tells the two apart.
    result.end = RunResult::End::Written;
    if (!run.listFileCreated) {
        host.beep();
        tell(host,
             QCoreApplication::translate("htmlgen", "ファイル（%1）を作成できませんでした。")
                 .arg(displayName(run.ListFilePath)),
             MessageIcon::Warning);
        return;
    }
    host.setInfo(QCoreApplication::translate("htmlgen", "処理完了 %1/%2")
                     .arg(QString::number(run.ProcessedCount), QString::number(run.FoundCount)));
    host.beep();

    // OpenWhenDone is set when OpenResultInBrowser started this run, so the list opens without
    // asking.
    if (env.values.OpenWhenDone) {
        guard.step([&] { OpenResultInBrowser(env); });
    } else if (ask(host,
                   QCoreApplication::translate("htmlgen",
                                               "ファイル（%1）を作成しました。\r\nブラウザで表示しますか？")
                       .arg(run.ListFilePath),
                   Question::OpenResult)) {
        guard.step([&] { OpenResultInBrowser(env); });
    }
}

} // namespace

QString NormalizeFolderPath(const QString& Path, const QString& applicationFolder) {
    // For example, an empty Path with the application folder "/opt/app" gives "/opt/app/". A
    // relative "pics/../x" taken from "/home/u" is cleaned to "/home/u/x/". An absolute path is
    // not cleaned.
    QString folder = Path.isEmpty() ? applicationFolder : Path;
    if (!QDir::isAbsolutePath(folder))
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    return withTrailingSlash(folder);
}

RunResult GenerateListPages(RunEnv& env) {
    RunResult result;
    {
        // The inner scope destroys the run context before the window's information line and
        // caption are reset.
        RunContext run(env);
        try {
            // Only RunEnded is caught here; any other exception leaves GenerateListPages.
            runSteps(run, result);
        } catch (const RunEnded&) {
            // result.end still says Aborted, unless the list was complete before the run ended.
        }
        // These are copied after the catch, so an ended run still reports how far it got.
        result.processed = run.ProcessedCount;
        result.written = run.WrittenCount;
        result.listFileCreated = run.listFileCreated;
        result.notes = env.values.notes;
    }
    env.host.setInfo(QString());
    env.host.setCaption(AppTitle());
    env.host.processEvents();
    return result;
}

QString runNotesText(const RunNotes& notes) {
    QStringList parts;
    // Each note with a positive count adds one part: %1 is the count and %2 the display name of
    // the first path. The parts are joined with an ideographic space.
    const auto add = [&](const RunNote& note, const QString& text) {
        if (note.count > 0)
            parts << text.arg(QString::number(note.count), displayName(note.firstPath));
    };
    add(notes.thumbnailsLeftOut,
        QCoreApplication::translate("htmlgen",
                                    "既存のサムネイル画像 %1 件を残したので元の画像を表示しています"
                                    "（上書きの質問に「はい」と答えると作り直します。最初: %2）"));
    add(notes.thumbnailsNotWritten,
        QCoreApplication::translate("htmlgen", "サムネイル画像 %1 件を書き込めませんでした（最初: %2）"));
    add(notes.conversionsNotWritten,
        QCoreApplication::translate("htmlgen", "%1 件の画像を JPEG に変換できませんでした（最初: %2）"));
    add(notes.damagedPictures,
        QStringLiteral("%1 件の画像が壊れているので途中まで表示しています（最初: %2）"));
    return parts.join(QStringLiteral("　"));
}

void OpenResultInBrowser(RunEnv& env) {
    const QString folder =
        isOn(env.settings, u"OUTFOLDER") ? env.ProgramFolder : env.settings.value(u"FOLDER");
    const QString fileName = env.settings.value(u"OUTFILENAME") + QStringLiteral(".html");
    // A hidden list file counts as there: the run just wrote it, and running again would ask about
    // overwriting it and then come back here.
    if (!AnyFileExists(folder + fileName)) {
        // During the nested run this makes runSteps open the list at its end. It is cleared again
        // afterwards, so later runs ask as usual.
        env.values.OpenWhenDone = true;
        // The run button is preferred when one is set; otherwise the run is started directly.
        if (env.runButton)
            env.runButton();
        else
            GenerateListPages(env);
        env.values.OpenWhenDone = false;
        return;
    }
    // The file is opened by its bare name together with its folder.
    env.host.openFile(fileName, folder);
}

} // namespace veldrin
