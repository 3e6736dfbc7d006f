#pragma once

#include <QPixmap>
#include <QToolButton>

namespace kui {

// A flat tool-bar button: 65 × 26, a bold navy caption with an accelerator letter below
// an optional glyph (normal and disabled images), a hint shown on hover. It takes no
// focus, so a click leaves the focused control where it was.
class SpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit SpeedButton(QWidget *parent = nullptr);
    SpeedButton(const QString &objectName, const QString &caption, const QString &hint, QWidget *parent);

    void setHint(const QString &hint) { setToolTip(hint); }
    QString hint() const { return toolTip(); }
    void setGlyph(const QPixmap &normal, const QPixmap &disabled = {});

    static constexpr int defaultWidth = 65;
    static constexpr int defaultHeight = 26;

protected:
    // The caption always shows whole: the glyph shrinks to the room left above it.
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFrame(QPainter &p, bool down) const;
};

} // namespace kui
