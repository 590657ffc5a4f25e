// SPDX-License-Identifier: MIT

#include "cli_help.h"

#include <QCoreApplication>
#include <QStringView>

#include <limits>

namespace veldrin {
namespace {

// QT_TRANSLATE_NOOP only marks each meaning for extraction. The text is translated when meaningOf
// looks it up.
struct KeyMeaning {
    const char16_t* name;
    const char* meaning;
};

// One short line per key; veldrin-cli(1) says more.
const KeyMeaning kMeanings[] = {
    {u"FOLDER", QT_TRANSLATE_NOOP("cli", "the folder to search; a FOLDER argument replaces it")},
    {u"SUBFS", QT_TRANSLATE_NOOP("cli", "search the subfolders too")},
    {u"OUTHTMLTYPE",
     QT_TRANSLATE_NOOP("cli",
                       "kind of list: 0 the pictures, 1 thumbnails with links, 2 links with file names")},
    {u"SUMSIZE", QT_TRANSLATE_NOOP("cli", "displayed picture size in pixels, width and height")},
    {u"TRUERATIO", QT_TRANSLATE_NOOP("cli", "scale each picture exactly, from its real size")},
    {u"USETABLE", QT_TRANSLATE_NOOP("cli", "put the thumbnails into a table")},
    {u"TABLECOLS", QT_TRANSLATE_NOOP("cli", "number of table columns")},
    {u"OBJTYPE", QT_TRANSLATE_NOOP("cli", "file extensions to collect, comma-separated, without dots")},
    {u"OUTFOLDER",
     QT_TRANSLATE_NOOP("cli", "write the list into the program's output folder, not the searched one")},
    {u"OUTFILENAME", QT_TRANSLATE_NOOP("cli", "name of the list file, without .html")},
    {u"FILESIZE",
     QT_TRANSLATE_NOOP("cli", "size limit of a list file: 0 none, 1 512K ... 4 4096K (kept only)")},
    {u"FILELIMIT", QT_TRANSLATE_NOOP("cli", "limit the number of pictures in one list file")},
    {u"FILECOUNT", QT_TRANSLATE_NOOP("cli", "that limit: pictures per list file")},
    {u"DIVFOLDER", QT_TRANSLATE_NOOP("cli", "one list file per folder")},
    {u"PATHTYPE", QT_TRANSLATE_NOOP("cli", "links with relative folder names")},
    {u"USEFRAME", QT_TRANSLATE_NOOP("cli", "write a frame set")},
    {u"FRAMETYPE", QT_TRANSLATE_NOOP("cli", "frame layout: 0 top and bottom, 1 left and right (kept only)")},
    {u"SPICMAGNIF", QT_TRANSLATE_NOOP("cli", "enlarge pictures smaller than the displayed size")},
    {u"BGCOLOR1", QT_TRANSLATE_NOOP("cli", "background colour of the page")},
    {u"BGCOLOR2", QT_TRANSLATE_NOOP("cli", "background colour of the table cells")},
    {u"CREATESPIC", QT_TRANSLATE_NOOP("cli", "write thumbnail files beside the pictures")},
    {u"SPICNAME", QT_TRANSLATE_NOOP("cli", "text added to a picture's name to name its thumbnail")},
    {u"EASYSIZE", QT_TRANSLATE_NOOP("cli", "simple size correction: 0 fixed, 1 width first, 2 height first")},
    {u"GETHTMLTITLE", QT_TRANSLATE_NOOP("cli", "show the titles of .html and .htm files in their links")},
    {u"HTMLTITLE", QT_TRANSLATE_NOOP("cli", "title of the page; empty lets the program choose one")},
    {u"SPICNAME_DIST", QT_TRANSLATE_NOOP("cli", "where SPICNAME goes: 0 before the file name, 1 after it")},
    {u"JPEGCOMP", QT_TRANSLATE_NOOP("cli", "JPEG quality of the thumbnails")},
    {u"JPEGPRGRS", QT_TRANSLATE_NOOP("cli", "write progressive JPEG thumbnails")},
    {u"STRETCHBLT_INIT",
     QT_TRANSLATE_NOOP("cli", "scaling: 1 BLACKONWHITE, 2 WHITEONBLACK, 3 COLORONCOLOR, 4 HALFTONE")},
    {u"SORTITEM",
     QT_TRANSLATE_NOOP("cli", "sort item: 0 none, 1 name, 2 name alone, 3 date, 4 size (kept only)")},
    {u"SORTORDER", QT_TRANSLATE_NOOP("cli", "sort in descending order")},
    {u"FLAMESET_LISTSIZE",
     QT_TRANSLATE_NOOP("cli", "width of the frame set's index frame, in pixels or percent")},
    {u"FILESTATUS_FONTCOLOR", QT_TRANSLATE_NOOP("cli", "text colour of the table cells")},
    {u"FILESTATUS_ATTR",
     QT_TRANSLATE_NOOP("cli",
                       "details under each thumbnail: name, size, file size, date, comment, folder, time")},
};

// Linear search by exact name. A key without an entry gets an empty meaning, so its help line ends
// after the default column.
QString meaningOf(const SettingsKey& key) {
    for (const KeyMeaning& m : kMeanings) {
        if (QStringView(m.name) == QStringView(key.name))
            return QCoreApplication::translate("cli", m.meaning);
    }
    return {};
}

// A high of INT_MAX stands for no upper bound.
bool unbounded(const SettingsKey& key) {
    return key.high == std::numeric_limits<int>::max();
}

// The values column of the help: short, as a user types them.
QString valuesColumn(const SettingsKey& key) {
    // A bounded Number, Choice and Colour all leave the switch and are shown as low..high. For
    // example, 1 and 100 give "1..100".
    switch (key.form) {
    case KeyForm::Text:
        return QCoreApplication::translate("cli", "text");
    case KeyForm::Flag:
        return QStringLiteral("0|1");
    case KeyForm::SevenFlags:
        return QStringLiteral("7 x 0|1");
    case KeyForm::TwoNumbers:
        return QStringLiteral("W,H");
    case KeyForm::Number:
        if (unbounded(key))
            return QCoreApplication::translate("cli", "%1 or more").arg(key.low);
        break;
    case KeyForm::Choice:
    case KeyForm::Colour:
        break;
    }
    return QStringLiteral("%1..%2").arg(QString::number(key.low), QString::number(key.high));
}

QString defaultColumn(const SettingsKey& key) {
    // FOLDER is recognised by its member pointer and shows "(none)" whatever its stored default
    // is.
    if (key.field == &Settings::FOLDER)
        return QCoreApplication::translate("cli", "(none)");
    // An empty default is shown as "(empty)", so the column is never blank.
    const QString value = QString::fromUtf16(key.defaultValue);
    return value.isEmpty() ? QCoreApplication::translate("cli", "(empty)") : value;
}

// Shorter text is filled with spaces up to width. Text at or over width gets one space, so columns
// stay apart, but the later columns of that line shift right.
QString padded(const QString& text, qsizetype width) {
    return text.size() < width ? text.leftJustified(width) : text + u' ';
}

} // namespace

// A title line, then a header and one row per key in settingsKeys() order. Header and rows use the
// same widths, 21, 13 and 10, so they line up.
QString settingsKeysHelp() {
    QString out = QCoreApplication::translate(
        "cli", "Settings keys for --set KEY=VALUE (the settings file itself is read leniently; "
               "see veldrin-cli(1)):\n");
    out += QStringLiteral("  ") + padded(QCoreApplication::translate("cli", "KEY"), 21) +
           padded(QCoreApplication::translate("cli", "VALUES"), 13) +
           padded(QCoreApplication::translate("cli", "DEFAULT"), 10) +
           QCoreApplication::translate("cli", "MEANING") + u'\n';
    for (const SettingsKey& key : settingsKeys()) {
        out += QStringLiteral("  ") + padded(QString::fromUtf16(key.name), 21) +
               padded(valuesColumn(key), 13) + padded(defaultColumn(key), 10) + meaningOf(key) + u'\n';
    }
    return out;
}

// The sentence form for usage errors, longer than the help's values column. The Colour range is
// fixed text, not taken from low and high.
QString keyFormDescription(const SettingsKey& key) {
    switch (key.form) {
    case KeyForm::Text:
        return QCoreApplication::translate("cli", "any text");
    case KeyForm::Flag:
        return QCoreApplication::translate("cli", "0 (off) or 1 (on)");
    case KeyForm::Choice:
        // For example, low 0 and high 2 give "one of the choices 0 to 2".
        return QCoreApplication::translate("cli", "one of the choices %1 to %2")
            .arg(QString::number(key.low), QString::number(key.high));
    case KeyForm::Number:
        if (unbounded(key))
            return QCoreApplication::translate("cli", "a whole number, %1 or more").arg(key.low);
        return QCoreApplication::translate("cli", "a whole number from %1 to %2")
            .arg(QString::number(key.low), QString::number(key.high));
    case KeyForm::Colour:
        return QCoreApplication::translate(
            "cli", "a colour number from 0 to 16777215 (red in the lowest byte, 16777215 is white)");
    case KeyForm::TwoNumbers:
        return QCoreApplication::translate("cli", "two whole numbers WIDTH,HEIGHT, each 1 or more");
    case KeyForm::SevenFlags:
        return QCoreApplication::translate("cli", "seven characters 0 or 1, such as 1010000");
    }
    // Reached only for a form value outside the listed enumerators.
    return {};
}

// For a Flag key named SUBFS and the value "yes", this gives: SUBFS takes 0 (off) or 1 (on), not
// "yes".
QString badSetValueMessage(const SettingsKey& key, const QString& value) {
    return QCoreApplication::translate("cli", "%1 takes %2, not \"%3\"")
        .arg(QString::fromUtf16(key.name), keyFormDescription(key), value);
}

} // namespace veldrin
