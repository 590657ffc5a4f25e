// SPDX-License-Identifier: MIT

#pragma once

#include "collect/found_file.h"
#include "startup/run_host.h"
#include "startup/settings_access.h"

#include <QString>

namespace veldrin {

// Whether a file name passes the extension list (OBJTYPE) and is not one of the program's own
// thumbnails (CREATESPIC, SPICNAME, SPICNAME_DIST).
bool IsTargetFile(const QString& fileName, const SettingsAccess& settings);

// Lists root + subFolder, appends the accepted files to list from startIndex on, and, when
// includeSubfolders is set, searches every subfolder below it the same way. Returns the number of
// elements now in the list, or -1 when the user chose Abort after an error, in this folder or in any
// folder below it. A folder that does not exist gives nothing; hidden entries (names starting with
// ".") are never found. A symbolic link to a file is listed as a file; a link to a folder is followed
// only with followFolderLinks, and no folder is searched twice, however many links lead to it.
int SearchFile(const QString& root, const QString& subFolder, bool includeSubfolders, FoundFileList& list,
               int startIndex, const SettingsAccess& settings, RunHost& host, bool followFolderLinks = false);

// The folder with every symbolic link resolved, ending in "/"; empty when it cannot be resolved.
// A folder of the tree lies inside it when its real folder starts with the root's.
QString realFolder(const QString& folder);

} // namespace veldrin
