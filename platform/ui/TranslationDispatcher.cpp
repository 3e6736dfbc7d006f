#include "ui/TranslationDispatcher.h"

#include <QCoreApplication>
#include <QDir>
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

} // namespace

TranslationDispatcher &TranslationDispatcher::instance()
{
    static TranslationDispatcher dispatcher;
    return dispatcher;
}

TranslationDispatcher::TranslationDispatcher() = default;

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
    removeTranslators();
    const QString suffix = suffixOf(language);
    if (!suffix.isEmpty()) {
        const QDir dir(QStringLiteral(":/i18n"));
        for (const QString &file : dir.entryList({QLatin1Char('*') + suffix}, QDir::Files)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(dir.filePath(file)) && QCoreApplication::installTranslator(translator.get()))
                m_translators.push_back(std::move(translator));
        }
    }
    // Qt posts the change to the windows; deliver it now so every open form has switched
    // when this returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (changed)
        emit languageChanged(language);
}

} // namespace kui
