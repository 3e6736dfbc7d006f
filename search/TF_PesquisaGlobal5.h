#pragma once

#include "search/LookupDialog.h"

#include "db/Value.h"

namespace kui {
class DbGrid;
}

// The lookup dialog of the screens: the caller's statement in a read-only grid, a search
// on one column, sorting by a column title, and one column's value of the row confirmed.
// A search that finds exactly one row confirms it at once. One shared instance lives from
// load to LibExit; between calls it keeps the search word and the case option.
class TF_PesquisaGlobal5 : public TLookupDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    kui::SpeedButton *B_Localiza;
    kui::DbGrid *DBGrid1;

    // Runs SQL and shows it; returns column ResultField (1-based) of the confirmed row, or
    // null when the user cancels or confirms an empty grid. DefaultField and
    // DefaultOperator (1-based) preselect the search column and operator; OrderField, when
    // given, is the column alias the rows are first sorted by. Throws the database's error
    // when the statement fails (before the dialog shows), UsageError for a ResultField
    // outside the result. The query is closed on return.
    kdb::Value Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                    const QString &OrderField);

    virtual void B_LocalizaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchChange(QObject *Sender);
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    virtual void FormShow(QObject *Sender);
    virtual void QueryAfterOpen(kdb::Query &DataSet);

protected:
    // Open's first steps: the working statement written and opened, the search panel set up.
    void prepare(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const QString &OrderField);
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void translateTexts();
    // Exactly one row confirms the dialog; two or more end the command on the first row.
    void confirmUniqueMatch();
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
