// SPDX-License-Identifier: MIT

#include "scripted_host.h"

namespace veldrin::testing {

QStringList ScriptedHost::boxTexts() const {
    QStringList texts;
    for (const Box& box : m_boxes)
        texts << box.request.text;
    return texts;
}

void ScriptedHost::setAssociation(const QString& suffix, const QString& program) {
    // Entries keep their insertion order and are stored lower case, so when several suffixes
    // match, the first one registered wins and a later duplicate is never reached.
    m_associations.emplace_back(suffix.toLower(), program);
}

void ScriptedHost::setInfo(const QString& text) {
    m_infos << text;
    // The prefix works only once: it is cleared on its first match, so a test that calls
    // setStop(false) afterwards is not stopped again by later texts with the same start.
    if (!m_stopPrefix.isEmpty() && text.startsWith(m_stopPrefix)) {
        m_stop = true;
        m_stopPrefix.clear();
    }
}

void ScriptedHost::processEvents() {
    if (m_eventsHook)
        m_eventsHook();
}

MessageAnswer ScriptedHost::showMessage(const MessageBoxRequest& box) {
    MessageAnswer answer;
    // Scripted answers are taken in order for every box, including boxes with only OK, so an OK
    // box still uses up one scripted answer even though it always answers Ok.
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    } else if (box.buttons == MessageButtons::Ok) {
        answer = MessageAnswer::Ok;
    } else {
        m_unexpected = true;
        answer = box.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Abort;
    }
    if (box.buttons == MessageButtons::Ok)
        answer = MessageAnswer::Ok;
    m_boxes.push_back({box, answer});
    return answer;
}

QString ScriptedHost::associatedProgram(const QString& fileName, const QString& folder) {
    (void)folder;
    const QString lower = fileName.toLower();
    for (const auto& [suffix, program] : m_associations) {
        // Compares against the end of the lower-cased name, so ".jpg" also matches "A.JPG"; the
        // folder plays no part.
        if (lower.endsWith(suffix))
            return program;
    }
    return m_fallbackProgram;
}

} // namespace veldrin::testing
