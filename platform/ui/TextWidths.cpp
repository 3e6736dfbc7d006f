/*
 * Looks text widths up in tables shared by objects with an equal font, measuring on a miss.
 * Nothing here locks, so use it from one thread.
 */
#include "ui/TextWidths.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <vector>

namespace kui {

namespace {

// Texts kept per font, and fonts kept, at most: past them the oldest go.
constexpr qsizetype keptTexts = 50000;
constexpr size_t keptFonts = 16;

std::vector<std::shared_ptr<TextWidths::Table>> &tables()
{
    static std::vector<std::shared_ptr<TextWidths::Table>> all;
    return all;
}

} // namespace

TextWidths::TextWidths(const QFont &font)
{
    auto &all = tables();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto &t) { return t->font == font; });
    if (found != all.end()) {
        m_table = *found;
        return;
    }
    // Objects still holding the dropped table keep it alive and can go on using it.
    if (all.size() >= keptFonts)
        all.erase(all.begin());
    m_table = std::make_shared<Table>(Table{font, {}});
    all.push_back(m_table);
}

int TextWidths::of(const QString &text)
{
    QHash<QString, int> &widths = m_table->widths;
    if (const auto found = widths.constFind(text); found != widths.constEnd())
        return *found;
    // At the limit the font's whole table is emptied and fills again.
    if (widths.size() >= keptTexts)
        widths.clear();
    // An advance of 41.2 becomes 42.
    const int width = qCeil(QFontMetricsF(m_table->font).horizontalAdvance(text));
    widths.insert(text, width);
    return width;
}

} // namespace kui
