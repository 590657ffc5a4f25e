// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/bitmap.h"
#include "thumbs/jpeg_library.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

namespace veldrin {

// Something that went wrong with some files of a run without stopping it: how often, and the first
// file with its reason. The hosts say it once at the end of the run.
struct RunNote {
    int count = 0;
    QString firstPath;
    QString firstReason;

    void add(const QString& path, const QString& reason) {
        if (count++ == 0) {
            firstPath = path;
            firstReason = reason;
        }
    }
};

struct RunNotes {
    RunNote thumbnailsNotWritten;  // the entries show the pictures instead
    RunNote conversionsNotWritten; // the entries show the original files
    RunNote damagedPictures;       // shown as far as their data went
    RunNote thumbnailsLeftOut;     // existing files kept at the user's answer; the entries show the pictures
};

// The values a generation run shares with the window it runs in; they outlive a single run.
struct RunValues {
    QDateTime RunStartTime;                 // whole seconds, when the current run started
    QSet<QString> thumbnailsWritten;        // full paths of the thumbnails the current run wrote
    int TgaConversionAnswer = 0;            // 0 not asked yet, 1 convert, 2 do not convert
    int HeicConversionAnswer = 0;           // the same for HEIC, HEIF and TIFF files
    int ThumbOverwriteAnswer = 0;           // 0 ask each time, 1 overwrite all, 2 keep all
    bool OpenWhenDone = false;              // open the result without asking at the end of the run
    bool WindowLoading = false;             // the missing-library message is shown only while loading
    std::optional<JpegLibrary> jpegLibrary; // present exactly when the JPEG module was found
    int thumbnailWorkers = 0;               // threads that make thumbnails; 0: as thumbnailWorkerCount says
    bool followFolderLinks = false;         // the search follows symbolic links to folders
    RunNotes notes;                         // of the current run

    bool JpegLibraryAvailable() const { return jpegLibrary.has_value(); }
};

} // namespace veldrin
