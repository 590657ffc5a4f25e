// SPDX-License-Identifier: MIT

#include "startup/program_places.h"

#include "startup/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veldrin {

bool runsInstalled(const QString& programFolder) {
    const QString folder = withTrailingSlash(programFolder);
    // The module's name as the thumbnails' loader looks for it beside the program.
    if (QFileInfo::exists(folder + QStringLiteral("SaveJPG.DLL")))
        return false;
    return QFileInfo(QDir::cleanPath(folder + QStringLiteral(VELDRIN_BIN_TO_MODULE_DIR))).isDir();
}

QString xdgBaseFolder(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    // The base-directory rules ignore a relative value.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + fallback);
}

ProgramPlaces programPlaces(const QString& programFolder) {
    const QString folder = withTrailingSlash(programFolder);
    ProgramPlaces places;
    places.installed = runsInstalled(folder);
    if (!places.installed) {
        places.settingsFile = settingsFilePathFor(folder);
        places.searchFolder = folder;
        places.outputFolder = folder;
        return places;
    }
    const QString config =
        xdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/veldrin");
    // Failing here is harmless: reading finds no file, and saving then says why it failed.
    QDir().mkpath(config);
    places.settingsFile = config + u'/' + QLatin1String(kSettingsFileName);
    // Qt reads the pictures folder from user-dirs.dirs; a user without one gets ~/Pictures, which
    // need not exist.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    places.searchFolder =
        withTrailingSlash(!pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    places.outputFolder =
        xdgBaseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/veldrin/");
    return places;
}

void prepareOutputFolder(const QString& outputFolder, bool outputThere) {
    // An empty folder is the window's command-line start, where this output is not offered.
    if (outputThere && !outputFolder.isEmpty())
        QDir().mkpath(outputFolder);
}

} // namespace veldrin
