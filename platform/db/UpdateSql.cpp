/*
 * Writes one changed record back through the insert, modify or delete statement chosen by kind.
 * apply translates the text for the connection's dialect, fills each parameter from the current or
 * the old values by field name, and then checks how many rows were affected.
 */
#include "db/UpdateSql.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Execution.h"

#include <QRegularExpression>

namespace kdb {

QString UpdateSql::targetTable() const
{
    static const QRegularExpression target(
        QStringLiteral("^\\s*(?:insert\\s+into|update)\\s+([A-Za-z][\\w$#]*(?:\\.[A-Za-z][\\w$#]*)?)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QStringList *sql : {&insertSql, &modifySql}) {
        // The lines are joined so that a table name on a line of its own is still found. "insert
        // into frota.carro (" gives FROTA.CARRO; a quoted name or a leading comment does not
        // match.
        const QRegularExpressionMatch m = target.match(sql->join(QLatin1Char(' ')));
        if (m.hasMatch())
            return m.captured(1).toUpper();
    }
    return {};
}

const QStringList &UpdateSql::sqlFor(UpdateKind kind) const
{
    switch (kind) {
    case UpdateKind::Modify: return modifySql;
    case UpdateKind::Insert: return insertSql;
    case UpdateKind::Delete: return deleteSql;
    }
    return modifySql;
}

void UpdateSql::apply(Query &query, const std::vector<Value> &current, const std::vector<Value> &old,
                      UpdateKind kind) const
{
    // Line breaks are kept so that a -- comment ends with its own line.
    const QString text = sqlFor(kind).join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Não há comando de atualização para esta operação"));
    Database *db = query.database();
    if (!db)
        throw UsageError(QStringLiteral("Banco de dados '%1' não encontrado").arg(query.databaseName()));
    ConnectionHandle &h = db->connection();
    const auto tr = translateCached(text, h.connection().dialect());
    const auto lookup = [&](const QString &name) -> Value {
        // OLD_PLACA reads the field PLACA from old, in whatever case the prefix is written.
        const bool isOld = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const QString fieldName = isOld ? name.mid(4) : name;
        Field *f = query.findField(fieldName);
        if (!f)
            throw UsageError(QStringLiteral("Parâmetro '%1' sem campo correspondente").arg(name));
        return (isOld ? old : current).at(f->index());
    };
    const qint64 affected = executeTranslation(h, *tr, lookup);
    // A record changed or removed meanwhile by someone else must not pass as written.
    if (kind != UpdateKind::Insert && affected != 1)
        throw RecordChangedError();
}

} // namespace kdb
