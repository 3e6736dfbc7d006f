/*
 * Builds a row of tool buttons that drive a query and keeps them enabled to match its state. Each
 * button is one bit of the Button flags, and its bit position is its place in m_buttons, which
 * ties the constructor, the hints and the visibility together. A click runs trigger(), then
 * perform() on the source's query; the source's signals come back to updateButtons(). The source
 * may be absent or inactive, which disables every button.
 */
#include "ui/DbNavigator.h"

#include "ui/DataSource.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include "db/Query.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace kui {

namespace {

// Turns a flag into its bit position by counting shifts down to 1: 8 goes to 4, 2, 1 and gives 3.
// It expects a single flag; of a combination only the highest bit would count.
int indexOf(DbNavigator::Button b)
{
    int i = 0;
    for (int v = int(b); v > 1; v >>= 1)
        ++i;
    return i;
}

// Draws a triangle 5 wide and 10 high with x as its left edge, whichever way it points. It fills
// with the pen's colour, so the pen must be set first.
void drawTriangle(QPainter &p, bool left, int x)
{
    QPainterPath path;
    path.moveTo(left ? x + 5 : x, 3);
    path.lineTo(left ? x : x + 5, 8);
    path.lineTo(left ? x + 5 : x, 13);
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

// Small glyphs drawn in code, so the layer carries no image files.
QPixmap glyph(DbNavigator::Button b, const QColor &color)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined contents, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2));
    switch (b) {
    case DbNavigator::First:
        p.fillRect(3, 3, 2, 10, color);
        drawTriangle(p, true, 6);
        break;
    case DbNavigator::Prior: drawTriangle(p, true, 5); break;
    case DbNavigator::Next: drawTriangle(p, false, 6); break;
    case DbNavigator::Last:
        drawTriangle(p, false, 5);
        p.fillRect(11, 3, 2, 10, color);
        break;
    case DbNavigator::Insert:
        p.drawLine(8, 3, 8, 13);
        p.drawLine(3, 8, 13, 8);
        break;
    case DbNavigator::Delete: p.drawLine(3, 8, 13, 8); break;
    case DbNavigator::Edit:
        p.drawLine(4, 12, 12, 4);
        p.drawLine(3, 13, 5, 13);
        break;
    case DbNavigator::Post: p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)})); break;
    case DbNavigator::Cancel:
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
        break;
    case DbNavigator::Refresh:
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at the top and runs 270 degrees round to the right, leaving the upper right
        // quarter open beside the arrow head.
        p.drawArc(QRect(3, 3, 10, 10), 90 * 16, 270 * 16);
        drawTriangle(p, false, 8);
        break;
    }
    return pm;
}

// The macro only marks the texts for translation and returns them unchanged; translateHints()
// looks them up with tr(). The context given here must be the class's own name, or tr() would not
// find them.
const char *hintOf(DbNavigator::Button b)
{
    switch (b) {
    case DbNavigator::First: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Primeiro registro");
    case DbNavigator::Prior: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Registro anterior");
    case DbNavigator::Next: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Próximo registro");
    case DbNavigator::Last: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Último registro");
    case DbNavigator::Insert: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Inserir registro");
    case DbNavigator::Delete: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Excluir registro");
    case DbNavigator::Edit: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Alterar registro");
    case DbNavigator::Post: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Gravar alteração");
    case DbNavigator::Cancel: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Cancelar alteração");
    case DbNavigator::Refresh: return QT_TRANSLATE_NOOP("kui::DbNavigator", "Atualizar dados");
    }
    return "";
}

} // namespace

DbNavigator::DbNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        // Position i stands for flag 1 << i, so the names below must keep the order of the flags:
        // i = 3 gives flag 8 and nbLast.
        const auto which = Button(1 << i);
        auto *b = new QToolButton(this);
        // Named as the buttons of a data navigator are known: nbFirst … nbRefresh.
        static constexpr const char *names[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                                                "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
        b->setObjectName(QLatin1String(names[i]));
        QIcon icon(glyph(which, Qt::black));
        icon.addPixmap(glyph(which, QColor(0xA0, 0xA0, 0xA0)), QIcon::Disabled);
        b->setIcon(icon);
        // A click leaves the focus in the control being typed into, so no focus-out writes its
        // text; perform() asks for that itself.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(25, 25);
        connect(b, &QToolButton::clicked, this, [this, which] { trigger(which); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    translateHints();
    updateButtons();
}

void DbNavigator::translateHints()
{
    for (int i = 0; i < int(m_buttons.size()); ++i)
        m_buttons[i]->setToolTip(tr(hintOf(Button(1 << i))));
}

void DbNavigator::changeEvent(QEvent *event)
{
    // A tool tip holds text already translated, so a new language needs it set again.
    if (event->type() == QEvent::LanguageChange)
        translateHints();
    QWidget::changeEvent(event);
}

void DbNavigator::setDataSource(DataSource *source)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    // The buttons depend on the position as well as on the edit state, so both signals are
    // followed.
    if (source)
        m_connections << connect(source, &DataSource::dataChanged, this, &DbNavigator::updateButtons)
                      << connect(source, &DataSource::stateChanged, this, &DbNavigator::updateButtons);
    updateButtons();
}

void DbNavigator::setVisibleButtons(Buttons buttons)
{
    for (int i = 0; i < int(m_buttons.size()); ++i)
        m_buttons[i]->setVisible(buttons.testFlag(Button(1 << i)));
}

QToolButton *DbNavigator::button(Button which) const
{
    return m_buttons[indexOf(which)];
}

void DbNavigator::updateButtons()
{
    const bool active = m_source && m_source->isActive();
    const kdb::Query *q = active ? m_source->dataSet() : nullptr;
    const bool editing = active && m_source->isEditing();
    // The order matters: q is null when inactive and is not reached then.
    const bool empty = !active || q->isEmpty();
    const int row = active ? q->recNo() : -1;
    const int last = active ? q->recordCount() - 1 : -1;
    // With 3 records and the first one current, row is 0 and last is 2: First and Prior are off,
    // Next and Last on.
    button(First)->setEnabled(active && row > 0);
    button(Prior)->setEnabled(active && row > 0);
    button(Next)->setEnabled(active && row < last);
    button(Last)->setEnabled(active && row < last);
    // Insert needs no record, so it stays available on an empty query, unlike Delete and Edit.
    button(Insert)->setEnabled(active);
    button(Delete)->setEnabled(active && !empty);
    button(Edit)->setEnabled(active && !empty && !editing);
    button(Post)->setEnabled(editing);
    button(Cancel)->setEnabled(editing);
    button(Refresh)->setEnabled(active && !editing);
}

void DbNavigator::trigger(Button which)
{
    guarded(this, [&] { perform(which); });
}

void DbNavigator::perform(Button which)
{
    // Checked again on each call, since the source can be gone or closed by the time this runs.
    if (!m_source || !m_source->isActive())
        return;
    kdb::Query *q = m_source->dataSet();
    // Moving and inserting post the record: the control being typed into goes first.
    if (which & (First | Prior | Next | Last | Insert))
        m_source->updateRecord();
    switch (which) {
    case First: q->first(); break;
    case Prior: q->prior(); break;
    case Next: q->next(); break;
    case Last: q->last(); break;
    case Insert: q->insert(); break;
    case Delete:
        // With m_confirmDelete off the test ends at once and the record is removed unasked;
        // otherwise any answer but OK keeps it.
        if (!m_confirmDelete || confirm(tr("Excluir o registro?"), mbOk | mbCancel, window()) == mrOk)
            q->remove();
        break;
    case Edit: q->edit(); break;
    case Post: m_source->post(); break;
    case Cancel: q->cancel(); break;
    case Refresh: q->refresh(); break;
    }
}

} // namespace kui
