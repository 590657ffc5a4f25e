// SPDX-License-Identifier: MIT

#include "startup/settings.h"

#include <algorithm>
#include <array>
#include <optional>

namespace veldrin {
namespace {

using S = Settings;
using F = KeyForm;

// The largest colour number, used as the highest value of every colour key.
constexpr int kWhite = 16777215;
constexpr int kMost = 2147483647; // what the run's whole-number conversions can hold

// Each entry gives the key's name, its Settings member, its form, its default text and the lowest
// and highest value its items may take; Text keys carry 0, 0 because they are never range-checked.
// Reading and writing walk the keys in this order, so keys missing from a file are appended in it.
const std::array<SettingsKey, 34> kKeys{{
    {u"FOLDER", &S::FOLDER, F::Text, u"", 0, 0},
    {u"SUBFS", &S::SUBFS, F::Flag, u"0", 0, 1},
    {u"OUTHTMLTYPE", &S::OUTHTMLTYPE, F::Choice, u"0", 0, 2},
    {u"SUMSIZE", &S::SUMSIZE, F::TwoNumbers, u"100,100", 1, kMost},
    {u"TRUERATIO", &S::TRUERATIO, F::Flag, u"0", 0, 1},
    {u"USETABLE", &S::USETABLE, F::Flag, u"0", 0, 1},
    {u"TABLECOLS", &S::TABLECOLS, F::Number, u"8", 1, kMost},
    {u"OBJTYPE", &S::OBJTYPE, F::Text, u"gif,jpg,jpeg,bmp,tga,png", 0, 0},
    {u"OUTFOLDER", &S::OUTFOLDER, F::Flag, u"0", 0, 1},
    {u"OUTFILENAME", &S::OUTFILENAME, F::Text, u"list", 0, 0},
    {u"FILESIZE", &S::FILESIZE, F::Choice, u"0", 0, 4},
    {u"FILELIMIT", &S::FILELIMIT, F::Flag, u"0", 0, 1},
    {u"FILECOUNT", &S::FILECOUNT, F::Number, u"100", 1, kMost},
    {u"DIVFOLDER", &S::DIVFOLDER, F::Flag, u"0", 0, 1},
    {u"PATHTYPE", &S::PATHTYPE, F::Flag, u"0", 0, 1},
    {u"USEFRAME", &S::USEFRAME, F::Flag, u"0", 0, 1},
    {u"FRAMETYPE", &S::FRAMETYPE, F::Choice, u"0", 0, 1},
    {u"SPICMAGNIF", &S::SPICMAGNIF, F::Flag, u"0", 0, 1},
    {u"BGCOLOR1", &S::BGCOLOR1, F::Colour, u"16777215", 0, kWhite},
    {u"BGCOLOR2", &S::BGCOLOR2, F::Colour, u"16777215", 0, kWhite},
    {u"CREATESPIC", &S::CREATESPIC, F::Flag, u"0", 0, 1},
    {u"SPICNAME", &S::SPICNAME, F::Text, u"tm_", 0, 0},
    {u"EASYSIZE", &S::EASYSIZE, F::Choice, u"1", 0, 2},
    {u"GETHTMLTITLE", &S::GETHTMLTITLE, F::Flag, u"0", 0, 1},
    {u"HTMLTITLE", &S::HTMLTITLE, F::Text, u"", 0, 0},
    {u"SPICNAME_DIST", &S::SPICNAME_DIST, F::Choice, u"0", 0, 1},
    {u"JPEGCOMP", &S::JPEGCOMP, F::Number, u"75", 1, 100},
    {u"JPEGPRGRS", &S::JPEGPRGRS, F::Flag, u"0", 0, 1},
    {u"STRETCHBLT_INIT", &S::STRETCHBLT_INIT, F::Choice, u"4", 1, 4},
    {u"SORTITEM", &S::SORTITEM, F::Choice, u"1", 0, 4},
    {u"SORTORDER", &S::SORTORDER, F::Flag, u"0", 0, 1},
    {u"FLAMESET_LISTSIZE", &S::FLAMESET_LISTSIZE, F::Text, u"50%", 0, 0},
    {u"FILESTATUS_FONTCOLOR", &S::FILESTATUS_FONTCOLOR, F::Colour, u"", 0, kWhite},
    {u"FILESTATUS_ATTR", &S::FILESTATUS_ATTR, F::SevenFlags, u"", 0, 1},
}};

// A canonical decimal number: "0", or digits without a leading zero.
std::optional<qint64> canonicalNumber(QStringView text) {
    // At most ten digits, so the value always fits qint64; "007", "+1", " 1" and "" are rejected,
    // while "0" is accepted.
    if (text.isEmpty() || text.size() > 10 || (text.size() > 1 && text.front() == u'0'))
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// For TABLECOLS (1 to kMost), "8" fits, but "0" and "08" do not.
bool inRange(const SettingsKey& key, QStringView item) {
    const std::optional<qint64> value = canonicalNumber(item);
    return value && *value >= key.low && *value <= key.high;
}

} // namespace

std::span<const SettingsKey> settingsKeys() {
    return kKeys;
}

const SettingsKey* findSettingsKey(QStringView name) {
    // A run reads settings by name for every file: measure the names once.
    static const std::array<QStringView, kKeys.size()> names = [] {
        std::array<QStringView, kKeys.size()> n;
        for (size_t i = 0; i < kKeys.size(); ++i)
            n[i] = QStringView(kKeys[i].name);
        return n;
    }();
    for (size_t i = 0; i < names.size(); ++i) {
        // Names match exactly, case included; an unknown name gives nullptr.
        if (names[i].size() == name.size() && names[i] == name)
            return &kKeys[i];
    }
    return nullptr;
}

// Text keys and each key's own default text always fit, so an empty FILESTATUS_ATTR or
// FILESTATUS_FONTCOLOR passes.
bool fitsKey(const SettingsKey& key, QStringView text) {
    if (key.form == KeyForm::Text || text == QStringView(key.defaultValue))
        return true;
    switch (key.form) {
    case KeyForm::TwoNumbers: {
        const qsizetype comma = text.indexOf(u',');
        // The comma must follow a non-empty first item, and both items must be canonical and in
        // range: "100,100" fits, "100," and ",100" do not, and "1,2,3" fails because "2,3" is no
        // number.
        return comma > 0 && inRange(key, text.first(comma)) && inRange(key, text.sliced(comma + 1));
    }
    case KeyForm::SevenFlags:
        // Exactly seven characters, each "0" or "1", as in "0101010".
        return text.size() == 7 && std::all_of(text.begin(), text.end(),
                                               [&](QChar c) { return inRange(key, QStringView(&c, 1)); });
    default:
        // Flag, Number, Colour and Choice keys each take one canonical number in [low, high].
        return inRange(key, text);
    }
}

QString defaultValue(const SettingsKey& key, const QString& programFolder) {
    // FOLDER's default is the program folder given; every other key takes its text from the table.
    if (key.field == &Settings::FOLDER)
        return programFolder;
    return QString::fromUtf16(key.defaultValue);
}

Settings defaultSettings(const QString& programFolder) {
    Settings s;
    for (const SettingsKey& key : kKeys)
        s.*key.field = defaultValue(key, programFolder);
    return s;
}

} // namespace veldrin
