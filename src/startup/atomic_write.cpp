// SPDX-License-Identifier: MIT

#include "startup/atomic_write.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace veldrin {
namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file that path names once symbolic links are followed, even when it does not exist yet:
// writing goes through a link to that file, so the link stays a link.
std::string linkTarget(const char* path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            break;
        char next[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), next, sizeof next);
        if (n <= 0 || n == static_cast<ssize_t>(sizeof next))
            break;
        const std::string link(next, static_cast<std::size_t>(n));
        target = link.front() == '/' ? link : folderOf(target) + '/' + link;
    }
    return target;
}

} // namespace

namespace {

// A keyed check over the rest of the name: a file of the user's that merely looks like ours (an old
// ".veldrin-999-1.tmp", say) does not carry it, and is never deleted.
std::uint32_t nameCheck(long long pid, std::uint64_t random) {
    std::uint32_t h = 2166136261u;
    const auto mix = [&h](std::uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8)
            h = (h ^ static_cast<std::uint8_t>(value)) * 16777619u;
    };
    mix(0x56454c4452494e31ull); // "VELDRIN1"
    mix(static_cast<std::uint64_t>(pid));
    mix(random);
    return h;
}

std::uint64_t randomBits() {
    std::uint64_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value)
        return value;
    // Without the kernel's generator a clock and a counter still make names that differ.
    static std::atomic<std::uint64_t> counter{0};
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (static_cast<std::uint64_t>(now.tv_nsec) << 20) ^ static_cast<std::uint64_t>(now.tv_sec) ^
           (++counter * 0x9E3779B97F4A7C15ull);
}

bool parseHex(const char*& p, int digits, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i, ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            value = value << 4 | static_cast<std::uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value = value << 4 | static_cast<std::uint64_t>(c - 'a' + 10);
        else
            return false;
    }
    return true;
}

} // namespace

std::string temporaryNameFor(long long pid) {
    const std::uint64_t random = randomBits();
    char name[64];
    std::snprintf(name, sizeof name, ".veldrin-%lld-%016llx-%08x.tmp", pid,
                  static_cast<unsigned long long>(random), static_cast<unsigned>(nameCheck(pid, random)));
    return name;
}

int createTemporaryIn(const std::string& folder, std::string& path, unsigned mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + '/' + temporaryNameFor(::getpid());
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool isStaleTemporary(const char* name) {
    static constexpr char prefix[] = ".veldrin-";
    if (std::strncmp(name, prefix, sizeof prefix - 1) != 0)
        return false;
    const char* p = name + sizeof prefix - 1;
    long long pid = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9' && digits < 10; ++p, ++digits)
        pid = pid * 10 + (*p - '0');
    std::uint64_t random = 0;
    std::uint64_t check = 0;
    if (digits == 0 || *p++ != '-' || !parseHex(p, 16, random) || *p++ != '-' || !parseHex(p, 8, check) ||
        std::strcmp(p, ".tmp") != 0 || check != nameCheck(pid, random))
        return false;
    // Our own files belong to the code writing them; another process's stay while it runs.
    if (pid == ::getpid())
        return false;
    return pid <= 0 || pid > INT_MAX || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

void removeStaleTemporaries(const char* folder) {
    DIR* dir = ::opendir(folder);
    if (!dir)
        return; // whoever writes there next reports why the folder cannot be used
    while (const dirent* entry = ::readdir(dir)) {
        if (isStaleTemporary(entry->d_name))
            (void)::unlinkat(::dirfd(dir), entry->d_name, 0); // harmless where it is when this fails
    }
    ::closedir(dir);
}

AtomicFileWriter::~AtomicFileWriter() {
    abandon();
}

int AtomicFileWriter::open(const char* path) {
    abandon();
    m_target = linkTarget(path);

    struct stat old {};
    const bool replacing = ::stat(m_target.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT)
        return errno; // a link loop, say: there is no file to replace, and no link may be replaced
    // The rename needs only the folder's permission; a file its user may not write (read-only, or
    // another user's) must still stay as it is, as with a write in place.
    if (replacing && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;

    m_fd = createTemporaryIn(folderOf(m_target), m_temporary, 0600);
    if (m_fd < 0)
        return errno;
    // The file is created private; give it the old file's mode, or the usual one for a new file.
    mode_t mode = 0;
    if (replacing) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(m_fd, mode) != 0) {
        const int error = errno;
        abandon();
        return error;
    }
    return 0;
}

int AtomicFileWriter::write(const void* data, std::size_t size) {
    if (m_fd < 0)
        return EBADF;
    if (!writeAll(m_fd, data, size)) {
        const int error = errno;
        abandon();
        return error;
    }
    return 0;
}

int AtomicFileWriter::commit(Durability durability) {
    if (m_fd < 0)
        return EBADF;
    int error = 0;
    if (durability == Durability::Flushed && ::fsync(m_fd) != 0)
        error = errno;
    if (::close(m_fd) != 0 && error == 0)
        error = errno;
    m_fd = -1;
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return error;
    }
    m_temporary.clear();
    if (durability == Durability::Flushed) {
        // Make the rename itself durable.
        const int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return 0;
}

void AtomicFileWriter::abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

int atomicWriteFile(const char* path, const void* data, std::size_t size, Durability durability) {
    AtomicFileWriter writer;
    if (const int error = writer.open(path))
        return error;
    if (const int error = writer.write(data, size))
        return error;
    return writer.commit(durability);
}

} // namespace veldrin
