/*
 * Measures the texts of a finished form or report and collects a line for each one that is too
 * wide, too high or overlapping. For a form, each visible child goes to the check for its widget
 * class, which works out the room in pixels and hands it to one common comparison; then it is
 * compared with its siblings. For a report, the items are laid out band by band in millimetres,
 * and what the engine would print is compared with the whole text and with the other texts of the
 * band. Both paths append to the same list, which is not cleared between calls, so one object can
 * gather the faults of several checks.
 */
#pragma once

#include "report/LayoutContext.h"
#include "report/Report.h"
#include "report/ReportMemo.h"
#include "report/ReportText.h"
#include "report/RowSource.h"
#include "report/TextMeasure.h"
#include "ui/DbTableView.h"
#include "ui/GridHeaderView.h"
#include "ui/QueryView.h"
#include "ui/SpeedButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>
#include <QtMath>

#include <algorithm>
#include <map>

// Whether every text of a form or a report shows whole in the space it gets: captions,
// combo items, column titles and grid cells measured with the widget's QFontMetrics, report
// items with the report engine's own measure. Each text that does not fit, and each text that
// runs into a neighbour, is one line of faults() naming where, the object, the text and the
// two widths.
class TextFit
{
public:
    explicit TextFit(QString where) : m_where(std::move(where)) {}

    // Empty as long as no check has found anything.
    const QStringList &faults() const { return m_faults; }

    void checkForm(QWidget *form)
    {
        // The search goes down through all levels, so texts inside panels and pages are reached;
        // the form itself is not among them.
        for (QWidget *w : form->findChildren<QWidget *>()) {
            // Visibility is asked relative to the form, so the form need not be on screen.
            // Children hidden within it, and child windows of their own, are left out.
            if (!w->isVisibleTo(form) || w->isWindow())
                continue;
            if (auto *l = qobject_cast<QLabel *>(w))
                checkLabel(l);
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                checkButton(b);
            else if (auto *c = qobject_cast<QComboBox *>(w))
                checkCombo(c);
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                checkGroupBox(g);
            else if (auto *v = qobject_cast<kui::QueryView *>(w))
                checkGrid(v);
            // Runs for widgets of any class, since one without a text can still cover a
            // neighbour's.
            checkSiblings(w);
        }
    }

    // Every text item of every enabled band, the detail band and the group bands for each row
    // of the source.
    void checkReport(krep::Report &report)
    {
        report.layout(); // binds the items to the source, runs the report's own events
        krep::TextMeasure measure;
        krep::LayoutContext context(measure);
        context.unit = report.unit();
        context.font = report.font();
        context.bandWidth = krep::toMm(report.bandWidth(), report.unit());
        // A fixed moment with two digits in each of day, month, hour, minute and second, so the
        // result does not depend on when the check runs.
        context.printedAt = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
        context.pageNumber = 1;
        krep::RowSource *rows = report.dataSource();
        for (const auto &band : report.bands()) {
            if (!band->isEnabled())
                continue;
            // The previous band may have moved the source on, so each band starts again from the
            // first row.
            if (rows)
                rows->first();
            const bool everyRow = band->kind() == krep::BandKind::Detail;
            // The body runs at least once, so a band is checked even with no source or an empty
            // one; the row is then null. With three rows the detail band is checked three times,
            // any other band once, on the first row.
            do {
                context.row = rows && !rows->atEnd() ? rows : nullptr;
                checkBand(*band, context);
                if (rows && !rows->atEnd())
                    rows->next();
            } while (everyRow && rows && !rows->atEnd());
        }
        // The groups' headers and footers, for every row too.
        for (const auto &group : report.groups()) {
            for (const krep::Band *band : {group->header(), group->footer()}) {
                // A group may lack a header or a footer. Without a source there are no rows to
                // walk, so group bands are skipped.
                if (!band || !band->isEnabled() || !rows)
                    continue;
                for (rows->first(); !rows->atEnd(); rows->next()) {
                    context.row = rows;
                    checkBand(*band, context);
                }
            }
        }
    }

private:
    // One printed text of a band, kept until the whole band is laid out so that the texts can be
    // compared with each other.
    struct Ink
    {
        QString name;
        QRectF rect; // where the text prints, millimetres from the band's corner
        double points;
    };

    // The text as drawn, without shortcut marks. A double ampersand stands for a real one, so it
    // is set aside as character 1 before the single ones are removed: "Sal && &Pimenta" becomes
    // "Sal & Pimenta". In the other order both signs of the pair would be lost.
    static QString shownText(QString text)
    {
        text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        return text.replace(QChar(1), QLatin1Char('&'));
    }

    // An object without a name goes by its class, and a named parent is put in front, so an
    // unnamed label on Panel1 reads "Panel1.QLabel".
    static QString nameOf(const QObject *o)
    {
        QString name = o->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(o->metaObject()->className());
        if (o->parent() && !o->parent()->objectName().isEmpty())
            name = o->parent()->objectName() + QLatin1Char('.') + name;
        return name;
    }

    void fault(const QString &object, const QString &text, double need, double room, const char *unit)
    {
        // The strings are passed in one call, which fills all places at once; with chained calls a
        // "%1" inside a checked text would be taken for a place to fill.
        m_faults << QStringLiteral("%1: %2 \"%3\" needs %4 %6, has %5 %6")
                        .arg(m_where, object, text, QString::number(need, 'f', 1), QString::number(room, 'f', 1),
                             QString::fromLatin1(unit));
    }

    // Compares one line of text with its room in whole pixels. A width of 50.2 counts as 51 and
    // fails in a room of 50, while an exact 50 fits. The part tells apart several texts of one
    // object, such as the items of a combo.
    void fits(const QObject *o, const QFont &font, const QString &text, int room, const QString &part = {})
    {
        // Fractions of a pixel count: a grid elides a text that passes its room by any.
        const int need = qCeil(QFontMetricsF(font).horizontalAdvance(text));
        if (need > room)
            fault(nameOf(o) + part, text, need, room, "px");
    }

    // With automatic format the label decides by the look of its text, so the same Qt test is used
    // here.
    static bool isRichText(const QLabel *l)
    {
        return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    }

    // Markup is turned into plain text so that tags do not count as width; the result is still
    // measured in the label's own font. Ampersands are shortcut marks only when the label has a
    // buddy, otherwise they are drawn and must be counted.
    static QString labelText(const QLabel *l)
    {
        QString text = l->text();
        if (isRichText(l)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        return l->buddy() ? shownText(text) : text;
    }

    // The room of a label's text, without its frame and margins.
    static QRect labelRoom(const QLabel *l)
    {
        const int m = l->margin();
        return l->contentsRect().adjusted(m, m, -m, -m);
    }

    void checkLabel(QLabel *l)
    {
        // A wrapped text has no single line to hold against the width, and a picture label shows
        // no text.
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            return;
        // Each line must fit on its own; the height is not checked here.
        for (const QString &line : labelText(l).split(QLatin1Char('\n')))
            fits(l, l->font(), line, labelRoom(l).width());
    }

    void checkButton(QAbstractButton *b)
    {
        const QString text = shownText(b->text());
        if (text.isEmpty())
            return;
        // This class gets its full width as room, so it must be sorted out before the general
        // cases below.
        if (qobject_cast<kui::SpeedButton *>(b)) {
            fits(b, b->font(), text, b->width());
            return;
        }
        if (auto *t = qobject_cast<QToolButton *>(b)) {
            // An icon-only button hides its text, unless it has no icon: then Qt draws the text
            // instead.
            if (t->toolButtonStyle() != Qt::ToolButtonIconOnly || t->icon().isNull())
                fits(b, b->font(), text, b->width() - 4);
            return;
        }
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        // The style knows how much the indicator or the button's frame takes, and it answers for
        // one element, so the kind of button has to be picked first.
        const QStyle::SubElement element = qobject_cast<QCheckBox *>(b)      ? QStyle::SE_CheckBoxContents
                                           : qobject_cast<QRadioButton *>(b) ? QStyle::SE_RadioButtonContents
                                                                             : QStyle::SE_PushButtonContents;
        // An icon takes its width and 4 pixels more from the contents: 90 pixels with a 16 pixel
        // icon leave 70 for the text.
        int room = b->style()->subElementRect(element, &opt, b).width();
        if (!b->icon().isNull())
            room -= b->iconSize().width() + 4;
        fits(b, b->font(), text, room);
    }

    void checkCombo(QComboBox *c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        // The style draws the item 1 pixel inside the edit field on each side.
        const int room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
        // Tries every item, not just the current one, because the user may choose any; the index
        // in brackets names the item in the fault.
        for (int i = 0; i < c->count(); ++i)
            fits(c, c->font(), c->itemText(i), room, QStringLiteral("[%1]").arg(i));
    }

    void checkGroupBox(QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect title = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title's left inset is taken off both sides: a box 200 pixels wide whose title starts
        // at 8 leaves 184. A negative inset counts as zero, so the room never exceeds the box.
        fits(g, g->font(), shownText(g->title()), g->width() - 2 * std::max(0, title.left()));
    }

    // Titles against their columns (less the sort indicator), band captions against their
    // bands; in a view that fits its columns to its width, every cell against its column
    // too (where the user sizes the columns, a cell may be wider than its column).
    void checkGrid(kui::QueryView *v)
    {
        kui::GridHeaderView *titles = v->titles();
        QAbstractItemModel *model = v->model();
        if (!titles || !model)
            return;
        // Bold letters run wider, so titles are measured with the weight the header gives them.
        QFont titleFont = titles->font();
        titleFont.setBold(titles->boldTitles);
        for (int s = 0; s < titles->count(); ++s) {
            if (titles->isSectionHidden(s))
                continue;
            // The callback may be unset, so it is tested before it is called; without it no column
            // counts as sorted.
            const bool sorted = titles->sortIndicator && titles->sortIndicator(s) != kui::SortIndicator::None;
            const QString caption = model->headerData(s, Qt::Horizontal).toString();
            // A column 80 pixels wide leaves 74 for its title, or 65 when it shows the sort
            // indicator.
            fits(v, titleFont, caption, titles->sectionSize(s) - 6 - (sorted ? 9 : 0),
                 QStringLiteral(" title %1").arg(s));
            auto *table = qobject_cast<kui::DbTableView *>(v);
            // The table is null for views of another class, which ends the loop before the first
            // row.
            for (int row = 0; table && table->columnAutoWidth() && row < model->rowCount(); ++row)
                fits(v, v->font(), model->data(model->index(row, s)).toString(), v->columnWidth(s) - 6,
                     QStringLiteral(" cell %1,%2").arg(row).arg(s));
        }
        checkBands(v, titles, titleFont);
    }

    void checkBands(kui::QueryView *v, kui::GridHeaderView *titles, const QFont &font)
    {
        // Without this callback the header cannot say which column belongs to which band, so there
        // is nothing to measure.
        if (!titles->bandOf)
            return;
        for (int band = 0; band < titles->bands().size(); ++band) {
            int width = 0;
            for (int s = 0; s < titles->count(); ++s) {
                if (!titles->isSectionHidden(s) && titles->bandOf(s) == band)
                    width += titles->sectionSize(s);
            }
            // A band is as wide as its visible columns together: 60 and 40 pixels give 100, less 6
            // for the caption. A band whose columns are all hidden has no width and is passed
            // over.
            if (width > 0)
                fits(v, font, titles->bands()[band].caption, width - 6, QStringLiteral(" band %1").arg(band));
        }
    }

    // Where a widget's text prints: a label's glyphs by its alignment, any other widget its box.
    static QRect inkOf(const QWidget *w)
    {
        const auto *l = qobject_cast<const QLabel *>(w);
        // Labels that wrap, are empty or show a picture count with their whole box, like other
        // widgets. Both results are in the parent's coordinates, so siblings can be compared
        // directly.
        if (!l || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            return w->geometry();
        const QRect room = labelRoom(l).translated(l->pos());
        const QFontMetrics fm = l->fontMetrics();
        const QStringList lines = labelText(l).split(QLatin1Char('\n'));
        // Settles left and right for the layout direction, so that a right-to-left label is
        // measured on the side where it really prints.
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        const int height = fm.height() * int(lines.size());
        int top = room.top();
        if (a & Qt::AlignVCenter)
            top += (room.height() - height) / 2;
        else if (a & Qt::AlignBottom)
            top = room.bottom() + 1 - height;
        QRect ink;
        for (const QString &line : lines) {
            // A line wider than the label counts only up to the label's edge; its excess is
            // already a fault of the width check.
            const int need = std::min(fm.horizontalAdvance(line), room.width());
            const int left = a & Qt::AlignRight     ? room.right() + 1 - need
                             : a & Qt::AlignHCenter ? room.left() + (room.width() - need) / 2
                                                    : room.left();
            const QRect glyphs = fm.tightBoundingRect(line);
            // The glyph rectangle is measured from the baseline and its top is normally negative:
            // with an ascent of 12 and a top of -9 the ink starts 3 pixels below the top of the
            // line. The empty space above and below the letters thus does not count as overlap.
            ink |= QRect(left, top + fm.ascent() + glyphs.top(), need, glyphs.height());
            top += fm.height();
        }
        return ink;
    }

    // A visible sibling placed over the widget's text (or the widget over a label's text).
    // A sibling that holds the other whole is its backdrop or frame.
    void checkSiblings(QWidget *w)
    {
        QWidget *parent = w->parentWidget();
        if (!parent)
            return;
        const QObjectList &siblings = parent->children();
        const QRect ink = inkOf(w);
        // Starts after the widget itself, so each pair is looked at once, from the sibling that
        // comes first in the parent's list.
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto *other = qobject_cast<QWidget *>(siblings[i]);
            if (!other || other->isWindow() || !other->isVisibleTo(parent))
                continue;
            if (w->geometry().contains(other->geometry()) || other->geometry().contains(w->geometry()))
                continue;
            const QRect both = ink.intersected(inkOf(other));
            // Rectangles that only touch share no pixel: one 50 wide at 0 and another starting at
            // 50 do not overlap.
            if (both.width() > 0 && both.height() > 0)
                m_faults << QStringLiteral("%1: %2 %3 and %4 %5 overlap")
                                .arg(m_where, nameOf(w), rectText(ink), nameOf(other), rectText(inkOf(other)));
        }
    }

    static QString rectText(const QRect &r)
    {
        return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // One band for the context's row: each one-line text against its box, and the texts of
    // the band clear of each other and, on one line, in one size.
    void checkBand(const krep::Band &band, const krep::LayoutContext &context)
    {
        QList<Ink> inks;
        for (const auto &item : band.items()) {
            if (!item->isEnabled())
                continue;
            QList<krep::PageObject> out;
            item->layout(context, out);
            // The first object an item lays out decides; items that print nothing, or something
            // other than text first, are left out of all the checks below.
            if (out.isEmpty() || out.first().kind != krep::PageObject::Kind::Text)
                continue;
            const krep::PageObject &o = out.first();
            if (auto *text = dynamic_cast<const krep::ReportText *>(item.get()))
                checkReportText(band, *text, context, o);
            else if (auto *memo = dynamic_cast<const krep::ReportMemo *>(item.get()); memo && !memo->stretches())
                checkMemo(band, *memo, o);
            inks << Ink{item->name(), inkOf(context, o), item->font(context).pointSizeF()};
        }
        checkInks(band, inks);
    }

    void checkReportText(const krep::Band &band, const krep::ReportText &item, const krep::LayoutContext &context,
                         const krep::PageObject &printed)
    {
        QString whole = item.text(context);
        // Only the first line is expected in print, so "Sul\nNorte" is compared as "Sul". Without
        // a line break the search gives -1, and left then returns the whole text.
        whole = whole.left(whole.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
        // The engine has already fitted the text to its box, so any difference means that part of
        // it was lost; the widths are worked out only for the message.
        if (printed.text() == whole)
            return;
        fault(band.name() + QLatin1Char('.') + item.name(), whole, context.measure.width(item.font(context), whole),
              printed.rect.width(), "mm");
    }

    void checkMemo(const krep::Band &band, const krep::ReportMemo &memo, const krep::PageObject &printed)
    {
        // Three lines of 4.2 mm need 12.6 mm and fail in a box of 12 mm. The small allowance below
        // keeps rounding from raising a fault.
        const double need = printed.lines.size() * printed.lineHeight;
        if (need > printed.rect.height() + 0.01)
            m_faults << QStringLiteral("%1: %2.%3 \"%4\" needs %5 mm of height, has %6 mm")
                            .arg(m_where, band.name(), memo.name(), printed.text(), QString::number(need, 'f', 1),
                                 QString::number(printed.rect.height(), 'f', 1));
    }

    // Narrows a single line to its measured width from where it starts, so two wide boxes may
    // overlap as long as their texts do not. Several lines, or none, keep the whole box, and the
    // height is the box's in both cases.
    static QRectF inkOf(const krep::LayoutContext &context, const krep::PageObject &o)
    {
        if (o.lines.size() != 1)
            return o.rect;
        const double width = context.measure.width(o.font, o.lines.first().text);
        return QRectF(o.lines.first().origin.x(), o.rect.top(), width, o.rect.height());
    }

    void checkInks(const krep::Band &band, const QList<Ink> &inks)
    {
        constexpr double slack = 0.05; // millimetres
        for (qsizetype i = 0; i < inks.size(); ++i) {
            for (qsizetype j = i + 1; j < inks.size(); ++j) {
                const QRectF both = inks[i].rect.intersected(inks[j].rect);
                // The overlap must pass the slack in both directions, so texts that meet by 0.03
                // mm are let through. The inner loop starts after i, which reports each pair once.
                if (both.width() > slack && both.height() > slack)
                    m_faults << QStringLiteral("%1: %2.%3 and %2.%4 overlap by %5 mm")
                                    .arg(m_where, band.name(), inks[i].name, inks[j].name,
                                         QString::number(both.width(), 'f', 2));
            }
            // Needs the complete list, since the usual size of a line is known only from all its
            // texts.
            checkSize(band, inks, inks[i]);
        }
    }

    // The texts that start on one line print in the size most of them have.
    void checkSize(const krep::Band &band, const QList<Ink> &inks, const Ink &ink)
    {
        std::map<double, int> sizes;
        for (const Ink &other : inks) {
            // Tops less than 0.5 mm apart count as one line. The text itself is among those
            // counted, so the map is never empty and the largest entry can be read without a test.
            if (std::abs(other.rect.top() - ink.rect.top()) < 0.5)
                ++sizes[other.points];
        }
        // With sizes 8, 8 and 10 the text at 10 is reported. On a tie the first largest entry
        // wins, and as the map is sorted that is the smaller size: one text at 8 and one at 10
        // also report the 10.
        const auto common = std::max_element(sizes.begin(), sizes.end(),
                                             [](const auto &a, const auto &b) { return a.second < b.second; });
        if (ink.points != common->first)
            m_faults << QStringLiteral("%1: %2.%3 prints at %4 pt, the other %5 texts of its line at %6 pt")
                            .arg(m_where, band.name(), ink.name, QString::number(ink.points))
                            .arg(common->second)
                            .arg(common->first);
    }

    // Put at the start of each fault, so that lists from several forms or reports can be told
    // apart.
    QString m_where;
    QStringList m_faults;
};
