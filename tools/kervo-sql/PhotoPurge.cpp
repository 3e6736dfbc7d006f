/*
 * Clears the photographs of movements whose exit date is older than a number of days, and leaves
 * the movements themselves in place. The keys of the matching movements are read first, in
 * ascending order; a dry run only reports how many there are, otherwise slices of the list are
 * cleared, each in its own transaction, so batches already committed stay done if a later one
 * fails. The same condition selects the keys and limits each update. The number of days comes from
 * a setting that is checked separately.
 */
#include "PhotoPurge.h"

#include "db/Cursor.h"
#include "db/Database.h"
#include "db/DayNumber.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QDateTime>

#include <vector>

namespace {

// Movements that left before the limit and still carry a photograph.
const char kPastLimit[] = "FOTO IS NOT NULL AND DATA_SAIDA < TRUNC(SYSDATE) - :DIAS";

// The ascending order is part of the result: purgeOldPhotos uses the first and last key of each
// slice as the bounds of a range.
std::vector<double> keysPastLimit(kdb::Database &db, int days)
{
    // The lookup ignores the name it is asked for, which works only while DIAS is the sole
    // parameter of this statement.
    kdb::Cursor keys(db,
                     QStringLiteral("SELECT SEQUENCIAL_CONTROLE_VEICULO FROM KERVO_PEC.CONTROLE_VEICULO WHERE %1"
                                    " ORDER BY SEQUENCIAL_CONTROLE_VEICULO")
                         .arg(QLatin1String(kPastLimit)),
                     [days](const QString &) { return kdb::Value(days); });
    std::vector<double> out;
    while (keys.next())
        out.push_back(keys.value(0).toDouble());
    return out;
}

// The date comes from the database clock, as in the purge condition, and not from the local one.
// With 30 days on 31 March it gives 1 March, and a movement that left on 1 March keeps its
// photograph, since the comparison is strictly "before".
QString limitText(kdb::Database &db, int days)
{
    kdb::Query q(db.databaseName());
    q.setSql(QStringLiteral("SELECT TRUNC(SYSDATE) - :DIAS FROM DUAL"));
    q.setParam(QStringLiteral("DIAS"), days);
    q.open();
    return q.field(0).asDateTime().toQDateTime().toString(QStringLiteral("dd/MM/yyyy"));
}

// One batch: the keys from first to last that are still past the limit, in a transaction.
qint64 removeBatch(kdb::Database &db, double first, double last, int days)
{
    kdb::Transaction transaction(db);
    kdb::Query q(db.databaseName());
    // The range can span keys that were never in the list: with keys 5 and 9, movement 7 lies
    // between them. Repeating the condition leaves such rows alone, and also skips photographs
    // that went away since the list was read.
    q.setSql(QStringLiteral("UPDATE KERVO_PEC.CONTROLE_VEICULO SET FOTO = NULL, NOME_ARQUIVO_FOTO = NULL"
                            " WHERE SEQUENCIAL_CONTROLE_VEICULO BETWEEN :PRIMEIRO AND :ULTIMO AND %1")
                 .arg(QLatin1String(kPastLimit)));
    q.setParam(QStringLiteral("PRIMEIRO"), first);
    q.setParam(QStringLiteral("ULTIMO"), last);
    q.setParam(QStringLiteral("DIAS"), days);
    q.execSql();
    const qint64 removed = q.rowsAffected();
    transaction.commit();
    return removed;
}

} // namespace

// Blank text gives the default, but a bad value such as "abc", "0" or "-5" raises an error and
// does not fall back. Zero days would match each movement that left before today.
int photoRetentionDays(const QString &setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return kDefaultPhotoRetentionDays;
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok || days <= 0)
        throw kdb::UsageError(QStringLiteral("%1=%2: informe um número inteiro de dias, maior que zero")
                                  .arg(QLatin1String(kPhotoRetentionSetting), text));
    return days;
}

PhotoPurgeResult purgeOldPhotos(kdb::Database &db, const PhotoPurge &purge, std::FILE *out)
{
    const QString limit = limitText(db, purge.days);
    const std::vector<double> keys = keysPastLimit(db, purge.days);
    PhotoPurgeResult result;
    result.found = qint64(keys.size());
    if (purge.dryRun) {
        std::fprintf(out,
                     "%lld fotografia(s) de movimentos com saída antes de %s (retenção de %d dias) "
                     "seriam removidas; nada foi alterado\n",
                     static_cast<long long>(result.found), qPrintable(limit), purge.days);
        return result;
    }
    // A batch size of zero or less is raised to 1; with a step of zero the loop below would never
    // advance.
    const size_t batch = size_t(std::max(1, purge.batchSize));
    for (size_t from = 0; from < keys.size(); from += batch) {
        // An inclusive index, hence the minus one: 250 keys in batches of 100 give 0 to 99, 100 to
        // 199 and 200 to 249. The loop condition keeps the size above zero, so the subtraction
        // cannot wrap.
        const size_t to = std::min(keys.size(), from + batch) - 1;
        // Adds the rows really changed, which can fall short of the number found if movements were
        // altered after the keys were read.
        result.removed += removeBatch(db, keys[from], keys[to], purge.days);
        ++result.batches;
        std::fprintf(out, "lote %d: %lld de %lld fotografia(s) removidas\n", result.batches,
                     static_cast<long long>(result.removed), static_cast<long long>(result.found));
        // Flushed after each batch so that the progress is visible during a long run, even when
        // the output is redirected.
        std::fflush(out);
    }
    std::fprintf(out,
                 "%lld fotografia(s) removidas em %d lote(s): movimentos com saída antes de %s "
                 "(retenção de %d dias)\n",
                 static_cast<long long>(result.removed), result.batches, qPrintable(limit), purge.days);
    return result;
}
