/*
 * Stands in for the dialogs in tests. Each dialog call first appends its request to a list, then
 * takes the front entry of its own queue, or falls back to a default when that queue is empty.
 */
#include "ui/testing/RecordingDialogSeam.h"

#include <QPrinter>

namespace kui {

RecordingDialogSeam::RecordingDialogSeam()
{
    setDialogSeam(this);
}

RecordingDialogSeam::~RecordingDialogSeam()
{
    // Null is passed rather than an earlier seam, so lifetimes should not overlap.
    setDialogSeam(nullptr);
}

// Drops unused answers as well as the records; the seam stays installed.
void RecordingDialogSeam::clear()
{
    m_answers.clear();
    m_pictures.clear();
    m_messages.clear();
    m_pictureRequests.clear();
    m_printFiles.clear();
    m_saveFiles.clear();
    m_printRequests.clear();
    m_saveRequests.clear();
    m_beeps = 0;
}

int RecordingDialogSeam::message(QWidget *, const MessageRequest &request)
{
    m_messages.append(request);
    if (!m_answers.empty()) {
        // The queued answer is returned even if the box does not offer that button.
        const int result = m_answers.front();
        m_answers.pop_front();
        return result;
    }
    if (request.buttons & mbOk)
        return mrOk;
    return request.buttons & mbCancel ? mrCancel : mrNo;
}

QString RecordingDialogSeam::openPicture(QWidget *, const QString &title, const QString &filter, const QString &folder)
{
    m_pictureRequests.append({title, filter, folder});
    if (m_pictures.empty())
        return {};
    QString path = m_pictures.front();
    m_pictures.pop_front();
    return path;
}

bool RecordingDialogSeam::print(QWidget *, QPrinter &printer, int pageCount)
{
    m_printRequests.append({printer.docName(), pageCount});
    // A cancelled dialog leaves the printer's settings untouched.
    if (m_printFiles.empty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_printFiles.front());
    m_printFiles.pop_front();
    return true;
}

QString RecordingDialogSeam::saveFile(QWidget *, const QString &title, const QString &fileName, const QString &filter,
                                      QString *selectedFilter)
{
    // selectedFilter may be null and is only read here, not changed.
    m_saveRequests.append({title, fileName, filter, selectedFilter ? *selectedFilter : QString()});
    if (m_saveFiles.empty())
        return {};
    QString path = m_saveFiles.front();
    m_saveFiles.pop_front();
    return path;
}

} // namespace kui
