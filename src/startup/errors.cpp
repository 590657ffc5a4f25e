// SPDX-License-Identifier: MIT

#include "startup/errors.h"

#include "startup/native_name.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace veldrin {

// The std::runtime_error base gets the description converted to std::string, so what() carries the
// same text that description() returns as a QString.
VeldrinError::VeldrinError(ErrorKind kind, QString description)
    : std::runtime_error(description.toStdString()), m_kind(kind), m_description(std::move(description)) {}

void throwOverflow() {
    throw VeldrinError(ErrorKind::Overflow,
                       QCoreApplication::translate("startup", "オーバーフローしました。"));
}

void throwDivisionByZero() {
    throw VeldrinError(ErrorKind::DivisionByZero,
                       QCoreApplication::translate("startup", "0 で除算しました。"));
}

void throwSubscriptOutOfRange() {
    throw VeldrinError(ErrorKind::SubscriptOutOfRange,
                       QCoreApplication::translate("startup", "インデックスが有効範囲にありません。"));
}

VeldrinError fileError(int errnoValue, const QString& path, bool creating) {
    ErrorKind kind = ErrorKind::Other;
    QString text;
    switch (errnoValue) {
    case ENOENT:
        if (!creating) {
            kind = ErrorKind::FileNotFound;
            text = QCoreApplication::translate("startup", "ファイルが見つかりません。");
            break;
        }
        // With creating true, ENOENT falls through here, so a create that meets ENOENT becomes
        // PathNotFound like ENOTDIR, while a read that meets ENOENT stopped above as FileNotFound.
        [[fallthrough]];
    case ENOTDIR:
        kind = ErrorKind::PathNotFound;
        text = QCoreApplication::translate("startup", "パスが見つかりません。");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        kind = ErrorKind::PermissionDenied;
        text = creating ? QCoreApplication::translate("startup", "書き込みできません。")
                        : QCoreApplication::translate("startup", "アクセスが拒否されました。");
        break;
    case ENOSPC:
    case EDQUOT:
    // EDQUOT and EFBIG are grouped with ENOSPC, so a quota or file-size limit is reported as a
    // full disk.
    case EFBIG:
        kind = ErrorKind::DiskFull;
        text = QCoreApplication::translate("startup", "ディスクの空き容量が不足しています。");
        break;
    case EIO:
        kind = ErrorKind::DeviceError;
        text = QCoreApplication::translate("startup", "デバイス I/O エラーです。");
        break;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        kind = ErrorKind::BadFileName;
        text = QCoreApplication::translate("startup", "ファイル名が不正です。");
        break;
    // Any other errno keeps ErrorKind::Other, and only the strerror text in the message tells such
    // errors apart.
    default:
        text = QCoreApplication::translate("startup", "ファイルにアクセスできません。");
        break;
    }
    // The message joins the kind's text, the path with each undecodable byte shown as U+FFFD by
    // displayName, and strerror's text decoded with fromLocal8Bit.
    return VeldrinError(kind,
                        QCoreApplication::translate("startup", "%1（%2: %3）")
                            .arg(text, displayName(path), QString::fromLocal8Bit(std::strerror(errnoValue))));
}

} // namespace veldrin
