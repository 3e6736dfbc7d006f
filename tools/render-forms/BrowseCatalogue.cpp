/*
 * Appends two entries to a catalogue: a list screen over the sample movements and a filter builder
 * holding three criteria. Each is a local subclass whose constructor fills the members inherited
 * from its base form, so the form is ready once created. The list takes the SampleData it is
 * handed, while the filter writes its own rows.
 */
#include "BrowseCatalogue.h"

#include "SampleData.h"

#include "browse/C_EntryGrid5.h"
#include "search/TF_FiltroGlobal2.h"

#include "ui/DataSource.h"
#include "ui/DbComboBox.h"
#include "ui/DbTableView.h"

#include <QVBoxLayout>

namespace {

// A list screen of the sample movements, as a screen built on the browse form shows them.
class SampleList : public TF_EntryGrid5
{
public:
    explicit SampleList(SampleData &data) : m_rows(data.movements())
    {
        setWindowTitle(QStringLiteral("Movimentos"));
        MainTable.setSql(
            QStringLiteral("SELECT * FROM AMOSTRA_MOVIMENTO\n/* Clausula ORDER BY */\nORDER BY PLACA_VEICULO"));
        auto *view = new kui::DbTableView(this);
        view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
        view->setDataSource(DS_MainTable);
        QList<kui::GridColumn> columns;
        // The grid's rows come through DS_MainTable; m_rows serves only to name the columns. At
        // most six fields are taken, so a query of four gives four columns.
        for (int i = 0; i < m_rows->fieldCount() && i < 6; ++i) {
            kui::GridColumn c;
            c.fieldName = m_rows->field(i).fieldName();
            c.caption = c.fieldName;
            c.width = 110;
            columns << c;
        }
        view->setColumns(columns);
        view->setColumnAutoWidth(true);
        clientLayout()->addWidget(view);
        cxGridTV = view;
        resize(760, 360);
    }

private:
    std::unique_ptr<kdb::Query> m_rows;
};

// The filter builder with criteria on its grid, as a user has just typed them.
class SampleFilter : public TF_FiltroGlobal2
{
public:
    SampleFilter()
    {
        Q_Criterio.open();
        // Values go in by position, so the arguments must follow the column order of Q_Criterio.
        const auto add = [this](const char *con, const char *campo, const char *op, const char *v1, const char *v2) {
            Q_Criterio.append();
            Q_Criterio.field(0).setValue(kdb::Value(QString::fromUtf8(con)));
            Q_Criterio.field(1).setValue(kdb::Value(QString::fromUtf8(campo)));
            Q_Criterio.field(2).setValue(kdb::Value(QString::fromUtf8(op)));
            Q_Criterio.field(3).setValue(kdb::Value(QString::fromUtf8(v1)));
            Q_Criterio.field(4).setValue(kdb::Value(QString::fromUtf8(v2)));
            Q_Criterio.post();
        };
        // The names offered must include the ones the criteria below store in the second field.
        for (const CriterionPanel &p : panels())
            p.DBComboBox1->addItems(
                {QStringLiteral("PLACA_VEICULO"), QStringLiteral("DATA_CHEGADA"), QStringLiteral("NOME_MOTORISTA")});
        add("E", "PLACA_VEICULO", "INICIADO", "ABC", "");
        add("E", "DATA_CHEGADA", "ENTRE", "01/12/2026", "15/12/2026");
        add("OU", "NOME_MOTORISTA", "CONTENDO", "SILVA", "");
        // The appends leave the cursor on the last criterion; this returns it to the plate one.
        Q_Criterio.first();
    }
};

} // namespace

std::vector<FormEntry> withBrowseForms(std::vector<FormEntry> forms)
{
    // createForm passes data on to the SampleList constructor, and the unique_ptr takes over the
    // new form.
    forms.push_back({QStringLiteral("TF_EntryGrid5"),
                     [](SampleData &data) { return std::unique_ptr<QWidget>(kui::createForm<SampleList>(data)); }});
    forms.push_back({QStringLiteral("TF_FiltroGlobal2"),
                     [](SampleData &) { return std::unique_ptr<QWidget>(kui::createForm<SampleFilter>()); }});
    return forms;
}
