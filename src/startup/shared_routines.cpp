// SPDX-License-Identifier: MIT

#include "startup/shared_routines.h"

#include "startup/errors.h"
#include "startup/native_name.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veldrin {

// Items are counted from 1 and the list gets a closing comma, so the last item ends in a comma
// like the others. For "a,b,c" and index 2 the first pass drops "a," and the second returns "b".
// An index of 0 or less, an index past the end, or an empty item such as the middle of "a,,c"
// gives an empty string.
QString GetListItem(const QString& list, int index) {
    QString rest = list + u',';
    for (int i = 1; i <= index; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0)
            break;
        // Each item before the wanted one is removed along with its comma, so the wanted item
        // always starts the string.
        if (i < index)
            rest.remove(0, comma + 1);
        else if (comma > 0)
            return rest.left(comma);
    }
    return {};
}

namespace {

// A name whose last path segment starts with a dot counts as absent unless hiddenToo is set. A
// missing path, or one with a non-folder inside it, gives false. Any other stat failure throws.
// stat follows symbolic links, and folders and devices give false.
bool regularFileExists(const QString& path, bool hiddenToo) {
    const QString name = path.section(u'/', -1);
    if (!hiddenToo && name.startsWith(u'.'))
        return false;
    const QByteArray native = toNativeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        throw fileError(errno, path, false);
    }
    return S_ISREG(st.st_mode);
}

} // namespace

bool FileExists(const QString& path) {
    return regularFileExists(path, false);
}

bool AnyFileExists(const QString& path) {
    return regularFileExists(path, true);
}

// Gives false when the source cannot be stat'd, the destination cannot be opened, or setting or
// closing fails.
bool CopyFileTimes(const QString& source, const QString& destination) {
    struct stat st {};
    if (::stat(toNativeName(source).constData(), &st) != 0)
        return false;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // Opened for writing, without creating it: a folder, a read-only file or a missing one fails.
    // O_NONBLOCK keeps a named pipe without a reader from blocking.
    const int fd =
        ::open(toNativeName(destination).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool set = ::futimens(fd, times) == 0;
    // close runs even when futimens failed, so the descriptor is always released.
    return ::close(fd) == 0 && set;
}

// The nanoseconds are cut down to whole milliseconds, not rounded: 10 s and 999999999 ns gives
// 10999 ms. Any stat failure gives no value.
std::optional<QDateTime> modificationTime(const QString& path) {
    struct stat st {};
    if (::stat(toNativeName(path).constData(), &st) != 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000 +
                                          st.st_mtim.tv_nsec / 1000000);
}

} // namespace veldrin
