#include "ui/TranslationDispatcher.h"

#include "format/FormatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace kui {

namespace {

// Every module embeds its compiled translations under :/i18n as <module>_<language>.qm.
QString suffixOf(int language)
{
    switch (language) {
    case TranslationDispatcher::Spanish: return QStringLiteral("_es.qm");
    case TranslationDispatcher::English: return QStringLiteral("_en.qm");
    default: return {};
    }
}

// Qt's own texts (the file, print and page dialogs, its buttons and menus) come from Debian's
// qt6-translations-l10n; Portuguese, the source language of our forms, is Brazilian there.
QString qtLanguageOf(int language)
{
    switch (language) {
    case TranslationDispatcher::Spanish: return QStringLiteral("es");
    case TranslationDispatcher::English: return QStringLiteral("en");
    default: return QStringLiteral("pt_BR");
    }
}

QLocale::Language localeOf(int language)
{
    switch (language) {
    case TranslationDispatcher::Spanish: return QLocale::Spanish;
    case TranslationDispatcher::English: return QLocale::English;
    default: return QLocale::Portuguese;
    }
}

} // namespace

TranslationDispatcher &TranslationDispatcher::instance()
{
    static TranslationDispatcher dispatcher;
    return dispatcher;
}

TranslationDispatcher::TranslationDispatcher()
{
    // Qt's dialogs speak the designed language before the host chooses one.
    if (QCoreApplication::instance())
        installTranslators();
}

TranslationDispatcher::~TranslationDispatcher()
{
    if (QCoreApplication::instance())
        removeTranslators();
}

void TranslationDispatcher::removeTranslators()
{
    for (const auto &t : m_translators)
        QCoreApplication::removeTranslator(t.get());
    m_translators.clear();
}

void TranslationDispatcher::setActiveLanguage(int language)
{
    const bool changed = language != m_language;
    m_language = language;
    // Numbers are shown and read with the language's separators.
    formatSettings() = formatSettingsFor(localeOf(language));
    removeTranslators();
    installTranslators();
    // Qt posts the change to the windows; deliver it now so every open form has switched
    // when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (changed)
        emit languageChanged(m_language);
}

void TranslationDispatcher::installTranslators()
{
    // Qt asks the translators installed last first: ours come after Qt's own.
    install(QStringLiteral("qtbase_") + qtLanguageOf(m_language), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString suffix = suffixOf(m_language);
    if (suffix.isEmpty())
        return;
    const QDir dir(QStringLiteral(":/i18n"));
    for (const QString &file : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files))
        install(file, dir.path());
}

void TranslationDispatcher::install(const QString &file, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator.get()))
        m_translators.push_back(std::move(translator));
}

} // namespace kui
