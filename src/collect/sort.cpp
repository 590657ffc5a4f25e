// SPDX-License-Identifier: MIT

#include "collect/sort.h"

#include "startup/vb_runtime.h"

#include <algorithm>
#include <utility>

#include <QChar>
#include <QStringView>

namespace veldrin {
namespace {

// The UTF-16 units of a text lowered exactly as QString::toLower lowers it, one at a time, so that
// keys are compared without being built: the units before the first that lowering changes stay as
// they are; from there each code point is lowered (U+0130 to "i" U+0307) and a lone surrogate becomes
// U+FFFD; high surrogates at the very end are kept as they are.
class LowerUnits {
public:
    explicit LowerUnits(QStringView text) : m_text(text), m_end(text.size()) {
        while (m_end > 0 && m_text[m_end - 1].isHighSurrogate())
            --m_end;
    }

    // The next unit, or -1 after the last.
    int next() {
        if (m_pending >= 0)
            return std::exchange(m_pending, -1);
        if (m_i >= m_text.size())
            return -1;
        const char16_t c = m_text[m_i].unicode();
        if (m_i >= m_end) {
            ++m_i;
            return c;
        }
        if (c < 0x80) {
            ++m_i;
            if (c >= u'A' && c <= u'Z') {
                m_changed = true;
                return c + (u'a' - u'A');
            }
            return c;
        }
        char32_t point = c;
        bool lone = false;
        if (QChar::isHighSurrogate(c) && m_i + 1 < m_end && m_text[m_i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, m_text[m_i + 1].unicode());
            m_i += 2;
        } else {
            lone = QChar::isSurrogate(c);
            ++m_i;
        }
        const char32_t lower = lone ? point : QChar::toLower(point);
        if (!m_changed && !lone && (point == 0x130 || lower != point))
            m_changed = true;
        if (!m_changed) {
            if (QChar::requiresSurrogates(point)) {
                m_pending = QChar::lowSurrogate(point);
                return QChar::highSurrogate(point);
            }
            return static_cast<int>(point);
        }
        if (lone)
            return 0xFFFD;
        if (point == 0x130) {
            m_pending = 0x307;
            return u'i';
        }
        if (QChar::requiresSurrogates(lower)) {
            m_pending = QChar::lowSurrogate(lower);
            return QChar::highSurrogate(lower);
        }
        return static_cast<int>(lower);
    }

private:
    QStringView m_text;
    qsizetype m_end;
    qsizetype m_i = 0;
    bool m_changed = false;
    int m_pending = -1;
};

// The key of a file, lower-cased folder, a blank and lower-cased name, unit by unit.
class KeyUnits {
public:
    explicit KeyUnits(const FoundFile& f) : m_folder(f.SubFolder), m_name(f.FileName) {}
    int next() {
        if (m_part == 0) {
            const int u = m_folder.next();
            if (u >= 0)
                return u;
            m_part = 1;
            return u' ';
        }
        return m_name.next();
    }

private:
    LowerUnits m_folder;
    LowerUnits m_name;
    int m_part = 0;
};

template <typename Units> int compareUnits(Units a, Units b) {
    for (;;) {
        const int x = a.next();
        const int y = b.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            return 0;
    }
}

// A key as one run of units: the folder, a blank, the name.
struct KeyView {
    QStringView folder;
    QStringView name;
    qsizetype size() const { return folder.size() + 1 + name.size(); }
    char16_t at(qsizetype i) const {
        return i < folder.size()    ? folder[i].unicode()
               : i == folder.size() ? u' '
                                    : name[i - folder.size() - 1].unicode();
    }
};

// A name as a run of units.
struct NameView {
    QStringView name;
    qsizetype size() const { return name.size(); }
    char16_t at(qsizetype i) const { return name[i].unicode(); }
};

char16_t lowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// Nearly every key is ASCII, lowered and compared in place; a key with anything else is compared unit
// by unit as QString::toLower would make it.
template <typename Text, typename Slow> int compareLowered(const Text& a, const Text& b, Slow slow) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i);
        const char16_t y = b.at(i);
        if ((x | y) >= 0x80)
            return slow();
        const char16_t lx = lowerAscii(x);
        const char16_t ly = lowerAscii(y);
        if (lx != ly)
            return lx < ly ? -1 : 1;
    }
    // One is a prefix of the other as far as both go; what follows is never lowered to nothing.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Compares the keys by UTF-16 code unit; files of one folder share its text, and only their names
// need comparing.
int compareKeys(const FoundFile& a, const FoundFile& b) {
    if (a.SubFolder.constData() == b.SubFolder.constData() && a.SubFolder.size() == b.SubFolder.size()) {
        return compareLowered(NameView{a.FileName}, NameView{b.FileName},
                              [&] { return compareUnits(LowerUnits(a.FileName), LowerUnits(b.FileName)); });
    }
    return compareLowered(KeyView{a.SubFolder, a.FileName}, KeyView{b.SubFolder, b.FileName},
                          [&] { return compareUnits(KeyUnits(a), KeyUnits(b)); });
}

class Sorter {
public:
    Sorter(FoundFileList& list, bool descending) : m_list(list), m_descending(descending) {}

    // Partitions exactly as the classic recursive version does, but recurses into the smaller
    // range and loops over the larger one, so the depth stays logarithmic. The two ranges are
    // disjoint, so the order of working on them does not change the result.
    void sort(int first, int last) {
        while (first < last) {
            const int mid = static_cast<int>(roundHalfEven((static_cast<double>(first) + last) / 2));
            swap(first, mid);
            int lastSmall = first;
            for (int i = first + 1; i <= last; ++i) {
                if (before(at(i), at(first))) {
                    ++lastSmall;
                    swap(lastSmall, i);
                }
            }
            swap(first, lastSmall);
            if (lastSmall - first < last - lastSmall) {
                sort(first, lastSmall - 1);
                first = lastSmall + 1;
            } else {
                sort(lastSmall + 1, last);
                last = lastSmall - 1;
            }
        }
    }

private:
    const FoundFile& at(int i) const { return m_list[static_cast<size_t>(i)]; }
    bool before(const FoundFile& a, const FoundFile& pivot) const {
        return m_descending ? compareKeys(pivot, a) < 0 : compareKeys(a, pivot) < 0;
    }
    void swap(int a, int b) {
        if (a != b)
            std::swap(m_list[static_cast<size_t>(a)], m_list[static_cast<size_t>(b)]);
    }

    FoundFileList& m_list;
    bool m_descending;
};

} // namespace

void QuickSortFiles(FoundFileList& list, int first, int last, const SettingsAccess& settings) {
    if (first >= last)
        return;
    // The direction box cannot change during the sort (it lets no events run), so one read serves.
    // The keys are compared as they are made: a list of a million files holds no second copy of them.
    Sorter(list, isOn(settings, u"SORTORDER")).sort(first, last);
}

} // namespace veldrin
