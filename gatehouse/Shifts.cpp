/*
 * Turns a text of shift times into start and end pairs and sets those pairs on calendar days.
 * readSetting splits and checks the text and falls back to the default list, so its result holds
 * at least one shift. periodOf adds the day to a shift, and currentShift compares a moment with
 * the periods that periodOf builds for two days.
 */
#include "gatehouse/Shifts.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace shifts {

namespace {

QString text(const char *source)
{
    return QCoreApplication::translate("TF_Turno", source);
}

// Reads "HH:MM-HH:MM"; the reason in error when it does not.
bool readShift(const QString &item, Shift &shift, QString &error)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})\\s*-\\s*(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(item);
    if (!m.hasMatch()) {
        error = text(QT_TRANSLATE_NOOP("TF_Turno", "o turno \"%1\" não está na forma HH:MM-HH:MM")).arg(item);
        return false;
    }
    // The pattern checks the digits' shape alone: 24:00 or 12:75 matches, gives an invalid QTime
    // and is refused below.
    shift.start = QTime(m.captured(1).toInt(), m.captured(2).toInt());
    shift.end = QTime(m.captured(3).toInt(), m.captured(4).toInt());
    if (!shift.start.isValid() || !shift.end.isValid()) {
        error = text(QT_TRANSLATE_NOOP("TF_Turno", "o turno \"%1\" tem uma hora que não existe")).arg(item);
        return false;
    }
    return true;
}

} // namespace

QString defaultText()
{
    return QStringLiteral("06:00-14:00;14:00-22:00;22:00-06:00");
}

Setting readSetting(const QString &setting)
{
    Setting read;
    const bool given = !setting.trimmed().isEmpty();
    for (const QString &part : (given ? setting : defaultText()).split(QLatin1Char(';'))) {
        const QString item = part.trimmed();
        if (item.isEmpty())
            continue;
        Shift shift;
        if (!readShift(item, shift, read.problem))
            break;
        read.shifts << shift;
    }
    if (read.problem.isEmpty() && read.shifts.isEmpty())
        read.problem = text(QT_TRANSLATE_NOOP("TF_Turno", "nenhum turno foi informado"));
    // One bad item discards the good ones read before it. The call nests once, as the default text
    // reads without a problem.
    if (!read.problem.isEmpty())
        read.shifts = readSetting(defaultText()).shifts;
    return read;
}

Period periodOf(const Shift &shift, const QDate &day)
{
    Period p{QDateTime(day, shift.start), QDateTime(day, shift.end)};
    if (p.end <= p.start)
        p.end = p.end.addDays(1);
    return p;
}

Current currentShift(const QList<Shift> &shifts, const QDateTime &moment)
{
    // At 03:00 on the 10th, the 22:00 shift of the 10th has not begun, so the second pass finds
    // the one begun on the 9th.
    for (const QDate &day : {moment.date(), moment.date().addDays(-1)}) {
        for (int i = 0; i < shifts.size(); ++i) {
            const Period p = periodOf(shifts[i], day);
            if (p.start <= moment && moment < p.end)
                return {i, day};
        }
    }
    return {0, moment.date()};
}

QString caption(const Shift &shift)
{
    return text(QT_TRANSLATE_NOOP("TF_Turno", "%1 às %2"))
        .arg(shift.start.toString(QStringLiteral("HH:mm")), shift.end.toString(QStringLiteral("HH:mm")));
}

} // namespace shifts
