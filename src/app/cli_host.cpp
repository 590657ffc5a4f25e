// SPDX-License-Identifier: MIT

#include "cli_host.h"

#include "htmlgen/desktop.h"
#include "startup/native_name.h"

#include <QCoreApplication>
#include <QFile>

namespace veldrin {

// Static, so all CliHost objects share one flag. Atomic, so a value stored from another thread is
// seen without a lock.
std::atomic<bool> CliHost::stopFlag{false};

namespace {

// Turns CRLF line ends in box texts into plain newlines for the console stream.
QString plain(const QString& text) {
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The source texts are Japanese, and translate returns them unchanged when no translation is
// loaded. OK is never translated.
QString answerName(MessageAnswer a) {
    switch (a) {
    case MessageAnswer::Ok:
        return QStringLiteral("OK");
    case MessageAnswer::Yes:
        return QCoreApplication::translate("cli", "はい");
    case MessageAnswer::No:
        return QCoreApplication::translate("cli", "いいえ");
    case MessageAnswer::Abort:
        return QCoreApplication::translate("cli", "中止");
    case MessageAnswer::Retry:
        return QCoreApplication::translate("cli", "再試行");
    case MessageAnswer::Ignore:
        return QCoreApplication::translate("cli", "無視");
    }
    return {};
}

// How a text of the run begins, in the language shown: what comes before its first value.
QString beginningOf(const char* context, const char* source) {
    // Keeps the text before the first %1. If there is no %1, indexOf gives -1 and left(-1) returns
    // the whole text.
    const QString text = QCoreApplication::translate(context, source);
    return text.left(text.indexOf(QStringLiteral("%1")));
}

} // namespace

// The three prefixes are translated once, here. Translations must therefore be installed before
// construction for setInfo to match the shown language.
CliHost::CliHost(const CliOptions& options, std::FILE* in, std::FILE* out, bool interactive, bool terminal)
    : m_options(options), m_in(in), m_out(out), m_interactive(interactive), m_terminal(terminal),
      m_entryProgress(beginningOf("htmlgen", "処理中... %1/%2   %3")),
      m_measureError(beginningOf("imageinfo", "画像情報取得エラー（%1）")),
      m_conversionError(beginningOf("thumbs", "画像変換エラー（%1）")) {}

// finishLine comes first, so a message never continues an open progress line.
void CliHost::printLine(const QString& text) {
    finishLine();
    std::fputs(text.toUtf8().constData(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

void CliHost::finishLine() {
    if (m_lineOpen) {
        // Carriage return plus the ANSI erase-to-end-of-line code wipes the progress line, so
        // later text starts on a clean line.
        std::fputs("\r\033[K", m_out);
        std::fflush(m_out);
        m_lineOpen = false;
    }
}

void CliHost::showProgress(const QString& text) {
    if (!m_terminal || m_options.quiet)
        return;
    // Keep to one screen line so that the carriage return can redraw it.
    constexpr qsizetype width = 100;
    // A text over 100 characters keeps its first 40, an ellipsis and its last 59: exactly 100
    // characters.
    const QString shown =
        text.size() > width ? text.left(40) + QStringLiteral("…") + text.right(width - 41) : text;
    std::fputs(("\r\033[K" + shown.toUtf8()).constData(), m_out);
    std::fflush(m_out);
    // The line has no newline, so the next printLine or showProgress must clear it first.
    m_lineOpen = true;
}

void CliHost::setInfo(const QString& text) {
    // The prefix test must come before the empty check below.
    if (text.startsWith(m_entryProgress))
        return; // the entry loop's progress comes through progress()
    if (text.startsWith(m_measureError) || text.startsWith(m_conversionError)) {
        printLine(text); // picture errors are worth keeping on screen, quiet or not
        return;
    }
    if (!text.isEmpty())
        showProgress(text);
}

void CliHost::progress(int processed, int total, const QString& path) {
    if (!m_terminal || m_options.quiet)
        return;
    // For example, 37 of 200 gives 18%. A total of 0 gives 0% instead of dividing by zero.
    const int percent = total > 0 ? static_cast<int>(100.0 * processed / total) : 0;
    showProgress(QStringLiteral("%1/%2 (%3%) %4").arg(processed).arg(total).arg(percent).arg(path));
}

// Returns nullopt when the options do not decide. showMessage then prompts or takes the safe
// answer.
std::optional<MessageAnswer> CliHost::answerFromOptions(const MessageBoxRequest& box) const {
    using A = MessageAnswer;
    using T = CliOptions::ThumbnailAnswer;
    switch (box.question) {
    case Question::OverwriteList:
        return m_options.overwrite ? std::optional(A::Yes) : std::nullopt;
    case Question::ConvertTga:
        return m_options.convertTga ? std::optional(A::Yes) : std::nullopt;
    case Question::ConvertHeic:
        return m_options.convertHeic ? std::optional(A::Yes) : std::nullopt;
    case Question::OpenResult:
        return m_options.open ? std::optional(A::Yes) : std::nullopt;
    case Question::OverwriteThumbnail:
        if (m_options.thumbnails == T::NotGiven)
            return std::nullopt;
        // Any given thumbnails option other than Overwrite answers No for a single thumbnail.
        return m_options.thumbnails == T::Overwrite ? A::Yes : A::No;
    case Question::OverwriteAllThumbnails:
    case Question::KeepAllThumbnails:
        // Both all-thumbnail questions get Yes whenever any thumbnails option was given.
        return m_options.thumbnails == T::NotGiven ? std::nullopt : std::optional(A::Yes);
    case Question::None:
        break;
    }
    // Only questions outside the list reach here. Error boxes with abort, retry and ignore are
    // ignored when ignoreErrors is set.
    if (box.buttons == MessageButtons::AbortRetryIgnore && m_options.ignoreErrors)
        return A::Ignore;
    return std::nullopt;
}

// Asks until the first character of a line is a valid answer. For example, "Yes" gives Yes, while
// an empty line asks again.
MessageAnswer CliHost::prompt(const MessageBoxRequest& box) {
    const bool yesNo = box.buttons == MessageButtons::YesNo;
    printLine(plain(box.text));
    for (;;) {
        std::fputs((yesNo ? QCoreApplication::translate("cli", "[y/n] ")
                          : QCoreApplication::translate("cli", "[a]bort, [r]etry, [i]gnore? "))
                       .toUtf8()
                       .constData(),
                   m_out);
        std::fflush(m_out);
        char line[64];
        if (!std::fgets(line, sizeof line, m_in))
            return yesNo ? MessageAnswer::No : MessageAnswer::Abort; // end of input: the safe answer
        // The cast to unsigned char keeps tolower defined for bytes above 127.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
        if (yesNo && (c == 'y' || c == 'n'))
            return c == 'y' ? MessageAnswer::Yes : MessageAnswer::No;
        if (!yesNo && (c == 'a' || c == 'r' || c == 'i'))
            return c == 'a' ? MessageAnswer::Abort : c == 'r' ? MessageAnswer::Retry : MessageAnswer::Ignore;
    }
}

MessageAnswer CliHost::showMessage(const MessageBoxRequest& box) {
    // A box with only OK is printed and needs no answer.
    if (box.buttons == MessageButtons::Ok) {
        printLine(plain(box.text));
        return MessageAnswer::Ok;
    }
    // Every question is shown with the answer it got, quiet or not: the output tells what was decided.
    if (std::optional<MessageAnswer> answer = answerFromOptions(box)) {
        printLine(plain(box.text) + QStringLiteral(" → ") + answerName(*answer));
        return *answer;
    }
    if (m_interactive)
        return prompt(box);
    // No option and nobody to ask: keep what exists, abort on errors, open nothing.
    const MessageAnswer safe = box.buttons == MessageButtons::AbortRetryIgnore ? MessageAnswer::Abort
                               : box.question == Question::KeepAllThumbnails   ? MessageAnswer::Yes
                                                                               : MessageAnswer::No;
    printLine(plain(box.text) + QStringLiteral(" → ") + answerName(safe));
    return safe;
}

// Each note is printed only if its count is above 0. %1 is the count and %2 is the first file's
// display name and reason.
void CliHost::report(const RunNotes& notes) {
    const auto say = [this](const RunNote& note, const QString& text) {
        if (note.count > 0)
            printLine(text.arg(QString::number(note.count),
                               displayName(note.firstPath) + QStringLiteral(": ") + note.firstReason));
    };
    say(notes.thumbnailsNotWritten,
        QCoreApplication::translate("cli", "veldrin-cli: warning: %1 thumbnail(s) could not be written, the "
                                           "entries show the pictures instead; the first: %2"));
    say(notes.conversionsNotWritten,
        QCoreApplication::translate("cli", "veldrin-cli: warning: %1 picture(s) could not be converted to "
                                           "JPEG, the entries show the original files; the first: %2"));
    say(notes.damagedPictures, QCoreApplication::translate(
                                   "cli", "veldrin-cli: warning: %1 picture(s) are damaged and were shown as "
                                          "far as their data went; the first: %2"));
    say(notes.thumbnailsLeftOut,
        QCoreApplication::translate(
            "cli",
            "veldrin-cli: warning: %1 existing thumbnail(s) were kept and are not used, the entries show "
            "the pictures instead (--thumbnails=overwrite renews them); the first: %2"));
}

void CliHost::openFile(const QString& fileName, const QString& folder) {
    // A failed open is reported on the output and not returned to the caller.
    if (!openWithAssociatedProgram(folder + fileName))
        printLine(QCoreApplication::translate("cli", "No program could open %1").arg(folder + fileName));
}

QString CliHost::associatedProgram(const QString& fileName, const QString& folder) {
    // Only forwards to FindAssociatedProgram with the same arguments.
    return FindAssociatedProgram(fileName, folder);
}

} // namespace veldrin
