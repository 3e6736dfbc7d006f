/*
 * Draws a tool-bar button entirely by itself: paintEvent() does not call the base class, so the
 * style adds no frame, caption or icon of its own. The state comes from QToolButton (down,
 * checked, enabled, hover) and decides the fill, the frame, a one-pixel shift and the text colour.
 */
#include "ui/SpeedButton.h"

#include "ui/Look.h"

#include <QIcon>
#include <QPainter>

namespace kui {

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFixedSize(defaultWidth, defaultHeight);
    setFont(look::boldFont());
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, look::navy);
    p.setColor(QPalette::WindowText, look::navy);
    // setColor() without a group writes every group, so the disabled greys must come after the
    // navy.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, look::grayText);
    p.setColor(QPalette::Disabled, QPalette::WindowText, look::grayText);
    p.setColor(QPalette::Button, Qt::white);
    setPalette(p);
}

SpeedButton::SpeedButton(const QString &objectName, const QString &caption, const QString &hint, QWidget *parent)
    : SpeedButton(parent)
{
    setObjectName(objectName);
    setText(caption);
    setHint(hint);
}

void SpeedButton::setGlyph(const QPixmap &normal, const QPixmap &disabled)
{
    QIcon icon(normal);
    // Without a disabled image QIcon derives a greyed one from the normal image.
    if (!disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled);
    setIcon(icon);
    if (!normal.isNull())
        setIconSize(normal.size());
}

void SpeedButton::paintFrame(QPainter &p, bool down) const
{
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(down ? look::buttonShadow : QColor(Qt::white));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // The second pair is drawn over the first, so it owns the two corners they share.
    p.setPen(down ? QColor(Qt::white) : look::buttonShadow);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool down = isDown() || isChecked();
    if (isEnabled() && (down || underMouse())) {
        p.fillRect(rect(), down ? look::gridEvenRow : palette().color(QPalette::Button));
        paintFrame(p, down);
    }
    const int shift = down ? 1 : 0;
    const QFontMetrics fm(font());
    QRect textRect = rect();
    if (!icon().isNull()) {
        // With a height of 26 and a font 16 high, room is 8: a 16-pixel glyph is drawn at 8 and
        // the caption gets the 17 rows from y = 9. A font taller than the button leaves a side of
        // 0.
        const int room = height() - fm.height() - 2;
        const int side = std::max(0, std::min(iconSize().height(), room));
        const QPixmap glyph = icon().pixmap(QSize(side, side), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        p.drawPixmap((width() - glyph.width()) / 2 + shift, 1 + shift, glyph);
        textRect = QRect(0, 1 + side, width(), height() - 1 - side);
    }
    textRect.translate(shift, shift);
    const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    if (!isEnabled()) {
        // Engraved, as disabled captions are drawn on this tool bar.
        p.setPen(Qt::white);
        p.drawText(textRect.translated(1, 1), flags, text());
    }
    // Goes on last, over the white copy.
    p.setPen(isEnabled() ? look::navy : look::grayText);
    p.drawText(textRect, flags, text());
}

} // namespace kui
