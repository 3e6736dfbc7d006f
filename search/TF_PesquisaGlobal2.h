#pragma once

#include "search/LookupDialog.h"

#include "db/Value.h"

namespace kui {
class DbGrid;
}

// The lookup dialog without a first sort and without the confirmation of a single match:
// the search button sits in the search panel and "Contendo" leads the operator list.
class TF_PesquisaGlobal2 : public TLookupDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    kui::SpeedButton *B_Pesquisa;
    kui::DbGrid *DBGrid1;

    // As TF_PesquisaGlobal5::Open without the sort column.
    kdb::Value Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    virtual void B_PesquisaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Localizar1Click(QObject *Sender);
    virtual void Word_SearchKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void DBGrid1KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    virtual void FormShow(QObject *Sender);

protected:
    // Open's first steps: the working statement written and opened, the search panel set up.
    void prepare(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void translateTexts();
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
