#pragma once

#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct sqlite3;

namespace kdb {

enum class Dialect { Oracle, Sqlite, Postgres };

// How a result column should be typed when the driver cannot tell from the table
// definition: an expression such as SYSDATE or TO_DATE(...) yields a date-time, and
// arithmetic yields a number even where every row holds null.
enum class ColumnHint { None, DateTime, Number };

// One statement in the target dialect. Placeholders are numbered ?1, ?2 … and params[i]
// names the bind variable (upper case, without the colon) that ?<i+1> takes. A name used
// several times in the original appears once.
struct TranslatedStatement
{
    QString sql;
    QStringList params;
    std::vector<ColumnHint> columnHints; // per result column, may be shorter than the result
    // Draws a value of a sequence (seq.NEXTVAL), which writes: the engine runs it as a write.
    bool drawsSequence = false;
    // SET ROLE on a server: each role with its password, taken by the connection's own
    // challenge and proof (DriverConnection::setRole) instead of any statement text.
    std::vector<std::pair<QString, QString>> roles;
};

// The result of translating one Oracle statement text. An anonymous block yields several
// statements that run as one unit; anything else yields exactly one.
struct Translation
{
    std::vector<TranslatedStatement> statements;
    bool isBlock = false;
    QStringList params; // every bind name of the original, upper case, first use first
    // A query (SELECT or WITH) that gives rows, as opposed to a command.
    bool returnsRows = false;

    bool drawsSequence() const
    {
        for (const auto &st : statements)
            if (st.drawsSequence)
                return true;
        return false;
    }
};

// Rewrites Oracle SQL for the target dialect. For Dialect::Oracle the text is kept and
// only the bind names are collected. Throws TranslationError naming the construct it
// cannot translate safely. Pure function of its arguments.
Translation translate(const QString &oracleSql, Dialect target);

// Same, through a process-wide cache keyed by text and target. Thread-safe.
std::shared_ptr<const Translation> translateCached(const QString &oracleSql, Dialect target);
// What the cache holds, in bytes of text: it stays within a few MiB whatever is translated.
qint64 translationCacheBytes();

// Registers on a SQLite connection the functions and objects the translated statements
// rely on (ora_* functions, Oracle-style upper/lower/like, the DUAL view in temp).
void registerOracleRuntime(sqlite3 *db);

} // namespace kdb
