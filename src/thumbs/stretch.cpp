// SPDX-License-Identifier: MIT

#include "thumbs/stretch.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace veldrin {
namespace {

// Keeps every intermediate sum of the box filter inside 32 bits and every picture addressable.
constexpr int kMaxSide = 1 << 23;
// Caps the target's pixel count, which sizesUsable checks; this holds the result bitmap to at most
// 2^28 four-byte pixels, or 1 GiB.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 28;

// Or-ed into target pixels so that the unused top byte comes out as 0xFF, whatever the source
// held.
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Keeps blue, green and red when combineRow replaces the folded top byte of a finished target
// pixel.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// One axis of the area-weighted filter. With a source pixel measured as targetSize/g units and a
// target pixel as sourceSize/g units, every overlap is a whole number, so the average is exact.
struct BoxAxis {
    std::vector<int> first;             // first source index under each target index
    std::vector<int> offset;            // where each target's weights start in weights; one extra at the end
    std::vector<std::uint32_t> weights; // overlap of each covered source pixel, in units
    std::uint32_t total = 0;            // sum of the weights of one target

    // Number of source pixels that target t covers. The extra last entry of offset lets this work
    // for the last target too.
    int count(int t) const { return offset[t + 1] - offset[t]; }
};

// Target t spans units [t*targetUnits, (t+1)*targetUnits) and source i spans [i*sourceUnits,
// (i+1)*sourceUnits). For 3 sources onto 2 targets, g = 1, a source is 2 units and a target is 3.
// Target 0 then takes sources 0 and 1 with weights 2 and 1, and target 1 takes sources 1 and 2
// with weights 1 and 2. Each target's weights sum to total = 3.
BoxAxis boxAxis(int sourceSize, int targetSize) {
    const int g = std::gcd(sourceSize, targetSize);
    const std::int64_t sourceUnits = targetSize / g;
    const std::int64_t targetUnits = sourceSize / g;
    BoxAxis axis;
    // Each target span is targetUnits long and lies wholly inside the source, so its weights sum
    // to this.
    axis.total = static_cast<std::uint32_t>(targetUnits);
    axis.first.resize(targetSize);
    axis.offset.resize(targetSize + 1);
    // Each target boundary splits at most one source pixel. The weights therefore number at most
    // sourceSize + targetSize - 1, and this reservation holds them all.
    axis.weights.reserve(static_cast<std::size_t>(sourceSize) + targetSize);
    for (int t = 0; t < targetSize; ++t) {
        // The product is 64-bit because t * targetUnits can reach about 2^46 at the largest sides.
        const std::int64_t begin = t * targetUnits;
        const std::int64_t end = begin + targetUnits;
        const std::int64_t firstSource = begin / sourceUnits;
        // Rounds up, so a source pixel that lies only partly under the span is still included.
        const std::int64_t lastSource = (end + sourceUnits - 1) / sourceUnits; // one past
        axis.first[t] = static_cast<int>(firstSource);
        axis.offset[t] = static_cast<int>(axis.weights.size());
        for (std::int64_t i = firstSource; i < lastSource; ++i) {
            const std::int64_t from = std::max(i * sourceUnits, begin);
            const std::int64_t to = std::min((i + 1) * sourceUnits, end);
            axis.weights.push_back(static_cast<std::uint32_t>(to - from));
        }
    }
    axis.offset[targetSize] = static_cast<int>(axis.weights.size());
    return axis;
}

// The axis of the mirrored picture, read back in the original's order: target t takes the sources,
// and weights, that target T-1-t takes in the mirror.
BoxAxis mirrored(const BoxAxis& a, int sourceSize) {
    const int targets = static_cast<int>(a.first.size());
    BoxAxis m;
    m.total = a.total;
    m.first.resize(targets);
    m.offset.resize(targets + 1);
    m.weights.reserve(a.weights.size());
    for (int t = 0; t < targets; ++t) {
        const int from = targets - 1 - t;
        const int n = a.count(from);
        // Mirroring sends the source range [f, f+n) of target T-1-t to [S-f-n, S-f). The order of
        // those sources is reversed, so the weights are copied back to front below.
        m.first[t] = sourceSize - a.first[from] - n;
        m.offset[t] = static_cast<int>(m.weights.size());
        for (int k = n - 1; k >= 0; --k)
            m.weights.push_back(a.weights[a.offset[from] + k]);
    }
    m.offset[targets] = static_cast<int>(m.weights.size());
    return m;
}

// The source pixel whose area holds the centre of target pixel t.
std::vector<int> nearestAxis(int sourceSize, int targetSize, bool mirror) {
    std::vector<int> map(targetSize);
    for (int t = 0; t < targetSize; ++t) {
        const int from = mirror ? targetSize - 1 - t : t;
        const int s =
            static_cast<int>((2 * std::int64_t(from) + 1) * sourceSize / (2 * std::int64_t(targetSize)));
        // Reading in mirrored order and then reflecting the index keeps the map non-decreasing in
        // t in both cases, which nearestRow relies on.
        map[t] = mirror ? sourceSize - 1 - s : s;
    }
    return map;
}

// Source ranges [begin, end) for the AND and OR modes: when shrinking, every source pixel falls on the
// target pixel that holds its centre; when enlarging, a target pixel takes the single nearest source
// pixel.
struct Ranges {
    std::vector<int> begin;
    std::vector<int> end;
};

Ranges combineAxis(int sourceSize, int targetSize, bool mirror) {
    Ranges r;
    r.begin.resize(targetSize);
    r.end.resize(targetSize);
    // When enlarging or keeping the size, each range is the single source pixel that nearestAxis
    // picks.
    if (sourceSize <= targetSize) {
        const std::vector<int> map = nearestAxis(sourceSize, targetSize, false);
        for (int t = 0; t < targetSize; ++t) {
            r.begin[t] = map[t];
            r.end[t] = map[t] + 1;
        }
    } else {
        // Smallest i with (2i + 1) * targetSize >= 2 * t * sourceSize.
        const auto firstOf = [&](int t) {
            // Solving the condition gives i >= (2tS - T) / (2T), which is taken here with a
            // ceiling and clamped at 0. For 5 sources onto 2 targets the ranges are [0, 2) and [2,
            // 5), and firstOf(targetSize) works out to sourceSize.
            const std::int64_t num = 2 * std::int64_t(t) * sourceSize - targetSize;
            const std::int64_t den = 2 * std::int64_t(targetSize);
            return num <= 0 ? 0 : static_cast<int>((num + den - 1) / den);
        };
        // Because sourceSize > targetSize, each target span is longer than one source pixel and
        // holds at least one source centre. No range is therefore empty, which matters because
        // combineRow reads the first pixel of each range unconditionally.
        for (int t = 0; t < targetSize; ++t) {
            r.begin[t] = firstOf(t);
            r.end[t] = firstOf(t + 1);
        }
    }
    if (!mirror)
        return r;
    Ranges m;
    m.begin.resize(targetSize);
    m.end.resize(targetSize);
    for (int t = 0; t < targetSize; ++t) {
        // Mirrored target t takes the reflection of target T-1-t's range, so begin and end swap
        // roles.
        m.begin[t] = sourceSize - r.end[targetSize - 1 - t];
        m.end[t] = sourceSize - r.begin[targetSize - 1 - t];
    }
    return m;
}

int knownMode(int mode) {
    // Any mode outside 1..4 falls back to BlackOnWhite, both here and in workingBytes.
    return mode >= 1 && mode <= 4 ? mode : static_cast<int>(StretchMode::BlackOnWhite);
}

bool sizesUsable(int sourceWidth, int sourceHeight, int width, int height) {
    // Only the target's pixel count is capped. The source is bounded per side only, since the
    // scaler keeps just a few source rows at a time.
    return sourceWidth >= 1 && sourceHeight >= 1 && sourceWidth <= kMaxSide && sourceHeight <= kMaxSide &&
           width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           std::int64_t(width) * height <= kMaxPixels;
}

} // namespace

// Holds everything a scaler needs between pushes. The constructor fills only the members of the
// chosen mode.
struct RowScaler::State {
    int sourceWidth = 0;
    int sourceHeight = 0;
    int width = 0;
    int height = 0;
    int mode = 0;
    Bitmap result;
    int nextSource = 0; // source rows pushed so far
    int nextTarget = 0; // first target row not finished

    // Halftone: the horizontal sums of the last rows, as many as one target row takes.
    BoxAxis ax;
    BoxAxis ay;
    // The largest number of source rows that any one target row takes. The ring keeps that many
    // rows of horizontal sums, with source row y in slot y % ringRows.
    int ringRows = 0;
    std::vector<std::uint32_t> ring;
    // Holds one target row's vertical sums for blue, green and red, in 64 bits because each is two
    // weights times a byte.
    std::vector<std::uint64_t> acc;

    // Colour on colour.
    std::vector<int> mx;
    // Gives the source row each target row copies. It never decreases, so target rows are
    // completed in order.
    std::vector<int> my;

    // Black on white, white on black.
    Ranges rx;
    Ranges ry;
    // The current source row folded across each target column's range.
    std::vector<std::uint32_t> folded;

    void halftoneRow(const std::uint32_t* in);
    void nearestRow(const std::uint32_t* in);
    template <bool UseAnd> void combineRow(const std::uint32_t* in);
};

// Stores the horizontal sums of source row nextSource in the ring, then completes every target row
// whose range ends at this row. A finished target's rows are the latest count(t) <= ringRows rows,
// so none of them has been overwritten yet.
void RowScaler::State::halftoneRow(const std::uint32_t* in) {
    // Horizontal pass: weighted sums of blue, green and red.
    const std::size_t rowValues = static_cast<std::size_t>(width) * 3;
    const int y = nextSource;
    std::uint32_t* out = ring.data() + rowValues * static_cast<std::size_t>(y % ringRows);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t* px = in + ax.first[x];
        std::uint32_t b = 0, g = 0, r = 0;
        for (int k = ax.offset[x], end = ax.offset[x + 1]; k < end; ++k, ++px) {
            const std::uint32_t w = ax.weights[k];
            b += w * (*px & 0xFF);
            g += w * ((*px >> 8) & 0xFF);
            r += w * ((*px >> 16) & 0xFF);
        }
        out[3 * x] = b;
        out[3 * x + 1] = g;
        out[3 * x + 2] = r;
    }
    // Vertical pass over whole rows, for every target row whose last source row this was.
    const std::uint64_t divisor = std::uint64_t(ax.total) * ay.total;
    const std::uint64_t half = divisor / 2;
    // A target row finishes once its last source row has arrived. When enlarging, several target
    // rows can finish on the same source row, which is why this is a loop.
    while (nextTarget < height && ay.first[nextTarget] + ay.count(nextTarget) - 1 <= y) {
        const int t = nextTarget++;
        std::fill(acc.begin(), acc.end(), 0);
        for (int k = 0; k < ay.count(t); ++k) {
            const std::uint64_t w = ay.weights[ay.offset[t] + k];
            const std::uint32_t* rowSums =
                ring.data() + rowValues * static_cast<std::size_t>((ay.first[t] + k) % ringRows);
            for (std::size_t i = 0; i < rowValues; ++i)
                acc[i] += w * rowSums[i];
        }
        std::uint32_t* target = result.row(t);
        for (int x = 0; x < width; ++x) {
            const auto b = static_cast<std::uint32_t>((acc[3 * x] + half) / divisor);
            const auto g = static_cast<std::uint32_t>((acc[3 * x + 1] + half) / divisor);
            const auto r = static_cast<std::uint32_t>((acc[3 * x + 2] + half) / divisor);
            target[x] = kOpaque | (r << 16) | (g << 8) | b;
        }
    }
}

// Copies the current source row into each target row mapped to it. When shrinking, source rows
// that no target picks are skipped; when enlarging, the same row is written several times.
void RowScaler::State::nearestRow(const std::uint32_t* in) {
    while (nextTarget < height && my[nextTarget] == nextSource) {
        std::uint32_t* out = result.row(nextTarget++);
        for (int x = 0; x < width; ++x)
            out[x] = in[mx[x]] | kOpaque;
    }
}

// Folds the current row across each target column's range, then merges the result into every
// target row whose range holds this row. The result row itself serves as the accumulator. AND is
// used for BlackOnWhite and OR for WhiteOnBlack.
template <bool UseAnd> void RowScaler::State::combineRow(const std::uint32_t* in) {
    const auto fold = [](std::uint32_t a, std::uint32_t b) { return UseAnd ? (a & b) : (a | b); };
    for (int x = 0; x < width; ++x) {
        std::uint32_t v = in[rx.begin[x]];
        for (int i = rx.begin[x] + 1; i < rx.end[x]; ++i)
            v = fold(v, in[i]);
        folded[x] = v;
    }
    const int y = nextSource;
    for (int t = nextTarget; t < height && ry.begin[t] <= y; ++t) {
        if (y >= ry.end[t])
            continue;
        std::uint32_t* out = result.row(t);
        // A target's first source row overwrites the row, so the bitmap's zeroed start does not
        // enter the fold.
        if (y == ry.begin[t]) {
            std::copy(folded.begin(), folded.end(), out);
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = fold(out[x], folded[x]);
        }
        // After the last source row, the top byte, which was folded from the sources' unused
        // bytes, is replaced by 0xFF.
        if (y == ry.end[t] - 1) {
            for (int x = 0; x < width; ++x)
                out[x] = (out[x] & kColourBits) | kOpaque;
        }
    }
    // Moves past every target row that this source row completed, so later rows start their search
    // from there.
    while (nextTarget < height && ry.end[nextTarget] <= y + 1)
        ++nextTarget;
}

RowScaler::RowScaler(int sourceWidth, int sourceHeight, int width, int height, int mode, bool mirrorX,
                     bool mirrorY) {
    // Unusable sizes leave m null. valid() then returns false, push ignores rows and finish
    // returns an empty bitmap.
    if (!sizesUsable(sourceWidth, sourceHeight, width, height))
        return;
    m = std::make_unique<State>();
    State& s = *m;
    s.sourceWidth = sourceWidth;
    s.sourceHeight = sourceHeight;
    s.width = width;
    s.height = height;
    s.mode = knownMode(mode);
    // The whole target is allocated here, and each row is written as the source rows that finish
    // it arrive.
    s.result = Bitmap{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    switch (static_cast<StretchMode>(s.mode)) {
    case StretchMode::Halftone: {
        s.ax = boxAxis(sourceWidth, width);
        s.ay = boxAxis(sourceHeight, height);
        // Mirroring is applied to the built axis, so the ranges and weights match the unmirrored
        // scaling.
        if (mirrorX)
            s.ax = mirrored(s.ax, sourceWidth);
        if (mirrorY)
            s.ay = mirrored(s.ay, sourceHeight);
        for (int t = 0; t < height; ++t)
            s.ringRows = std::max(s.ringRows, s.ay.count(t));
        s.ring.resize(static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(s.ringRows));
        s.acc.resize(static_cast<std::size_t>(width) * 3);
        break;
    }
    case StretchMode::ColorOnColor:
        s.mx = nearestAxis(sourceWidth, width, mirrorX);
        s.my = nearestAxis(sourceHeight, height, mirrorY);
        break;
    case StretchMode::WhiteOnBlack:
    case StretchMode::BlackOnWhite:
        s.rx = combineAxis(sourceWidth, width, mirrorX);
        s.ry = combineAxis(sourceHeight, height, mirrorY);
        s.folded.resize(static_cast<std::size_t>(width));
        break;
    }
}

RowScaler::~RowScaler() = default;

bool RowScaler::valid() const {
    return m != nullptr;
}

// Estimates memory without building anything: four bytes per target pixel, 16 per axis entry, plus
// the mode's row buffers. It checks no sizes, hence the max(1, height) below.
std::int64_t RowScaler::workingBytes(int sourceWidth, int sourceHeight, int width, int height, int mode) {
    const std::int64_t result = std::int64_t(width) * height * 4;
    const std::int64_t axes = (std::int64_t(sourceWidth) + sourceHeight + width + height) * 16;
    if (knownMode(mode) != static_cast<int>(StretchMode::Halftone))
        return result + axes + std::int64_t(width) * 4;
    // Roughly the most source rows one target row takes, plus one for a partly covered row.
    // Halftone then adds 12 bytes per column for each ring row and 24 for acc. For 1000 rows onto
    // 100, this comes to 10 + 1 = 11.
    const std::int64_t rowsPerTarget = (sourceHeight + height - 1) / std::max(1, height) + 1;
    return result + axes + std::int64_t(width) * 12 * rowsPerTarget + std::int64_t(width) * 24;
}

void RowScaler::push(const std::uint32_t* row) {
    // Rows beyond sourceHeight, and any rows pushed into an invalid scaler, are ignored.
    if (!m || m->nextSource >= m->sourceHeight)
        return;
    switch (static_cast<StretchMode>(m->mode)) {
    case StretchMode::Halftone:
        m->halftoneRow(row);
        break;
    case StretchMode::ColorOnColor:
        m->nearestRow(row);
        break;
    case StretchMode::WhiteOnBlack:
        m->combineRow<false>(row);
        break;
    case StretchMode::BlackOnWhite:
        m->combineRow<true>(row);
        break;
    }
    // Counted after the mode's step, because each step takes nextSource as the index of the row
    // being pushed.
    ++m->nextSource;
}

Bitmap RowScaler::finish() {
    // Nothing is returned until every source row has been pushed. The picture is then moved out of
    // the state.
    if (!m || m->nextSource < m->sourceHeight)
        return {};
    return std::move(m->result);
}

Bitmap stretchCopy(const Bitmap& source, int width, int height, int mode) {
    // The buffer must hold exactly width * height pixels, since every row is read through row(y).
    if (source.isNull() || source.pixels.size() != static_cast<std::size_t>(source.width) *
                                                       static_cast<std::size_t>(source.height))
        return {};
    RowScaler scaler(source.width, source.height, width, height, mode);
    if (!scaler.valid())
        return {};
    for (int y = 0; y < source.height; ++y)
        scaler.push(source.row(y));
    return scaler.finish();
}

} // namespace veldrin
