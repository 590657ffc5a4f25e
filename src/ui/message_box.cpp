// SPDX-License-Identifier: MIT

#include "ui/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace veldrin::ui {
namespace {

MessageBoxScript* s_script = nullptr;

struct ButtonDef {
    MessageAnswer answer;
    QString caption;
    QMessageBox::ButtonRole role;
};

std::vector<ButtonDef> buttonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return {{MessageAnswer::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole}};
    case MessageButtons::YesNo:
        return {
            {MessageAnswer::Yes, QCoreApplication::translate("MessageBox", "はい(&Y)"), QMessageBox::YesRole},
            {MessageAnswer::No, QCoreApplication::translate("MessageBox", "いいえ(&N)"),
             QMessageBox::NoRole}};
    case MessageButtons::AbortRetryIgnore:
        return {{MessageAnswer::Abort, QCoreApplication::translate("MessageBox", "中止(&A)"),
                 QMessageBox::RejectRole},
                {MessageAnswer::Retry, QCoreApplication::translate("MessageBox", "再試行(&R)"),
                 QMessageBox::AcceptRole},
                {MessageAnswer::Ignore, QCoreApplication::translate("MessageBox", "無視(&I)"),
                 QMessageBox::DestructiveRole}};
    }
    return {};
}

// A message box breaks a line that is wider than about half the screen wherever it likes, which cuts
// Japanese in the middle of a phrase. The text is given room for its longest line instead, as far as
// the screen allows: QMessageBox never grows wider than its own limit, a little less than the screen.
void keepLinesWhole(QMessageBox& dialog, const QString& text, const QWidget* parent) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!label || !screen)
        return;
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    int longest = 0;
    for (const QString& line : text.split(u'\n'))
        longest = std::max(longest, metrics.horizontalAdvance(line) + 2);
    const int available = screen->availableGeometry().width();
    const int boxLimit = available <= 1024 ? available : std::min(available - 480, 1000);
    const int besideText = 120; // the icon, the margins and the frame
    label->setMinimumWidth(std::min(longest, boxLimit - besideText));
}

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

MessageAnswer safeAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::YesNo              ? MessageAnswer::No
           : buttons == MessageButtons::AbortRetryIgnore ? MessageAnswer::Abort
                                                         : MessageAnswer::Ok;
}

} // namespace

MessageBoxScript::MessageBoxScript() {
    s_script = this;
}

MessageBoxScript::~MessageBoxScript() {
    if (s_script == this)
        s_script = nullptr;
}

MessageAnswer MessageBoxScript::take(const MessageBoxRequest& box) {
    MessageAnswer answer = safeAnswer(box.buttons);
    if (m_next < static_cast<int>(m_answers.size()))
        answer = m_answers[static_cast<size_t>(m_next++)];
    else
        m_unexpected = true;
    m_boxes.push_back({box, answer});
    return answer;
}

MessageAnswer showMessageBox(QWidget* parent, const MessageBoxRequest& box) {
    if (s_script)
        return s_script->take(box);

    QString text = box.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox dialog(iconOf(box.icon), box.caption, text, QMessageBox::NoButton, parent);
    dialog.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QPushButton*, MessageAnswer>> buttons;
    for (const ButtonDef& def : buttonsOf(box.buttons))
        buttons.emplace_back(dialog.addButton(def.caption, def.role), def.answer);
    dialog.setDefaultButton(buttons.front().first);
    keepLinesWhole(dialog, text, parent);
    // Escape answers as the old platform did: OK, or No; an error box must be answered by a button.
    if (box.buttons != MessageButtons::AbortRetryIgnore)
        dialog.setEscapeButton(buttons.back().first);

    // A run shows the wait cursor; the box itself wants the ordinary one.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    dialog.exec();
    if (busy)
        QApplication::restoreOverrideCursor();

    for (const auto& [button, answer] : buttons) {
        if (dialog.clickedButton() == button)
            return answer;
    }
    return safeAnswer(box.buttons); // closed without a button
}

} // namespace veldrin::ui
