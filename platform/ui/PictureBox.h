#pragma once

#include <QFrame>
#include <QImage>

namespace kui {

// A picture: stretched to the box (keeping its proportions when asked) and centred.
// Empty shows nothing. A double-click is the screens' cue to choose another picture.
class PictureBox : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool empty READ isEmpty)

public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void clear() { setPicture({}); }
    bool isEmpty() const { return m_picture.isNull(); }

    void setStretch(bool on);
    void setProportional(bool on);

    // Decodes picture bytes of the given kind ("BMP", "JPG"); throws std::runtime_error
    // naming the kind when they are no such picture.
    static QImage decode(const QByteArray &bytes, const char *format);

    // Where the picture is drawn inside the box.
    QRect pictureRect() const;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    bool m_stretch = true;
    bool m_proportional = false;
};

} // namespace kui
