#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

class QLabel;
class QPushButton;

namespace kcam {

class FrameSource;

// The camera's live picture with one key to take the photograph: Space, Enter or
// "Capturar"; Esc cancels. A camera that is missing, fails or stops answering is named in
// the dialog and only "Cancelar" remains: nothing waits on the device.
class CameraDialog : public QDialog
{
    Q_OBJECT

public:
    // The source is not owned; it is started when the dialog shows and stopped as it closes.
    explicit CameraDialog(FrameSource &source, QWidget *parent = nullptr);
    ~CameraDialog() override;

    // Shows the dialog over parent until a picture is taken or the operator cancels; the
    // picture, or a null image.
    static QImage take(FrameSource &source, QWidget *parent);

    // How long the device may take to show its first frame, and to give a still.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    QImage picture() const { return m_picture; }
    // What the dialog tells the operator under the picture.
    QString statusText() const;
    bool canCapture() const;
    // Whether a live frame is on show.
    bool showsFrame() const { return !m_frame.isNull(); }

    void capture();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    void showFrame(const QImage &frame);
    void takePicture(const QImage &picture);
    void fail(const QString &reason);
    void setStatus(const QString &text, bool trouble);
    void paintView();

    FrameSource &m_source;
    QLabel *m_view;
    QLabel *m_status;
    QPushButton *m_captureButton;
    QPushButton *m_cancelButton;
    QTimer m_deadline;
    int m_timeout = 8000;
    QImage m_frame;
    QImage m_picture;
    bool m_failed = false;
    bool m_capturing = false;
};

} // namespace kcam
