// SPDX-License-Identifier: MIT

#include "startup/startup.h"

#include "startup/native_name.h"
#include "startup/program_places.h"
#include "startup/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace veldrin {

// "/opt/v" becomes "/opt/v/", and an empty folder becomes "/".
QString withTrailingSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString executableFolder() {
    QString folder;
    if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    // With no application object, or an empty answer from it, the folder comes from
    // /proc/self/exe. section(0, -2) drops the last segment: "/opt/v/veldrin" gives "/opt/v".
    if (folder.isEmpty())
        folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return withTrailingSlash(folder);
}

// A settings file already in the program folder wins. Next comes the program folder if it can be
// written to. Only then is the veldrin folder under the XDG configuration folder used.
QString settingsFilePathFor(const QString& programFolder) {
    const QString inProgramFolder = withTrailingSlash(programFolder) + QLatin1String(kSettingsFileName);
    if (QFileInfo::exists(inProgramFolder))
        return inProgramFolder;
    // The effective user is the one that will write; access() would ask about the real one.
    const QByteArray native = toNativeName(programFolder);
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) == 0)
        return inProgramFolder;
    const QString folder =
        xdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/veldrin");
    // Failing here is harmless: reading finds no file, and saving then fails silently.
    QDir().mkpath(folder);
    return folder + u'/' + QLatin1String(kSettingsFileName);
}

StartupState runStartup(const QString& commandLine, const QString& programFolder) {
    StartupState state;
    const QString folder = withTrailingSlash(programFolder);
    // The message uses CRLF between its two fields and carries the folder with its trailing slash.
    if (!commandLine.isEmpty()) {
        state.StartedWithCommandLine = true;
        state.commandLineMessage =
            QStringLiteral("path=") + folder + QStringLiteral("\r\ncommand=") + commandLine;
    }
    const ProgramPlaces places = programPlaces(folder);
    state.searchFolder = places.searchFolder;
    state.SettingsFilePath = places.settingsFile;
    state.settings = readSettingsFile(state.SettingsFilePath, places.searchFolder);
    // ProgramFolder is set only for a normal start; a command-line start leaves it as StartupState
    // has it.
    if (!state.StartedWithCommandLine)
        state.ProgramFolder = places.outputFolder;
    return state;
}

void pinLocalTimeZone() {
    // An existing TZ setting is kept; only an empty or unset TZ is set.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

bool SaveSettingsIfAllowed(const StartupState& state) {
    // A command-line start never writes settings, so the flag passed on below is always false.
    if (state.StartedWithCommandLine)
        return false;
    return SaveSettingsFile(state.settings, state.SettingsFilePath, state.StartedWithCommandLine);
}

} // namespace veldrin
