#pragma once

#include "search/SearchStatement.h"

#include "db/Value.h"
#include "ui/Form.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

namespace kdb {
class Query;
}

namespace kui {
class DataSource;
class DbGrid;
class QueryView;
class PopupMenu;
class SpeedButton;
class ToolBar;
} // namespace kui

// What the lookup dialogs share: the white tool panel with OK and Cancel, the search panel
// (column list, operator list, search word, case options), the query on "Data_Base" with
// its data source, and the two popup menus whose short-cuts drive them. Each dialog places
// its grid and its search command.
class TLookupDialog : public kui::Form
{
    Q_OBJECT

public:
    QWidget *Panel_ToolBar;
    kui::ToolBar *ToolBar2;
    kui::SpeedButton *B_OK;
    kui::SpeedButton *B_Cancela;
    QWidget *Panel1;
    QWidget *Panel5;
    QWidget *Panel3;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    kdb::Query *Query;
    kui::DataSource *DataSource1;
    kui::PopupMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *N1;
    QAction *OK1;
    QAction *Cancela1;
    kui::PopupMenu *PopupMenu2;
    QAction *Localizar1;

    // Whether the search panel was shown by the last Open (1) or not (0).
    int Tag = 0;

    // Columns the search compares without blanks and hyphens, on both sides (plates): a word
    // typed with or without them finds the row written either way. Kept until set again.
    void setColumnsWithoutSeparators(const QStringList &columns) { m_withoutSeparators = columns; }

    // Sizes each shown column of a lookup grid to its title and the first rows' texts.
    static void fitColumns(kui::QueryView *grid);

    virtual void B_OKClick(QObject *Sender);
    virtual void B_CancelaClick(QObject *Sender);
    virtual void OK1Click(QObject *Sender);
    virtual void Cancela1Click(QObject *Sender);

protected:
    TLookupDialog(const QStringList &operators, QWidget *parent);

    // The body under the tool panel: the search panel first, then what the dialog adds.
    QVBoxLayout *body() const { return m_body; }
    // The upper row of the search panel, after the search word; a dialog may add its button.
    QHBoxLayout *searchRow() const { return m_searchRow; }

    // The read-only grid of a single-result lookup over the dialog's query, under the panel.
    kui::DbGrid *addLookupGrid();
    // Opens the query on the statement; resultField (1-based) must be one of its columns.
    void openChecked(const QStringList &statement, int resultField);
    // The result's column names, in order.
    QStringList resultFieldNames() const;
    // Shows the dialog; the chosen row's resultField (1-based), or null when cancelled or
    // nothing was listed.
    kdb::Value chosenValue(int resultField);

    search::CaseOption caseOption() const;
    // Fills the column list with the result's columns and selects defaultField (1-based,
    // counted before any left-out column); a position out of range or on a left-out
    // column selects the first column.
    void fillColumns(const QStringList &names, int defaultField, const QStringList &leftOut = {});
    // Selects the operator (1-based); out of range selects the first.
    void selectOperator(int defaultOperator);
    // The statement with the condition the panel describes.
    QStringList withPanelCondition(const QStringList &lines) const;
    // Reopens the query sorted by the field, keeping the condition.
    void sortByField(const QString &fieldName);

    void retranslateUi() override;

private:
    void translateTexts();

    QVBoxLayout *m_body;
    QHBoxLayout *m_searchRow;
    QStringList m_withoutSeparators;
};
