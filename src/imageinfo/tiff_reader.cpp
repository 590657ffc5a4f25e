// SPDX-License-Identifier: MIT

#include "readers.h"

#include <algorithm>
#include <vector>

namespace veldrin::detail {
namespace {

// The tag numbers read from the first directory; entries with any other tag are passed over.
constexpr unsigned kWidth = 256;
constexpr unsigned kLength = 257;
constexpr unsigned kBitsPerSample = 258;
constexpr unsigned kOrientation = 274;
constexpr unsigned kSamplesPerPixel = 277;

// The only field types number() reads; LONG8 counts only in a BigTIFF entry, and every other type
// reads as 0.
constexpr unsigned kShort = 3;
constexpr unsigned kLong = 4;
constexpr unsigned kLong8 = 16;

// A first directory has a few dozen entries; more than this are not read.
constexpr std::uint64_t kMaxEntries = 1024;

// The byte order from "II" (little) or "MM" (big), used for every header and entry number.
struct Order {
    bool little;
    std::uint32_t u16(const std::uint8_t* b) const { return little ? le16(b) : be16(b); }
    std::uint32_t u32(const std::uint8_t* b) const { return little ? le32(b) : be32(b); }
    std::uint64_t u64(const std::uint8_t* b) const {
        return little ? std::uint64_t(le32(b)) | std::uint64_t(le32(b + 4)) << 32 : be64(b);
    }
};

} // namespace

bool isTiff(const Head& head) {
    const std::uint8_t* b = head.bytes.data();
    return (b[0] == 'I' && b[1] == 'I' && b[3] == 0 && (b[2] == 42 || b[2] == 43)) ||
           (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43));
}

// The first directory's size, samples and orientation; classic and BigTIFF files alike. Nothing of
// the pixel data is read, and only the directory's own entries are.
Measured readTiff(const OpenFile& file, const Head& head) {
    if (!isTiff(head))
        return {};
    const std::uint8_t* b = head.bytes.data();
    const Order o{b[0] == 'I'};
    const bool big = o.u16(b + 2) == 43;
    Measured m;
    m.info.ImageKind = image_kind::Tiff;
    // A BigTIFF header must give 8 as its offset size and 0 after it; otherwise only the kind is
    // reported, with zero size and depth.
    if (big && (o.u16(b + 4) != 8 || o.u16(b + 6) != 0))
        return m;
    const std::uint64_t directory = big ? o.u64(b + 8) : o.u32(b + 4);
    const std::size_t countBytes = big ? 8 : 2;
    const std::size_t entryBytes = big ? 20 : 12;
    const std::size_t valueBytes = big ? 8 : 4;
    std::uint8_t countField[8] = {};
    // Offset 0 names no directory, and a count cut off by the end of the file gives the kind
    // alone.
    if (directory == 0 ||
        file.readAt(static_cast<std::int64_t>(directory), countField, countBytes) != countBytes)
        return m;
    // Capping the count bounds the allocation: a classic directory takes at most 1024 × 12 bytes
    // here.
    const std::uint64_t count = std::min(big ? o.u64(countField) : o.u16(countField), kMaxEntries);
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * entryBytes);
    // Shrunk to what was actually read, so the loop stops before a partial last entry.
    entries.resize(
        file.readAt(static_cast<std::int64_t>(directory + countBytes), entries.data(), entries.size()));

    std::uint32_t samples = 1;
    std::uint32_t bitsFirst = 0; // the first sample's bits; the others are almost always the same
    for (std::size_t at = 0; at + entryBytes <= entries.size(); at += entryBytes) {
        const std::uint8_t* e = entries.data() + at;
        const unsigned tag = o.u16(e);
        const unsigned type = o.u16(e + 2);
        const std::uint64_t n = big ? o.u64(e + 4) : o.u32(e + 4);
        // The count field is as wide as the value field, so the value begins at byte 8 of a
        // classic entry and byte 12 of a BigTIFF one.
        const std::uint8_t* value = e + 4 + valueBytes;
        const auto number = [&]() -> std::uint64_t {
            switch (type) {
            case kShort:
                return o.u16(value);
            case kLong:
                return o.u32(value);
            case kLong8:
                return big ? o.u64(value) : 0;
            default:
                return 0;
            }
        };
        // A tag repeated in the directory is read again, and its last entry wins.
        switch (tag) {
        case kWidth:
            // Clamped to 32 bits, then toInt32 raises overflow from 2^31.
            m.info.Width =
                toInt32(static_cast<std::uint32_t>(std::min<std::uint64_t>(number(), 0xFFFFFFFFu)));
            break;
        case kLength:
            m.info.Height =
                toInt32(static_cast<std::uint32_t>(std::min<std::uint64_t>(number(), 0xFFFFFFFFu)));
            break;
        case kBitsPerSample:
            // The values sit in the entry while they fit; beyond, the first of them is at the offset.
            if (type == kShort && n * 2 <= valueBytes) {
                bitsFirst = o.u16(value);
            } else if (type == kShort) {
                std::uint8_t first[2] = {};
                const std::uint64_t offset = big ? o.u64(value) : o.u32(value);
                // A failed read leaves bitsFirst at 0.
                if (file.readAt(static_cast<std::int64_t>(offset), first, 2) == 2)
                    bitsFirst = o.u16(first);
            }
            break;
        case kSamplesPerPixel:
            samples = static_cast<std::uint32_t>(std::min<std::uint64_t>(number(), 64));
            break;
        case kOrientation: {
            const std::uint64_t value = number();
            // An orientation outside 1 to 8 counts as upright.
            m.orientation = value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
            break;
        }
        default:
            break;
        }
    }
    // 8 bits × 3 samples gives 24; without a BitsPerSample entry the depth is 0, and the caps
    // bound it to 64 × 64.
    m.info.BitDepth = static_cast<std::int32_t>(std::min<std::uint32_t>(bitsFirst, 64) * samples);
    return m;
}

} // namespace veldrin::detail
