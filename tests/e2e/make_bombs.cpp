// SPDX-License-Identifier: MIT

// Writes small files that claim huge pictures, one or two per format: those a decoder can take row by
// row, and those it would have to hold whole. usage: make_bombs FOLDER JPEG_SAMPLE PROGRESSIVE_SAMPLE
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Side claimed by the GIF, PNG, TGA and lying BMP files; 14000 x 14000 is 196,000,000 pixels,
// though each file stays small.
constexpr int kSide = 14000;

// Low byte first; only the low 16 bits of v reach the output, which is why put32le can hand it
// each half in turn.
void put16le(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8 & 0xFF);
}
void put32le(Bytes& b, std::uint32_t v) {
    put16le(b, v & 0xFFFF);
    put16le(b, v >> 16);
}
// Most significant byte first, the order PNG uses for chunk lengths, IHDR sizes and CRCs.
void put32be(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(v >> s & 0xFF);
}

// False when the file cannot be created or the write fails, since both leave the stream in a
// failed state.
bool save(const std::string& path, const Bytes& b) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return bool(out);
}

// A file that cannot be opened gives an empty vector, which claimingJpeg turns into an empty
// result that main reports as failure.
Bytes load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// LZW codes for `count` pixels of index 0 with 2-bit colours, as an LZW encoder makes them: every
// code stands for one pixel more than the one before, so a few hundred thousand codes cover the
// picture. Code sizes grow and the table is cleared exactly when an encoder's would.
Bytes gifPixels(std::int64_t count) {
    Bytes data;
    std::uint32_t bits = 0;
    int held = 0;
    int size = 3;
    // Packs each code above the bits still held, least significant bit first as GIF wants, and
    // flushes whole bytes as they fill.
    const auto write = [&](int code) {
        bits |= std::uint32_t(code) << held;
        held += size;
        while (held >= 8) {
            data.push_back(bits & 0xFF);
            bits >>= 8;
            held -= 8;
        }
    };
    // With a minimum code size of 2 there are four colour codes, so 4 clears and 5 ends, and the
    // first free table entry is 6.
    const int clear = 4, end = 5;
    write(clear);
    int next = 6;       // the table entry the next emission adds
    std::int64_t k = 0; // emissions since the last clear
    while (count > 0) {
        // Emission k since a clear covers k + 1 pixels using the entry the previous emission
        // created: the first writes 0, the second writes 6 (two pixels), the third 7 (three
        // pixels); the last run is clipped to what is left.
        const std::int64_t run = std::min<std::int64_t>(k + 1, count);
        write(run == 1 ? 0 : static_cast<int>(4 + run));
        count -= run;
        // The width grows once the next entry no longer fits in the current code size, and stops
        // at 12 bits, the largest GIF allows.
        if (next >= (1 << size) && size < 12)
            ++size;
        if (count == 0)
            break;
        // Entry 4095 fills the table, so a clear restarts it; each cycle covers 1 + 2 + … + 4090
        // pixels, about 8.4 million.
        if (next >= 4095) {
            write(clear);
            size = 3;
            next = 6;
            k = 0;
        } else {
            ++next;
            ++k;
        }
    }
    write(end);
    // The last partial byte is written with its unused high bits zero.
    if (held > 0)
        data.push_back(bits & 0xFF);
    return data;
}

Bytes gif(bool interlaced) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    put16le(b, kSide);
    put16le(b, kSide);
    // The packed byte marks a global colour table of the smallest size; the two RGB entries follow
    // the background index and aspect byte.
    b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF}); // two colours
    b.push_back(0x2C);
    put16le(b, 0);
    put16le(b, 0);
    put16le(b, kSide);
    put16le(b, kSide);
    // Bit 0x40 of the image descriptor asks for interlaced rows.
    b.push_back(interlaced ? 0x40 : 0);
    // LZW minimum code size 2, matching the clear and end codes gifPixels uses.
    b.push_back(2);
    const Bytes pixels = gifPixels(std::int64_t(kSide) * kSide);
    // The code stream is cut into data sub-blocks of at most 255 bytes, each led by its length.
    for (std::size_t i = 0; i < pixels.size(); i += 255) {
        const std::size_t n = std::min<std::size_t>(255, pixels.size() - i);
        b.push_back(static_cast<std::uint8_t>(n));
        b.insert(b.end(), pixels.begin() + std::ptrdiff_t(i), pixels.begin() + std::ptrdiff_t(i + n));
    }
    // A zero-length block ends the image data and 0x3B ends the file.
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

// The CRC covers the type and the data but not the length, so the two are joined in typed before
// it is computed.
void chunk(Bytes& b, const char* type, const Bytes& data) {
    put32be(b, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    b.insert(b.end(), typed.begin(), typed.end());
    put32be(b, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

Bytes png(bool interlaced) {
    Bytes b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32be(header, kSide);
    put32be(header, kSide);
    // Bit depth 8, colour type 0 (greyscale), default compression and filter, then the interlace
    // method.
    header.insert(header.end(), {8, 0, 0, 0, std::uint8_t(interlaced ? 1 : 0)});
    chunk(b, "IHDR", header);
    // Rows of grey zeros, each after its filter byte, deflated row by row.
    z_stream z{};
    deflateInit(&z, 9);
    const Bytes row(kSide + 1, 0);
    Bytes out(1 << 20);
    Bytes idat;
    // One pass beyond the last row feeds no input and finishes the stream.
    for (int y = 0; y <= kSide; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = y < kSide ? static_cast<uInt>(row.size()) : 0;
        // Drains the 1 MiB buffer until deflate leaves part of it unused, so no output is lost on
        // long runs.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, y < kSide ? Z_NO_FLUSH : Z_FINISH);
            idat.insert(idat.end(), out.begin(), out.begin() + std::ptrdiff_t(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    chunk(b, "IDAT", idat);
    chunk(b, "IEND", {});
    return b;
}

// The 14-byte file header with zero size and reserved fields, then a 40-byte info header whose
// last five fields are zero.
Bytes bmpHeader(int width, int height, int bits, int compression, std::uint32_t dataOffset) {
    Bytes b{'B', 'M'};
    put32le(b, 0);
    put32le(b, 0);
    put32le(b, dataOffset);
    put32le(b, 40);
    put32le(b, static_cast<std::uint32_t>(width));
    put32le(b, static_cast<std::uint32_t>(height));
    put16le(b, 1);
    put16le(b, static_cast<unsigned>(bits));
    put32le(b, static_cast<std::uint32_t>(compression));
    for (int i = 0; i < 5; ++i)
        put32le(b, 0);
    return b;
}

Bytes tgaRunLength() {
    // Image type 11 is run-length greyscale; the other header fields stay zero.
    Bytes b{0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16le(b, kSide);
    put16le(b, kSide);
    b.push_back(8);
    b.push_back(0);
    // Header 0xFF is a repeat packet of 128 pixels, so 196,000,000 / 128 = 1,531,250 two-byte
    // packets fill the picture.
    const std::int64_t packets = std::int64_t(kSide) * kSide / 128;
    for (std::int64_t i = 0; i < packets; ++i) {
        b.push_back(0xFF);
        b.push_back(static_cast<std::uint8_t>(i / 50000 * 37));
    }
    return b;
}

// A real JPEG whose frame header is made to claim side x side.
Bytes claimingJpeg(Bytes jpeg, int side) {
    // Walks the marker segments after SOI; each length is big-endian and counts itself but not the
    // marker, hence the step of 2 + length.
    for (std::size_t p = 2; p + 9 < jpeg.size();) {
        const std::uint8_t marker = jpeg[p + 1];
        // SOF0 or SOF2: after the length and precision come the height and the width, both
        // overwritten with side.
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[p + 5] = side >> 8 & 0xFF;
            jpeg[p + 6] = side & 0xFF;
            jpeg[p + 7] = side >> 8 & 0xFF;
            jpeg[p + 8] = side & 0xFF;
            return jpeg;
        }
        p += 2 + (jpeg[p + 2] << 8 | jpeg[p + 3]);
    }
    // No frame header found: the empty result makes main fail.
    return {};
}

} // namespace

int main(int argc, char** argv) {
    // Wrong argument count exits with 2, kept apart from the 1 of a failed write.
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_bombs FOLDER JPEG_SAMPLE PROGRESSIVE_SAMPLE\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + '/';
    const Bytes baseline = claimingJpeg(load(argv[2]), 20000);
    const Bytes progressive = claimingJpeg(load(argv[3]), 9000);
    // The chain stops at the first failure, leaving later files unwritten.
    const bool ok =
        !baseline.empty() && !progressive.empty() && save(folder + "gif-rows.gif", gif(false)) &&
        save(folder + "gif-interlaced.gif", gif(true)) && save(folder + "png-rows.png", png(false)) &&
        save(folder + "png-interlaced.png", png(true)) &&
        save(folder + "bmp-lying.bmp", bmpHeader(kSide, kSide, 24, 0, 0x7FFFFFFF)) &&
        save(folder + "bmp-rle.bmp",
             [] {
                 // 8-bit RLE with pixel data placed after the 54 header bytes and a 256-entry
                 // palette of 4 bytes each; resize zero-fills the palette, and 0 1 is the RLE
                 // end-of-bitmap escape.
                 Bytes b = bmpHeader(20000, 20000, 8, 1, 54 + 1024);
                 b.resize(54 + 1024);
                 b.insert(b.end(), {0, 1});
                 return b;
             }()) &&
        save(folder + "tga-rows.tga", tgaRunLength()) && save(folder + "jpeg-rows.jpg", baseline) &&
        save(folder + "jpeg-progressive.jpg", progressive);
    return ok ? 0 : 1;
}
