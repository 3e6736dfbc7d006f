/*
 * Adds the lookup dialogs and a sample record screen to the list of forms that can be drawn. Each
 * builder creates its form, brings it to the state the picture should show and returns it without
 * running it modally. The lookups carry their own SQL and ignore the SampleData argument, which is
 * there because the builders share one signature; only detailForm takes a query from it. The Shown
 * classes let the builders call prepare() on the dialogs directly.
 */
#include "SearchCatalogue.h"

#include "SampleData.h"

#include "browse/C_DetailGrid5.h"
#include "gatehouse/MovementStatements.h"
#include "search/TF_PesquisaGlobal.h"
#include "search/TF_PesquisaGlobal2.h"
#include "search/TF_PesquisaGlobal5.h"
#include "search/TF_PesquisaGlobal5Report.h"

#include "ui/DataSource.h"
#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/Guard.h"
#include "ui/SpeedButton.h"

#include "db/Query.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The gatehouse's own vehicle lookup statement.
const QString &vehicles()
{
    // Joined once, on the first call; later calls return a reference to the same string.
    static const QString text = MovementStatements::listaVeiculos().join(QLatin1Char('\n'));
    return text;
}

const QString staff = QStringLiteral(
    "SELECT F.CODIGO_FUNCIONARIO \"Código\", F.NOME \"Nome\", F.CARGO \"Cargo\" FROM KERVO_RH.FUNCIONARIO F"
    " WHERE F.DATA_DEMISSAO IS NULL ORDER BY F.NOME");

// The dialogs' steps before their modal display, so the picture shows them as the user does.
class ShownLookup5 : public TF_PesquisaGlobal5
{
public:
    using TF_PesquisaGlobal5::prepare;
};

// Nothing is overridden: the using declaration only makes prepare() callable from the builders, so
// the picture comes from the dialog's own code.
class ShownLookup2 : public TF_PesquisaGlobal2
{
public:
    using TF_PesquisaGlobal2::prepare;
};

class ShownMultiSelect : public TF_PesquisaGlobal5Report
{
public:
    using TF_PesquisaGlobal5Report::prepare;
};

std::unique_ptr<QWidget> lookup5(SampleData &)
{
    // The order matters: prepare() hands over the statement, the word is typed, and the search
    // button's handler is then called directly, as no user is there to click.
    auto dialog = std::unique_ptr<ShownLookup5>(kui::createForm<ShownLookup5>());
    dialog->prepare(vehicles(), 1, 2, 3, pgWordSearch, QString());
    dialog->Word_Search->setText(QStringLiteral("cavalo"));
    kui::guarded(dialog.get(), [&] { dialog->B_LocalizaClick(dialog->B_Localiza); });
    // Puts the cursor on the third row when there are enough: with 10 records it moves to index 2,
    // with 2 records to index 1.
    dialog->Query->moveTo(std::min(2, dialog->Query->recordCount() - 1));
    return dialog;
}

std::unique_ptr<QWidget> lookup2(SampleData &)
{
    auto dialog = std::unique_ptr<ShownLookup2>(kui::createForm<ShownLookup2>());
    dialog->prepare(staff, 1, 2, 1, pgWordSearch);
    dialog->Word_Search->setText(QStringLiteral("SILVA"));
    // The handler is called by hand after the word is set, so the search runs with SILVA.
    kui::guarded(dialog.get(), [&] { dialog->B_PesquisaClick(dialog->B_Pesquisa); });
    return dialog;
}

std::unique_ptr<QWidget> lookupOldest(SampleData &)
{
    // This dialog gets its statement and flag directly instead of through a prepare() call. The
    // builder starts no search and gives :WordSearch no value.
    auto dialog = std::unique_ptr<TF_PesquisaGlobal>(kui::createForm<TF_PesquisaGlobal>());
    dialog->Query->setSql(QStringLiteral("SELECT CODIGO_FUNCIONARIO \"Código\", NOME \"Nome\" FROM KERVO_RH.FUNCIONARIO"
                                         " WHERE UPPER(NOME) LIKE :WordSearch ORDER BY NOME"));
    dialog->WordSearch = true;
    return dialog;
}

std::unique_ptr<QWidget> multiSelect(SampleData &)
{
    auto dialog = std::unique_ptr<ShownMultiSelect>(kui::createForm<ShownMultiSelect>());
    // SEL is a constant 0, so every row starts with the same mark. DECODE gives 1 for 'A' and 0
    // for anything else, null included. ORDER BY 2 sorts by the code, the second column after SEL.
    dialog->parametrosPesquisa.Sql =
        QStringLiteral("SELECT 0 SEL, E.CODIGO_EQUIPAMENTO \"Código\", E.NUMERO_PLACA \"Placa\","
                       " DECODE(E.ATIVO_INATIVO, 'A', 1, 0) ATIVO FROM KERVO_FRO.EQUIPAMENTO E ORDER BY 2");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // Takes no arguments, so parametrosPesquisa has to be filled in before this call.
    dialog->prepare();
    return dialog;
}

// A record screen as a derived screen builds it on the detail form.
class SampleDetail : public TF_DetailGrid5
{
public:
    explicit SampleDetail(std::unique_ptr<kdb::Query> query) : m_query(std::move(query))
    {
        setWindowTitle(QStringLiteral("Movimento de Veículo"));
        setClientSize(525, 347);
        // The form becomes the query's parent before release() empties m_query, so the query
        // always has an owner and is deleted with the form. After the constructor m_query is null
        // and must not be used.
        m_query->setParent(this);
        // The editors and the grid share this one source, so they all work on the same query.
        auto *source = new kui::DataSource(m_query.release(), this);
        int y = 52;
        const struct
        {
            const char *label;
            const char *field;
            int width;
        } fields[] = {{"Placa Carreta", "PLACA_VEICULO", 100},
                      {"Km Chegada", "KM_CHEGADA", 100},
                      {"Motorista", "NOME_MOTORISTA", 300}};
        for (const auto &f : fields) {
            auto *label = new QLabel(QString::fromUtf8(f.label), this);
            label->setGeometry(10, y, 110, 21);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto *edit = new kui::DbEdit(this);
            edit->setGeometry(126, y, f.width, 21);
            edit->setDataSource(source);
            edit->setDataField(QString::fromLatin1(f.field));
            y += 28;
        }
        auto *grid = new kui::DbGrid(this);
        // After three fields y is 52 + 3 * 28 = 136, so the grid starts at 142 and is 347 - 136 -
        // 16 = 195 high. It ends at 337, which leaves 10 pixels below it, the same margin as at
        // its sides. Another field shrinks the grid by 28.
        grid->setGeometry(10, y + 6, 505, 347 - y - 16);
        grid->setDataSource(source);
    }

private:
    std::unique_ptr<kdb::Query> m_query;
};

std::unique_ptr<QWidget> detailForm(SampleData &data)
{
    return std::unique_ptr<SampleDetail>(kui::createForm<SampleDetail>(data.movements()));
}

} // namespace

std::vector<FormEntry> withSearchForms(std::vector<FormEntry> forms)
{
    // Only the builders are stored here; no dialog exists until an entry is built. The name is
    // what the user types to choose a form and also becomes the name of the PNG file, so it must
    // be unique in the list.
    forms.push_back({QStringLiteral("TF_PesquisaGlobal5"), lookup5});
    forms.push_back({QStringLiteral("TF_PesquisaGlobal2"), lookup2});
    forms.push_back({QStringLiteral("TF_PesquisaGlobal"), lookupOldest});
    forms.push_back({QStringLiteral("TF_PesquisaGlobal5Report"), multiSelect});
    forms.push_back({QStringLiteral("TF_DetailGrid5"), detailForm});
    return forms;
}
