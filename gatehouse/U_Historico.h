#pragma once

#include "browse/C_EntryGrid5.h"

#include "db/Value.h"
#include "ui/GridColumn.h"

#include <QList>

namespace kui {
class DbTableView;
}

// One movement's history, as the audit trail keeps it, newest first: when, who, from which
// workstation, what was done and, for a change, each column with its value before and
// after. A list like the others (find, filter, print, export); nothing is created, changed
// or deleted here.
class TF_Historico : public TF_EntryGrid5
{
    Q_OBJECT

public:
    TF_Historico(const kdb::Value &movement, QWidget *parent = nullptr);
    ~TF_Historico() override;

    kui::DbTableView *grdHistorico;

    const kdb::Value &movement() const { return m_movement; }

    void FormShow(QObject *Sender) override;
    void MainTableAfterOpen(kdb::Query &DataSet) override;

    // The columns, captions in Portuguese (shown through the translations).
    static QList<kui::GridColumn> historyColumns();

protected:
    void retranslateUi() override;
    QString exportName() const override;

private:
    void translateScreenTexts();
    void setActionNames();

    kdb::Value m_movement;
};

// Shows the history of a movement modally over the owner. Throws what its show step throws.
void mostraHistorico(const kdb::Value &movement, QWidget *owner);
