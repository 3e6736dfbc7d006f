/*
 * Turns one Oracle text into a Translation for the dialect asked for. translateCached looks in a
 * process-wide cache and falls back on translate, which for Oracle keeps the text and otherwise
 * cuts it into tokens and branches on the first ones: a BEGIN block, SET ROLE or a single
 * statement. Statements pass through OracleParser and then the target's writer, both given a range
 * of the one token list made from the whole text. Such ranges run from first up to but not
 * including end. The cache is the only changing state that calls share here, and it has its own
 * lock.
 */
#include "db/OracleDialect.h"

#include "db/DbError.h"
#include "db/oracle/OracleParser.h"
#include "db/oracle/OracleTokenizer.h"
#include "db/postgres/PostgresWriter.h"
#include "db/sqlite/SqliteWriter.h"

#include <QHash>

#include <mutex>
#include <shared_mutex>

namespace kdb {

namespace {

using Tokens = std::vector<OracleToken>;

QStringList bindNames(const Tokens &tokens, int first, int end)
{
    QStringList names;
    for (int i = first; i < end; ++i) {
        if (tokens[i].type == OracleToken::Type::Bind && !names.contains(tokens[i].text))
            names << tokens[i].text;
    }
    return names;
}

// The next ';' outside parentheses at or after first, or end.
int nextSemicolon(const Tokens &tokens, int first, int end)
{
    // Compared with <= 0 below, so that a stray closing parenthesis, which takes the depth to -1,
    // does not hide the semicolons after it.
    int depth = 0;
    for (int i = first; i < end; ++i) {
        if (tokens[i].isSymbol(QLatin1String("(")))
            ++depth;
        else if (tokens[i].isSymbol(QLatin1String(")")))
            --depth;
        else if (depth <= 0 && tokens[i].isSymbol(QLatin1String(";")))
            return i;
    }
    return end;
}

// SELECT or WITH, after any opening parentheses.
bool startsQuery(const Tokens &tokens)
{
    for (const OracleToken &t : tokens) {
        if (!t.isSymbol(QLatin1String("(")))
            return t.isWord(QLatin1String("SELECT")) || t.isWord(QLatin1String("WITH"));
    }
    // Reached with nothing but opening parentheses, or with no tokens at all, which keepOracle
    // does not rule out.
    return false;
}

// Whatever is not Postgres goes to the SQLite writer; Dialect::Oracle does not get this far, since
// translate answers it through keepOracle.
TranslatedStatement writeFor(Dialect target, const QString &sql, const Tokens &tokens, SqlStatement &statement,
                             int first, int end)
{
    if (target == Dialect::Postgres)
        return PostgresWriter(sql, tokens).write(statement, first, end);
    return SqliteWriter(sql, tokens).write(statement, first, end);
}

TranslatedStatement translateStatement(Dialect target, const QString &sql, const Tokens &tokens, int first, int end)
{
    OracleParser parser(tokens, first, end);
    SqlStatement statement = parser.parseStatement();
    return writeFor(target, sql, tokens, statement, first, end);
}

// One statement of a block: DML as usual, anything else must be a procedure call.
void translateBlockStatement(Dialect target, const QString &sql, const Tokens &tokens, int first, int end,
                             Translation &out)
{
    // Words that may not open a statement inside a block. COMMIT, ROLLBACK and SAVEPOINT are among
    // them because the engine runs the block inside a transaction or savepoint of its own, and
    // SELECT and WITH because a block hands back no rows.
    static const QStringList plsql = {"BEGIN",     "DECLARE", "IF",   "LOOP",  "FOR",   "WHILE",  "EXCEPTION",
                                      "RETURN",    "RAISE",   "GOTO", "EXIT",  "CASE",  "COMMIT", "ROLLBACK",
                                      "SAVEPOINT", "EXECUTE", "OPEN", "FETCH", "CLOSE", "SELECT", "WITH"};
    const OracleToken &head = tokens[first];
    if (head.isWord(QLatin1String("NULL")) && end == first + 1)
        return;
    // Looked for across the whole statement and before the head word is judged, so IF A THEN B :=
    // 1 is reported as an assignment, not as an IF.
    for (int i = first; i < end; ++i) {
        if (tokens[i].isSymbol(QLatin1String(":=")))
            throw TranslationError(QStringLiteral("PL/SQL assignment := in a BEGIN … END block"));
    }
    if (head.type == OracleToken::Type::Word && plsql.contains(head.text))
        throw TranslationError(QStringLiteral("PL/SQL %1 in a BEGIN … END block").arg(head.text));
    if (head.isWord(QLatin1String("INSERT")) || head.isWord(QLatin1String("UPDATE")) ||
        head.isWord(QLatin1String("DELETE"))) {
        out.statements.push_back(translateStatement(target, sql, tokens, first, end));
        return;
    }
    // What is left is read as a procedure call, so a statement that is neither DML nor in the list
    // above also ends up in this parser.
    OracleParser parser(tokens, first, end);
    SqlStatement call = parser.parseProcedureCall();
    out.statements.push_back(writeFor(target, sql, tokens, call, first, end));
}

// BEGIN a; b; END; — the statements a and b, run by the engine as one unit.
Translation translateBlock(Dialect target, const QString &sql, const Tokens &tokens)
{
    // For BEGIN a; b; END; with one-token statements there are 7 tokens. Dropping the last
    // semicolon and then END brings end to 5, and the loop takes token 1 (stop at 2) and token 3
    // (stop at 4), then ends with i at 5.
    int end = int(tokens.size());
    if (tokens[end - 1].isSymbol(QLatin1String(";")))
        --end;
    if (end < 2 || !tokens[end - 1].isWord(QLatin1String("END")))
        throw TranslationError(QStringLiteral("BEGIN block without END;"));
    --end;
    Translation out;
    out.isBlock = true;
    for (int i = 1; i < end;) {
        const int stop = nextSemicolon(tokens, i, end);
        if (stop == end)
            throw TranslationError(QStringLiteral("statement without ; in a BEGIN … END block"));
        // An empty statement, as between two semicolons in a row, is skipped;
        // translateBlockStatement reads its first token unasked and needs at least one.
        if (stop > i)
            translateBlockStatement(target, sql, tokens, i, stop, out);
        i = stop + 1;
    }
    // Collected from the whole block, because each statement's params list covers only its own
    // placeholders, numbered from ?1 again.
    out.params = bindNames(tokens, 0, int(tokens.size()));
    return out;
}

// The text as an SQL literal, inner quotes doubled: O'K becomes 'O''K'.
QString sqlText(const QString &text)
{
    QString q = text;
    q.replace(u'\'', QLatin1String("''"));
    return u'\'' + q + u'\'';
}

// SET ROLE r IDENTIFIED BY pw [, …] — the password is taken as written.
Translation translateSetRole(Dialect target, const QString &sql, const Tokens &tokens)
{
    int end = int(tokens.size());
    if (tokens[end - 1].isSymbol(QLatin1String(";")))
        --end;
    QStringList calls;
    std::vector<std::pair<QString, QString>> roles;
    // Starts after SET and ROLE. Each round reads one role with its optional password and leaves
    // next on the comma after it or at end.
    for (int i = 2; i < end;) {
        const OracleToken &role = tokens[i];
        if (role.isWord(QLatin1String("ALL")) || role.isWord(QLatin1String("NONE")) ||
            (role.type != OracleToken::Type::Word && role.type != OracleToken::Type::QuotedName))
            throw TranslationError(QStringLiteral("SET ROLE other than a list of roles"));
        int next = i + 1;
        // A role without IDENTIFIED BY passes the SQL word NULL, unquoted, to the function, and an
        // empty string in the roles list.
        QString password = QStringLiteral("NULL");
        QString plain;
        if (next + 1 < end && tokens[next].isWord(QLatin1String("IDENTIFIED")) &&
            tokens[next + 1].isWord(QLatin1String("BY"))) {
            const int from = next + 2;
            // An unquoted password may span several tokens, so it runs up to the next comma or the
            // end.
            next = from;
            while (next < end && !tokens[next].isSymbol(QLatin1String(",")))
                ++next;
            if (next == from)
                throw TranslationError(QStringLiteral("SET ROLE … IDENTIFIED BY without a password"));
            // A password that is one quoted name is taken from its token. Any other is cut from
            // the original text, from the first token's offset to the last one's end, which keeps
            // its case and inner spacing: tokens at 30 and 33, the last 2 long, give 5 characters
            // from 30.
            const bool quoted = next == from + 1 && tokens[from].type == OracleToken::Type::QuotedName;
            const int stop = tokens[next - 1].offset + tokens[next - 1].length;
            plain = quoted ? tokens[from].text : sql.mid(tokens[from].offset, stop - tokens[from].offset);
            password = sqlText(plain);
        }
        roles.emplace_back(role.text, plain);
        calls << QStringLiteral("%1(%2, %3)")
                     .arg(target == Dialect::Postgres ? QLatin1String("ora.set_role") : QLatin1String("ora_set_role"),
                          sqlText(role.text), password);
        if (next < end && !tokens[next].isSymbol(QLatin1String(",")))
            throw TranslationError(QStringLiteral("SET ROLE other than a list of roles"));
        i = next + 1;
    }
    if (calls.isEmpty())
        throw TranslationError(QStringLiteral("SET ROLE without a role"));
    // returnsRows stays false even though the SQLite form is a SELECT: it is run for its effect.
    // In the server form sql stays empty, and the engine acts on roles before it looks at sql.
    Translation out;
    TranslatedStatement st;
    // A server would show the statement in its activity view and its log: there the
    // password never goes into one.
    if (target == Dialect::Postgres)
        st.roles = std::move(roles);
    else
        st.sql = QLatin1String("SELECT ") + calls.join(QLatin1String(", "));
    out.statements.push_back(st);
    return out;
}

Translation translateFromOracle(const QString &sql, Dialect target)
{
    const Tokens tokens = OracleTokenizer(sql).tokenize();
    if (tokens.empty())
        throw TranslationError(QStringLiteral("empty statement"));
    const OracleToken &head = tokens.front();
    if (head.isWord(QLatin1String("BEGIN")))
        return translateBlock(target, sql, tokens);
    if (head.isWord(QLatin1String("DECLARE")))
        throw TranslationError(QStringLiteral("PL/SQL block with DECLARE"));
    if (head.isWord(QLatin1String("SET")) && tokens.size() > 2 && tokens[1].isWord(QLatin1String("ROLE")))
        return translateSetRole(target, sql, tokens);
    int end = int(tokens.size());
    if (tokens[end - 1].isSymbol(QLatin1String(";")))
        --end;
    // One closing semicolon was dropped above, so any other outside parentheses means a second
    // statement; getting end back means none was found.
    if (nextSemicolon(tokens, 0, end) != end)
        throw TranslationError(QStringLiteral("several statements separated by ; outside a BEGIN … END block"));
    Translation out;
    out.statements.push_back(translateStatement(target, sql, tokens, 0, end));
    out.params = out.statements.front().params;
    out.returnsRows = startsQuery(tokens);
    return out;
}

// The text stays one statement even for a block, so DECLARE, refused for the other dialects, is
// accepted here. The tokens serve only to find the bind names and set the flags.
Translation keepOracle(const QString &sql)
{
    const Tokens tokens = OracleTokenizer(sql).tokenize();
    Translation out;
    TranslatedStatement st;
    st.sql = sql;
    st.params = bindNames(tokens, 0, int(tokens.size()));
    out.params = st.params;
    out.isBlock = !tokens.empty() &&
                  (tokens.front().isWord(QLatin1String("BEGIN")) || tokens.front().isWord(QLatin1String("DECLARE")));
    out.returnsRows = startsQuery(tokens);
    out.statements.push_back(st);
    return out;
}

// Statements that carry a password are not kept in the cache.
bool holdsSecret(const QString &sql)
{
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    // Compares just three letters, so every SET statement matches, and so would a longer word
    // beginning with them. A needless match costs only a fresh translation. Blank text gives an
    // empty view and does not match.
    return QStringView(sql).mid(i, 3).compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0;
}

// The target is part of the key because the same text translates differently for each dialect.
struct CacheKey
{
    QString sql;
    Dialect target;
    bool operator==(const CacheKey &o) const { return target == o.target && sql == o.sql; }
};

size_t qHash(const CacheKey &key, size_t seed = 0)
{
    return qHash(key.sql, seed) ^ size_t(key.target);
}

class TranslationCache
{
public:
    // Translates with no lock held, so a slow text does not hold up other threads. Two threads may
    // then translate the same text at once; the first to insert wins and the other returns its own
    // equal copy. A text that fails to translate throws before anything is stored, and is tried
    // again next time.
    std::shared_ptr<const Translation> get(const QString &sql, Dialect target)
    {
        const CacheKey key{sql, target};
        {
            std::shared_lock lock(m_mutex);
            const auto it = m_entries.constFind(key);
            if (it != m_entries.constEnd())
                return it.value();
        }
        auto translation = std::make_shared<const Translation>(translate(sql, target));
        // Texts built from user input (searches, filters) keep coming: the memory is bound in
        // entries and in bytes, and a text of unusual size is not kept at all.
        const qint64 bytes = sizeOf(sql, *translation);
        if (bytes > MaxEntryBytes)
            return translation;
        std::unique_lock lock(m_mutex);
        // At a limit the whole cache is emptied rather than single entries picked out.
        // Translations already handed out live on through their shared pointers.
        if (m_entries.size() >= MaxEntries || m_bytes + bytes > MaxBytes) {
            m_entries.clear();
            m_bytes = 0;
        }
        // Checked again under the exclusive lock, since another thread may have stored the key
        // meanwhile; counting it twice would make m_bytes drift from what is held.
        if (!m_entries.contains(key)) {
            m_entries.insert(key, translation);
            m_bytes += bytes;
        }
        return translation;
    }

    qint64 bytes()
    {
        std::shared_lock lock(m_mutex);
        return m_bytes;
    }

private:
    // An estimate: characters of the original, the translated texts and the bind names at two
    // bytes each, plus the fixed size of a Translation. For 100, 120 and 10 characters that is 460
    // bytes plus the fixed part.
    static qint64 sizeOf(const QString &sql, const Translation &t)
    {
        qint64 n = sql.size();
        for (const TranslatedStatement &st : t.statements)
            n += st.sql.size() + st.params.join(QString()).size();
        return n * qint64(sizeof(QChar)) + qint64(sizeof(Translation));
    }

    static constexpr qsizetype MaxEntries = 4096;
    static constexpr qint64 MaxEntryBytes = qint64(256) * 1024;
    // Must stay at least MaxEntryBytes, so that any entry accepted fits once the cache is emptied;
    // 64 entries of the largest size fill it.
    static constexpr qint64 MaxBytes = qint64(16) * 1024 * 1024;
    // Guards m_entries and m_bytes together: shared to read, exclusive to change.
    std::shared_mutex m_mutex;
    QHash<CacheKey, std::shared_ptr<const Translation>> m_entries;
    qint64 m_bytes = 0;
};

TranslationCache &translationCache()
{
    static TranslationCache cache;
    return cache;
}

} // namespace

Translation translate(const QString &oracleSql, Dialect target)
{
    switch (target) {
    case Dialect::Oracle: return keepOracle(oracleSql);
    case Dialect::Sqlite:
    case Dialect::Postgres: break;
    }
    return translateFromOracle(oracleSql, target);
}

std::shared_ptr<const Translation> translateCached(const QString &oracleSql, Dialect target)
{
    // Decided before the cache is touched, so the password stays out of both its keys and its
    // stored translations.
    if (holdsSecret(oracleSql))
        return std::make_shared<const Translation>(translate(oracleSql, target));
    return translationCache().get(oracleSql, target);
}

qint64 translationCacheBytes()
{
    return translationCache().bytes();
}

} // namespace kdb
