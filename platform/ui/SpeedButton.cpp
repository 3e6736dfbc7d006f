#include "SpeedButton.h"

#include "Look.h"

#include <QIcon>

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
    if (!disabled.isNull())
        icon.addPixmap(disabled, QIcon::Disabled);
    setIcon(icon);
    if (!normal.isNull())
        setIconSize(normal.size());
}

} // namespace kui
