// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace veldrin::ui {

// Why a network location could not be mounted, as far as the program can tell the user something
// useful about it.
enum class MountError {
    None,
    Cancelled,       // the user cancelled a question of the server: nothing to say
    InvalidLocation, // not a location such as smb://server/share
    NotSupported,    // no mounter for this kind of location on this computer
    HostNotFound,
    Unreachable,
    Refused,
    Denied, // wrong user name or password
    TimedOut,
    NotFound, // the server has no such share or folder
    Other,
};

struct MountResult {
    bool mounted = false;
    MountError error = MountError::None;
    QString detail;    // the mounter's own words when mounted is false, for the curious
    QString localPath; // where the mounted location can be read as folders, "" when nowhere
};

// Mounts a network location (smb://, sftp://, ftp://, dav://) so that its folders can be browsed.
// The folder dialog talks to this interface only; tests give it a fake.
class NetworkMount {
public:
    virtual ~NetworkMount() = default;

    // Mounts location, asking for a password in a dialog over parent when the server wants one. A
    // location that is already mounted counts as mounted.
    virtual MountResult mount(const QString& location, QWidget* parent) = 0;
};

// The desktop's own mounter (GIO, as the file manager uses it).
std::unique_ptr<NetworkMount> makeGioNetworkMount();

// Asks for the network location to mount; "" when the user cancels.
QString askNetworkLocation(QWidget* parent);

// True for a text that names a location with a scheme, such as smb://server/share.
bool looksLikeNetworkLocation(const QString& location);

// What to tell the user about a failed mount of location: a sentence of ours, then the mounter's
// own words on a line of their own when there are any. "" for a cancelled mount.
QString mountErrorText(const MountResult& result, const QString& location);

} // namespace veldrin::ui
