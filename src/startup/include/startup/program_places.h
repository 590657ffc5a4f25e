// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace veldrin {

// Whether the program whose folder is programFolder runs from an installation: that folder is the
// bin/ of a prefix holding the programs' module folder (lib/veldrin/), and no JPEG module sits
// beside the program, as one does in a build tree and in an unpacked portable folder.
bool runsInstalled(const QString& programFolder);

// Where a program keeps its things. A build tree or a portable folder keeps them in its own folder;
// an installed program, whoever runs it, never writes there and uses the user's own folders.
struct ProgramPlaces {
    bool installed = false;
    QString settingsFile; // veldrin.ini
    QString searchFolder; // FOLDER's default, searched when FOLDER is empty; ends in "/"
    QString outputFolder; // the "program folder" that OUTFOLDER writes into; ends in "/"
};

// Installed: $XDG_CONFIG_HOME/veldrin/veldrin.ini, the user's pictures folder (else the home
// folder), and $XDG_DATA_HOME/veldrin/. Otherwise the program folder for all three, with the
// settings file moving to $XDG_CONFIG_HOME only when the folder cannot be written.
ProgramPlaces programPlaces(const QString& programFolder);

// The value of an XDG base-directory variable when it is an absolute path, else the home folder
// followed by fallback (".config", ".local/share"); without a trailing "/".
QString xdgBaseFolder(const char* variable, const QString& fallback);

// Makes the folder that OUTFOLDER writes into, when a run is about to write there: an installed
// program's per-user folder need not exist before. A failure shows as the run's own path error.
void prepareOutputFolder(const QString& outputFolder, bool outputThere);

} // namespace veldrin
