// SPDX-License-Identifier: MIT

#include "startup/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace veldrin {
namespace {

// "ja_JP.UTF-8@euro" -> "ja_JP".
QString bareLanguage(const QByteArray& name) {
    QString text = QString::fromLatin1(name);
    text.truncate(text.indexOf(u'@') < 0 ? text.size() : text.indexOf(u'@'));
    text.truncate(text.indexOf(u'.') < 0 ? text.size() : text.indexOf(u'.'));
    return text.trimmed();
}

// The file names to try for one wanted language, the most specific first: "ja_JP", then "ja".
QStringList variants(const QString& language) {
    QStringList names{language};
    const qsizetype cut = language.indexOf(u'_');
    if (cut > 0)
        names << language.left(cut);
    return names;
}

std::unique_ptr<QTranslator> load(const QString& file, const QStringList& folders) {
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
        if (translator->load(file + QStringLiteral(".qm"), folder))
            return translator;
    }
    return nullptr;
}

} // namespace

QStringList preferredLanguages() {
    QByteArray messages = qgetenv("LC_ALL");
    if (messages.isEmpty())
        messages = qgetenv("LC_MESSAGES");
    if (messages.isEmpty())
        messages = qgetenv("LANG");
    const QString locale = bareLanguage(messages);
    // Tests and scripts set LC_ALL=C to get the program's own texts; a LANGUAGE left in the
    // environment must not override that.
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX")
        return {};
    QStringList wanted;
    for (const QByteArray& entry : qgetenv("LANGUAGE").split(':')) {
        const QString language = bareLanguage(entry);
        if (!language.isEmpty() && language != u"C" && language != u"POSIX")
            wanted << language;
    }
    wanted << locale;
    return wanted;
}

Translations installTranslations(const QString& programFolder) {
    const QStringList folders{
        QDir(programFolder).filePath(QStringLiteral("translations")),
        QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(VELDRIN_BIN_TO_TRANSLATIONS_DIR))),
    };
    Translations result;
    for (const QString& wanted : preferredLanguages()) {
        for (const QString& language : variants(wanted)) {
            std::unique_ptr<QTranslator> own = load(QStringLiteral("veldrin_") + language, folders);
            if (!own)
                continue;
            result.language = language;
            // Qt's own texts (standard buttons, the line edit's menu, the option parser) in the same
            // language, where the system has them.
            if (std::unique_ptr<QTranslator> qt =
                    load(QStringLiteral("qtbase_") + language,
                         {QLibraryInfo::path(QLibraryInfo::TranslationsPath)})) {
                QCoreApplication::installTranslator(qt.get());
                result.translators.push_back(std::move(qt));
            }
            QCoreApplication::installTranslator(own.get());
            result.translators.push_back(std::move(own));
            return result;
        }
    }
    return result;
}

} // namespace veldrin
