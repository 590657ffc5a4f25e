// SPDX-License-Identifier: MIT

#include "thumbs/thumbnail.h"

#include "startup/errors.h"
#include "startup/shared_routines.h"
#include "startup/startup.h"
#include "startup/vb_runtime.h"
#include "thumbs/made_record.h"
#include "thumbs/thumbnail_pool.h"

#include "savejpg.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <functional>

namespace veldrin {
namespace {

QString thumbnailCaption() {
    return AppTitle() + QCoreApplication::translate("thumbs", "　サムネイル画像作成");
}

bool askThumbnail(RunHost& host, const QString& text, Question question) {
    return host.showMessage({text, thumbnailCaption(), MessageButtons::YesNo, MessageIcon::Question,
                             question}) == MessageAnswer::Yes;
}

// Existence as far as it can be told; a name that cannot be examined is treated as free, and the
// save then reports whether it could be written.
bool existsAnyway(const QString& path) {
    try {
        return AnyFileExists(path);
    } catch (const VeldrinError&) {
        return false;
    }
}

// The thumbnail's name, and what is to be done with the file already there.
struct NameChoice {
    QString name;
    bool questionDue = false; // a file of an earlier run, or of the user, is in the way
    bool current = false;     // our own thumbnail of this picture with these settings: used as it is
};

// record gives what a thumbnail made now would record; it is made only when a file in the way must be
// compared with it.
NameChoice chooseName(const QString& Folder, const QString& base, const std::function<QByteArray()>& record,
                      ThumbnailEnv& env) {
    RunValues& values = env.values;
    const QString affix = env.settings.value(u"SPICNAME");
    const bool after = env.settings.value(u"SPICNAME_DIST") == u"1";
    const auto nameWith = [&](const QString& number) {
        return after ? base + number + affix + QStringLiteral(".jpg")
                     : affix + base + number + QStringLiteral(".jpg");
    };
    const auto isCurrent = [&](const QString& path) {
        if (env.knownCurrent == path)
            return true;
        const std::optional<QByteArray> found = recordIn(path);
        return found && !record().isEmpty() && *found == record();
    };

    NameChoice choice{nameWith(QString())};
    const QString first = Folder + choice.name;
    // The run knows what it wrote; a file time cut to seconds cannot tell a thumbnail of a run a
    // moment ago, or one dated in the future, from this run's own.
    if (env.knownCurrent == first && !values.thumbnailsWritten.contains(first)) {
        choice.current = true; // found current by the read-ahead a moment ago: nothing more to read
        return choice;
    }
    if (!existsAnyway(first))
        return choice;
    if (!values.thumbnailsWritten.contains(first)) {
        choice.current = isCurrent(first);
        choice.questionDue = !choice.current;
        return choice;
    }
    // Written earlier in this run for a picture of the same name with another extension: the next
    // free number, or the numbered file that is already this very picture's current thumbnail, so
    // that runs after runs do not add a number each time.
    for (int i = 1; i <= 10000; ++i) {
        const QString candidate = nameWith(QString::number(i));
        const QString path = Folder + candidate;
        if (!existsAnyway(path))
            return {candidate, false, false};
        if (!values.thumbnailsWritten.contains(path) && isCurrent(path))
            return {candidate, false, true};
    }
    choice.questionDue = true;
    return choice;
}

// The overwrite question and its follow-up; whether the existing file may be replaced.
bool mayOverwrite(const QString& path, ThumbnailEnv& env) {
    RunValues& values = env.values;
    if (values.ThumbOverwriteAnswer == 1)
        return true;
    if (values.ThumbOverwriteAnswer == 2)
        return false;
    const bool overwrite =
        askThumbnail(env.host,
                     QCoreApplication::translate(
                         "thumbs", "%1が存在します。\r\n現在のファイルを新しいファイルで上書きしますか"
                                   "？\r\n（上書きしない場合サム"
                                   "ネイル画像は使用されません）")
                         .arg(path),
                     Question::OverwriteThumbnail);
    if (overwrite) {
        if (askThumbnail(
                env.host,
                QCoreApplication::translate("thumbs", "名前が重複するファイルを全て上書きしますか？"),
                Question::OverwriteAllThumbnails))
            values.ThumbOverwriteAnswer = 1;
        return true;
    }
    if (askThumbnail(env.host,
                     QCoreApplication::translate(
                         "thumbs", "名前が重複するファイルは全て上書きせずに現在のファイルを残しますか？"),
                     Question::KeepAllThumbnails))
        values.ThumbOverwriteAnswer = 2;
    return false;
}

} // namespace

std::optional<int> stretchMode(const SettingsAccess& settings) {
    try {
        return static_cast<int>(roundHalfEven(Val(settings.value(u"STRETCHBLT_INIT"))));
    } catch (const VeldrinError&) {
        return std::nullopt; // a mode that cannot be read leaves the thumbnail unmade, as a failed scaling
    }
}

int jpegQuality(const SettingsAccess& settings) {
    return CByte(Val(settings.value(u"JPEGCOMP")));
}

QByteArray thumbnailRecordFor(const QString& Folder, const QString& SourceName, int Width, int Height,
                              const SettingsAccess& settings, const FileFacts* known) {
    const std::optional<int> mode = stretchMode(settings);
    const std::optional<SourceIdentity> source =
        known && known->statusKnown ? std::optional(SourceIdentity{SourceName, known->size, known->modified,
                                                                   known->modifiedNanoseconds})
                                    : identityOf(Folder, SourceName);
    if (!mode || !source)
        return {};
    try {
        return thumbnailRecord(*source, Width, Height, *mode, jpegQuality(settings),
                               isOn(settings, u"JPEGPRGRS"));
    } catch (const VeldrinError&) {
        return {}; // a quality that cannot be read: the save says so
    }
}

bool CreateThumbnail(const QString& Folder, QString& Name, int Width, int Height, const QString& SourceName,
                     ThumbnailEnv& env) {
    SettingsAccess& settings = env.settings;
    RunValues& values = env.values;
    std::optional<QByteArray> made;
    const auto record = [&]() -> QByteArray {
        if (!made)
            made = thumbnailRecordFor(Folder, SourceName, Width, Height, settings, env.sourceFacts);
        return *made;
    };
    const NameChoice choice = chooseName(Folder, Name, record, env);
    Name = choice.name;
    const QString path = Folder + choice.name;
    if (choice.current) {
        // Made by an earlier run from this very picture with these settings: the same bytes again.
        values.thumbnailsWritten.insert(path);
        return true;
    }
    if (choice.questionDue && !mayOverwrite(path, env)) {
        values.notes.thumbnailsLeftOut.add(
            path, QCoreApplication::translate("thumbs", "上書きしない答えで残しました"));
        return false;
    }

    const std::optional<int> mode = stretchMode(settings);
    if (SourceName.isEmpty() || !values.jpegLibrary)
        return false;
    ThumbnailPixels pixels =
        env.preparedPixels ? env.preparedPixels()
                           : makeThumbnailPixels({Folder + SourceName, Width, Height, mode.value_or(0)});
    if (pixels.loadFailed) {
        env.host.setInfo(QCoreApplication::translate("thumbs", "画像変換エラー（%1）").arg(pixels.loadError));
        env.host.processEvents();
        return false;
    }
    if (pixels.damaged)
        values.notes.damagedPictures.add(
            Folder + SourceName,
            QCoreApplication::translate("thumbs", "データが途中で終わっているか壊れています"));
    if (!mode || pixels.picture.isNull())
        return false; // a failed scaling leaves no thumbnail; the entry uses the picture

    bool written = false;
    try {
        const int result = values.jpegLibrary->save(pixels.picture, path, jpegQuality(settings),
                                                    isOn(settings, u"JPEGPRGRS"), record());
        const int error = errno; // the module sets it when the file could not be written
        written = result == 0;
        if (written)
            values.thumbnailsWritten.insert(path);
        else if (result == SAVEJPG_WRITE_FAILED)
            values.notes.thumbnailsNotWritten.add(path, QString::fromLocal8Bit(std::strerror(error)));
        else
            values.notes.thumbnailsNotWritten.add(
                path, QCoreApplication::translate("thumbs", "JPEG に圧縮できませんでした"));
    } catch (const VeldrinError&) {
        written = false; // a quality that cannot be read leaves no thumbnail; the entry uses the picture
    }
    return written;
}

} // namespace veldrin
