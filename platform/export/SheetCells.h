#pragma once

#include "export/SheetExport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <cstdint>

// What the writers of both file kinds share: a sheet column's cell as it is to be written.
namespace kexp::cells {

// A cell of a sheet column as it comes, from the reader or from the column's compute.
struct Source
{
    enum class Kind : std::uint8_t { Null, Number, DayNumber, Boolean, Text, Bytes };
    Kind kind = Kind::Null;
    double number = 0;
    QByteArrayView text; // Text: UTF-8, valid until the next row
};

// The cell of the column in the reader's current row; scratch holds the text of a computed
// value.
Source sourceOf(const RowReader &rows, const SheetColumn &column, QByteArray &scratch);

// The cell as it is written, after the column's kind has had its say.
struct Written
{
    enum class Kind : std::uint8_t { Empty, Number, Date, Boolean, Text };
    Kind kind = Kind::Empty;
    double number = 0;   // Number, Date (a day number), Boolean (0 or 1)
    QByteArrayView text; // Text: UTF-8, valid as long as the source and the scratch
};

// Applies the column's kind; text made here (a number of a text column) goes to scratch.
// Numbers made text use the settings' separators.
Written written(const Source &cell, const SheetColumn &column, const kui::FormatSettings &settings,
                QByteArray &scratch);

// A day number as the date and wall-clock time it stands for (taken as UTC, which has no
// clock changes).
QDateTime dateTimeOfDays(double days);
// Whether the day number has a time of day, to the second.
bool hasTimeOfDay(double days);
// A day number as text: the display format, else dd/mm/yyyy with the time when it has one.
QString dateText(double days, const QString &displayFormat, const kui::FormatSettings &settings);

// The error of a file that could not be written, naming it, with the reason in words.
ExportError cannotWrite(const QString &target, const QString &reason);
// An operating system error number in words for the user.
QString systemReason(int errorNumber);

} // namespace kexp::cells
