// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace veldrin {

// The desktop program's answers on the terminal, given before any window exists: --help and
// --version as the whole command line print their text on standard output and end with status 0.
// Every other command line gives nothing here and goes on to the window.
std::optional<int> answerOnTerminal(int argc, char** argv);

// Whether a window can be shown at all: a display is named, or QT_QPA_PLATFORM picks a platform.
// Without one the program says so in one line on standard error and ends with status 1.
bool displayNamed();
void reportNoDisplay(int argc, char** argv);

// While it lives, a display that is named but cannot be opened ends the program with one line and
// status 1 instead of Qt's abort; the platform's own chatter meanwhile is held back and passed on
// when the display did open.
class OpeningDisplay {
public:
    OpeningDisplay();
    ~OpeningDisplay();
    OpeningDisplay(const OpeningDisplay&) = delete;
    OpeningDisplay& operator=(const OpeningDisplay&) = delete;

private:
    QtMessageHandler m_previous;
};

} // namespace veldrin
