#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace kui {

// The grids' own texts (the empty-grid notice, the navigator hints) in a language chosen
// from a translation file. The file holds one section per language, each a list of
// NAME=text lines:
//
//   [Portuguese]
//   scxGridNoDataInfoText=<Sem dados para exibir>
//
// Until it is active the grids show their built-in Portuguese texts.
class GridLocalizer
{
public:
    static GridLocalizer &instance();

    // Reads the file; false when it cannot be read or holds no section. A failed load
    // keeps what was loaded before.
    bool loadFile(const QString &path);
    // The section counted from 0; with a single section that one is taken.
    void setLanguageIndex(int index) { m_languageIndex = index; }
    void setActive(bool on) { m_active = on; }
    bool isActive() const { return m_active; }
    QStringList languages() const;
    // Forgets the file and deactivates.
    void reset();

    // The text for the name in the chosen language, or the built-in text.
    QString text(const QString &name, const QString &builtIn) const;

private:
    GridLocalizer() = default;

    struct Section
    {
        QString language;
        QMap<QString, QString> texts;
    };
    QList<Section> m_sections;
    int m_languageIndex = 0;
    bool m_active = false;
};

} // namespace kui
