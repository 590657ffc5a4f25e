// SPDX-License-Identifier: MIT

#include "decoders.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace veldrin::detail {
namespace {

int orientationOf(QImageIOHandler::Transformations t) {
    switch (t) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

// Formats that only the platform's reader knows. It decodes whole pictures, so the whole picture, and
// the file it comes from, are what is reserved.
class QtDecoder final : public PictureDecoder {
public:
    explicit QtDecoder(std::unique_ptr<PictureFile> file) : m_file(std::move(file)) {
        static std::once_flag limitSet;
        std::call_once(limitSet, [] {
            // Qt's own guard is replaced by the budget reserved before every read.
            QImageReader::setAllocationLimit(0);
        });
        // The reader reads the file itself: a large file of an unknown kind is never read whole.
        m_device.open(m_file->fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
        m_reader.setDevice(&m_device);
        m_reader.setAutoTransform(false);
        const QSize size = m_reader.size();
        if (!m_reader.canRead() || !size.isValid())
            failPicture(m_file->path(),
                        m_reader.canRead()
                            ? QCoreApplication::translate("thumbs", "画像の大きさが分かりません")
                            : QCoreApplication::translate("thumbs", "画像の形式を判別できません。"));
        checkPixelCount(m_file->path(), size.width(), size.height());
        m_width = size.width();
        m_height = size.height();
        m_orientation = orientationOf(m_reader.transformation());
        m_workingBytes = std::int64_t(m_width) * m_height * 8 + 1024 * 1024;
    }

    void readRow(std::uint32_t* row) override {
        if (m_next == 0) {
            QImage image = m_reader.read();
            if (image.isNull())
                failPicture(m_file->path(), m_reader.errorString());
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            m_image = std::move(image);
        }
        std::fill(row, row + m_width, 0u);
        if (m_next < m_image.height()) {
            const auto* in = reinterpret_cast<const std::uint32_t*>(m_image.constScanLine(m_next));
            std::copy(in, in + std::min(m_width, m_image.width()), row);
        }
        ++m_next;
    }

private:
    std::unique_ptr<PictureFile> m_file;
    QFile m_device;
    QImageReader m_reader;
    QImage m_image;
    int m_next = 0;
};

} // namespace

std::unique_ptr<PictureDecoder> openWithQt(std::unique_ptr<PictureFile> file, const DecodeRequest&) {
    return std::make_unique<QtDecoder>(std::move(file));
}

} // namespace veldrin::detail
