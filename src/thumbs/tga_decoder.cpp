// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>

#include "imageinfo/tga_loader.h"
#include "startup/errors.h"
#include "startup/native_name.h"

#include <sys/stat.h>

namespace veldrin::detail {
namespace {

// Serves the rows of an opened TGA picture one at a time through PictureDecoder.
class TgaDecoder final : public PictureDecoder {
public:
    explicit TgaDecoder(TgaPicture picture) : m_picture(std::move(picture)) {
        m_width = m_picture.width();
        m_height = m_picture.height();
        // One stored row, the read buffer, and where each row begins in a run-length file.
        m_workingBytes = std::int64_t(m_width) * 8 + std::int64_t(m_height) * 32 + 128 * 1024;
    }

    void readRow(std::uint32_t* row) override {
        m_picture.readRow(row);
        // Refreshed after every row, so the damage flag follows the picture's truncated state as
        // reading proceeds.
        m_damaged = m_picture.truncated();
    }

private:
    TgaPicture m_picture;
};

} // namespace

std::unique_ptr<PictureDecoder> openTga(const QString& path) {
    std::optional<TgaPicture> picture = TgaPicture::open(path);
    // When opening fails, stat separates a name that cannot be examined, which is reported with
    // errno, from a file that exists but could not be read as TGA.
    if (!picture) {
        struct stat info {};
        if (::stat(toNativeName(path).constData(), &info) != 0)
            throw fileError(errno, displayName(path), false);
        throw VeldrinError(ErrorKind::Other,
                           QCoreApplication::translate("thumbs", "TGA ファイルを読み込めません（%1）")
                               .arg(displayName(path)));
    }
    // The size is checked before any decoder is made.
    checkPixelCount(path, picture->width(), picture->height());
    return std::make_unique<TgaDecoder>(std::move(*picture));
}

} // namespace veldrin::detail
