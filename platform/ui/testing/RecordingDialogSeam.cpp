#include "ui/testing/RecordingDialogSeam.h"

namespace kui {

RecordingDialogSeam::RecordingDialogSeam()
{
    setDialogSeam(this);
}

RecordingDialogSeam::~RecordingDialogSeam()
{
    setDialogSeam(nullptr);
}

void RecordingDialogSeam::clear()
{
    m_answers.clear();
    m_pictures.clear();
    m_messages.clear();
    m_pictureRequests.clear();
    m_beeps = 0;
}

int RecordingDialogSeam::message(QWidget *, const MessageRequest &request)
{
    m_messages.append(request);
    if (!m_answers.empty()) {
        const int result = m_answers.front();
        m_answers.pop_front();
        return result;
    }
    if (request.buttons & mbOk)
        return mrOk;
    return request.buttons & mbCancel ? mrCancel : mrNo;
}

QString RecordingDialogSeam::openPicture(QWidget *, const QString &title, const QString &filter)
{
    m_pictureRequests.append({title, filter});
    if (m_pictures.empty())
        return {};
    const QString path = m_pictures.front();
    m_pictures.pop_front();
    return path;
}

} // namespace kui
