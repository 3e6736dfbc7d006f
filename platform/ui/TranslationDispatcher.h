#pragma once

#include <QObject>

#include <memory>
#include <vector>

class QTranslator;

namespace kui {

// The language of the whole application. Switching installs the matching translators, Qt's
// own included, and Qt then sends QEvent::LanguageChange to every widget, so every open form
// and Qt's own dialogs follow at once. Portuguese is the source language of every tr() text.
class TranslationDispatcher : public QObject
{
    Q_OBJECT

public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    static TranslationDispatcher &instance();

    int activeLanguage() const { return m_language; }
    // Any other value is kept as given and shows Portuguese.
    void setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    TranslationDispatcher();
    ~TranslationDispatcher() override;

    void removeTranslators();
    // Qt's own translations and ours for the active language.
    void installTranslators();
    void install(const QString &file, const QString &folder);

    int m_language = Portuguese;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace kui
