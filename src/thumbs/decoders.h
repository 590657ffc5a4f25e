// SPDX-License-Identifier: MIT

#pragma once

// The decoders behind openPicture, one file each, and what they share. Not installed: callers go
// through thumbs/picture_decoder.h.

#include "thumbs/picture_decoder.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace veldrin::detail {

// A picture file as the decoders receive it: opened without blocking (a FIFO or a device put in a
// picture's place never stalls the run), known to be a regular file, its first bytes read.
class PictureFile {
public:
    // Raises VeldrinError, naming the file, when it cannot be opened or is not a non-empty regular file.
    explicit PictureFile(const QString& path);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    const QString& path() const { return m_path; }
    int fd() const { return m_fd; }
    std::int64_t size() const { return m_size; }
    // Up to 256 bytes from the start of the file.
    const QByteArray& head() const { return m_head; }

    // Reads up to size bytes at offset; fewer only at the end of the file or on a read error.
    std::size_t readAt(std::int64_t offset, void* buffer, std::size_t size) const;
    // Reads the next bytes from the current position; fewer only at the end or on an error.
    std::size_t read(void* buffer, std::size_t size);
    // The whole file, for the libraries that decode from memory; the caller reserves its size first.
    QByteArray readAll() const;

private:
    QString m_path;
    int m_fd = -1;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
    QByteArray m_head;
};

// Pictures of more pixels than this are refused even when they can be decoded row by row: decoding
// them would take minutes, and no browser shows them either.
inline constexpr std::int64_t kMaxStreamedPixels = 500'000'000;

// Raises the error of a picture that cannot be decoded: "画像を読み込めません: reason（file）".
[[noreturn]] void failPicture(const QString& path, const QString& reason);
// Refuses pictures above kMaxStreamedPixels, before anything is allocated for them.
void checkPixelCount(const QString& path, std::int64_t width, std::int64_t height);

// The scale at which the JPEG decoder, or another that can shrink on load, still covers the request:
// the smallest of 1/8, 1/4, 1/2 and 1 whose result, turned as shown, is at least the requested size.
int shrinkDenominator(int width, int height, int orientation, const DecodeRequest& request);

using DecoderFactory = std::unique_ptr<PictureDecoder> (*)(std::unique_ptr<PictureFile>,
                                                           const DecodeRequest&);

std::unique_ptr<PictureDecoder> openJpeg(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openPng(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openGif(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openBmp(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openWebp(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openTiff(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openHeif(std::unique_ptr<PictureFile> file,
                                         const DecodeRequest& request); // and AVIF
// Formats that only the platform's image reader knows; the picture is decoded whole.
std::unique_ptr<PictureDecoder> openWithQt(std::unique_ptr<PictureFile> file, const DecodeRequest& request);
std::unique_ptr<PictureDecoder> openTga(const QString& path);

} // namespace veldrin::detail
