#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>

namespace kui {

// The widths of single-line texts in one font, in whole pixels rounded up (a fraction of a
// pixel counts: a cell elides a text that passes its room by any), as QFontMetricsF measures
// them. Each text is measured once for the whole application: a grid measures every cell to
// fit its columns and paints the same texts again, and a list read again, or another list,
// shows the same values. Some tens of thousands of texts are kept per font.
//
//     kui::TextWidths widths(view->font());
//     const int need = widths.of(text);
class TextWidths
{
public:
    explicit TextWidths(const QFont &font);

    int of(const QString &text);

    struct Table
    {
        QFont font;
        QHash<QString, int> widths;
    };

private:
    std::shared_ptr<Table> m_table;
};

} // namespace kui
