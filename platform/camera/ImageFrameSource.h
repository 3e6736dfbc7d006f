#pragma once

#include "camera/FrameSource.h"

#include <QList>
#include <QStringList>
#include <QTimer>

namespace kcam {

// A camera made of pictures: each live frame is the next picture of the list, read again
// from its file as a device delivers a new frame, and the still is the picture on show.
// It stands in for a device in demonstrations and tests; a file that is gone or no
// picture when its turn comes fails the way a device does.
class ImageFrameSource : public FrameSource
{
    Q_OBJECT

public:
    // Frames from picture files (JPEG, bitmap, PNG), in turn.
    explicit ImageFrameSource(const QStringList &files, QObject *parent = nullptr);
    // Frames from pictures already in memory.
    explicit ImageFrameSource(const QList<QImage> &pictures, QObject *parent = nullptr);

    bool available() const override;
    QString errorString() const override;
    QString description() const override;
    void start() override;
    void stop() override;
    void capture() override;

    // How often a new frame comes while started.
    void setFrameInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

private:
    qsizetype count() const;
    void nextFrame();
    // The picture at that place of the list, or a null image after failed() was sent.
    QImage readAt(qsizetype index);
    void fail(const QString &reason);

    QStringList m_files;
    QList<QImage> m_pictures;
    qsizetype m_turn = 0;
    qsizetype m_shown = 0;
    QImage m_current;
    QTimer m_timer;
};

} // namespace kcam
