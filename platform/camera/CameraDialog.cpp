/*
 * Leads the operator from live picture to photograph, with a single-shot timer limiting each wait
 * on the device. Showing the dialog starts the source and the clock; the first frame stops the
 * clock and enables the button; a capture starts the clock again until the still arrives and the
 * dialog is accepted. Trouble at any point ends in fail(), after which frames and stills are
 * ignored until the dialog is shown again.
 */
#include "camera/CameraDialog.h"

#include "camera/FrameSource.h"

#include "ui/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kcam {

CameraDialog::CameraDialog(FrameSource &source, QWidget *parent) : QDialog(parent), m_source(source)
{
    setObjectName(QStringLiteral("CameraDialog"));
    setWindowTitle(source.description().isEmpty() ? tr("Câmera") : tr("Câmera - %1").arg(source.description()));
    buildControls();
    m_deadline.setSingleShot(true);
    connect(&m_source, &FrameSource::frameReady, this, &CameraDialog::showFrame);
    connect(&m_source, &FrameSource::captured, this, &CameraDialog::takePicture);
    connect(&m_source, &FrameSource::failed, this, &CameraDialog::fail);
    // One timer serves both waits, so m_capturing tells which of them ran out. With m_timeout at
    // 8000 the message speaks of 8 seconds.
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(m_capturing ? tr("A câmera não entregou a foto em %1 segundos.").arg(m_timeout / 1000.0)
                         : tr("A câmera não enviou nenhuma imagem em %1 segundos.").arg(m_timeout / 1000.0));
    });
}

CameraDialog::~CameraDialog()
{
    // Covers a dialog destroyed without passing through done(). The source is used even here, so
    // it must outlive the dialog.
    m_source.stop();
}

void CameraDialog::buildControls()
{
    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumSize(480, 360);
    // The frame is scaled to the view, never the view to the frame.
    m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_view->setAutoFillBackground(true);
    QPalette p = m_view->palette();
    p.setColor(QPalette::Window, Qt::black);
    m_view->setPalette(p);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    // Room for a reason of three lines from the start: the picture does not jump when one comes.
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setMinimumHeight(m_status->fontMetrics().lineSpacing() * 3);
    m_captureButton = new QPushButton(kui::icons::themeIcon(QStringLiteral("camera-photo")), tr("&Capturar"), this);
    m_captureButton->setObjectName(QStringLiteral("capturar"));
    m_captureButton->setToolTip(tr("Tirar a foto (Espaço ou Enter)"));
    m_cancelButton = new QPushButton(tr("Cancelar"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelar"));
    m_cancelButton->setToolTip(tr("Fechar sem tirar a foto (Esc)"));
    // The keys belong to the dialog: Space and Enter take the picture whichever button
    // would have had the focus.
    for (QPushButton *b : {m_captureButton, m_cancelButton}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    connect(m_captureButton, &QPushButton::clicked, this, &CameraDialog::capture);
    connect(m_cancelButton, &QPushButton::clicked, this, &CameraDialog::reject);

    // The status has the dialog's width to itself: a device's reason may take a few lines.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_captureButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    setFocusPolicy(Qt::StrongFocus);
}

QImage CameraDialog::take(FrameSource &source, QWidget *parent)
{
    CameraDialog dialog(source, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.picture() : QImage();
}

QString CameraDialog::statusText() const
{
    return m_status->text();
}

bool CameraDialog::canCapture() const
{
    return m_captureButton->isEnabled();
}

void CameraDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the reset below would then disturb a camera already running.
    if (event->spontaneous())
        return;
    setFocus(Qt::OtherFocusReason);
    m_failed = false;
    m_capturing = false;
    m_frame = QImage();
    m_captureButton->setEnabled(false);
    if (!m_source.available()) {
        fail(m_source.errorString());
        return;
    }
    setStatus(tr("Ligando a câmera…"), false);
    // The clock runs before the source is started, so a failure reported from inside start() would
    // still find it running and stop it.
    m_deadline.start(m_timeout);
    m_source.start();
}

// accept() and reject() both end here, so the camera is stopped whichever way the dialog closes.
void CameraDialog::done(int result)
{
    m_deadline.stop();
    m_source.stop();
    QDialog::done(result);
}

void CameraDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the keypad carries KeypadModifier, which is masked out; Ctrl+Enter leaves a
        // remainder and goes on to QDialog.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        capture();
        return;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

void CameraDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    paintView();
}

void CameraDialog::capture()
{
    // The keys come here without going through the button, so its state is checked again.
    // Disabling it below also makes a second press do nothing while a still is awaited.
    if (!canCapture())
        return;
    m_capturing = true;
    m_captureButton->setEnabled(false);
    setStatus(tr("Tirando a foto…"), false);
    m_deadline.start(m_timeout);
    m_source.capture();
}

void CameraDialog::showFrame(const QImage &frame)
{
    if (m_failed)
        return;
    // Must be read before m_frame is replaced. Later frames leave the clock alone, because it may
    // by then be timing a still, and stopping it would leave that wait without a limit.
    const bool first = m_frame.isNull();
    m_frame = frame;
    paintView();
    if (first && !m_capturing) {
        m_deadline.stop();
        m_captureButton->setEnabled(true);
        setStatus(tr("Espaço ou Enter tira a foto; Esc cancela."), false);
    }
}

void CameraDialog::takePicture(const QImage &picture)
{
    // A still that comes after its time ran out finds m_failed set and is dropped, as the operator
    // has already been told of the failure.
    if (m_failed || !m_capturing)
        return;
    if (picture.isNull()) {
        fail(tr("A câmera entregou uma foto vazia."));
        return;
    }
    m_picture = picture;
    accept();
}

void CameraDialog::fail(const QString &reason)
{
    // The flags change before the source is stopped, so anything it delivers while stopping is
    // ignored. The dialog stays open to show the reason.
    m_failed = true;
    m_capturing = false;
    m_deadline.stop();
    m_source.stop();
    m_captureButton->setEnabled(false);
    setStatus(reason, true);
}

void CameraDialog::setStatus(const QString &text, bool trouble)
{
    m_status->setText(text);
    // Starting from the dialog's own palette each time lets an ordinary status lose the red of an
    // earlier failure.
    QPalette p = palette();
    if (trouble)
        p.setColor(QPalette::WindowText, Qt::darkRed);
    m_status->setPalette(p);
}

void CameraDialog::paintView()
{
    if (m_frame.isNull()) {
        m_view->setPixmap({});
        return;
    }
    // Scaled from the stored frame, not from the pixmap on show, so repeated resizing costs no
    // sharpness. A 1280 by 720 frame in a 480 by 360 area becomes 480 by 270.
    m_view->setPixmap(QPixmap::fromImage(
        m_frame.scaled(m_view->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace kcam
