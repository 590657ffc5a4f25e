// SPDX-License-Identifier: MIT

#include "window_run_host.h"

#include "htmlgen/desktop.h"
#include "startup/startup.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace veldrin::ui {

// Only references are kept, so the window, the label and the stop flag must all outlive the host.
// opener starts as openWithAssociatedProgram; it is public and can be replaced.
WindowRunHost::WindowRunHost(QWidget& window, QLabel& info, const bool& stopRequested)
    : opener(openWithAssociatedProgram), m_window(window), m_info(info), m_stopRequested(stopRequested) {}

void WindowRunHost::setInfo(const QString& text) {
    m_info.setText(text);
}

void WindowRunHost::setCaption(const QString& text) {
    m_window.setWindowTitle(text);
}

// Handles the application's pending events while a run holds the thread, so the window keeps
// painting and responding.
void WindowRunHost::processEvents() {
    QCoreApplication::processEvents();
}

void WindowRunHost::beep() {
    QApplication::beep();
}

MessageAnswer WindowRunHost::showMessage(const MessageBoxRequest& box) {
    return showMessageBox(&m_window, box);
}

// The window's own screen is used, or else the primary screen. Sizes come from the screen
// geometry, and the dots per inch are the logical values.
ScreenSize WindowRunHost::screenSize() const {
    ScreenSize size;
    const QScreen* screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return size; // no screen at all: the size veldrin-cli assumes
    size.widthPixels = screen->geometry().width();
    size.heightPixels = screen->geometry().height();
    size.dotsPerInchX = screen->logicalDotsPerInchX();
    size.dotsPerInchY = screen->logicalDotsPerInchY();
    return size;
}

// folder and fileName are joined as they are, so folder must end with its separator. When opener
// returns false, a warning box naming the path is shown and the call waits until it is dismissed.
void WindowRunHost::openFile(const QString& fileName, const QString& folder) {
    if (opener(folder + fileName))
        return;
    // The old shell call failed silently; a user who asked to see the list deserves to know.
    showMessageBox(&m_window, {QCoreApplication::translate(
                                   "WindowRunHost", "ファイル（%1）を開くプログラムが見つかりませんでした。")
                                   .arg(folder + fileName),
                               AppTitle(), MessageButtons::Ok, MessageIcon::Warning});
}

// The result comes from FindAssociatedProgram, with the same file name and folder.
QString WindowRunHost::associatedProgram(const QString& fileName, const QString& folder) {
    return FindAssociatedProgram(fileName, folder);
}

} // namespace veldrin::ui
