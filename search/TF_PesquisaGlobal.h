#pragma once

#include "search/SearchStatement.h"

#include "ui/Form.h"

#include "db/Value.h"

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kdb {
class Query;
}

namespace kui {
class DataSource;
class DbGrid;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace kui

// The oldest lookup dialog: the caller writes the whole statement into Query (with a
// parameter WordSearch when the search panel is wanted), sets ResultField and WordSearch,
// and calls Open. The search fills the parameter from the word; a column title sorts the
// whole statement, toggling the direction.
class TF_PesquisaGlobal : public kui::Form
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    QWidget *Panel_ToolBar;
    kui::ToolBar *ToolBar2;
    kui::SpeedButton *B_OK;
    kui::SpeedButton *B_Cancela;
    QWidget *Panel1;
    QLabel *Label1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QLineEdit *Word_Search;
    kui::SpeedButton *B_Pesquisa;
    kui::DbGrid *DBGrid1;
    kdb::Query *Query;
    kui::DataSource *DataSource1;
    kui::PopupMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *N1;
    QAction *OK1;
    QAction *Cancela1;
    kui::PopupMenu *PopupMenu2;
    QAction *Pesquisar2;

    // Column (1-based) whose value Open returns.
    int ResultField = 1;
    // Shows the search panel; the statement then has a parameter WordSearch.
    bool WordSearch = false;

    // Shows the caller's statement; returns column ResultField of the confirmed row, or
    // null on Cancel or an empty grid. Database errors of the statement propagate. The
    // query is closed on return.
    kdb::Value Open();
    // Column index (1-based) of the row last confirmed; null outside the row.
    kdb::Value GetResults(int index) const;

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void B_PesquisaClick(QObject *Sender);
    virtual void Pesquisar1Click(QObject *Sender);
    virtual void Pesquisar2Click(QObject *Sender);
    virtual void OK1Click(QObject *Sender);
    virtual void Cancela1Click(QObject *Sender);
    virtual void DBGrid1DblClick(QObject *Sender);
    virtual void DBGrid1TitleClick(int Column);
    virtual void FormShow(QObject *Sender);

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent *event) override;

private:
    void translateTexts();
    search::WordMode wordMode() const;
    void setWordParam();

    std::vector<kdb::Value> m_results;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
