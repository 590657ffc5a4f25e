// SPDX-License-Identifier: MIT

// The network drive button's own dialog and what it says when a location cannot be mounted.

#include "ui/network_mount.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace veldrin::ui {
bool looksLikeNetworkLocation(const QString& location) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://[^/\\s]"));
    return scheme.match(location).hasMatch();
}

QString askNetworkLocation(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("NetworkMount", "ﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞ"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QCoreApplication::translate("NetworkMount", "接続するネットワークの場所(&L):"));
    auto* hint = new QLabel(QCoreApplication::translate(
        "NetworkMount", "例: smb://サーバー/共有名, sftp://ユーザー@サーバー/フォルダ"));
    auto* location = new QLineEdit;
    // The edit is made as wide as the example line, so a location of that length is visible
    // without scrolling.
    location->setMinimumWidth(location->fontMetrics().horizontalAdvance(hint->text()));
    // The buddy lets the &L accelerator in the label move the focus into the edit.
    label->setBuddy(location);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QCoreApplication::translate("NetworkMount", "ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(location);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    // An empty result means either Cancel, or OK on a blank or space-only edit. The edit belongs
    // to the dialog and is read before the dialog leaves scope.
    return dialog.exec() == QDialog::Accepted ? location->text().trimmed() : QString();
}

QString mountErrorText(const MountResult& result, const QString& location) {
    QString text;
    switch (result.error) {
    case MountError::None:
    case MountError::Cancelled:
        // A mount that succeeded or was cancelled yields empty text.
        return {};
    case MountError::InvalidLocation:
        text = QCoreApplication::translate("NetworkMount",
                                           "ネットワークの場所（%1）の書き方が正しくありません。\r\n"
                                           "smb://サーバー/共有名 のように入力してください。");
        break;
    case MountError::NotSupported:
        text = QCoreApplication::translate(
            "NetworkMount", "ネットワークの場所（%1）には接続できません。\r\n"
                            "この種類の場所を扱う機能（gvfs-backends）がこのコンピュータにありません。");
        break;
    case MountError::HostNotFound:
        text = QCoreApplication::translate(
            "NetworkMount", "サーバーが見つかりません（%1）。\r\nサーバーの名前を確かめてください。");
        break;
    case MountError::Unreachable:
        text = QCoreApplication::translate(
            "NetworkMount",
            "サーバーに届きません（%1）。\r\nネットワークにつながっているか確かめてください。");
        break;
    case MountError::Refused:
        text = QCoreApplication::translate("NetworkMount", "サーバーが接続を受け付けません（%1）。");
        break;
    case MountError::Denied:
        text = QCoreApplication::translate(
            "NetworkMount", "接続が拒否されました（%1）。\r\nユーザー名とパスワードを確かめてください。");
        break;
    case MountError::TimedOut:
        text = QCoreApplication::translate("NetworkMount", "サーバーが応答しません（%1）。");
        break;
    case MountError::NotFound:
        text = QCoreApplication::translate(
            "NetworkMount",
            "サーバーにその場所がありません（%1）。\r\n共有名とフォルダ名を確かめてください。");
        break;
    case MountError::Other:
        text =
            QCoreApplication::translate("NetworkMount", "ネットワークの場所（%1）に接続できませんでした。");
        break;
    }
    // Every message above holds exactly one %1, which is filled with the location as given.
    text = text.arg(location);
    if (!result.detail.isEmpty())
        text += QCoreApplication::translate("NetworkMount", "\r\n詳細: %1").arg(result.detail);
    return text;
}

} // namespace veldrin::ui
