// SPDX-License-Identifier: MIT

#include "readers.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace veldrin::detail {
namespace {

// The metadata box of a photograph holds a few kilobytes (a phone's grid of tiles and its thumbnail
// included); a larger one is not read.
constexpr std::uint64_t kMaxMeta = 1024 * 1024;
constexpr int kMaxTopBoxes = 32;

bool brandIsHeif(const std::uint8_t* brand) {
    static const char* const brands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm",
                                         "hevs", "mif1", "msf1", "mif2", "avif", "avis"};
    return std::any_of(std::begin(brands), std::end(brands),
                       [&](const char* b) { return std::memcmp(brand, b, 4) == 0; });
}

// A box inside a byte range: its type, and where its contents begin and end.
struct Box {
    char type[5] = {};
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The boxes of data[from, to), in order; a box whose size leaves the range ends the walk.
std::vector<Box> boxesIn(const std::vector<std::uint8_t>& data, std::size_t from, std::size_t to) {
    std::vector<Box> boxes;
    std::size_t at = from;
    while (at + 8 <= to && boxes.size() < 4096) {
        std::uint64_t size = be32(&data[at]);
        std::size_t header = 8;
        if (size == 1) {
            if (at + 16 > to)
                break;
            size = be64(&data[at + 8]);
            header = 16;
        } else if (size == 0) {
            size = to - at;
        }
        if (size < header || size > to - at)
            break;
        Box box;
        std::memcpy(box.type, &data[at + 4], 4);
        box.begin = at + header;
        box.end = at + static_cast<std::size_t>(size);
        boxes.push_back(box);
        at = box.end;
    }
    return boxes;
}

const Box* find(const std::vector<Box>& boxes, const char* type) {
    for (const Box& b : boxes) {
        if (std::memcmp(b.type, type, 4) == 0)
            return &b;
    }
    return nullptr;
}

// Reads a big-endian number of width bytes at at, within end; nothing past it.
std::optional<std::uint32_t> number(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t width,
                                    std::size_t end) {
    if (at + width > end)
        return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i)
        v = v << 8 | d[at + i];
    return v;
}

struct Properties {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int rotation = 0; // quarter turns, counter-clockwise
    int mirror = -1;  // the mirror axis, -1 for none
    std::uint32_t bits = 0;
};

// What the metadata says of its primary item: its type and the properties associated with it.
void readMeta(const std::vector<std::uint8_t>& d, Measured& m, bool avifBrand) {
    // "meta" is a full box: four bytes of version and flags before its children.
    const std::vector<Box> children = boxesIn(d, 4, d.size());
    const auto fullBox = [](const Box* b) { return b && b->end >= b->begin + 4; };
    std::uint32_t primary = 0;
    if (const Box* pitm = find(children, "pitm"); fullBox(pitm)) {
        const std::size_t width = d[pitm->begin] == 0 ? 2 : 4;
        primary = number(d, pitm->begin + 4, width, pitm->end).value_or(0);
    }
    // The primary item's type decides between HEIF and AVIF; a grid of tiles follows the brand.
    if (const Box* iinf = find(children, "iinf"); fullBox(iinf)) {
        const std::size_t countWidth = d[iinf->begin] == 0 ? 2 : 4;
        for (const Box& infe : boxesIn(d, iinf->begin + 4 + countWidth, iinf->end)) {
            if (std::memcmp(infe.type, "infe", 4) != 0 || infe.end - infe.begin < 12)
                continue;
            const int version = d[infe.begin];
            if (version < 2)
                continue;
            const std::size_t idWidth = version == 2 ? 2 : 4;
            const std::optional<std::uint32_t> id = number(d, infe.begin + 4, idWidth, infe.end);
            const std::size_t typeAt = infe.begin + 4 + idWidth + 2;
            if (id && *id == primary && typeAt + 4 <= infe.end) {
                if (std::memcmp(&d[typeAt], "av01", 4) == 0 ||
                    (std::memcmp(&d[typeAt], "grid", 4) == 0 && avifBrand))
                    m.info.ImageKind = image_kind::Avif;
            }
        }
    }
    const Box* iprp = find(children, "iprp");
    if (!iprp)
        return;
    const std::vector<Box> iprpChildren = boxesIn(d, iprp->begin, iprp->end);
    const Box* ipco = find(iprpChildren, "ipco");
    const Box* ipma = find(iprpChildren, "ipma");
    if (!ipco || !fullBox(ipma))
        return;
    const std::vector<Box> properties = boxesIn(d, ipco->begin, ipco->end);

    Properties p;
    const int version = d[ipma->begin];
    const bool wideIndex = d[ipma->begin + 3] & 1;
    std::size_t at = ipma->begin + 4;
    const std::uint32_t entries = number(d, at, 4, ipma->end).value_or(0);
    at += 4;
    for (std::uint32_t e = 0; e < entries && at < ipma->end; ++e) {
        const std::optional<std::uint32_t> id = number(d, at, version < 1 ? 2 : 4, ipma->end);
        at += version < 1 ? 2 : 4;
        const std::optional<std::uint32_t> count = number(d, at, 1, ipma->end);
        at += 1;
        if (!id || !count)
            return;
        for (std::uint32_t a = 0; a < *count; ++a) {
            const std::optional<std::uint32_t> association = number(d, at, wideIndex ? 2 : 1, ipma->end);
            at += wideIndex ? 2 : 1;
            if (!association)
                return;
            const std::uint32_t index = *association & (wideIndex ? 0x7FFF : 0x7F); // 1-based; 0 is none
            if (*id != primary || index == 0 || index > properties.size())
                continue;
            const Box& b = properties[index - 1];
            if (std::memcmp(b.type, "ispe", 4) == 0) {
                p.width = number(d, b.begin + 4, 4, b.end).value_or(0);
                p.height = number(d, b.begin + 8, 4, b.end).value_or(0);
            } else if (std::memcmp(b.type, "irot", 4) == 0 && b.begin < b.end) {
                p.rotation = d[b.begin] & 3;
            } else if (std::memcmp(b.type, "imir", 4) == 0 && b.begin < b.end) {
                p.mirror = d[b.begin] & 1;
            } else if (std::memcmp(b.type, "pixi", 4) == 0 && b.begin + 4 < b.end) {
                const std::size_t channels = d[b.begin + 4];
                p.bits = 0;
                for (std::size_t c = 0; c < channels && b.begin + 5 + c < b.end; ++c)
                    p.bits += d[b.begin + 5 + c];
            }
        }
    }
    m.info.Width = toInt32(p.width);
    m.info.Height = toInt32(p.height);
    m.info.BitDepth = static_cast<std::int32_t>(p.bits ? p.bits : 24);
    // As an EXIF orientation: a quarter turn either way exchanges the sides when shown.
    static const int turned[4] = {1, 8, 3, 6};
    static const int mirroredHorizontally[4] = {2, 7, 4, 5};
    static const int mirroredVertically[4] = {4, 5, 2, 7};
    m.orientation = p.mirror < 0    ? turned[p.rotation]
                    : p.mirror == 0 ? mirroredHorizontally[p.rotation]
                                    : mirroredVertically[p.rotation];
}

} // namespace

bool isHeif(const Head& head) {
    const std::uint8_t* b = head.bytes.data();
    if (std::memcmp(b + 4, "ftyp", 4) != 0)
        return false;
    const std::uint32_t size = std::min<std::uint32_t>(be32(b), static_cast<std::uint32_t>(head.count));
    for (std::uint32_t at = 8; at + 4 <= size; at += 4) {
        if (at != 12 && brandIsHeif(b + at)) // bytes 12 to 15 are the minor version, not a brand
            return true;
    }
    return false;
}

// The primary item's size and turn from the metadata box, which is read alone: the image data is
// never touched. A damaged or missing box leaves the size at 0 x 0.
Measured readHeif(const OpenFile& file, const Head& head) {
    if (!isHeif(head))
        return {};
    Measured m;
    m.info.ImageKind = image_kind::Heif;
    const std::uint8_t* b = head.bytes.data();
    bool avifBrand = false;
    const std::uint32_t ftypSize = std::min<std::uint32_t>(be32(b), static_cast<std::uint32_t>(head.count));
    for (std::uint32_t at = 8; at + 4 <= ftypSize; at += 4)
        avifBrand =
            avifBrand ||
            (at != 12 && (std::memcmp(b + at, "avif", 4) == 0 || std::memcmp(b + at, "avis", 4) == 0));

    std::int64_t at = 0;
    for (int i = 0; i < kMaxTopBoxes && at + 8 <= file.length(); ++i) {
        std::uint8_t header[16];
        if (file.readAt(at, header, 16) < 8)
            break;
        std::uint64_t size = be32(header);
        std::size_t headerSize = 8;
        if (size == 1) {
            size = be64(header + 8);
            headerSize = 16;
        } else if (size == 0) {
            size = static_cast<std::uint64_t>(file.length() - at);
        }
        if (size < headerSize || size > static_cast<std::uint64_t>(file.length() - at))
            break;
        if (std::memcmp(header + 4, "meta", 4) == 0) {
            const std::uint64_t contents = size - headerSize;
            if (contents > kMaxMeta)
                return m;
            std::vector<std::uint8_t> meta(static_cast<std::size_t>(contents));
            meta.resize(file.readAt(at + static_cast<std::int64_t>(headerSize), meta.data(), meta.size()));
            if (meta.size() >= 4)
                readMeta(meta, m, avifBrand);
            return m;
        }
        at += static_cast<std::int64_t>(size);
    }
    return m;
}

} // namespace veldrin::detail
