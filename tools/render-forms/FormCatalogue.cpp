/*
 * Keeps one list of named forms, each paired with a function that builds the form when it is
 * called. The builders here start from an empty TF_Single_Form5 and place controls at fixed
 * coordinates, with small helpers for labels, edits and data labels. Controls, queries and data
 * sources all become children of the form, so the returned pointer owns the whole screen. The list
 * itself is assembled on the first call of formCatalogue, which passes its own entries through the
 * other catalogues so that they can add theirs.
 */
#include "FormCatalogue.h"

#include "GatehouseCatalogue.h"
#include "ReportCatalogue.h"
#include "SampleData.h"
#include "BrowseCatalogue.h"
#include "SearchCatalogue.h"
#include "ShiftReportCatalogue.h"

#include "framework/C_Form5.h"
#include "framework/C_Global_Form5.h"
#include "framework/NumEdit.h"
#include "gatehouse/U_Portaria.h"

#include "ui/DataSource.h"
#include "ui/DbCheckBox.h"
#include "ui/DbComboBox.h"
#include "ui/DbCtrlGrid.h"
#include "ui/DbDateTimeEdit.h"
#include "ui/DbEdit.h"
#include "ui/DbGrid.h"
#include "ui/DbLabel.h"
#include "ui/DbLookupComboBox.h"
#include "ui/DbMemo.h"
#include "ui/DbNavigator.h"
#include "ui/DbTableView.h"
#include "ui/GridHeaderView.h"
#include "ui/Look.h"
#include "ui/PictureBox.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A query and its data source that live as long as the form.
kui::DataSource *sourceOn(QWidget *form, std::unique_ptr<kdb::Query> query)
{
    // Ownership moves from the unique_ptr to the form. Without release() the query would be
    // deleted twice, once here and once by its parent.
    kdb::Query *q = query.release();
    q->setParent(form);
    return new kui::DataSource(q, form);
}

// Takes the right edge of the text, not the left: with right = 126 the label covers x 6 to 126,
// which leaves 6 pixels before a control placed at 132.
QLabel *labelAt(QWidget *form, const QString &text, int right, int y)
{
    auto *l = new QLabel(text, form);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setGeometry(right - 120, y, 120, 21);
    return l;
}

// Hands back the same pointer with its own type, so a control can be created, placed and kept in
// one expression. The default height equals that of labelAt, which lines up a label and its
// control when both get the same y.
template<class W>
W *placed(W *w, int x, int y, int width, int height = 21)
{
    w->setGeometry(x, y, width, height);
    return w;
}

// A stand-in glyph for the tool-bar buttons a screen supplies.
QPixmap glyph(const QColor &color)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so it is cleared before the shape is drawn; the corners
    // outside the rounded square stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(color.darker(140));
    // The half-pixel offset centres the one-pixel outline on whole pixels, which keeps its
    // straight sides sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    return pm;
}

// A drawn head-and-shoulders picture standing in for a driver's photograph.
QImage portrait()
{
    QImage image(90, 120, QImage::Format_RGB32);
    image.fill(QColor(0xB8, 0xC8, 0xD8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x4A, 0x5E));
    // The shoulders reach from y 78 to 138 on an image 120 high, so the image edge cuts off the
    // lowest 18 pixels and the figure seems to continue below.
    p.drawEllipse(QRectF(10, 78, 70, 60));
    p.setBrush(QColor(0xE0, 0xB8, 0x98));
    p.drawEllipse(QRectF(27, 22, 36, 46));
    return image;
}

// Shows the same control with different decimals, signs and alignments. Rows are 30 pixels apart
// from y = 56, so the fourth starts at 146 and ends at 167, within the form's height of 190; a
// fifth would end at 197 and need a taller form.
std::unique_ptr<QWidget> numEditForm(SampleData &)
{
    auto form = std::unique_ptr<TF_Single_Form5>(kui::createForm<TF_Single_Form5>());
    form->setWindowTitle(QStringLiteral("Campos numéricos"));
    form->resize(360, 190);
    struct Row
    {
        const char *label;
        long double value;
        int decimals;
        Qt::Alignment alignment;
    };
    const Row rows[] = {{"Valor", 1234567.5L, 2, Qt::AlignRight},
                        {"Página", 1, 0, Qt::AlignHCenter},
                        {"Quantidade", -250, 0, Qt::AlignLeft},
                        {"Em edição", 98765.4L, 2, Qt::AlignRight}};
    TNumEdit *last = nullptr;
    int y = 56;
    for (const Row &r : rows) {
        labelAt(form.get(), QString::fromUtf8(r.label), 126, y);
        last = placed(new TNumEdit(form.get()), 132, y, 150);
        last->SetDecimals(quint8(r.decimals));
        last->SetAlignment(r.alignment);
        last->SetValue(r.value);
        y += 30;
    }
    // The rows array is not empty, so last points to the field of its final row, the one labelled
    // as being edited. A row added after it would take the focus instead.
    last->setFocus();
    return form;
}

std::unique_ptr<QWidget> gridForm(SampleData &data)
{
    auto form = std::unique_ptr<TF_Single_Form5>(kui::createForm<TF_Single_Form5>());
    form->setWindowTitle(QStringLiteral("Portaria"));
    form->resize(1126, 330);
    for (const char *caption : {"&Novo", "&Altera", "&Exclui", "&Localiza", "&Imprime"}) {
        auto *b = new kui::SpeedButton(form.get());
        b->setText(QString::fromUtf8(caption));
        b->setGlyph(glyph(QColor(0x3A, 0x6E, 0xA5)));
        form->ToolBar1->addButton(b);
    }
    kui::DataSource *source = sourceOn(form.get(), data.movements());
    auto *view = new kui::DbTableView(form.get());
    view->setDataSource(source);
    view->setColumns(TF_Portaria::listColumns()); // the gatehouse list's own columns
    view->setBands({{QString(), 694}, {QStringLiteral("Criação"), 270}});
    view->setColumnAutoWidth(true);
    // layout() returns a plain QLayout, which has no insertWidget. The cast is unchecked, so the
    // form's layout must really be a vertical box. Index 1 puts the grid after the layout's first
    // item, and the stretch of 1 gives it the spare height.
    static_cast<QVBoxLayout *>(form->layout())->insertWidget(1, view, 1);
    source->dataSet()->moveTo(2);
    return form;
}

// Returns the edit so that the caller can go on to set its character case or alignment.
kui::DbEdit *editAt(QWidget *form, kui::DataSource *source, const char *field, int x, int y, int width)
{
    auto *e = placed(new kui::DbEdit(form), x, y, width);
    e->setDataSource(source);
    e->setDataField(QString::fromLatin1(field));
    return e;
}

// A navy bold data label, as the detail screens show values the user does not type.
void dataLabelAt(QWidget *form, kui::DataSource *source, const char *field, int x, int y, int width)
{
    auto *l = placed(new kui::DbLabel(form), x, y, width);
    l->setFont(kui::look::boldFont());
    // The palette is a copy, so the new colour reaches the label only through setPalette.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kui::look::navy);
    l->setPalette(p);
    l->setDataSource(source);
    l->setDataField(QString::fromLatin1(field));
}

// Rows start at y = 50 and follow every 28 pixels down to the memo at 190. The plate, dates, user,
// odometer and driver controls are bound to source and follow its current record; the memo and the
// check box get fixed content here instead.
void addRecordFields(QWidget *form, kui::DataSource *source, kui::DataSource *companies)
{
    labelAt(form, QStringLiteral("Empresa"), 126, 50);
    auto *empresa = placed(new kui::DbLookupComboBox(form), 132, 50, 316);
    empresa->setListSource(companies);
    empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    empresa->setListField(QStringLiteral("DESCRICAO"));
    labelAt(form, QStringLiteral("Placa Carreta"), 126, 78);
    editAt(form, source, "PLACA_VEICULO", 132, 78, 108)->setCharCase(kui::DbEdit::CharCase::Upper);
    // The format belongs to the dataset's field and not to the label, so it holds for whatever
    // shows this field through the same dataset.
    source->dataSet()->fieldByName(QStringLiteral("DATA_CRIACAO")).displayFormat = QStringLiteral("dd/mm/yyyy hh:mm");
    labelAt(form, QStringLiteral("Data Criação"), 126, 106);
    dataLabelAt(form, source, "DATA_CRIACAO", 132, 106, 130);
    labelAt(form, QStringLiteral("Usuário"), 330, 106);
    dataLabelAt(form, source, "USUARIO_CRIACAO", 336, 106, 110);
    labelAt(form, QStringLiteral("Data Chegada"), 126, 134);
    auto *chegada = placed(new kui::DbDateTimeEdit(form), 132, 134, 120);
    chegada->setDataSource(source);
    chegada->setDataField(QStringLiteral("DESC_DATA_CHEGADA"));
    labelAt(form, QStringLiteral("Km Chegada"), 376, 134);
    editAt(form, source, "KM_CHEGADA", 382, 134, 80)->setAlignment(Qt::AlignRight);
    labelAt(form, QStringLiteral("Motorista"), 126, 162);
    editAt(form, source, "NOME_MOTORISTA", 132, 162, 330);
    labelAt(form, QStringLiteral("Motivo"), 126, 190);
    auto *motivo = placed(new kui::DbMemo(form), 132, 190, 330, 56);
    motivo->setMaxLength(250);
    motivo->setPlainText(QStringLiteral("Entrega de gado para abate.\nRetorno previsto no fim da tarde."));
    auto *pendente = placed(new kui::DbCheckBox(form), 132, 252, 120);
    pendente->setText(QStringLiteral("Pendente"));
    pendente->setChecked(true);
}

void addPhoto(QWidget *form)
{
    auto *frame = placed(new QGroupBox(QStringLiteral(" Foto "), form), 489, 43, 112, 144);
    frame->setToolTip(QStringLiteral("Duplo click para selecionar a foto"));
    auto *photo = new kui::PictureBox(frame);
    // Coordinates are relative to the group box. The 18 pixels on top leave room for its title,
    // and the picture ends at 138 of the box's 144.
    photo->setGeometry(6, 18, 100, 120);
    // The portrait is 90 by 120 and the box 100 by 120, so it keeps its shape and leaves 10 pixels
    // of width unused.
    photo->setProportional(true);
    photo->setPicture(portrait());
}

std::unique_ptr<QWidget> controlsForm(SampleData &data)
{
    auto form = std::unique_ptr<TF_Single_Form5>(kui::createForm<TF_Single_Form5>());
    form->setWindowTitle(QStringLiteral("Detalhes do Veículo"));
    form->resize(670, 441);
    kui::DataSource *source = sourceOn(form.get(), data.movements());
    // The companies get a data source of their own, as they only feed the lookup list. The edits
    // and the grid below share the movements' source, so moving its cursor changes them together.
    addRecordFields(form.get(), source, sourceOn(form.get(), data.companies()));
    addPhoto(form.get());
    auto *grid = placed(new kui::DbGrid(form.get()), 10, 282, 650, 150);
    grid->setDataSource(source);
    grid->setReadOnly(true);
    grid->titles()->boldTitles = true;
    grid->titles()->setHotTrack(true);
    source->dataSet()->moveTo(1);
    // The pointer is used unchecked, so the form must hold a DbEdit by now; addRecordFields has
    // added three.
    form->findChild<kui::DbEdit *>()->setFocus();
    return form;
}

std::unique_ptr<QWidget> filterForm(SampleData &data)
{
    auto form = std::unique_ptr<TF_Single_Form5>(kui::createForm<TF_Single_Form5>());
    form->setWindowTitle(QStringLiteral("Filtro"));
    form->resize(602, 309);
    kui::DataSource *source = sourceOn(form.get(), data.criteria());
    auto *title = placed(new QLabel(QStringLiteral("Critério de Seleção"), form.get()), 10, 44, 200);
    title->setFont(kui::look::boldFont());
    // Headings sit on the form, the combos inside panels of a grid that starts at x = 8. The field
    // combo at 64 in its panel is thus at about 72 on the form, and its heading at 74; the other
    // two headings keep the same distance.
    placed(new QLabel(QStringLiteral("Campo"), form.get()), 74, 64, 120);
    placed(new QLabel(QStringLiteral("Operador"), form.get()), 278, 64, 120);
    placed(new QLabel(QStringLiteral("Valor"), form.get()), 402, 64, 120);
    auto *nav = placed(new kui::DbNavigator(form.get()), 530, 40, 52, 25);
    nav->setDataSource(source);
    nav->setVisibleButtons(kui::DbNavigator::Insert | kui::DbNavigator::Delete);
    // Eight panels of 26 pixels plus 4 make 212, so the grid ends at y = 294 on a form 309 high.
    // The first two numbers must match those given to setPanels.
    auto *grid = placed(new kui::DbCtrlGrid(form.get()), 8, 82, 586, 8 * 26 + 4);
    grid->setDataSource(source);
    // Controls bind to the row source passed in and not to the grid's own, so that a panel can
    // show its own record. The lambda captures nothing and therefore does not depend on the locals
    // of this function.
    grid->setPanels(8, 26, [](QWidget *panel, kui::DataSource *row) {
        auto combo = [&](const char *field, int x, int w, const QStringList &items) {
            auto *c = placed(new kui::DbComboBox(panel), x, 2, w);
            c->addItems(items);
            c->setDataSource(row);
            c->setDataField(QString::fromLatin1(field));
        };
        combo("CONECTOR", 4, 56, {"E", "OU"});
        combo("CAMPO", 64, 200, {"PLACA_VEICULO", "KM_CHEGADA", "NOME_MOTORISTA"});
        combo("OPERADOR", 268, 120,
              {"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL", "INICIADO", "MAIOR", "MAIOR IGUAL",
               "MENOR", "MENOR IGUAL", "NULO"});
        // Each control starts 4 pixels after the previous one ends: the operator combo ends at
        // 388, the first value covers 392 to 472 and the second 476 to 556. Widening one means
        // moving those after it.
        for (auto [field, x] : {std::pair{"VALOR1", 392}, std::pair{"VALOR2", 476}}) {
            auto *e = placed(new kui::DbEdit(panel), x, 2, 80);
            e->setDataSource(row);
            e->setDataField(QString::fromLatin1(field));
        }
    });
    return form;
}

} // namespace

const std::vector<FormEntry> &formCatalogue()
{
    // Built once, on the first call, and returned by reference afterwards. The innermost call runs
    // first, so the eight entries below keep the front, then come the report, gatehouse and search
    // forms, and the browse forms close the list. No form is created here, only the functions that
    // build them are stored.
    static const std::vector<FormEntry> entries = withBrowseForms(withSearchForms(withGatehouseScreens(withReportForms({
        {QStringLiteral("TF_Global_Form5"),
         [](SampleData &) { return std::unique_ptr<TF_Global_Form5>(kui::createForm<TF_Global_Form5>()); }},
        {QStringLiteral("TF_Single_Form5"),
         [](SampleData &) { return std::unique_ptr<TF_Single_Form5>(kui::createForm<TF_Single_Form5>()); }},
        {QStringLiteral("TNumEdit"), numEditForm},
        {QStringLiteral("grade"), gridForm},
        {QStringLiteral("controles"), controlsForm},
        {QStringLiteral("filtro"), filterForm},
        {QStringLiteral("F_Turno"), shiftDialogForm},
        {QStringLiteral("RelatorioTurno"), shiftReportPageForm},
    }))));
    return entries;
}
