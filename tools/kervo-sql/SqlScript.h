#pragma once

#include <QString>
#include <QStringList>

// Splits a script into statements the way the administrator writes them: a statement ends
// with ';' outside quotes and comments; an anonymous block (BEGIN or DECLARE …) ends with a
// line holding only '/', and keeps its own semicolons.
QStringList splitSqlScript(const QString &script);
