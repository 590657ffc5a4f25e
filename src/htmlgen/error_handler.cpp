// SPDX-License-Identifier: MIT

#include "htmlgen/error_handler.h"

#include "startup/errors.h"
#include "startup/startup.h"

#include <QCoreApplication>
#include <new>

namespace veldrin {

// Runs work again and again until it completes or the run ends. A VeldrinError supplies the kind
// and the description; bad_alloc gets a fixed memory message and keeps the kind Other. The result
// is true on success and false when the step is skipped; ending the run sets m_ended and throws
// RunEnded.
bool ErrorHandler::step(const std::function<void()>& work) {
    for (;;) {
        QString description;
        // Declared inside the loop, so each retry starts again from Other.
        ErrorKind kind = ErrorKind::Other;
        try {
            work();
            return true;
        } catch (const VeldrinError& e) {
            kind = e.kind();
            description = e.description();
        } catch (const std::bad_alloc&) {
            description = QCoreApplication::translate("htmlgen", "メモリが不足しています。");
        }
        m_host.beep();
        const QString caption = AppTitle() + QCoreApplication::translate("htmlgen", " エラー");
        if (kind == ErrorKind::PathNotFound) {
            // The fixed text alone names neither the file nor the reason.
            m_host.showMessage({QCoreApplication::translate("htmlgen", "ファイル名又は､パス名が不正です｡") +
                                    QStringLiteral("\r\n") + description,
                                caption, MessageButtons::Ok, MessageIcon::Critical});
            m_ended = true;
            throw RunEnded{};
        }
        // An overflow skips the step with only the beep and no dialog.
        if (kind == ErrorKind::Overflow)
            return false;
        const MessageAnswer answer = m_host.showMessage(
            {description, caption, MessageButtons::AbortRetryIgnore, MessageIcon::Critical});
        // Retry runs work again from its start, so work must tolerate being repeated after a
        // partial failure.
        if (answer == MessageAnswer::Retry)
            continue;
        if (answer == MessageAnswer::Ignore)
            return false;
        m_ended = true;
        throw RunEnded{};
    }
}

} // namespace veldrin
