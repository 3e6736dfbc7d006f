#pragma once

#include "report/Document.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace krep {

class PageViewer;

// The report writer's own preview: the pages in a page viewer, with page navigation, a
// zoom choice, printing and saving as PDF. It opens maximised and fitted to the whole
// page; Esc closes it.
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewWindow(const Document &document, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    PageViewer *viewer() const { return m_viewer; }
    QSpinBox *pageField() const { return m_pageField; }
    QComboBox *zoomBox() const { return m_zoom; }

    // Shows the window maximised and modal; returns when it is closed.
    void preview();

    // Through the print dialog; false when it was cancelled.
    bool print();
    // Asks for a file through the save dialog and writes the pages to it; false when
    // cancelled. A name without an extension gets ".pdf".
    bool saveAsPdf();

private:
    QToolButton *addButton(const QString &caption, const QString &hint, const QString &icon);
    void buildToolBar();
    void applyZoom(int index);
    void pageShown(int page);

    Document m_document;
    PageViewer *m_viewer;
    QSpinBox *m_pageField = nullptr;
    QLabel *m_pageTotal = nullptr;
    QComboBox *m_zoom = nullptr;
    QLabel *m_status;
    QWidget *m_toolBar;
};

} // namespace krep
