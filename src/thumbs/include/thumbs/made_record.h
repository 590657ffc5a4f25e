// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace veldrin {

// A thumbnail or converted copy that this program writes records inside itself (a JPEG comment
// segment) what it was made from: the source file as the run saw it and every setting that shapes its
// bytes. A later run that would write the same record uses the file as it is.

// A source file as the run sees it.
struct SourceIdentity {
    QString name; // the file name, without folder
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
};

// The identity of folder + name; nothing when it cannot be examined.
std::optional<SourceIdentity> identityOf(const QString& folder, const QString& name);

// Raised when the scaler, the decoders or the encoder change what they make: every file made by an
// earlier version is then made again.
inline constexpr int kMadeFormatVersion = 1;

QByteArray thumbnailRecord(const SourceIdentity& source, int width, int height, int stretchMode, int quality,
                           bool progressive);
QByteArray conversionRecord(const SourceIdentity& source, int quality, bool progressive);

// What the JPEG file at path records about itself: its comment when it is one of ours, and only when
// the file is complete (it ends where a JPEG ends). Nothing for any other file.
std::optional<QByteArray> recordIn(const QString& path);

} // namespace veldrin
