/*
 * Plays a camera from a list of pictures, held in memory or read from files, shown in turn by a
 * timer. start() goes back to the first, each tick shows the picture at m_turn and records it in
 * m_shown, and capture() reads that one again for the still. A file that cannot be read while
 * playing stops the timer through fail().
 */
#include "camera/ImageFrameSource.h"

#include <QFileInfo>
#include <QImageReader>

namespace kcam {

namespace {

// In milliseconds, so about ten pictures a second.
constexpr int defaultFrameInterval = 100;

} // namespace

ImageFrameSource::ImageFrameSource(const QStringList &files, QObject *parent) : FrameSource(parent), m_files(files)
{
    m_timer.setInterval(defaultFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &ImageFrameSource::nextFrame);
}

ImageFrameSource::ImageFrameSource(const QList<QImage> &pictures, QObject *parent)
    : FrameSource(parent), m_pictures(pictures)
{
    m_timer.setInterval(defaultFrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &ImageFrameSource::nextFrame);
}

bool ImageFrameSource::available() const
{
    return errorString().isEmpty();
}

// Looks at the disk on each call, so the answer changes when a file is removed. Pictures in memory
// take precedence and need no check.
QString ImageFrameSource::errorString() const
{
    if (!m_pictures.isEmpty())
        return {};
    if (m_files.isEmpty())
        return tr("Nenhuma imagem foi indicada para a câmera.");
    for (const QString &file : m_files) {
        if (!QFileInfo(file).isFile())
            return tr("A imagem \"%1\" indicada para a câmera não existe.").arg(file);
    }
    return {};
}

QString ImageFrameSource::description() const
{
    return m_files.isEmpty() ? tr("Imagens") : QFileInfo(m_files.first()).fileName();
}

void ImageFrameSource::start()
{
    m_turn = 0;
    m_shown = 0;
    m_current = QImage();
    if (!available()) {
        // The reason is taken now but sent from the event loop, after start() has returned.
        QTimer::singleShot(0, this, [this, reason = errorString()] { emit failed(reason); });
        return;
    }
    m_timer.start();
    QTimer::singleShot(0, this, [this] {
        // Shows the first picture without waiting for a tick, unless stop() was called before the
        // event loop got here.
        if (m_timer.isActive())
            nextFrame();
    });
}

void ImageFrameSource::stop()
{
    m_timer.stop();
}

void ImageFrameSource::capture()
{
    QTimer::singleShot(0, this, [this] {
        // Null before the first frame and after a failure; stop() leaves it set.
        if (m_current.isNull()) {
            fail(tr("A câmera ainda não mostrou nenhuma imagem."));
            return;
        }
        // A still is a new exposure: the picture on show is read again.
        const QImage still = readAt(m_shown);
        if (!still.isNull())
            emit captured(still);
    });
}

qsizetype ImageFrameSource::count() const
{
    return m_pictures.isEmpty() ? m_files.size() : m_pictures.size();
}

void ImageFrameSource::nextFrame()
{
    const QImage frame = readAt(m_turn);
    if (frame.isNull())
        return;
    m_current = frame;
    m_shown = m_turn;
    // Three pictures run 0, 1, 2, 0. The count is not zero here, because start() runs the timer
    // only when there is a picture.
    m_turn = (m_turn + 1) % count();
    emit frameReady(frame);
}

QImage ImageFrameSource::readAt(qsizetype index)
{
    if (!m_pictures.isEmpty())
        return m_pictures.at(index);
    const QString &file = m_files.at(index);
    // Only a plain file: a pipe or a device under a picture's name would block the reading.
    if (!QFileInfo(file).isFile()) {
        fail(tr("A imagem \"%1\" da câmera não existe mais.").arg(file));
        return {};
    }
    QImageReader reader(file);
    QImage picture = reader.read();
    if (picture.isNull())
        fail(tr("A imagem \"%1\" da câmera não pôde ser lida: %2.").arg(file, reader.errorString()));
    return picture;
}

void ImageFrameSource::fail(const QString &reason)
{
    // All state is settled before the signal, so a slot that calls start() again does not have its
    // work undone.
    m_timer.stop();
    m_current = QImage();
    emit failed(reason);
}

} // namespace kcam
