// SPDX-License-Identifier: MIT

#include "desktop_terminal.h"
#include "startup/startup.h"
#include "startup/translations.h"
#include "ui/desktop_start.h"

#include <QApplication>

#include <memory>

// Terminal answers come first, then the display check. Only the QApplication constructor runs
// under OpeningDisplay.
int main(int argc, char** argv) {
    if (const std::optional<int> status = veldrin::answerOnTerminal(argc, argv))
        return *status;
    if (!veldrin::displayNamed()) {
        veldrin::reportNoDisplay(argc, argv);
        return 1;
    }
    auto opening = std::make_unique<veldrin::OpeningDisplay>();
    QApplication app(argc, argv);
    // Reset right after the display opens, so held messages are passed on and later fatal messages
    // get Qt's usual handling.
    opening.reset();
    const auto translations = veldrin::installTranslations(veldrin::executableFolder());
    veldrin::pinLocalTimeZone();
    const auto window = veldrin::ui::startDesktop(QCoreApplication::arguments(), veldrin::executableFolder());
    return app.exec();
}
