/*
 * Turns an exception from the database layer into a failure kind and then into a Portuguese
 * message for the operator. Evidence is weighed in a fixed order: the exception's type, an Oracle
 * code inside the text, the wording of the text where the code is too general, and last the
 * SQLSTATE or SQLite code. The rule tables hold this knowledge and the functions only search them,
 * so the order of entries matters in several tables. Failures worded by the enterprise's own
 * routines are marked NotEngine and get no message from forError.
 */
#include "boundary/EngineErrorMessage.h"

#include "db/DbError.h"

#include <QRegularExpression>

#include <vector>

#include <sqlite3.h>

namespace {

using F = EngineFailure;

// An Oracle code in the text says most: the engine's Oracle functions raise Oracle's own
// errors on both databases, and Oracle itself speaks no other way. The first range that
// holds the code wins.
struct OracleRule
{
    // Both ends are inclusive; a single code has first equal to last.
    int first;
    int last;
    EngineFailure failure;
};

// Single codes must stand before the wider range that contains them. ORA-00942 stops at its own
// entry and gives MissingTable, while ORA-00936 runs on to 900-999 and gives Syntax; with the
// range first, both would be Syntax. The same holds for 1426 ahead of 1424-1428. A code that no
// entry holds is not an error here: the caller goes on to the other evidence.
const OracleRule kOracleRules[] = {
    {20000, 20999, F::NotEngine}, // RAISE_APPLICATION_ERROR: the enterprise's words for the user
    {1, 1, F::Duplicate},
    {54, 54, F::Busy},
    {60, 60, F::Busy},
    {904, 904, F::MissingColumn},
    {932, 932, F::TypeMismatch},
    {942, 942, F::MissingTable},
    {900, 999, F::Syntax},
    {1013, 1013, F::Canceled},
    {1017, 1017, F::InvalidLogon},
    {1031, 1031, F::NoPermission},
    {1400, 1400, F::Constraint},
    {1407, 1407, F::Constraint},
    {1426, 1426, F::NumberOutOfRange},
    {1438, 1438, F::NumberOutOfRange},
    {1424, 1428, F::InvalidValue},
    {1476, 1476, F::DivisionByZero},
    {1481, 1481, F::InvalidValue},
    {1489, 1489, F::LimitExceeded},
    {1652, 1688, F::DiskFull},
    {1722, 1722, F::InvalidNumber},
    {1800, 1899, F::InvalidDate},
    {1979, 1979, F::InvalidLogon},
    {2289, 2289, F::MissingObject},
    {2290, 2292, F::Constraint},
    {3113, 3135, F::ConnectionLost},
    {4043, 4043, F::MissingObject},
    {12150, 12599, F::CannotConnect},
    {16000, 16000, F::ReadOnly},
    {28000, 28001, F::InvalidLogon},
};

// A server's SQLSTATE: the code itself, else its class (the first two characters).
struct StateRule
{
    // Compared as a prefix, so five characters name one state and two characters a whole class.
    const char *state;
    EngineFailure failure;
};

// The five-character states must come before the classes, since the first matching prefix wins.
// 23505 gives Duplicate, whereas 23503 has no entry of its own and reaches class 23, Constraint. A
// class moved to the top would hide its specific states.
const StateRule kStateRules[] = {
    {"P0001", F::NotEngine}, // RAISE EXCEPTION of the enterprise's routines
    {"42601", F::Syntax},
    {"42P01", F::MissingTable},
    {"42703", F::MissingColumn},
    {"42883", F::MissingFunction},
    {"42725", F::MissingFunction},
    {"42804", F::TypeMismatch},
    {"42846", F::TypeMismatch},
    {"42P18", F::TypeMismatch},
    {"42704", F::MissingObject},
    {"42501", F::NoPermission},
    {"22012", F::DivisionByZero},
    {"22003", F::NumberOutOfRange},
    {"22007", F::InvalidDate},
    {"22008", F::InvalidDate},
    {"23505", F::Duplicate},
    {"25006", F::ReadOnly},
    {"40001", F::Busy},
    {"40P01", F::Busy},
    {"55P03", F::Busy},
    {"55006", F::Busy},
    {"57014", F::Canceled},
    {"57P01", F::ConnectionLost},
    {"57P02", F::ConnectionLost},
    {"57P03", F::CannotConnect},
    {"53100", F::DiskFull},
    {"XX001", F::Corrupt},
    {"XX002", F::Corrupt},
    {"42", F::InvalidStatement},
    {"22", F::InvalidValue},
    {"23", F::Constraint},
    {"08", F::ConnectionLost},
    {"28", F::InvalidLogon},
    {"25", F::TransactionUndone},
    {"40", F::TransactionUndone},
    {"53", F::OutOfResources},
    {"54", F::LimitExceeded},
    {"57", F::Canceled},
    {"58", F::StorageFailure},
};

// SQLite's extended result code, else its primary code (the low byte).
struct CodeRule
{
    int code;
    EngineFailure failure;
};

// Order is free between extended and primary codes here, because fromSqliteCode searches the whole
// table for the exact code before it tries the low byte. SQLITE_ERROR is left out on purpose of
// the lookup: it says nothing by itself, so it ends as Other unless the text explains it.
const CodeRule kSqliteRules[] = {
    {SQLITE_CONSTRAINT_UNIQUE, F::Duplicate},
    {SQLITE_CONSTRAINT_PRIMARYKEY, F::Duplicate},
    {SQLITE_PERM, F::NoPermission},
    {SQLITE_AUTH, F::NoPermission},
    {SQLITE_ABORT, F::TransactionUndone},
    {SQLITE_BUSY, F::Busy},
    {SQLITE_LOCKED, F::Busy},
    {SQLITE_PROTOCOL, F::Busy},
    {SQLITE_NOMEM, F::OutOfResources},
    {SQLITE_READONLY, F::ReadOnly},
    {SQLITE_INTERRUPT, F::Canceled},
    {SQLITE_IOERR, F::StorageFailure},
    {SQLITE_CORRUPT, F::Corrupt},
    {SQLITE_NOTADB, F::Corrupt},
    {SQLITE_FULL, F::DiskFull},
    {SQLITE_CANTOPEN, F::CannotConnect},
    {SQLITE_TOOBIG, F::LimitExceeded},
    {SQLITE_CONSTRAINT, F::Constraint},
    {SQLITE_MISMATCH, F::TypeMismatch},
    {SQLITE_RANGE, F::InvalidStatement},
};

// SQLite says what a plain SQLITE_ERROR was only in its text; a server's English text
// names the missing object and tells an operator from a function. The first capture is
// the object's name.
struct TextRule
{
    EngineFailure failure;
    // Matched without regard to case and, unless it starts with ^, anywhere in the text.
    const char *pattern;
};

// The first pattern that matches decides. The bare "no such" entry must stay last: it takes what
// the table, column and function entries left, such as "no such index: X", and would otherwise
// turn a missing table into a plain MissingObject. Patterns without a capture group give an empty
// object name.
const TextRule kTextRules[] = {
    {F::InvalidNumber, R"re(invalid input syntax for type (numeric|integer|bigint|smallint|double precision|real))re"},
    {F::InvalidDate,
     R"re(invalid input syntax for type (timestamp|date|time|interval)|date/time field value out of range)re"},
    {F::Syntax, R"re(syntax error|incomplete input|unrecognized token)re"},
    {F::MissingTable, R"re(no such table: (\S+))re"},
    {F::MissingTable, R"re(relation "([^"]+)" does not exist)re"},
    {F::MissingColumn, R"re(no such column: (\S+))re"},
    {F::MissingColumn, R"re(has no column named (\S+))re"},
    {F::MissingColumn, R"re(^column (.+?)(?: of relation "[^"]*")? does not exist)re"},
    {F::MissingFunction, R"re(no such function: (\S+))re"},
    {F::MissingFunction, R"re(wrong number of arguments to function ([^(\s]+))re"},
    {F::MissingFunction, R"re(^function ([^(\s]+)\(.*\) does not exist)re"},
    {F::TypeMismatch, R"re(operator does not exist|datatype mismatch)re"},
    {F::MissingObject, R"re(^no such )re"},
};

// Only the first ORA- code in the text counts, and it must have five digits; ORA-01722 is looked
// up as 1722. The result is empty both when the text has no code and when the table does not know
// it, so fromDatabaseError treats the two alike.
std::optional<EngineFailure> fromOracleCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral(R"(ORA-(\d{5}))"));
    const QRegularExpressionMatch m = code.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int number = m.captured(1).toInt();
    for (const OracleRule &rule : kOracleRules) {
        if (number >= rule.first && number <= rule.last)
            return rule.failure;
    }
    return std::nullopt;
}

// Expects a state that is not empty; fromDatabaseError sends errors without one to fromSqliteCode
// instead.
EngineFailure fromSqlState(const QString &state)
{
    for (const StateRule &rule : kStateRules) {
        if (state.startsWith(QLatin1String(rule.state)))
            return rule.failure;
    }
    return F::Other;
}

EngineFailure fromSqliteCode(int code)
{
    for (const CodeRule &rule : kSqliteRules) {
        if (rule.code == code)
            return rule.failure;
    }
    // An extended code carries its primary code in the low byte. SQLITE_CONSTRAINT_FOREIGNKEY is
    // 787, which no entry names; 787 & 0xFF is 19, SQLITE_CONSTRAINT, hence Constraint.
    // SQLITE_CONSTRAINT_UNIQUE, 2067, has the same low byte but was already caught as Duplicate by
    // the exact pass.
    for (const CodeRule &rule : kSqliteRules) {
        if (rule.code == (code & 0xFF))
            return rule.failure;
    }
    return F::Other;
}

std::optional<EngineFailureInfo> fromText(const QString &text)
{
    // The patterns are compiled once, on the first call, and kept in table order, on which the
    // search below relies.
    static const std::vector<std::pair<EngineFailure, QRegularExpression>> rules = [] {
        std::vector<std::pair<EngineFailure, QRegularExpression>> compiled;
        for (const TextRule &rule : kTextRules)
            compiled.emplace_back(rule.failure, QRegularExpression(QString::fromUtf8(rule.pattern),
                                                                   QRegularExpression::CaseInsensitiveOption));
        return compiled;
    }();
    for (const auto &[failure, pattern] : rules) {
        const QRegularExpressionMatch m = pattern.match(text);
        if (!m.hasMatch())
            continue;
        // In the number and date patterns the first group holds a type name such as "numeric", not
        // an object, so it is dropped. Elsewhere the capture may include quotes: column "codigo"
        // does not exist yields CODIGO.
        QString object = failure == F::InvalidNumber || failure == F::InvalidDate ? QString() : m.captured(1);
        // Named as Oracle names them: a server folds unquoted names to lower case.
        return EngineFailureInfo{failure, object.remove(QLatin1Char('"')).toUpper()};
    }
    return std::nullopt;
}

// Goes from the most telling evidence to the least. An Oracle code ends the search at once and
// brings no object name, so its message is the general one for that failure.
EngineFailureInfo fromDatabaseError(const kdb::DatabaseError &e)
{
    if (const auto oracle = fromOracleCode(e.message()))
        return {*oracle, {}};
    const QString &state = e.sqlState();
    // The text is consulted only where the code leaves the cause open or the object unnamed: a
    // plain SQLITE_ERROR, or a server state of class 42 or 22. State 22P02 alone means
    // InvalidValue, but with "invalid input syntax for type numeric" it becomes InvalidNumber. For
    // other codes the wording is ignored, so a chance phrase in it cannot override them.
    const bool textSays = state.isEmpty()
                              ? (e.code() & 0xFF) == SQLITE_ERROR
                              : state.startsWith(QLatin1String("42")) || state.startsWith(QLatin1String("22"));
    if (textSays) {
        if (const auto named = fromText(e.message()))
            return *named;
    }
    // Also reached when the text matched no pattern, for instance because the server writes its
    // messages in another language; the kind then still comes from the code, without a name.
    return {state.isEmpty() ? fromSqliteCode(e.code()) : fromSqlState(state), {}};
}

// The words the operator reads; "named" takes the object's name as %1 when the text gave it.
// Where the enterprise database has words for the same failure, these are the same words.
struct FailureText
{
    EngineFailure failure;
    const char *text;
    // Null where the message has no place for a name; forFailure then uses text even if an object
    // is known.
    const char *named;
};

// The entry for Other must stay last, because textOf returns the last element when it finds no
// match; new kinds go above it. QT_TRANSLATE_NOOP only marks the strings for extraction, and
// forFailure looks them up later, so the context name must be the same in both places.
const FailureText kTexts[] = {
    {F::Syntax,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O comando enviado ao banco de dados contém um erro de sintaxe.\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::InvalidStatement,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O banco de dados recusou o comando enviado.\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::MissingTable,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O comando usa uma tabela ou visão que não existe no banco de dados.\n"
                                             "Informe o suporte do sistema."),
     QT_TRANSLATE_NOOP("EngineErrorMessage", "A tabela ou visão %1 não existe no banco de dados.\n"
                                             "Informe o suporte do sistema.")},
    {F::MissingColumn,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O comando usa um campo que não existe no banco de dados.\n"
                                             "Informe o suporte do sistema."),
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O campo %1 não existe no banco de dados.\n"
                                             "Informe o suporte do sistema.")},
    {F::MissingFunction,
     QT_TRANSLATE_NOOP(
         "EngineErrorMessage",
         "Uma função usada no comando não existe no banco de dados ou não aceita os tipos de dados informados.\n"
         "Informe o suporte do sistema."),
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "A função %1 não existe no banco de dados ou não aceita os tipos de dados usados no comando.\n"
                       "Informe o suporte do sistema.")},
    {F::MissingObject,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O comando usa um objeto que não existe no banco de dados.\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::TypeMismatch,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O comando mistura tipos de dados incompatíveis (texto, número ou data).\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::InvalidNumber, QT_TRANSLATE_NOOP("EngineErrorMessage", "O valor informado não é um número válido. Verifique!"),
     nullptr},
    {F::InvalidDate, QT_TRANSLATE_NOOP("EngineErrorMessage", "A data ou hora informada não é válida. Verifique!"),
     nullptr},
    {F::NumberOutOfRange, QT_TRANSLATE_NOOP("EngineErrorMessage", "O número informado é grande demais. Verifique!"),
     nullptr},
    {F::DivisionByZero,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "O cálculo resultou em uma divisão por zero. Verifique os valores informados!"),
     nullptr},
    {F::InvalidValue, QT_TRANSLATE_NOOP("EngineErrorMessage", "O valor informado não é válido. Verifique!"), nullptr},
    {F::Duplicate,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "Registro duplicado: já existe um registro com esta mesma chave."),
     nullptr},
    {F::Constraint,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "O banco de dados não aceitou a gravação: uma regra de integridade não foi atendida.\n"
                       "Verifique os dados informados!"),
     nullptr},
    {F::RecordChanged,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "O registro foi alterado ou excluído por outro usuário: nada foi gravado.\n"
                       "Consulte novamente e refaça a alteração."),
     nullptr},
    {F::Busy,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O banco de dados está ocupado por outro usuário.\n"
                                             "Aguarde alguns instantes e tente novamente."),
     nullptr},
    {F::ReadOnly,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "O banco de dados está disponível somente para leitura: nada foi gravado.\n"
                       "Informe o suporte do sistema."),
     nullptr},
    {F::DiskFull,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "Não há espaço em disco para o banco de dados: nada foi gravado.\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::OutOfResources,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O servidor de banco de dados está sem recursos no momento.\n"
                                             "Aguarde alguns instantes e tente novamente."),
     nullptr},
    {F::StorageFailure,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "Falha de leitura ou gravação no disco do banco de dados.\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::Corrupt,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "O arquivo do banco de dados está danificado ou não é um banco de dados do sistema.\n"
                       "Informe o suporte do sistema."),
     nullptr},
    {F::CannotConnect,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "Não foi possível conectar ao banco de dados.\n"
                                             "Verifique a configuração da estação e tente novamente."),
     nullptr},
    {F::ConnectionLost,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "A conexão com o banco de dados foi perdida.\n"
                                             "Feche o sistema e entre novamente."),
     nullptr},
    {F::InvalidLogon, QT_TRANSLATE_NOOP("EngineErrorMessage", "Usuário ou senha inválidos."), nullptr},
    {F::NoPermission,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O usuário não tem permissão para esta operação no banco de dados."),
     nullptr},
    {F::TransactionUndone,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "A operação foi desfeita porque um comando anterior falhou: nada foi gravado.\n"
                       "Tente novamente."),
     nullptr},
    {F::Canceled,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O comando foi cancelado antes de terminar.\n"
                                             "Tente novamente."),
     nullptr},
    {F::LimitExceeded,
     QT_TRANSLATE_NOOP("EngineErrorMessage",
                       "O comando ultrapassa um limite do banco de dados (texto ou valor grande demais).\n"
                       "Informe o suporte do sistema."),
     nullptr},
    {F::Untranslatable,
     QT_TRANSLATE_NOOP("EngineErrorMessage", "O sistema não conseguiu preparar o comando para este banco de dados.\n"
                                             "Informe o suporte do sistema."),
     nullptr},
    {F::Other,
     QT_TRANSLATE_NOOP(
         "EngineErrorMessage",
         "Erro no banco de dados.\n"
         "Copie as informações técnicas (botão direito sobre esta mensagem) e informe o suporte do sistema."),
     nullptr},
};

// The last text, the general one, stands for any failure without words of its own.
const FailureText &textOf(EngineFailure failure)
{
    for (const FailureText &t : kTexts) {
        if (t.failure == failure)
            return t;
    }
    return kTexts[std::size(kTexts) - 1];
}

} // namespace

// The two special types are tested before DatabaseError, so they keep their own kind even if they
// derive from it. An exception that is none of these yields a default-constructed result.
EngineFailureInfo classifyEngineError(const std::exception &error)
{
    if (dynamic_cast<const kdb::TranslationError *>(&error))
        return {F::Untranslatable, {}};
    if (dynamic_cast<const kdb::RecordChangedError *>(&error))
        return {F::RecordChanged, {}};
    const auto *db = dynamic_cast<const kdb::DatabaseError *>(&error);
    if (!db)
        return {};
    // A log-on error is first judged like any other, so precise causes survive: state 28P01 stays
    // InvalidLogon. Only Other and ConnectionLost are replaced below; state 08006 during a log-on
    // becomes CannotConnect, while on an open connection it stays ConnectionLost.
    EngineFailureInfo info = fromDatabaseError(*db);
    // Whatever kept the log-on from its end, the connection was never made.
    if (dynamic_cast<const kdb::ConnectionError *>(db) &&
        (info.failure == F::Other || info.failure == F::ConnectionLost))
        info.failure = F::CannotConnect;
    return info;
}

QString EngineErrorMessage::forFailure(const EngineFailureInfo &info)
{
    const FailureText &t = textOf(info.failure);
    // The template is translated before the name goes in, so translations must keep %1.
    // MissingTable with object ITENS names the table; with an empty object the operator reads the
    // general sentence. NotEngine has no entry and would get the words of Other, which is why
    // forError stops it earlier.
    if (t.named && !info.object.isEmpty())
        return QCoreApplication::translate("EngineErrorMessage", t.named).arg(info.object);
    return QCoreApplication::translate("EngineErrorMessage", t.text);
}

// An empty result tells the caller that there are no engine words for this error. ORA-20001 or
// state P0001, for example, carries a message that the enterprise's routines wrote for the user,
// and a general text would hide it.
std::optional<QString> EngineErrorMessage::forError(const std::exception &error)
{
    const EngineFailureInfo info = classifyEngineError(error);
    if (info.failure == EngineFailure::NotEngine)
        return std::nullopt;
    return forFailure(info);
}
