// SPDX-License-Identifier: MIT

#pragma once

#include "startup/settings.h"

#include <QString>

namespace veldrin {

// The settings keys for --help, one line each: the name, the values --set takes, the default and
// what the key means.
QString settingsKeysHelp();

// What a key takes, for a usage error: "0 (off) or 1 (on)", "a whole number from 1 to 100", ...
QString keyFormDescription(const SettingsKey& key);

// The usage error of a --set value that does not fit its key; it names the key and its forms.
QString badSetValueMessage(const SettingsKey& key, const QString& value);

} // namespace veldrin
