// SPDX-License-Identifier: MIT

// GIO first: its headers use "signals" as a name, which Qt's headers turn into a keyword.
#include <gio/gio.h>

#include "ui/network_mount.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace veldrin::ui {
namespace {

// State shared between mount() and the GIO callbacks through their user-data pointer. It lives on
// mount()'s stack, so mount() disconnects the handlers before it returns.
struct MountCall {
    QWidget* parent = nullptr;
    QEventLoop loop;
    // Filled by g_file_mount_enclosing_volume_finish and stays null on success. mount() frees it.
    GError* error = nullptr;
    // Set when the finish callback has run. If GIO answers before the loop starts, mount() skips
    // exec, which would otherwise wait for a quit that was already sent.
    bool done = false;
};

// Asks what the server wants to know; false when the user cancels.
bool askPassword(QWidget* parent, GMountOperation* op, const char* message, const char* defaultUser,
                 const char* defaultDomain, GAskPasswordFlags flags) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("NetworkMount", "ﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞ"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(
        new QLabel(QCoreApplication::translate("NetworkMount", "サーバーが接続の情報を求めています。")));
    // The server's own request names the share or the domain it means; it comes in its words.
    auto* text = new QLabel(QString::fromUtf8(message));
    // Plain text, so characters that look like markup in the server's message are shown as they
    // are.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    form->addRow(text);
    QCheckBox* anonymous = nullptr;
    // A field is added only when its flag asks for it. Fields not asked for stay null, and nothing
    // is set for them afterwards.
    if (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED) {
        anonymous = new QCheckBox(QCoreApplication::translate("NetworkMount", "匿名で接続"));
        form->addRow(anonymous);
    }
    QLineEdit* user = nullptr;
    if (flags & G_ASK_PASSWORD_NEED_USERNAME) {
        user = new QLineEdit(QString::fromUtf8(defaultUser ? defaultUser : ""));
        form->addRow(QCoreApplication::translate("NetworkMount", "ユーザー名:"), user);
    }
    QLineEdit* domain = nullptr;
    if (flags & G_ASK_PASSWORD_NEED_DOMAIN) {
        domain = new QLineEdit(QString::fromUtf8(defaultDomain ? defaultDomain : ""));
        form->addRow(QCoreApplication::translate("NetworkMount", "ドメイン:"), domain);
    }
    QLineEdit* password = nullptr;
    if (flags & G_ASK_PASSWORD_NEED_PASSWORD) {
        password = new QLineEdit;
        password->setEchoMode(QLineEdit::Password);
        form->addRow(QCoreApplication::translate("NetworkMount", "パスワード:"), password);
    }
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QCoreApplication::translate("NetworkMount", "ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // An anonymous login returns before any typed user, domain or password is applied.
    if (anonymous && anonymous->isChecked()) {
        g_mount_operation_set_anonymous(op, TRUE);
        return true;
    }
    if (user)
        g_mount_operation_set_username(op, user->text().toUtf8().constData());
    if (domain)
        g_mount_operation_set_domain(op, domain->text().toUtf8().constData());
    if (password)
        g_mount_operation_set_password(op, password->text().toUtf8().constData());
    // GIO is told not to keep the password beyond this mount.
    g_mount_operation_set_password_save(op, G_PASSWORD_SAVE_NEVER);
    return true;
}

void onAskPassword(GMountOperation* op, const char* message, const char* defaultUser,
                   const char* defaultDomain, GAskPasswordFlags flags, gpointer data) {
    auto* call = static_cast<MountCall*>(data);
    const bool answered = askPassword(call->parent, op, message, defaultUser, defaultDomain, flags);
    // A cancelled dialog replies ABORTED, so the mount ends instead of waiting for credentials.
    g_mount_operation_reply(op, answered ? G_MOUNT_OPERATION_HANDLED : G_MOUNT_OPERATION_ABORTED);
}

// A question such as an unknown host key: each choice becomes a button.
void onAskQuestion(GMountOperation* op, const char* message, const char** choices, gpointer data) {
    auto* call = static_cast<MountCall*>(data);
    // The question and its answers are the server's (an unknown host key, say), in its words.
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("NetworkMount", "ﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞ"),
                    QString::fromUtf8(message), QMessageBox::NoButton, call->parent);
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    // Buttons are added in the order of the choices, so a button's index in the list is the choice
    // number GIO expects.
    for (int i = 0; choices && choices[i]; ++i)
        buttons << box.addButton(QString::fromUtf8(choices[i]), QMessageBox::ActionRole);
    box.exec();
    const int choice = static_cast<int>(buttons.indexOf(box.clickedButton()));
    // Closing the box without one of the choice buttons gives -1, and the mount is aborted.
    if (choice < 0) {
        g_mount_operation_reply(op, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    g_mount_operation_set_choice(op, choice);
    g_mount_operation_reply(op, G_MOUNT_OPERATION_HANDLED);
}

void onMounted(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<MountCall*>(data);
    // Any failure is stored in call->error for mount() to read after the loop.
    g_file_mount_enclosing_volume_finish(G_FILE(source), result, &call->error);
    call->done = true;
    // quit ends the loop in mount(). The done flag covers the case where the loop was not yet
    // running.
    call->loop.quit();
}

MountError kindOf(const GError* error) {
    // Errors from any domain other than GIO's I/O domain all count as Other.
    if (error->domain != G_IO_ERROR)
        return MountError::Other;
    switch (error->code) {
    case G_IO_ERROR_CANCELLED:
    // Both codes are mapped to Cancelled, for which mountErrorText produces no text.
    case G_IO_ERROR_FAILED_HANDLED:
        return MountError::Cancelled;
    case G_IO_ERROR_INVALID_ARGUMENT:
    case G_IO_ERROR_INVALID_FILENAME:
        return MountError::InvalidLocation;
    case G_IO_ERROR_NOT_SUPPORTED:
        return MountError::NotSupported;
    case G_IO_ERROR_HOST_NOT_FOUND:
        return MountError::HostNotFound;
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
        return MountError::Unreachable;
    case G_IO_ERROR_CONNECTION_REFUSED:
        return MountError::Refused;
    case G_IO_ERROR_PERMISSION_DENIED:
        return MountError::Denied;
    case G_IO_ERROR_TIMED_OUT:
        return MountError::TimedOut;
    case G_IO_ERROR_NOT_FOUND:
        return MountError::NotFound;
    default:
        return MountError::Other;
    }
}

class GioNetworkMount final : public NetworkMount {
public:
    MountResult mount(const QString& location, QWidget* parent) override {
        GFile* file = g_file_new_for_uri(location.toUtf8().constData());
        GMountOperation* op = g_mount_operation_new();
        MountCall call;
        call.parent = parent;
        g_signal_connect(op, "ask-password", G_CALLBACK(onAskPassword), &call);
        g_signal_connect(op, "ask-question", G_CALLBACK(onAskQuestion), &call);
        // No cancellable is passed, so the operation ends only through onMounted.
        g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, op, nullptr, onMounted, &call);

        // Qt normally runs on GLib's main loop and delivers GIO's answer itself; otherwise we turn it.
        QTimer pump;
        const auto* dispatcher = QAbstractEventDispatcher::instance();
        // Under Qt's GLib dispatcher, GIO's callback arrives through Qt's own loop. Otherwise the
        // timer runs one non-blocking iteration of GLib's default context every 20 ms so that
        // onMounted can fire. The timer stops when it leaves scope.
        if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) {
            QObject::connect(&pump, &QTimer::timeout, [] { g_main_context_iteration(nullptr, FALSE); });
            pump.start(20);
        }
        // exec blocks here but keeps processing events, so the password and question dialogs can
        // still appear.
        if (!call.done)
            call.loop.exec();

        MountResult result;
        // A location that is already mounted counts as success, so its local path is still
        // returned.
        if (!call.error || g_error_matches(call.error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
            result.mounted = true;
            // g_file_get_path returns null when the location has no local path, and localPath then
            // stays empty.
            if (char* path = g_file_get_path(file)) {
                result.localPath = QString::fromUtf8(path);
                g_free(path);
            }
        } else {
            result.error = kindOf(call.error);
            result.detail = QString::fromUtf8(call.error->message);
        }
        if (call.error)
            g_error_free(call.error);
        // Disconnecting by data removes both handlers, so no later signal from op can reach call
        // once it is gone.
        g_signal_handlers_disconnect_by_data(op, &call);
        g_object_unref(op);
        g_object_unref(file);
        return result;
    }
};

} // namespace

// Callers receive the GIO-backed mounter through the NetworkMount interface only.
std::unique_ptr<NetworkMount> makeGioNetworkMount() {
    return std::make_unique<GioNetworkMount>();
}

} // namespace veldrin::ui
