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

std::optional<QString> ConvertTgaToJpeg(const QString& Folder, const QString& FileName, ThumbnailEnv& env) {
    RunValues& values = env.values;
    if (!values.jpegLibrary)
        return std::nullopt;
    if (values.TgaConversionAnswer == 0) {
        env.host.beep();
        const MessageAnswer answer = env.host.showMessage(
            {QCoreApplication::translate(
                 "thumbs", "TGAファイルをJPEGファイルに変換しますか？\r\n（圧縮率等はサムネイル用画像の設定"
                           "を使用します）"),
             AppTitle(), MessageButtons::YesNo, MessageIcon::Question, Question::ConvertTga});
        values.TgaConversionAnswer = answer == MessageAnswer::Yes ? 1 : 2;
    }
    if (values.TgaConversionAnswer != 1)
        return std::nullopt;

    const QString jpegName = FileName.left(FileName.size() - 4) + QStringLiteral("_tga.jpg");
    const QString source = Folder + FileName;
    const QString target = Folder + jpegName;
    const int quality = jpegQuality(env.settings);
    const bool progressive = isOn(env.settings, u"JPEGPRGRS");
    const std::optional<SourceIdentity> identity = identityOf(Folder, FileName);
    const QByteArray record = identity ? conversionRecord(*identity, quality, progressive) : QByteArray();
    // A copy an earlier run made of this very file with these settings is used as it is.
    if (!record.isEmpty() && recordIn(target) == record)
        return jpegName;

    bool damaged = false;
    int result = 0;
    try {
        result = convertPicture(*values.jpegLibrary, source, target, quality, progressive, record, &damaged);
    } catch (const VeldrinError& e) {
        values.notes.conversionsNotWritten.add(source, e.description());
        return std::nullopt;
    }
    if (result != 0) {
        const QString reason = result == SAVEJPG_WRITE_FAILED ? QString::fromLocal8Bit(std::strerror(errno))
                               : result == SAVEJPG_BAD_ARGUMENT
                                   ? QCoreApplication::translate("thumbs", "JPEG ファイルには大きすぎます")
                                   : QCoreApplication::translate("thumbs", "JPEG に圧縮できませんでした");
        values.notes.conversionsNotWritten.add(source, reason);
        return std::nullopt;
    }
    if (damaged)
        values.notes.damagedPictures.add(
            source, QCoreApplication::translate("thumbs", "データが途中で終わっているか壊れています"));
    CopyFileTimes(source, target);
    return jpegName;
}

} // namespace veldrin
