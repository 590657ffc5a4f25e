// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace veldrin {

// The languages the user asked for, most wanted first, as the C library reads them: the entries of
// LANGUAGE, then the messages locale (LC_ALL, else LC_MESSAGES, else LANG), each without its
// code set and modifier ("ja_JP"). Empty when the messages locale is C or POSIX, whatever LANGUAGE
// says, as gettext does it.
QStringList preferredLanguages();

// The translations a program runs with. They stay installed as long as this object lives.
struct Translations {
    QString language; // the language whose translation was found, "" when the source texts show
    std::vector<std::unique_ptr<QTranslator>> translators;
};

// Installs the program's translation for the first preferred language that has one, looked for in
// programFolder's "translations" folder (a build tree) and in the installation's translations
// folder, together with Qt's own texts in that language. Must run before any text is produced.
Translations installTranslations(const QString& programFolder);

} // namespace veldrin
