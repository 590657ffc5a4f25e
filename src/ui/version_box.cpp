// SPDX-License-Identifier: MIT

#include "ui/version_box.h"

#include "startup/startup.h"
#include "startup/vb_runtime.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace veldrin::ui {
namespace {

constexpr int kMajor = 1;
constexpr int kMinor = 25;
constexpr int kRevision = 3;

// formatNumber adds the thousands separators. The unit is added with no space, so 1234567 reads
// "1,234,567Byte".
QString bytes(std::uint64_t count) {
    // The pattern leaves a zero without any digit; a count of nothing still reads "0Byte".
    const QString digits = formatNumber(static_cast<double>(count), u"####,###,###,###");
    return (digits.isEmpty() ? QStringLiteral("0") : digits) + QStringLiteral("Byte");
}

// The whole part of the used share in percent, in integers so that 70 % never comes out as 69.
QString usage(std::uint64_t total, std::uint64_t available) {
    // A zero total gives "0%" instead of dividing by zero.
    if (total == 0)
        return QStringLiteral("0%");
    // Available is capped at total so the subtraction cannot wrap, and the 128-bit product keeps
    // used * 100 from overflowing near the 64-bit limit. For example, total 8000 and available
    // 2400 give used 5600, and 560000 / 8000 is exactly 70.
    const auto used = static_cast<unsigned __int128>(total - std::min(available, total));
    return QString::number(static_cast<std::uint64_t>(used * 100 / total)) + u'%';
}

// The kB figures of /proc/meminfo that the box needs, in bytes; -1 for one that is missing.
struct MemInfo {
    long long available = -1;
    long long commitLimit = -1;
    long long committed = -1;
};

// Each line is collapsed to single spaces and split, so "MemAvailable:   2048 kB" gives the name,
// 2048 and the unit. Lines whose second field is not a number are skipped. A file that cannot be
// opened leaves all three fields at -1.
MemInfo readMemInfo() {
    MemInfo info;
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return info;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const long long kb = fields[1].toLongLong(&ok);
        if (!ok)
            continue;
        // The figures are in kB, so each is multiplied by 1024; a name that appears twice keeps
        // its last value.
        if (fields[0] == "MemAvailable:")
            info.available = kb * 1024;
        else if (fields[0] == "CommitLimit:")
            info.commitLimit = kb * 1024;
        else if (fields[0] == "Committed_AS:")
            info.committed = kb * 1024;
    }
    return info;
}

} // namespace

// Each fact that cannot be read keeps the value HostFacts starts with. The names stay unset unless
// they are read and not empty.
HostFacts readHostFacts() {
    HostFacts facts;
    // The buffer holds HOST_NAME_MAX plus a terminator, and one byte less is passed, so the last
    // byte stays zero even if a truncated name comes back unterminated.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0')
        facts.computerName = QString::fromLocal8Bit(host);
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_name && entry->pw_name[0] != '\0')
        facts.userName = QString::fromLocal8Bit(entry->pw_name);

    const MemInfo mem = readMemInfo();
    struct sysinfo info {};
    if (::sysinfo(&info) == 0) {
        // sysinfo counts memory in units of mem_unit; a zero unit is taken as one byte.
        const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
        facts.totalPhysical = std::uint64_t(info.totalram) * unit;
        // MemAvailable is used when /proc/meminfo has it; otherwise free RAM plus buffer RAM is
        // reported as available.
        facts.availablePhysical = mem.available >= 0 ? std::uint64_t(mem.available)
                                                     : std::uint64_t(info.freeram + info.bufferram) * unit;
    }
    // The commit limit counts as total paging, and availability is the limit minus what is
    // committed. A missing Committed_AS counts as zero. With a limit of 10 GiB and 12 GiB
    // committed, 0 is available.
    if (mem.commitLimit >= 0) {
        facts.totalPaging = std::uint64_t(mem.commitLimit);
        // Linux lets commitments pass the limit; nothing is left then.
        facts.availablePaging = std::uint64_t(std::max(0LL, mem.commitLimit - std::max(0LL, mem.committed)));
    }
    return facts;
}

// The text runs: title and version, a description, a blank line, the computer and user names when
// known, then three physical and three virtual memory lines.
QString versionText(const HostFacts& facts) {
    QStringList lines;
    // kMinor goes through the "00" pattern, so this line reads "<title> Version 1.25  (Rev:3)".
    lines << AppTitle() + QStringLiteral(" Version ") + QString::number(kMajor) + u'.' +
                 formatNumber(kMinor, u"00") + QStringLiteral("  (Rev:") + QString::number(kRevision) + u')';
    lines << QCoreApplication::translate(
        "VersionBox", "フォルダの画像から Shift_JIS の HTML カタログを作る Linux 版です。");
    lines << QString();
    // A name that could not be read is left out rather than shown empty.
    if (facts.computerName)
        lines << QCoreApplication::translate("VersionBox", "コンピュータ名 : %1").arg(*facts.computerName);
    if (facts.userName)
        lines << QCoreApplication::translate("VersionBox", "ユーザー名 : %1").arg(*facts.userName);
    lines << QCoreApplication::translate("VersionBox", "全物理メモリ : %1").arg(bytes(facts.totalPhysical));
    lines << QCoreApplication::translate("VersionBox", "空き物理メモリ : %1")
                 .arg(bytes(facts.availablePhysical));
    lines << QCoreApplication::translate("VersionBox", "メモリ使用率 : %1")
                 .arg(usage(facts.totalPhysical, facts.availablePhysical));
    lines << QCoreApplication::translate("VersionBox", "全仮想メモリ : %1").arg(bytes(facts.totalPaging));
    lines
        << QCoreApplication::translate("VersionBox", "空き仮想メモリ : %1").arg(bytes(facts.availablePaging));
    lines << QCoreApplication::translate("VersionBox", "仮想ﾒﾓﾘ使用率 : %1")
                 .arg(usage(facts.totalPaging, facts.availablePaging));
    // The lines are joined with CRLF, and there is no break after the last line.
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace veldrin::ui
