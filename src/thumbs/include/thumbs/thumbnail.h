// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/file_facts.h"
#include "startup/run_host.h"
#include "startup/settings_access.h"
#include "thumbs/run_values.h"
#include "thumbs/thumbnail_pool.h"

#include <QString>

#include <functional>
#include <optional>

namespace veldrin {

// What thumbnail creation and TGA conversion work with: the current settings, the window, and the
// run-wide values.
struct ThumbnailEnv {
    SettingsAccess& settings;
    RunHost& host;
    RunValues& values;
    // When set, gives the pixels of the source picture made ahead by a worker, in place of loading
    // and scaling it here; called only when the thumbnail is to be written.
    std::function<ThumbnailPixels()> preparedPixels = {};
    // A thumbnail found current a moment ago (by the read-ahead), so that it is not read again.
    QString knownCurrent = {};
    // The source's status read with its entry, so that it is not asked again.
    const FileFacts* sourceFacts = nullptr;
};

// The STRETCHBLT_INIT mode number; nothing when the setting cannot be read as a number.
std::optional<int> stretchMode(const SettingsAccess& settings);

// The JPEGCOMP quality as the JPEG module takes it; raises the overflow error for a value that does
// not fit a byte.
int jpegQuality(const SettingsAccess& settings);

// What a thumbnail of Folder + SourceName made now would record; empty when the source or the
// settings cannot be read, and the thumbnail is then never taken as current. known, when given, is
// the source's status read a moment ago.
QByteArray thumbnailRecordFor(const QString& Folder, const QString& SourceName, int Width, int Height,
                              const SettingsAccess& settings, const FileFacts* known = nullptr);

// Writes the thumbnail of Folder + SourceName as a Width x Height JPEG next to it. Name holds the
// source's name without extension on entry and the thumbnail's file name on return (also when the
// result is false). Clashing names are numbered within a run. A thumbnail this program made from the
// same picture with the same settings is used as it is; any other file in the way is overwritten or
// kept as the user answers. True when the thumbnail was written, or is current, and may be used.
bool CreateThumbnail(const QString& Folder, QString& Name, int Width, int Height, const QString& SourceName,
                     ThumbnailEnv& env);

// For a ".tga" file of the list, asks once per run whether to convert TGA files, and when the answer
// is yes writes Folder + name "_tga.jpg" at full size with the TGA's file times, unless a copy made
// from this very file with the same settings is there. Returns the JPEG's name when it is there. A
// conversion that fails is noted in values.notes.
std::optional<QString> ConvertTgaToJpeg(const QString& Folder, const QString& FileName, ThumbnailEnv& env);

// The pictures that browsers cannot show and that a run converts to JPEG beside them: TGA files, and
// HEIC, HEIF and TIFF ones (asked once per run for these together, in the TGA question's manner, and
// written as "<name>_heic.jpg", "_heif.jpg", "_tif.jpg" or "_tiff.jpg").
enum class Conversion { None, Tga, Heic };
Conversion conversionOf(const QString& FileName);
// Whether a file of this name may still be converted in this run: its question is not yet answered No.
bool mayConvert(const QString& FileName, const RunValues& values);

// ConvertTgaToJpeg for any file that conversionOf names; nothing for the others.
std::optional<QString> ConvertToJpeg(const QString& Folder, const QString& FileName, ThumbnailEnv& env);

// ConvertToJpeg in its three steps, so that the work may run on a worker while the run asks and notes:
// the question (once per run and kind; true when the answer is yes), the conversion itself (any
// thread: it asks, notes and reads no setting), and taking its outcome into the run.
struct ConversionOutcome {
    QString jpegName;     // the JPEG beside the picture; empty when it could not be written
    QString failure;      // why not
    bool damaged = false; // the picture's data ended early or was damaged
    bool written = false; // false when a current copy was used as it is
};
bool askConversion(const QString& FileName, ThumbnailEnv& env);
QString conversionName(const QString& FileName);
// writeAs, when given, is where a new JPEG is written instead of beside the picture.
ConversionOutcome makeConversion(const QString& Folder, const QString& FileName, const JpegLibrary& library,
                                 int quality, bool progressive, const QString& writeAs = QString());
std::optional<QString> finishConversion(const QString& Folder, const QString& FileName,
                                        const ConversionOutcome& outcome, RunValues& values);

// Looks for "SaveJPG.DLL" in the program folder, then in the system folder, and loads it. Without
// it, thumbnail creation is switched off in the settings (and, while the window loads, the user is
// told why). The module is kept in values.jpegLibrary.
void CheckJpegLibrary(SettingsAccess& settings, RunHost& host, RunValues& values,
                      const QString& programFolder, const QString& systemFolder);

// The installation's library folder, where an installed "SaveJPG.DLL" lives: <bin>/../lib/veldrin/
// beside the running program. Ends in "/".
QString systemLibraryFolder();

} // namespace veldrin
