// SPDX-License-Identifier: MIT

#include "thumbs/thumbnail.h"

#include <QCoreApplication>

#include "startup/errors.h"
#include "startup/shared_routines.h"
#include "startup/startup.h"
#include "thumbs/made_record.h"
#include "thumbs/picture_loader.h"

#include "savejpg.h"

#include <cerrno>
#include <cstring>

namespace veldrin {

// Decides whether a TGA, HEIC, HEIF or TIFF file may be turned into a JPEG beside it, and writes
// that copy through the loaded JPEG library. ConvertToJpeg runs the steps in order. askConversion
// reads or sets the run's stored answer: 0 not asked, 1 yes, 2 no. makeConversion reuses a copy
// whose embedded record matches, or converts anew. finishConversion files failures and damage into
// the run's notes and copies the source's file times onto a freshly written copy. A name whose
// only dot is its first character has no extension.
Conversion conversionOf(const QString& FileName) {
    const qsizetype dot = FileName.lastIndexOf(u'.');
    const QString extension = dot > 0 ? FileName.mid(dot + 1).toLower() : QString();
    if (extension == u"tga")
        return Conversion::Tga;
    if (extension == u"heic" || extension == u"heif" || extension == u"tif" || extension == u"tiff")
        return Conversion::Heic;
    return Conversion::None;
}

bool mayConvert(const QString& FileName, const RunValues& values) {
    switch (conversionOf(FileName)) {
    case Conversion::Tga:
        // An answer not yet given (0) still allows conversion; only a refusal (2) forbids it.
        return values.TgaConversionAnswer != 2;
    case Conversion::Heic:
        return values.HeicConversionAnswer != 2;
    case Conversion::None:
        break;
    }
    return false;
}

// Forwards to ConvertToJpeg, so HEIC, HEIF and TIFF files are asked about and converted here as
// well as TGA.
std::optional<QString> ConvertTgaToJpeg(const QString& Folder, const QString& FileName, ThumbnailEnv& env) {
    return ConvertToJpeg(Folder, FileName, env);
}

QString conversionName(const QString& FileName) {
    // "PIC.TGA" gives "PIC_tga.jpg", "IMG_1.HEIC" "IMG_1_heic.jpg": the extension, lower-cased, joins the
    // name.
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return FileName.left(dot) + u'_' + FileName.mid(dot + 1).toLower() + QStringLiteral(".jpg");
}

ConversionOutcome makeConversion(const QString& Folder, const QString& FileName, const JpegLibrary& library,
                                 int quality, bool progressive, const QString& writeAs) {
    ConversionOutcome outcome;
    const QString jpegName = conversionName(FileName);
    const QString source = Folder + FileName;
    const QString target = Folder + jpegName;
    const std::optional<SourceIdentity> identity = identityOf(Folder, FileName);
    // Without an identity the record is empty, so the reuse check below is skipped and the file is
    // converted again.
    const QByteArray record = identity ? conversionRecord(*identity, quality, progressive) : QByteArray();
    // A copy an earlier run made of this very file with these settings is used as it is.
    if (!record.isEmpty() && recordIn(target) == record) {
        // A reused copy leaves written false, so finishConversion does not copy file times onto
        // it.
        outcome.jpegName = jpegName;
        return outcome;
    }
    int result = 0;
    try {
        // A non-empty writeAs sends the bytes elsewhere, yet jpegName still names the copy beside
        // the source.
        result = convertPicture(library, source, writeAs.isEmpty() ? target : writeAs, quality, progressive,
                                record, &outcome.damaged);
    } catch (const VeldrinError& e) {
        outcome.failure = e.description();
        return outcome;
    }
    if (result != 0) {
        // errno is read at once, before another call can change it; SAVEJPG_BAD_ARGUMENT is
        // reported as a picture too large for JPEG, and any other nonzero result as a failed
        // compression.
        outcome.failure = result == SAVEJPG_WRITE_FAILED ? QString::fromLocal8Bit(std::strerror(errno))
                          : result == SAVEJPG_BAD_ARGUMENT
                              ? QCoreApplication::translate("thumbs", "JPEG ファイルには大きすぎます")
                              : QCoreApplication::translate("thumbs", "JPEG に圧縮できませんでした");
        return outcome;
    }
    outcome.jpegName = jpegName;
    outcome.written = true;
    return outcome;
}

std::optional<QString> finishConversion(const QString& Folder, const QString& FileName,
                                        const ConversionOutcome& outcome, RunValues& values) {
    const QString source = Folder + FileName;
    // A failure is noted against the source and yields nothing, whatever damaged holds.
    if (!outcome.failure.isEmpty()) {
        values.notes.conversionsNotWritten.add(source, outcome.failure);
        return std::nullopt;
    }
    // A damaged source still yields its copy; the damage is only noted.
    if (outcome.damaged)
        values.notes.damagedPictures.add(
            source, QCoreApplication::translate("thumbs", "データが途中で終わっているか壊れています"));
    if (outcome.written)
        CopyFileTimes(source, Folder + outcome.jpegName);
    return outcome.jpegName;
}

bool askConversion(const QString& FileName, ThumbnailEnv& env) {
    RunValues& values = env.values;
    const Conversion conversion = conversionOf(FileName);
    // Without a loaded JPEG library nothing is asked and no file is converted.
    if (!values.jpegLibrary || conversion == Conversion::None)
        return false;
    // A reference into the run's values, so the answer given here holds for every later file of
    // the same kind.
    int& answer = conversion == Conversion::Tga ? values.TgaConversionAnswer : values.HeicConversionAnswer;
    if (answer == 0) {
        env.host.beep();
        const QString text =
            conversion == Conversion::Tga
                ? QCoreApplication::translate(
                      "thumbs",
                      "TGAファイルをJPEGファイルに変換しますか？\r\n（圧縮率等はサムネイル用画像の設定"
                      "を使用します）")
                : QCoreApplication::translate(
                      "thumbs",
                      "HEIC、HEIF、TIFFファイルをJPEGファイルに変換しますか？\r\n"
                      "（ブラウザで表示できるようにします。圧縮率等はサムネイル用画像の設定を使用します）");
        const MessageAnswer given = env.host.showMessage(
            {text, AppTitle(), MessageButtons::YesNo, MessageIcon::Question,
             conversion == Conversion::Tga ? Question::ConvertTga : Question::ConvertHeic});
        // Anything but Yes is stored as a refusal (2), so the question is not asked again this
        // run.
        answer = given == MessageAnswer::Yes ? 1 : 2;
    }
    return answer == 1;
}

std::optional<QString> ConvertToJpeg(const QString& Folder, const QString& FileName, ThumbnailEnv& env) {
    if (!askConversion(FileName, env))
        return std::nullopt;
    const ConversionOutcome outcome =
        makeConversion(Folder, FileName, *env.values.jpegLibrary, jpegQuality(env.settings),
                       isOn(env.settings, u"JPEGPRGRS"));
    return finishConversion(Folder, FileName, outcome, env.values);
}

} // namespace veldrin
