#pragma once

#include "ui/MessageBoxes.h"

#include <QList>
#include <QString>

#include <deque>

namespace kui {

// A dialog seam for tests: it answers every box from a queue, records what was shown and
// counts beeps. It installs itself for its lifetime; the real dialogs come back after it.
class RecordingDialogSeam : public DialogSeam
{
public:
    struct PictureRequest
    {
        QString title;
        QString filter;
        QString folder;
    };
    struct PrintRequest
    {
        QString docName;
        int pageCount;
    };
    struct SaveRequest
    {
        QString title;
        QString fileName;
        QString filter;
        QString selectedFilter; // the type preselected
    };

    RecordingDialogSeam();
    ~RecordingDialogSeam() override;
    RecordingDialogSeam(const RecordingDialogSeam &) = delete;
    RecordingDialogSeam &operator=(const RecordingDialogSeam &) = delete;

    // Answers for the next boxes, in order. Without one, a box answers OK when it offers
    // OK, else Cancel, else No.
    void answer(int modalResult) { m_answers.push_back(modalResult); }
    // The file the next open-picture dialog returns (an empty text cancels).
    void choosePicture(const QString &path) { m_pictures.push_back(path); }
    // The next print dialog prints, into this PDF file instead of a printer. Without one
    // a print dialog is cancelled.
    void printTo(const QString &pdfPath) { m_printFiles.push_back(pdfPath); }
    // The file the next save dialog returns (an empty text cancels).
    void chooseSaveFile(const QString &path) { m_saveFiles.push_back(path); }

    const QList<MessageRequest> &messages() const { return m_messages; }
    const QList<PictureRequest> &pictureRequests() const { return m_pictureRequests; }
    const QList<PrintRequest> &printRequests() const { return m_printRequests; }
    const QList<SaveRequest> &saveRequests() const { return m_saveRequests; }
    int beeps() const { return m_beeps; }
    // The last box's text, or an empty text when none was shown.
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear();

    int message(QWidget *parent, const MessageRequest &request) override;
    QString openPicture(QWidget *parent, const QString &title, const QString &filter, const QString &folder) override;
    bool print(QWidget *parent, QPrinter &printer, int pageCount) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter,
                     QString *selectedFilter) override;
    void beep() override { ++m_beeps; }

private:
    std::deque<int> m_answers;
    std::deque<QString> m_pictures;
    QList<MessageRequest> m_messages;
    QList<PictureRequest> m_pictureRequests;
    std::deque<QString> m_printFiles;
    std::deque<QString> m_saveFiles;
    QList<PrintRequest> m_printRequests;
    QList<SaveRequest> m_saveRequests;
    int m_beeps = 0;
};

} // namespace kui
