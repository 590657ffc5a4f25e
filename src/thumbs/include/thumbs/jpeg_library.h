// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/bitmap.h"

#include <QString>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>

namespace veldrin {

// The JPEG save module (SaveJPG.DLL) loaded from a file at run time. Holding one keeps the module
// loaded; the last owner unloads it.
class JpegLibrary {
public:
    // Loads the module at path and finds its functions in it. Nothing when either fails; error, when
    // given, then receives the loader's reason.
    static std::optional<JpegLibrary> load(const QString& path, QString* error = nullptr);

    JpegLibrary(JpegLibrary&& other) noexcept;
    JpegLibrary& operator=(JpegLibrary&& other) noexcept;
    JpegLibrary(const JpegLibrary&) = delete;
    JpegLibrary& operator=(const JpegLibrary&) = delete;
    ~JpegLibrary();

    // Writes picture as a JPEG file, with comment (may be empty) in it; the module's result: 0 when
    // the file was written.
    int save(const Bitmap& picture, const QString& fileName, int quality, bool progressive,
             const QByteArray& comment = {}) const;

    // Fills row (width pixels, 0xAARRGGBB) with the next row from the top; false to give up.
    using RowSource = std::function<bool(std::uint32_t* row)>;
    // Writes a width x height picture whose rows come one at a time.
    int saveRows(int width, int height, const QString& fileName, int quality, bool progressive,
                 const QByteArray& comment, const RowSource& nextRow) const;

private:
    using SaveFunction = int (*)(const void*, int, int, int, const char*, int, int);
    using SaveRowsFunction = int (*)(int, int, const char*, int, int, const unsigned char*, int,
                                     int (*)(void*, unsigned char*), void*);
    JpegLibrary(void* handle, SaveFunction save, SaveRowsFunction saveRows)
        : m_handle(handle), m_save(save), m_saveRows(saveRows) {}

    void* m_handle = nullptr;
    SaveFunction m_save = nullptr;
    SaveRowsFunction m_saveRows = nullptr;
};

} // namespace veldrin
