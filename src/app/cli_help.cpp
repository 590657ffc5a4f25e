// SPDX-License-Identifier: MIT

#include "cli_help.h"

#include <QStringView>

#include <limits>

namespace veldrin {
namespace {

struct KeyMeaning {
    const char16_t* name;
    const char* meaning;
};

// One short line per key; veldrin-cli(1) says more.
const KeyMeaning kMeanings[] = {
    {u"FOLDER", "the folder to search; a FOLDER argument replaces it"},
    {u"SUBFS", "search the subfolders too"},
    {u"OUTHTMLTYPE", "kind of list: 0 the pictures, 1 thumbnails with links, 2 links with file names"},
    {u"SUMSIZE", "displayed picture size in pixels, width and height"},
    {u"TRUERATIO", "scale each picture exactly, from its real size"},
    {u"USETABLE", "put the thumbnails into a table"},
    {u"TABLECOLS", "number of table columns"},
    {u"OBJTYPE", "file extensions to collect, comma-separated, without dots"},
    {u"OUTFOLDER", "write the list into the program's output folder, not the searched one"},
    {u"OUTFILENAME", "name of the list file, without .html"},
    {u"FILESIZE", "size limit of a list file: 0 none, 1 512K ... 4 4096K (kept only)"},
    {u"FILELIMIT", "limit the number of pictures in one list file"},
    {u"FILECOUNT", "that limit: pictures per list file"},
    {u"DIVFOLDER", "one list file per folder"},
    {u"PATHTYPE", "links with relative folder names"},
    {u"USEFRAME", "write a frame set"},
    {u"FRAMETYPE", "frame layout: 0 top and bottom, 1 left and right (kept only)"},
    {u"SPICMAGNIF", "enlarge pictures smaller than the displayed size"},
    {u"BGCOLOR1", "background colour of the page"},
    {u"BGCOLOR2", "background colour of the table cells"},
    {u"CREATESPIC", "write thumbnail files beside the pictures"},
    {u"SPICNAME", "text added to a picture's name to name its thumbnail"},
    {u"EASYSIZE", "simple size correction: 0 fixed, 1 width first, 2 height first"},
    {u"GETHTMLTITLE", "show the titles of .html and .htm files in their links"},
    {u"HTMLTITLE", "title of the page; empty lets the program choose one"},
    {u"SPICNAME_DIST", "where SPICNAME goes: 0 before the file name, 1 after it"},
    {u"JPEGCOMP", "JPEG quality of the thumbnails"},
    {u"JPEGPRGRS", "write progressive JPEG thumbnails"},
    {u"STRETCHBLT_INIT", "scaling: 1 BLACKONWHITE, 2 WHITEONBLACK, 3 COLORONCOLOR, 4 HALFTONE"},
    {u"SORTITEM", "sort item: 0 none, 1 name, 2 name alone, 3 date, 4 size (kept only)"},
    {u"SORTORDER", "sort in descending order"},
    {u"FLAMESET_LISTSIZE", "width of the frame set's index frame, in pixels or percent"},
    {u"FILESTATUS_FONTCOLOR", "text colour of the table cells"},
    {u"FILESTATUS_ATTR", "details under each thumbnail: name, size, file size, date, comment, folder, time"},
};

QString meaningOf(const SettingsKey& key) {
    for (const KeyMeaning& m : kMeanings) {
        if (QStringView(m.name) == QStringView(key.name))
            return QString::fromUtf8(m.meaning);
    }
    return {};
}

bool unbounded(const SettingsKey& key) {
    return key.high == std::numeric_limits<int>::max();
}

// The values column of the help: short, as a user types them.
QString valuesColumn(const SettingsKey& key) {
    switch (key.form) {
    case KeyForm::Text:
        return QStringLiteral("text");
    case KeyForm::Flag:
        return QStringLiteral("0|1");
    case KeyForm::SevenFlags:
        return QStringLiteral("7 x 0|1");
    case KeyForm::TwoNumbers:
        return QStringLiteral("W,H");
    case KeyForm::Number:
        if (unbounded(key))
            return QStringLiteral("%1 or more").arg(key.low);
        break;
    case KeyForm::Choice:
    case KeyForm::Colour:
        break;
    }
    return QStringLiteral("%1..%2").arg(key.low).arg(key.high);
}

QString defaultColumn(const SettingsKey& key) {
    if (key.field == &Settings::FOLDER)
        return QStringLiteral("(none)");
    const QString value = QString::fromUtf16(key.defaultValue);
    return value.isEmpty() ? QStringLiteral("(empty)") : value;
}

QString padded(const QString& text, qsizetype width) {
    return text.size() < width ? text.leftJustified(width) : text + u' ';
}

} // namespace

QString settingsKeysHelp() {
    QString out =
        QStringLiteral("Settings keys for --set KEY=VALUE (the settings file itself is read leniently; "
                       "see veldrin-cli(1)):\n");
    out += QStringLiteral("  ") + padded(QStringLiteral("KEY"), 21) + padded(QStringLiteral("VALUES"), 13) +
           padded(QStringLiteral("DEFAULT"), 10) + QStringLiteral("MEANING") + u'\n';
    for (const SettingsKey& key : settingsKeys()) {
        out += QStringLiteral("  ") + padded(QString::fromUtf16(key.name), 21) +
               padded(valuesColumn(key), 13) + padded(defaultColumn(key), 10) + meaningOf(key) + u'\n';
    }
    return out;
}

QString keyFormDescription(const SettingsKey& key) {
    switch (key.form) {
    case KeyForm::Text:
        return QStringLiteral("any text");
    case KeyForm::Flag:
        return QStringLiteral("0 (off) or 1 (on)");
    case KeyForm::Choice:
        return QStringLiteral("one of the choices %1 to %2").arg(key.low).arg(key.high);
    case KeyForm::Number:
        if (unbounded(key))
            return QStringLiteral("a whole number, %1 or more").arg(key.low);
        return QStringLiteral("a whole number from %1 to %2").arg(key.low).arg(key.high);
    case KeyForm::Colour:
        return QStringLiteral(
            "a colour number from 0 to 16777215 (red in the lowest byte, 16777215 is white)");
    case KeyForm::TwoNumbers:
        return QStringLiteral("two whole numbers WIDTH,HEIGHT, each 1 or more");
    case KeyForm::SevenFlags:
        return QStringLiteral("seven characters 0 or 1, such as 1010000");
    }
    return {};
}

QString badSetValueMessage(const SettingsKey& key, const QString& value) {
    return QStringLiteral("%1 takes %2, not \"%3\"")
        .arg(QString::fromUtf16(key.name), keyFormDescription(key), value);
}

} // namespace veldrin
