#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace krep {

// One line of laid-out text: what prints and where its baseline starts, in millimetres
// from the page's top-left corner. Text is broken into lines once, here, so that every
// device prints the same lines.
struct TextLine
{
    QString text;
    QPointF origin;
};

// A primitive of a laid-out page, in millimetres from the page's top-left corner: what
// the painter draws and what tests read. `name` is the report item that produced it.
struct PageObject
{
    enum class Kind { Text, Line, Rect, Picture, CheckBox };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect;

    // Text: its lines, font, colour and alignment within rect; an opaque text fills
    // rect with its background first.
    QList<TextLine> lines;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor background;     // invalid: transparent
    double lineHeight = 0; // of a text of several lines: where a band may be cut

    // Line: from p1 to p2, penWidth in millimetres. Rect: background fill, optional frame.
    QLineF line;
    double penWidth = 0;

    QImage image;         // Picture: drawn stretched to rect
    bool checked = false; // CheckBox

    // The lines of a text joined by "\n".
    QString text() const;
    void translate(const QPointF &offset);
};

} // namespace krep
