#pragma once

#include "ui/DataSource.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <vector>

class QScrollBar;

namespace kui {

// One panel per record, rowCount panels visible. Every panel holds the same controls,
// built by the panel factory and bound to the panel's own data source, which shows the
// panel's row; focusing a control of a panel makes its row the current record.
class DbCtrlGrid : public QFrame
{
    Q_OBJECT

public:
    using PanelFactory = std::function<void(QWidget *panel, DataSource *panelSource)>;

    explicit DbCtrlGrid(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);

    int rowCount() const { return m_rowCount; }
    // Builds rowCount panels with the factory; call after setDataSource.
    void setPanels(int rowCount, int panelHeight, const PanelFactory &factory);

    QWidget *panel(int index) const { return m_panels.at(index).widget; }
    // The row shown by the first panel.
    int topRow() const { return m_topRow; }
    void scrollTo(int topRow);

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Panel
    {
        QWidget *widget;
        DataSource *source;
    };

    void refresh();
    void keepCurrentVisible();
    void focusEntered(int panelIndex);

    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    std::vector<Panel> m_panels;
    QWidget *m_body;
    QScrollBar *m_scrollBar;
    int m_rowCount = 0;
    int m_topRow = 0;
};

} // namespace kui
