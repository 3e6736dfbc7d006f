/*
 * Draws a document's text objects straight into a PDF with QPainter, leaving out every other kind
 * of object.
 */
#pragma once

#include "report/Document.h"
#include "report/Units.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace bench {

// What a hand-written report does: every text of every page, by rectangle and alignment.
inline void bareTexts(const krep::Document &doc, const QString &pdf)
{
    QPdfWriter writer(pdf);
    writer.setPageLayout(doc.setup.pageLayout());
    QPainter painter(&writer);
    // Rectangles are in millimetres, the painter in dots: at 1200 dpi one millimetre is about
    // 47.24 dots.
    const double scale = writer.resolution() / krep::mmPerInch;
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The writer already starts on a page, so a call for page 0 would leave a blank one in
        // front.
        if (i > 0)
            writer.newPage();
        for (const krep::PageObject &o : doc.pages[i].objects) {
            if (o.kind != krep::PageObject::Kind::Text)
                continue;
            if (painter.font() != o.font)
                painter.setFont(o.font);
            const QRectF r(o.rect.topLeft() * scale, o.rect.size() * scale);
            painter.drawText(r, int(o.alignment) | Qt::TextSingleLine, o.text());
        }
    }
}

} // namespace bench
