// SPDX-License-Identifier: MIT

#include "imageinfo/display_size.h"

#include "imageinfo/exif_orientation.h"
#include "imageinfo/file_facts.h"
#include "imageinfo/image_info.h"
#include "imageinfo/tga_loader.h"

#include "startup/errors.h"
#include "startup/native_name.h"
#include "startup/vb_runtime.h"

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <utility>

namespace veldrin {

namespace {

// Runs each statement on its own: a failing one is skipped and its description kept, so that one bad
// file never stops a run.
class SkipOnError {
public:
    // Runs the statement, catching VeldrinError and std::exception and keeping their messages. A
    // later failure overwrites an earlier one, and any other exception passes through.
    template <typename Statement> void operator()(Statement&& statement) {
        try {
            statement();
        } catch (const VeldrinError& error) {
            m_lastError = error.description();
        } catch (const std::exception& error) {
            m_lastError = QString::fromLocal8Bit(error.what());
        }
    }

    const QString& lastError() const { return m_lastError; }

private:
    QString m_lastError;
};

} // namespace

// The extension check ignores case, so ".TGA" also counts. Other files are read by their whole
// path, with no folder descriptor (-1), header included. A TGA keeps width and height at their
// defaults when TgaPicture::open yields nothing.
PictureMeasure measurePicture(const QString& FilePath) {
    if (FilePath.right(4).toLower() != u".tga")
        return measureFacts(readFileFacts(-1, QString(), FilePath, true), FilePath);
    SkipOnError attempt;
    PictureMeasure measure;
    measure.real.ImageKind = image_kind::Tga;
    attempt([&] {
        if (const std::optional<TgaPicture> picture = TgaPicture::open(FilePath)) {
            measure.real.Width = picture->width();
            measure.real.Height = picture->height();
        }
    });
    // Empty when no statement threw.
    measure.error = attempt.lastError();
    return measure;
}

// The error comes from the info reader. A status error is used only when the status is unknown and
// the reader gave no error. For example, 4000 x 3000 with orientation 6 becomes 3000 x 4000.
PictureMeasure measureFacts(const FileFacts& facts, const QString& path) {
    PictureMeasure measure{facts.info, facts.infoError};
    if (!facts.statusKnown && facts.statusError != 0 && measure.error.isEmpty())
        measure.error = fileError(facts.statusError, path, false).description();
    // Browsers turn a picture by its EXIF orientation (a HEIF by its rotation), so a quarter-turned
    // one is measured as shown.
    if (facts.orientation >= 5 && facts.orientation <= 8)
        std::swap(measure.real.Width, measure.real.Height);
    return measure;
}

// The box is the sum of size items 1 and 2. Each conversion is its own step, so a failed height
// still leaves the width, and the error kept is the last failure.
DisplayBox displayBox(const SettingsAccess& settings) {
    SkipOnError attempt;
    DisplayBox box;
    attempt([&] { box.width = Val(sumSizeItem(settings, 1)); });
    attempt([&] { box.height = Val(sumSizeItem(settings, 2)); });
    attempt([&] { box.displayWidth = CLng(box.width); });
    attempt([&] { box.displayHeight = CLng(box.height); });
    box.error = attempt.lastError();
    box.magnify = isOn(settings, u"SPICMAGNIF");
    return box;
}

// Starts from the box size with SizeKnown set. A picture of unknown kind, or one outside
// 1..MaxPictureWidth by 1..MaxPictureHeight, returns that box size with SizeKnown false and, when
// error is given, the reason.
DisplaySize fitDisplaySize(const PictureMeasure& measure, const DisplayBox& box, QString* error) {
    DisplaySize size;
    size.SizeKnown = true;
    size.DisplayWidth = box.displayWidth;
    size.DisplayHeight = box.displayHeight;

    const ImageInfo& real = measure.real;
    if (real.ImageKind == image_kind::Unknown || real.Width < 1 || real.Width > MaxPictureWidth ||
        real.Height < 1 || real.Height > MaxPictureHeight) {
        // The measurement came after the box; its error, when it had one, is the last one.
        if (error)
            *error = measure.error.isEmpty() ? box.error : measure.error;
        size.SizeKnown = false;
        return size;
    }
    size.PictureWidth = real.Width;
    size.PictureHeight = real.Height;

    // Percentages of the box: for a 200 x 100 box and an 800 x 200 picture, rw = 25 and rh = 50.
    // The smaller, 25, gives 200 x 50.
    const double rw = box.width * 100 / real.Width;
    const double rh = box.height * 100 / real.Height;
    const double r = rw < rh ? rw : rh;
    // A box with a zero side gives r = 0. The display size then stays the box size, while the
    // picture size is still filled in.
    if (r == 0)
        return size;
    // Pictures larger than the box shrink. Smaller ones grow only with SPICMAGNIF on: 50 x 40 in a
    // 200 x 100 box gives r = 250, so 125 x 100 with SPICMAGNIF, and 50 x 40 without it.
    if (r < 100 || box.magnify) {
        SkipOnError attempt;
        // A picture far longer than wide (2000 x 10 in a 100 x 100 box) still shows one pixel across,
        // rather than none, which left it without thumbnail, size or message.
        attempt([&] { size.DisplayWidth = std::max(1, CLng(real.Width * r / 100)); });
        attempt([&] { size.DisplayHeight = std::max(1, CLng(real.Height * r / 100)); });
    } else {
        size.DisplayWidth = real.Width;
        size.DisplayHeight = real.Height;
    }
    return size;
}

// Reads the box from the settings on every call. For many pictures, a box built once with
// displayBox can be passed to the other overload instead.
DisplaySize fitDisplaySize(const PictureMeasure& measure, const SettingsAccess& settings, QString* error) {
    return fitDisplaySize(measure, displayBox(settings), error);
}

// Always the file and the reason: the reader may have failed without a word, or with a reason that
// does not name the file.
QString reasonWithFile(const ImageInfo& real, QString reason, const QString& FilePath) {
    // Without a reason from the reader, one is chosen: unknown format; an unreadable TGA (kind TGA
    // with width 0); or a size out of range, quoting that size.
    if (reason.isEmpty()) {
        if (real.ImageKind == image_kind::Unknown)
            reason = QCoreApplication::translate("imageinfo", "画像の形式を判別できません。");
        else if (real.ImageKind == image_kind::Tga && real.Width == 0)
            reason = QCoreApplication::translate("imageinfo", "TGA ファイルを読み込めません。");
        else
            reason = QCoreApplication::translate("imageinfo", "画像の大きさ（%1 x %2）が範囲外です。")
                         .arg(real.Width)
                         .arg(real.Height);
    }
    const QString file = displayName(FilePath);
    // The file name is put in front unless the reason already contains it.
    return reason.contains(file) ? reason : file + QStringLiteral(": ") + reason;
}

DisplaySize showDisplaySize(const PictureMeasure& measure, const SettingsAccess& settings, RunHost& host,
                            const QString& FilePath) {
    return showDisplaySize(measure, displayBox(settings), host, FilePath);
}

// On failure, the message is shown through host.setInfo and processEvents lets it appear during
// the run. The size is returned either way.
DisplaySize showDisplaySize(const PictureMeasure& measure, const DisplayBox& box, RunHost& host,
                            const QString& FilePath) {
    QString error;
    const DisplaySize size = fitDisplaySize(measure, box, &error);
    if (!size.SizeKnown) {
        host.setInfo(QCoreApplication::translate("imageinfo", "画像情報取得エラー（%1）")
                         .arg(reasonWithFile(measure.real, error, FilePath)));
        host.processEvents();
    }
    return size;
}

DisplaySize GetDisplaySize(const QString& FilePath, const SettingsAccess& settings, RunHost& host) {
    return showDisplaySize(measurePicture(FilePath), settings, host, FilePath);
}

// Maps EASYSIZE "0", "1" and "2" to 0–2. Any other value gives -1, for which MakeSizeAttr returns
// nothing.
int GetEasySizeType(const SettingsAccess& settings) {
    const QString type = settings.value(u"EASYSIZE");
    if (type == u"0")
        return 0;
    if (type == u"1")
        return 1;
    if (type == u"2")
        return 2;
    return -1;
}

QString MakeSizeAttr(int Width, int Height, int EasySizeType, const ScreenSize& screen) {
    // Sizes of zero or less, or above five times the screen's twips measure, give no attribute.
    // Type 0 gives both sizes, 1 only WIDTH and 2 only HEIGHT.
    if (Width <= 0 || Width > 5 * screen.widthTwips() || Height <= 0 || Height > 5 * screen.heightTwips())
        return QString();
    switch (EasySizeType) {
    case 0:
        return QStringLiteral("WIDTH=") + QString::number(Width) + QStringLiteral(" HEIGHT=") +
               QString::number(Height);
    case 1:
        return QStringLiteral("WIDTH=") + QString::number(Width);
    case 2:
        return QStringLiteral("HEIGHT=") + QString::number(Height);
    default:
        return QString();
    }
}

// Adds a 40-pixel margin, capped at the screen less 50 across and 70 down. On a 1920 x 1080
// screen, 800 x 600 becomes 840 x 640 and 1900 x 1050 becomes 1870 x 1010. The addition is done in
// long long so that it cannot overflow int.
void FitPopupSize(int& Width, int& Height, const ScreenSize& screen) {
    Width =
        static_cast<int>(std::min<long long>(static_cast<long long>(Width) + 40, screen.widthPixels - 50));
    Height =
        static_cast<int>(std::min<long long>(static_cast<long long>(Height) + 40, screen.heightPixels - 70));
}

} // namespace veldrin
