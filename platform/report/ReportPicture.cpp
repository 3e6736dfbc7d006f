/*
 * Takes the fixed image or decodes the field's bytes, then emits one picture object, or nothing
 * for a null image.
 */
#include "report/ReportPicture.h"

#include "report/LayoutContext.h"

namespace krep {

ReportPicture::ReportPicture(const QString &name) : ReportItem(name) {}

void ReportPicture::bind(const RowSource *source)
{
    m_field.bind(source, name());
}

QImage ReportPicture::picture(const LayoutContext &context) const
{
    if (!m_field.isSet())
        return m_image;
    QImage image;
    // Bytes that cannot be decoded leave the image null, so layout skips it.
    image.loadFromData(m_field.value(context).toBytes());
    return image;
}

double ReportPicture::layout(const LayoutContext &context, QList<PageObject> &out) const
{
    const QImage image = picture(context);
    if (image.isNull())
        return 0;
    QRectF box = boxMm(context, width());
    if (!m_stretch) {
        // Only the proportions of the pixel size count: 200 by 100 in a 40 mm square gives 40 by
        // 20, with 10 mm free above and below.
        const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        box = QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    PageObject o;
    o.kind = PageObject::Kind::Picture;
    o.name = name();
    o.rect = box;
    o.image = image;
    out.append(std::move(o));
    return 0;
}

} // namespace krep
