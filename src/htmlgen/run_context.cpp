// SPDX-License-Identifier: MIT

#include "htmlgen/run_context.h"

#include "collect/search.h"

namespace veldrin {

// page_writer uses this to pick the frame layout, the BASE target and whether the list file is the
// index.
bool RunContext::splitMode() const {
    return on(u"FILELIMIT") || on(u"DIVFOLDER");
}

bool RunContext::frameMode() const {
    return on(u"USEFRAME") && outputType() != u"0";
}

bool RunContext::absoluteLinks() const {
    return !on(u"PATHTYPE") || on(u"OUTFOLDER");
}

// Returns what guard.step reports for writing the line.
bool RunContext::write(OutputFile& file, const QString& line) {
    return guard.step([&] { file.writeLine(line); });
}

// Only checked when folder links are followed and the folder is a subfolder. A subfolder counts as
// inside when its resolved path starts with the resolved TargetFolder, and a folder that does not
// resolve counts as outside.
bool RunContext::mayWriteIn(const QString& subFolder) {
    if (!env.values.followFolderLinks || subFolder.isEmpty())
        return true;
    // The list is sorted by folder: one resolution per folder.
    if (m_checkedFolder.isNull() || subFolder != m_checkedFolder) {
        // The resolved TargetFolder is worked out once per run; after that, only a change of
        // subfolder triggers a new resolution.
        if (m_realTarget.isNull())
            m_realTarget = realFolder(TargetFolder);
        const QString real = realFolder(TargetFolder + subFolder);
        m_checkedFolder = subFolder;
        m_checkedInside = !real.isEmpty() && !m_realTarget.isEmpty() && real.startsWith(m_realTarget);
    }
    return m_checkedInside;
}

} // namespace veldrin
