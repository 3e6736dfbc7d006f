/*
 * Draws one image centred inside a frame. The setters only store their value and ask for a
 * repaint; pictureRect() then works out size and place afresh, so a resized box needs no extra
 * bookkeeping.
 */
#include "ui/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include <stdexcept>

namespace kui {

// A click gives the box the focus, so the short-cuts of its own menu reach it.
PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void PictureBox::setProportional(bool on)
{
    m_proportional = on;
    update();
}

QImage PictureBox::decode(const QByteArray &bytes, const char *format)
{
    QImage image;
    if (!image.loadFromData(bytes, format))
        throw std::runtime_error(std::string("Imagem inválida (") + format + ")");
    return image;
}

QRect PictureBox::pictureRect() const
{
    const QRect area = contentsRect();
    if (m_picture.isNull())
        return {};
    QSize size = m_picture.size();
    // Proportions count only while stretching. A 200x100 picture in a 100x100 area becomes 100x50
    // when they are kept, 100x100 when not.
    if (m_stretch)
        size = m_proportional ? size.scaled(area.size(), Qt::KeepAspectRatio) : area.size();
    // Without stretching the offset can be negative: a picture 300 wide in an area 100 wide starts
    // 100 to the left, and its middle shows.
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.save();
        // Keeps an oversized picture off the frame.
        p.setClipRect(contentsRect());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(pictureRect(), m_picture);
        p.restore();
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // hence the -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace kui
