// SPDX-License-Identifier: MIT

#include "startup/settings_access.h"

#include "startup/shared_routines.h"
#include "startup/vb_runtime.h"

#include <stdexcept>

namespace veldrin {
namespace {

// An unknown key name throws std::invalid_argument, so a misspelt name in value or setValue fails
// instead of reading or writing nothing.
QString Settings::*fieldOf(QStringView key) {
    const SettingsKey* k = findSettingsKey(key);
    if (!k)
        throw std::invalid_argument("unknown settings key " + key.toString().toStdString());
    return k->field;
}

} // namespace

QString RecordSettingsAccess::value(QStringView key) const {
    return m_settings.*fieldOf(key);
}

void RecordSettingsAccess::setValue(QStringView key, const QString& text) {
    m_settings.*fieldOf(key) = text;
}

bool isOn(const SettingsAccess& settings, QStringView key) {
    // Only the exact text "1" is on; " 1" or "01" count as off.
    return settings.value(key) == u"1";
}

double numberOf(const SettingsAccess& settings, QStringView key) {
    return Val(settings.value(key));
}

QString sumSizeItem(const SettingsAccess& settings, int index) {
    return GetListItem(settings.value(u"SUMSIZE"), index);
}

// Both items are rebuilt, so a third or later item is dropped: with "100,80,5", index 1 and "64"
// store "64,80". Any index other than 1 replaces the height.
void setSumSizeItem(SettingsAccess& settings, int index, const QString& text) {
    QString width = sumSizeItem(settings, 1);
    QString height = sumSizeItem(settings, 2);
    (index == 1 ? width : height) = text;
    settings.setValue(u"SUMSIZE", width + u',' + height);
}

} // namespace veldrin
