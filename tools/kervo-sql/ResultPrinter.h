#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

namespace kdb {
class Cursor;
}

// Shows a long export's progress on the terminal (standard error) while the rows go to a
// file or a pipe; silent when standard error is no terminal or the rows go to the screen.
class ExportProgress
{
public:
    ExportProgress();
    void row(qint64 rows)
    {
        if (m_enabled && (rows & 0x3fff) == 0)
            show(rows);
    }
    void finish();

private:
    void show(qint64 rows);
    bool m_enabled;
    bool m_shown = false;
    QElapsedTimer m_clock;
    qint64 m_lastShown = 0;
};

// Prints a cursor's rows as they are fetched, so memory does not grow with the result:
// CSV for other programs, or an aligned table for people (its widths taken from the first
// rows; a longer cell further down sticks out). Returns the number of rows printed.
qint64 printCsv(kdb::Cursor &cursor, FILE *out, ExportProgress &progress);
qint64 printTable(kdb::Cursor &cursor, FILE *out, ExportProgress &progress);
