// SPDX-License-Identifier: MIT

#include "cli_options.h"

#include "cli_help.h"
#include "startup/settings_conversion.h"
#include "startup/settings_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

namespace veldrin {

// The result carries exactly one outcome: a parse error, help or version text with no options, or
// options with empty output and error. main tests error first, then whether options is set, so it
// relies on this.
CliParse parseCliArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("cli", "Writes an HTML catalogue of the pictures in a folder."));
    parser.addPositionalArgument(
        QStringLiteral("FOLDER"),
        QCoreApplication::translate("cli", "the folder to search, as if typed into the folder box"),
        QStringLiteral("[FOLDER]"));
    const QCommandLineOption ini(
        QStringLiteral("ini"),
        QCoreApplication::translate("cli", "settings file to read (default: the program's settings file)"),
        QStringLiteral("FILE"));
    // Every --set is collected in the order given. The pairs are applied in that order by
    // assembleSettings, so a key given twice ends with its last value.
    const QCommandLineOption set(
        QStringLiteral("set"),
        QCoreApplication::translate(
            "cli", "set one of the 34 keys for this run (repeatable, applied after the file)"),
        QStringLiteral("KEY=VALUE"));
    const QCommandLineOption save(
        QStringLiteral("save"),
        QCoreApplication::translate("cli",
                                    "write the settings back after the run, with the run's corrections"));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QCoreApplication::translate("cli", "answer Yes to the list-file overwrite questions (otherwise No)"));
    const QCommandLineOption convertTga(
        QStringLiteral("convert-tga"),
        QCoreApplication::translate("cli", "answer Yes to the TGA conversion question (otherwise No)"));
    const QCommandLineOption convertHeic(
        QStringLiteral("convert-heic"),
        QCoreApplication::translate(
            "cli", "answer Yes to the HEIC, HEIF and TIFF conversion question (otherwise No)"));
    const QCommandLineOption thumbnails(
        QStringLiteral("thumbnails"),
        QCoreApplication::translate("cli",
                                    "answer to thumbnail name clashes: overwrite or keep (otherwise keep)"),
        QStringLiteral("overwrite|keep"));
    const QCommandLineOption ignoreErrors(
        QStringLiteral("ignore-errors"),
        QCoreApplication::translate("cli", "answer Ignore to error boxes (otherwise Abort)"));
    const QCommandLineOption open(
        QStringLiteral("open"),
        QCoreApplication::translate("cli", "open the result with its associated program when done"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QCoreApplication::translate("cli", "no progress output"));
    const QCommandLineOption followLinks(
        QStringLiteral("follow-links"),
        QCoreApplication::translate(
            "cli", "search folders reached through symbolic links too (each folder once; nothing is "
                   "written outside the searched folder)"));
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        QCoreApplication::translate(
            "cli", "screen size in pixels for the size checks (default 1920x1080 at 96 dpi)"),
        QStringLiteral("WxH"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("cli", "show this help"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QCoreApplication::translate("cli", "show the version"));
    parser.addOptions({ini, set, save, overwrite, convertTga, convertHeic, thumbnails, ignoreErrors, open,
                       quiet, followLinks, screen, help, version});

    CliParse result;
    // Unknown options and options that lack their value end here, with Qt's error text and nothing
    // else set.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    // Help is tested before version and before the positional check, so `--help --version` or
    // `--help a b` only prints the help.
    if (parser.isSet(help)) {
        result.output =
            parser.helpText() +
            QCoreApplication::translate(
                "cli", "\nExit status: 0 the list was written (also after a stop); 1 the run ended before "
                       "writing it; 2 a usage error; 3 the list was written but --save failed.\n") +
            u'\n' + settingsKeysHelp();
        return result;
    }
    if (parser.isSet(version)) {
        result.output = QStringLiteral("veldrin-cli " VELDRIN_VERSION "\n");
        return result;
    }

    CliOptions o;
    const QStringList positional = parser.positionalArguments();
    // Two or more folders are an error. None leaves folder unset, and assembleSettings then falls
    // back to the settings file's FOLDER.
    if (positional.size() > 1) {
        result.error = QCoreApplication::translate("cli", "only one FOLDER may be given");
        return result;
    }
    if (!positional.isEmpty())
        o.folder = positional.front();
    if (parser.isSet(ini))
        o.iniPath = parser.value(ini);
    for (const QString& pair : parser.values(set)) {
        // The pair is split at the first '='. "A=b=c" gives key A and value "b=c", and "KEY="
        // gives an empty value. eq is -1 when there is no '=' and 0 for "=x", so both are
        // rejected.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0) {
            result.error = QCoreApplication::translate("cli", "--set needs KEY=VALUE, not \"%1\"").arg(pair);
            return result;
        }
        o.sets.emplace_back(pair.left(eq), pair.mid(eq + 1));
    }
    o.save = parser.isSet(save);
    o.overwrite = parser.isSet(overwrite);
    o.convertTga = parser.isSet(convertTga);
    o.convertHeic = parser.isSet(convertHeic);
    // Only the exact lower-case words match, so "Keep" is an error. Without the option the answer
    // stays NotGiven.
    if (parser.isSet(thumbnails)) {
        const QString answer = parser.value(thumbnails);
        if (answer == u"overwrite") {
            o.thumbnails = CliOptions::ThumbnailAnswer::Overwrite;
        } else if (answer == u"keep") {
            o.thumbnails = CliOptions::ThumbnailAnswer::Keep;
        } else {
            result.error =
                QCoreApplication::translate("cli", "--thumbnails takes overwrite or keep, not \"%1\"")
                    .arg(answer);
            return result;
        }
    }
    o.ignoreErrors = parser.isSet(ignoreErrors);
    o.open = parser.isSet(open);
    o.quiet = parser.isSet(quiet);
    o.followLinks = parser.isSet(followLinks);
    if (parser.isSet(screen)) {
        // Each side is 1 to 6 digits with no leading zero, joined by a lower-case x. "1920x1080"
        // gives 1920 and 1080; "0x10", "1920X1080" and "1920x" fail. At most 999999, so toInt
        // cannot overflow. Without --screen, o.screen keeps ScreenSize's default.
        static const QRegularExpression size(QStringLiteral("^([1-9][0-9]{0,5})x([1-9][0-9]{0,5})$"));
        const QRegularExpressionMatch m = size.match(parser.value(screen));
        if (!m.hasMatch()) {
            result.error = QCoreApplication::translate(
                "cli", "--screen takes WIDTHxHEIGHT in pixels, such as 1920x1080");
            return result;
        }
        o.screen.widthPixels = m.captured(1).toInt();
        o.screen.heightPixels = m.captured(2).toInt();
    }
    // Options are stored only once every check has passed, so an error never comes with
    // half-filled options.
    result.options = o;
    return result;
}

std::optional<Settings> assembleSettings(const CliOptions& options, const QString& iniPath,
                                         const QString& defaultFolder, QString* error) {
    QString problem;
    // Any problem reported while reading the file ends the whole assembly. No partly read settings
    // are used.
    Settings settings = readSettingsFile(iniPath, defaultFolder, &problem);
    if (!problem.isEmpty()) {
        // error may be null; the caller then learns only that nothing was returned.
        if (error)
            *error = QCoreApplication::translate("cli", "cannot use the settings file %1: %2")
                         .arg(iniPath, problem);
        return std::nullopt;
    }
    for (const auto& [key, value] : options.sets) {
        // Keys are matched upper-cased, so "--set folder=x" names FOLDER. The error still quotes
        // the key as typed.
        const SettingsKey* k = findSettingsKey(key.toUpper());
        if (!k) {
            if (error)
                *error = QCoreApplication::translate("cli", "unknown settings key \"%1\"").arg(key);
            return std::nullopt;
        }
        // The file may hold anything and is read leniently; what is typed here is checked.
        if (!fitsKey(*k, value)) {
            if (error)
                *error = badSetValueMessage(*k, value);
            return std::nullopt;
        }
        // Writes through the key's member pointer into settings. The value is stored as typed,
        // since it fitted the key.
        settings.*k->field = value;
    }
    // The folder argument comes after every --set, so it overrides a --set FOLDER=... given in the
    // same command.
    if (options.folder)
        settings.FOLDER = *options.folder;
    // Checked after all three sources. main passes an empty defaultFolder, so a file without
    // FOLDER and no argument stop here.
    if (settings.FOLDER.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate(
                "cli", "no folder to search: give FOLDER, or set FOLDER in the settings file");
        return std::nullopt;
    }
    // The main window's conversion is applied only after every check, to the fully assembled
    // settings.
    return asMainWindowKeepsIt(settings);
}

} // namespace veldrin
