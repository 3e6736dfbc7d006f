#pragma once

#include <QString>
#include <QStringList>

// A statement written as one raw string literal, as the query takes it: a list of lines.
inline QStringList statementLines(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}
