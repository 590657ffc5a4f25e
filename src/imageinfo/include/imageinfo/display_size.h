// SPDX-License-Identifier: MIT

#pragma once

#include "imageinfo/bitmap.h"
#include "imageinfo/file_facts.h"
#include "imageinfo/image_info.h"

#include "startup/run_host.h"
#include "startup/settings_access.h"

#include <QString>

namespace veldrin {

// The size a picture is shown at in the list, and its real size.
struct DisplaySize {
    bool SizeKnown = false;
    int DisplayWidth = 0;
    int DisplayHeight = 0;
    int PictureWidth = 0;
    int PictureHeight = 0;
};

// Limits of a plausible picture; a measured size outside them counts as a failed reading.
inline constexpr int MaxPictureWidth = 102400;
inline constexpr int MaxPictureHeight = 76400;

// Measures the picture at FilePath and fits it into the SUMSIZE box, keeping its proportions; smaller
// pictures keep their size unless SPICMAGNIF is on. A TGA file is measured by opening it for decoding:
// every check of the decoder, but no pixels. A JPEG whose EXIF orientation turns it by a quarter is
// measured as shown, width and height exchanged. A picture that cannot be measured gives SizeKnown
// false, the box size, and "画像情報取得エラー（...）" on the information line. Errors never leave this
// procedure.
DisplaySize GetDisplaySize(const QString& FilePath, const SettingsAccess& settings, RunHost& host);

// What measuring a picture told: its real size as shown, and the description of the last error met.
struct PictureMeasure {
    ImageInfo real;
    QString error;
};

// The measuring half of GetDisplaySize. It only reads the file, so it may run ahead of the entry
// that uses it.
PictureMeasure measurePicture(const QString& FilePath);

// The measurement of a picture other than a TGA from the facts read with its entry; path names the
// file in the error of a file that could not be examined (one that vanished, say).
PictureMeasure measureFacts(const FileFacts& facts, const QString& path = {});

// The SUMSIZE box and SPICMAGNIF as the fitting reads them, with the last error met reading them.
// A run's entries share one: the settings do not change while they are written.
struct DisplayBox {
    double width = 0;
    double height = 0;
    int displayWidth = 0; // the box's sides as whole numbers: the size of a picture not measured
    int displayHeight = 0;
    bool magnify = false;
    QString error;
};
DisplayBox displayBox(const SettingsAccess& settings);

// The fitting half: the display size of a measured picture. When the size is not known, error (if
// given) receives the text for the information line.
DisplaySize fitDisplaySize(const PictureMeasure& measure, const SettingsAccess& settings, QString* error);
DisplaySize fitDisplaySize(const PictureMeasure& measure, const DisplayBox& box, QString* error);

// fitDisplaySize, then, for a size not known, the error on the information line with the file's
// name and the reason, as GetDisplaySize.
DisplaySize showDisplaySize(const PictureMeasure& measure, const SettingsAccess& settings, RunHost& host,
                            const QString& FilePath);
DisplaySize showDisplaySize(const PictureMeasure& measure, const DisplayBox& box, RunHost& host,
                            const QString& FilePath);

// EASYSIZE "0", "1" or "2" as 0, 1 or 2; anything else (no option chosen) as -1.
int GetEasySizeType(const SettingsAccess& settings);

// The IMG size attributes for the easy size correction: type 0 both "WIDTH=w HEIGHT=h", 1 only the
// width, 2 only the height, else "". Sizes of 0 or less or above five times the screen size in twips
// give "".
QString MakeSizeAttr(int Width, int Height, int EasySizeType, const ScreenSize& screen);

// The pop-up window for a picture: 40 pixels larger each way, but at most the screen less 50 pixels
// across and 70 down.
void FitPopupSize(int& Width, int& Height, const ScreenSize& screen);

} // namespace veldrin
