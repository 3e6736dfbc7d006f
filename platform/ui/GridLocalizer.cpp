/*
 * Keeps the grids' translated texts, read from a sectioned file into one shared instance. loadFile
 * fills a local list and replaces m_sections once a section was found; text then picks a section
 * by index, and gives the caller's built-in text while inactive, empty or lacking the name.
 */
#include "ui/GridLocalizer.h"

#include <QFile>
#include <QStringConverter>
#include <QTextStream>

namespace kui {

GridLocalizer &GridLocalizer::instance()
{
    static GridLocalizer localizer;
    return localizer;
}

bool GridLocalizer::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QList<Section> sections;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first equals sign splits the line: a=b=c stores b=c under a. Lines ahead of the
        // first section are dropped, and a repeated name keeps its last text.
        if (eq > 0 && !sections.isEmpty())
            sections.last().texts.insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    if (sections.isEmpty())
        return false;
    m_sections = sections;
    return true;
}

QStringList GridLocalizer::languages() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names.append(s.language);
    return names;
}

void GridLocalizer::reset()
{
    m_sections.clear();
    m_languageIndex = 0;
    m_active = false;
}

QString GridLocalizer::text(const QString &name, const QString &builtIn) const
{
    if (!m_active || m_sections.isEmpty())
        return builtIn;
    // An index outside the list falls back to the first section.
    const Section &s =
        m_sections.size() == 1 ? m_sections.front() : m_sections.value(m_languageIndex, m_sections.front());
    return s.texts.value(name, builtIn);
}

} // namespace kui
