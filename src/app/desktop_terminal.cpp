// SPDX-License-Identifier: MIT

#include "desktop_terminal.h"

#include "startup/startup.h"
#include "startup/translations.h"

#include <QCoreApplication>
#include <QMessageLogContext>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace veldrin {
namespace {

// Translated at call time, so installTranslations must already have run under a QCoreApplication,
// as answerOnTerminal arranges.
QString helpText() {
    return QCoreApplication::translate(
        "cli", "Usage: veldrin [--help | --version]\n"
               "The desktop program of VELDRIN: it makes an HTML catalogue of a folder of pictures.\n"
               "Its window holds every setting; veldrin-cli makes the same pages from the command line.\n"
               "\n"
               "  --help     show this help and exit\n"
               "  --version  show the version and exit\n"
               "\n"
               "Any other command line only shows the program's folder and the command line in a\n"
               "box, and closing the window then leaves the settings file as it is. See veldrin(1).\n");
}

// Flushed at once so the text is out before the program returns its status or goes on.
void printLine(std::FILE* out, const QString& text) {
    std::fputs(text.toUtf8().constData(), out);
    std::fflush(out);
}

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

// Filled only by whileOpening while an OpeningDisplay lives; its destructor empties it.
QList<HeldMessage> held;

// Fatal messages end the program with status 1 through std::_Exit, which runs no atexit handlers
// or static destructors. Every other message is kept for later.
void whileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // No application and no translation yet: the source text.
        std::fputs("veldrin: cannot open the display to show the window on; veldrin-cli works without one\n",
                   stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    // The category is copied because the context is only good during this call. A null category is
    // kept as an empty text.
    held.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
}

} // namespace

// Only a command line of exactly one argument can be answered here. "--help --version" has argc 3
// and goes on to the window.
std::optional<int> answerOnTerminal(int argc, char** argv) {
    if (argc != 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0) {
        // An application of the core alone carries the translation; it needs no display.
        QCoreApplication app(argc, argv);
        const Translations translations = installTranslations(executableFolder());
        printLine(stdout, helpText());
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        // The version text is not translated, so it needs no application object.
        std::fputs("veldrin " VELDRIN_VERSION "\n", stdout);
        return 0;
    }
    return std::nullopt;
}

// Any one of the three variables being non-empty counts. Whether that display can really be opened
// is learned only later, while OpeningDisplay lives.
bool displayNamed() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void reportNoDisplay(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Translations translations = installTranslations(executableFolder());
    printLine(stderr,
              QCoreApplication::translate("cli", "veldrin: no display to show the window on (DISPLAY and "
                                                 "WAYLAND_DISPLAY are not set); veldrin-cli works without "
                                                 "one\n"));
}

OpeningDisplay::OpeningDisplay() {
    m_previous = qInstallMessageHandler(whileOpening);
}

// The previous handler is restored first, and held is swapped out before the replay, so replayed
// messages go through the restored handler, not back into held. Each message is replayed with only
// its category. Without a previous handler, the text goes to stderr in the local 8-bit encoding.
OpeningDisplay::~OpeningDisplay() {
    qInstallMessageHandler(m_previous);
    const QList<HeldMessage> messages = std::exchange(held, {});
    for (const HeldMessage& m : messages) {
        const QByteArray category = m.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        if (m_previous)
            m_previous(m.type, context, m.text);
        else
            std::fprintf(stderr, "%s\n", m.text.toLocal8Bit().constData());
    }
}

} // namespace veldrin
