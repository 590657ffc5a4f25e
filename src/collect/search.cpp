// SPDX-License-Identifier: MIT

#include "collect/search.h"

#include "startup/atomic_write.h"
#include "startup/errors.h"
#include "startup/native_name.h"
#include "startup/startup.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace veldrin {
namespace {

// The settings that decide which files are targets. Read once per folder: nothing can change
// them while one folder is listed, since events run only between folders.
struct TargetFilter {
    bool everyFile = false;
    std::vector<QString> dottedExtensions; // upper case, up to the first empty item
    bool excludeThumbnails = false;
    QString affix;
    bool affixAfterName = false;

    explicit TargetFilter(const SettingsAccess& settings)
        : excludeThumbnails(isOn(settings, u"CREATESPIC")), affix(settings.value(u"SPICNAME").toUpper()),
          affixAfterName(settings.value(u"SPICNAME_DIST") == u"1") {
        const QString extensions = settings.value(u"OBJTYPE");
        everyFile = extensions.isEmpty();
        for (const QString& item : extensions.split(u',')) {
            if (item.isEmpty())
                break; // an empty item ends the list
            dottedExtensions.push_back(u'.' + item.toUpper());
        }
    }

    bool accepts(const QString& name) const {
        if (!everyFile && !hasListedExtension(name))
            return false;
        if (!excludeThumbnails || !tailEqualsUpper(name, u".JPG"))
            return true;
        const QString base = name.left(name.size() - 4).toUpper();
        return affixAfterName ? !base.endsWith(affix) : !base.startsWith(affix);
    }

    bool hasListedExtension(const QString& name) const {
        for (const QString& dotted : dottedExtensions) {
            if (tailEqualsUpper(name, dotted))
                return true;
        }
        return false;
    }

    // Whether the last upper.size() characters of name, upper-cased, equal upper. Plain ASCII
    // tails, nearly every file name, are compared in place; others the long way, since
    // upper-casing can change a text's length.
    static bool tailEqualsUpper(const QString& name, QStringView upper) {
        const qsizetype n = upper.size();
        if (name.size() >= n) {
            const QChar* tail = name.constData() + name.size() - n;
            bool ascii = true;
            for (qsizetype i = 0; i < n && ascii; ++i)
                ascii = tail[i].unicode() < 0x80;
            if (ascii) {
                for (qsizetype i = 0; i < n; ++i) {
                    char16_t c = tail[i].unicode();
                    if (c >= u'a' && c <= u'z')
                        c = static_cast<char16_t>(c - (u'a' - u'A'));
                    if (c != upper[i].unicode())
                        return false;
                }
                return true;
            }
        }
        return name.right(n).toUpper() == upper;
    }
};

using FolderId = std::pair<dev_t, ino_t>;

struct SearchState {
    const SettingsAccess& settings;
    RunHost& host;
    bool followFolderLinks = false;
    std::vector<FolderId> searched; // every folder searched so far: none is searched twice
    QString realRoot;               // the root with every link resolved, once a link is followed
};

// Whether folder lies inside the searched tree once links are resolved.
bool inside(SearchState& state, const QString& root, const QString& folder) {
    if (state.realRoot.isNull())
        state.realRoot = realFolder(root);
    const QString real = realFolder(folder);
    return !real.isEmpty() && !state.realRoot.isEmpty() && real.startsWith(state.realRoot);
}

enum class ErrorChoice { Retry, Ignore, Abort };

ErrorChoice askAboutError(RunHost& host, const VeldrinError& error) {
    host.beep();
    const MessageAnswer answer =
        host.showMessage({QStringLiteral("SearchFile:") + error.description(),
                          AppTitle() + QCoreApplication::translate("collect", " エラー"),
                          MessageButtons::AbortRetryIgnore, MessageIcon::Critical});
    if (answer == MessageAnswer::Retry)
        return ErrorChoice::Retry;
    if (answer == MessageAnswer::Ignore)
        return ErrorChoice::Ignore;
    return ErrorChoice::Abort;
}

class DirCloser {
public:
    explicit DirCloser(DIR* dir) : m_dir(dir) {}
    ~DirCloser() {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirCloser(const DirCloser&) = delete;
    DirCloser& operator=(const DirCloser&) = delete;

private:
    DIR* m_dir;
};

enum class EntryKind { File, Folder, Other };

int searchFolder(const QString& root, const QString& subFolder, bool includeSubfolders, FoundFileList& list,
                 int startIndex, SearchState& state, bool outside) {
    RunHost& host = state.host;
    host.setInfo(QCoreApplication::translate("collect", "ファイル検索中... %1").arg(root + subFolder));
    host.processEvents();
    if (host.stopRequested())
        return startIndex;

    const QString folder = root + subFolder;
    const QByteArray nativeFolder = toNativeName(folder);
    int index = startIndex;
    const TargetFilter filter(state.settings);

    DIR* dir = nullptr;
    for (;;) {
        dir = ::opendir(nativeFolder.constData());
        // A folder that is not there holds no files; only other failures are worth a question.
        if (dir || errno == ENOENT || errno == ENOTDIR)
            break;
        const ErrorChoice choice = askAboutError(host, fileError(errno, folder, false));
        if (choice == ErrorChoice::Abort)
            return -1;
        if (choice == ErrorChoice::Ignore)
            break;
    }
    if (!dir)
        return index;
    DirCloser closer(dir);

    struct stat self {};
    if (::fstat(::dirfd(dir), &self) == 0) {
        const FolderId id{self.st_dev, self.st_ino};
        if (std::find(state.searched.begin(), state.searched.end(), id) != state.searched.end())
            return index; // reached again through a link: listed once, and no loop recurses forever
        state.searched.push_back(id);
    }

    // Subfolders are searched after the listing, in listing order; those reached through a link
    // are marked, since they may lie outside the tree.
    std::vector<std::pair<QString, bool>> subfolders;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno == 0)
                break;
            const ErrorChoice choice = askAboutError(host, fileError(errno, folder, false));
            if (choice == ErrorChoice::Abort)
                return -1;
            if (choice == ErrorChoice::Ignore)
                break;
            continue;
        }
        const char* name = entry->d_name;
        if (name[0] == '.') {
            // ".", ".." and hidden entries. What a killed run of ours left (an unfinished thumbnail,
            // say) goes now that the folder is read anyway; where it cannot, it is merely hidden.
            // Nothing is removed outside the tree.
            if (!outside && isStaleTemporary(name))
                (void)::unlinkat(::dirfd(dir), name, 0);
            continue;
        }

        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems do not say; the entry itself tells whether it is a link.
            struct stat st {};
            if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISLNK(st.st_mode)   ? DT_LNK
                       : S_ISDIR(st.st_mode) ? DT_DIR
                       : S_ISREG(st.st_mode) ? DT_REG
                                             : DT_UNKNOWN;
        }
        EntryKind kind = EntryKind::Other;
        if (type == DT_DIR)
            kind = EntryKind::Folder;
        else if (type == DT_REG)
            kind = EntryKind::File;
        else if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st {};
            bool skip = false;
            while (::fstatat(::dirfd(dir), name, &st, 0) != 0) {
                // A link to nothing names no file at all.
                if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) {
                    skip = true;
                    break;
                }
                const ErrorChoice choice =
                    askAboutError(host, fileError(errno, folder + fromNativeName(name), false));
                if (choice == ErrorChoice::Abort)
                    return -1;
                if (choice == ErrorChoice::Ignore) {
                    skip = true;
                    break;
                }
            }
            // A link to a file lists that file; a link to a folder is followed only on request, as
            // find and rsync do: it may lead anywhere, and thumbnails are written where it leads.
            if (!skip && S_ISDIR(st.st_mode) && state.followFolderLinks)
                subfolders.emplace_back(fromNativeName(name) + u'/', type == DT_LNK);
            else if (!skip && S_ISREG(st.st_mode))
                kind = EntryKind::File;
        }

        if (kind == EntryKind::Folder) {
            subfolders.emplace_back(fromNativeName(name) + u'/', false);
        } else if (kind == EntryKind::File) {
            QString fileName = fromNativeName(name);
            if (filter.accepts(fileName)) {
                FoundFile found{subFolder, std::move(fileName)};
                if (static_cast<size_t>(index) < list.size())
                    list[static_cast<size_t>(index)] = std::move(found);
                else
                    list.push_back(std::move(found));
                ++index;
            }
        }
        // Sockets, pipes and devices are not picture files.
    }

    if (includeSubfolders) {
        for (const auto& [sub, linked] : subfolders) {
            FoundFileList found;
            const bool away = outside || (linked && !inside(state, root, root + subFolder + sub));
            const int count = searchFolder(root, subFolder + sub, true, found, 0, state, away);
            // Abort in a subfolder ends the whole search: a catalogue that silently lacks a folder
            // must not replace the earlier one.
            if (count < 0)
                return -1;
            if (count > 0) {
                list.resize(static_cast<size_t>(index));
                list.insert(list.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.begin() + count));
                index += count;
            }
        }
    }
    return index;
}

} // namespace

QString realFolder(const QString& folder) {
    char* real = ::realpath(toNativeName(folder).constData(), nullptr);
    if (!real)
        return {};
    QString result = withTrailingSlash(fromNativeName(real));
    std::free(real);
    return result;
}

bool IsTargetFile(const QString& fileName, const SettingsAccess& settings) {
    return TargetFilter(settings).accepts(fileName);
}

int SearchFile(const QString& root, const QString& subFolder, bool includeSubfolders, FoundFileList& list,
               int startIndex, const SettingsAccess& settings, RunHost& host, bool followFolderLinks) {
    SearchState state{settings, host, followFolderLinks, {}, {}};
    return searchFolder(root, subFolder, includeSubfolders, list, startIndex, state, false);
}

} // namespace veldrin
