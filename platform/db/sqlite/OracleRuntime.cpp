#include "db/OracleDialect.h"

#include "db/DbError.h"
#include "db/SqliteHandles.h"
#include "db/sqlite/OracleDates.h"
#include "db/sqlite/OracleNls.h"
#include "db/sqlite/OracleNumbers.h"

#include <QHash>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

namespace kdb {

namespace {

// ---- values ---------------------------------------------------------------------------

bool isNull(sqlite3_value *v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

bool isNumeric(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString rawText(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A value as Oracle turns it into text: numbers without a needless ".0", ".5" for 0.5.
QString textOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return OracleNumbers::text(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return OracleNumbers::text(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QString::fromLatin1(
            QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)).toHex().toUpper());
    default: return rawText(v);
    }
}

double numberOf(sqlite3_value *v)
{
    return isNumeric(v) ? sqlite3_value_double(v) : OracleNumbers::parse(rawText(v));
}

bool readsAsNumber(sqlite3_value *v)
{
    if (isNumeric(v))
        return true;
    try {
        OracleNumbers::parse(rawText(v));
        return true;
    } catch (const Error &) {
        return false;
    }
}

// A date is a number of days; text is read with the session's date format.
double dateOf(sqlite3_value *v)
{
    if (readsAsNumber(v))
        return numberOf(v);
    return OracleDates::parse(rawText(v), QLatin1String(nls::DateTimeInputFormat));
}

// A position, length or count as Oracle truncates it. Beyond what any text can hold the
// value saturates, so that a huge argument (1e18, 1e300) means "past the end" instead of
// reaching a conversion whose result is undefined.
qint64 integerOf(sqlite3_value *v)
{
    const double n = numberOf(v);
    if (std::isnan(n))
        throw Error(QStringLiteral("ORA-01722: invalid number"));
    constexpr double limit = 4503599627370496.0; // 2^52: every whole number below is exact
    return qint64(std::clamp(std::trunc(n), -limit, limit));
}

// Places of ROUND and TRUNC: a double holds no more than some 330 decimal places either side.
int placesOf(sqlite3_value *v)
{
    return int(std::clamp<qint64>(integerOf(v), -400, 400));
}

// Oracle's text in SQL holds at most 4000 bytes; a longer text only comes from a large
// object (CLOB), never from a text function given short texts.
constexpr qsizetype MaxText = 4000;

[[noreturn]] void textTooLong()
{
    throw Error(QStringLiteral("ORA-01489: result of string concatenation is too long"));
}

// Oracle has no empty text: an empty result is null.
void resultText(sqlite3_context *ctx, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1)) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    sqlite3_result_text64(ctx, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

// Errors leave as SQLite function errors carrying the Oracle message.
template<Function F>
void guarded(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    try {
        F(ctx, argc, argv);
    } catch (const Error &e) {
        const QByteArray message = e.message().toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
    } catch (const std::exception &e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// ---- dates and numbers ----------------------------------------------------------------

void sysdate(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_double(ctx, OracleDates::now());
}

void user(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_text(ctx, "KERVO", -1, SQLITE_STATIC);
}

void toChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(std::min(argc, 2), argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1) {
        resultText(ctx, textOf(argv[0]));
        return;
    }
    // The mask is a constant of the statement as a rule: read and classified once for its
    // rows (SQLite keeps the cache only while the argument stays the same).
    struct Mask
    {
        QString text;
        bool number;
        bool digits; // a date mask of numbers alone, written straight as bytes
    };
    auto *mask = static_cast<Mask *>(sqlite3_get_auxdata(ctx, 1));
    if (!mask) {
        const QString text = rawText(argv[1]);
        const bool number = OracleNumbers::isNumberMask(text);
        sqlite3_set_auxdata(ctx, 1, new Mask{text, number, !number && OracleDates::isDigitMask(text)},
                            [](void *p) { delete static_cast<Mask *>(p); });
        mask = static_cast<Mask *>(sqlite3_get_auxdata(ctx, 1));
        if (!mask) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    if (mask->number) {
        resultText(ctx, OracleNumbers::format(numberOf(argv[0]), mask->text));
        return;
    }
    if (mask->digits) {
        char text[128];
        const int length = OracleDates::formatDigits(dateOf(argv[0]), mask->text, text, int(sizeof text));
        if (length > 0) {
            sqlite3_result_text(ctx, text, length, SQLITE_TRANSIENT);
            return;
        }
    }
    resultText(ctx, OracleDates::format(dateOf(argv[0]), mask->text));
}

void toDate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(std::min(argc, 2), argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumeric(argv[0])) {
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    }
    const QString mask = argc > 1 ? rawText(argv[1]) : QString::fromLatin1(nls::DateTimeInputFormat);
    sqlite3_result_double(ctx, OracleDates::parse(rawText(argv[0]), mask));
}

void toNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (isNumeric(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_double(ctx, OracleNumbers::parse(rawText(argv[0]), argc > 1 ? rawText(argv[1]) : QString()));
}

// The divisor of a division as Oracle takes it: a text read as a number, zero refused. SQLite
// would divide by zero into null.
void divisor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_BLOB) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const double n = numberOf(argv[0]);
    if (n == 0)
        throw Error(QStringLiteral("ORA-01476: divisor is equal to zero"));
    if (isNumeric(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else
        sqlite3_result_double(ctx, n);
}

// MOD(m, n): the remainder with the sign of m, and m itself where n is zero.
void mod(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
        const qint64 m = sqlite3_value_int64(argv[0]);
        const qint64 n = sqlite3_value_int64(argv[1]);
        sqlite3_result_int64(ctx, n == 0 ? m : n == -1 ? 0 : m % n);
        return;
    }
    const double m = numberOf(argv[0]);
    const double n = numberOf(argv[1]);
    sqlite3_result_double(ctx, n == 0 ? m : std::fmod(m, n));
}

// TRUNC and ROUND of a number (places) or of a date (a format such as 'MM').
template<bool Round>
void truncOrRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool dateFormat = argc == 2 && !readsAsNumber(argv[1]);
    if (dateFormat || !readsAsNumber(argv[0])) {
        const double days = dateOf(argv[0]);
        const QString fmt = argc == 2 ? rawText(argv[1]) : QStringLiteral("DD");
        sqlite3_result_double(ctx, Round ? OracleDates::round(days, fmt) : OracleDates::trunc(days, fmt));
        return;
    }
    const double n = numberOf(argv[0]);
    const int places = argc == 2 ? placesOf(argv[1]) : 0;
    sqlite3_result_double(ctx, Round ? OracleNumbers::round(n, places) : OracleNumbers::trunc(n, places));
}

// ---- text -----------------------------------------------------------------------------

// SUBSTR: position 0 counts as 1, a negative position counts from the end.
// Text of count characters from a list of them (as QString::toUcs4 gives), from the first.
QString fromCharacters(const QList<uint> &characters, qsizetype first, qsizetype count)
{
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()) + first, count);
}

void substr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Positions count characters, as Oracle counts them (a character beyond the Basic
    // Multilingual Plane is one, not two UTF-16 units). A stored text that is valid UTF-8 is
    // cut where it lies, as UTF-8: a list cuts a description on every row.
    const QByteArrayView utf8 =
        sqlite3_value_type(argv[0]) == SQLITE_TEXT
            ? QByteArrayView(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]))
            : QByteArrayView();
    const bool cutAsUtf8 = !utf8.isNull() && utf8.isValidUtf8();
    const QList<uint> characters = cutAsUtf8 ? QList<uint>() : textOf(argv[0]).toUcs4();
    const qint64 size = cutAsUtf8
                            ? std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; })
                            : characters.size();
    qint64 pos = integerOf(argv[1]);
    if (pos == 0)
        pos = 1;
    else if (pos < 0)
        pos += size + 1;
    const qint64 length = argc > 2 ? integerOf(argv[2]) : size;
    if (pos < 1 || pos > size || length < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 end = std::min(size, pos - 1 + length);
    if (!cutAsUtf8) {
        resultText(ctx, fromCharacters(characters, pos - 1, end - (pos - 1)));
        return;
    }
    // Byte offsets of the first character and of the one after the last.
    qsizetype from = -1;
    qsizetype to = utf8.size();
    qint64 character = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if ((uchar(utf8[i]) & 0xC0) == 0x80)
            continue;
        if (character == pos - 1)
            from = i;
        if (character == end) {
            to = i;
            break;
        }
        ++character;
    }
    sqlite3_result_text64(ctx, utf8.data() + from, sqlite3_uint64(to - from), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// INSTR(s, sub [, position [, occurrence]]); a negative position searches backwards.
void instr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Positions count characters, as SUBSTR's do.
    const QList<uint> s = textOf(argv[0]).toUcs4();
    const QList<uint> sub = textOf(argv[1]).toUcs4();
    const qint64 position = argc > 2 ? integerOf(argv[2]) : 1;
    const qint64 occurrence = argc > 3 ? integerOf(argv[3]) : 1;
    if (occurrence < 1)
        throw Error(QStringLiteral("ORA-01428: argument '%1' is out of range").arg(occurrence));
    const qint64 size = s.size();
    const auto matchesAt = [&](qint64 at) {
        return at + sub.size() <= size && std::equal(sub.begin(), sub.end(), s.begin() + at);
    };
    // Forwards from the position, or backwards from it when it counts from the end.
    const qint64 step = position > 0 ? 1 : -1;
    qint64 found = -1;
    qint64 from = position > 0 ? position - 1 : size + position;
    for (qint64 n = 0; position != 0 && n < occurrence; ++n) {
        found = -1;
        for (qint64 at = from; found < 0 && at >= 0 && at <= size; at += step)
            if (matchesAt(at))
                found = at;
        if (found < 0)
            break;
        from = found + step;
    }
    sqlite3_result_int64(ctx, found + 1);
}

template<bool Right>
void pad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Widths count characters, as SUBSTR's positions do.
    const QList<uint> s = textOf(argv[0]).toUcs4();
    const qint64 width = integerOf(argv[1]);
    const QList<uint> fill = argc > 2 ? textOf(argv[2]).toUcs4() : QList<uint>{uint(' ')};
    if (width < 1 || fill.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (s.size() >= width) {
        resultText(ctx, fromCharacters(s, 0, width));
        return;
    }
    if (width > MaxText)
        textTooLong();
    QList<uint> padding;
    while (padding.size() < width - s.size())
        padding += fill;
    const QString text = fromCharacters(s, 0, s.size());
    const QString filled = fromCharacters(padding, 0, width - s.size());
    const QString result = Right ? text + filled : filled + text;
    if (result.toUtf8().size() > MaxText)
        textTooLong();
    resultText(ctx, result);
}

// ||: a null operand counts as empty text; an empty result is null.
// Joined as UTF-8, as the operands are stored: a list joins texts on every row. Numbers
// and bytes are written as Oracle writes them; a text that is not valid UTF-8 is read as
// rawText reads it.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A list's concatenations are short: they are built on the stack.
    QVarLengthArray<char, 256> out;
    const auto append = [&out](QByteArrayView bytes) { out.append(bytes.data(), bytes.size()); };
    bool largeObject = false; // an operand longer than any text is a CLOB: so is the result
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        largeObject = largeObject || sqlite3_value_bytes(argv[i]) > MaxText;
        switch (sqlite3_value_type(argv[i])) {
        case SQLITE_TEXT: {
            const QByteArrayView utf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                                      sqlite3_value_bytes(argv[i]));
            if (utf8.isValidUtf8())
                append(utf8);
            else
                append(rawText(argv[i]).toUtf8());
            break;
        }
        case SQLITE_INTEGER: {
            // A whole number reads as its digits, as OracleNumbers::text writes it.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, sqlite3_value_int64(argv[i])).ptr;
            append(QByteArrayView(digits, end - digits));
            break;
        }
        default: append(textOf(argv[i]).toUtf8()); break;
        }
    }
    if (!largeObject && out.size() > MaxText)
        textTooLong();
    if (out.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    if (out.size() > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1)) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    sqlite3_result_text64(ctx, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// LENGTH counts characters; a number has the characters TO_CHAR shows (LENGTH(0.5) is 2), a
// binary value its bytes.
void length(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_BLOB: sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0])); return;
    case SQLITE_TEXT: {
        const auto *utf8 = static_cast<const unsigned char *>(sqlite3_value_text(argv[0]));
        const int bytes = sqlite3_value_bytes(argv[0]);
        qint64 characters = 0;
        for (int i = 0; i < bytes; ++i)
            characters += (utf8[i] & 0xC0) != 0x80;
        sqlite3_result_int64(ctx, characters);
        return;
    }
    default: sqlite3_result_int64(ctx, textOf(argv[0]).size());
    }
}

template<bool Upper>
void changeCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = textOf(argv[0]);
    resultText(ctx, Upper ? s.toUpper() : s.toLower());
}

// ---- numbers and dates met by a text --------------------------------------------------

// What a column's declared type makes of its values where Oracle converts them to or from
// text; read as the driver types a result column, so DATE columns are dates.
enum class Declared { Text, Number, Date, Other };

Declared declaredAs(const char *declaration)
{
    if (!declaration)
        return Declared::Other; // a view's computed column
    const QByteArray d = QByteArray(declaration).toUpper();
    if (d.contains("DATE") || d.contains("TIME"))
        return Declared::Date;
    if (d.contains("BLOB") || d.contains("RAW"))
        return Declared::Other;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB") || d.contains("LONG"))
        return Declared::Text;
    return Declared::Number;
}

QByteArray quotedName(const QByteArray &name)
{
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

QByteArray bytesOf(sqlite3_value *v)
{
    return QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Declared types of views' columns, kept for the life of the connection: a view's column
// is typed only by compiling a statement on the view, which costs as much as a small
// query. A table's column is looked up in the schema every time, which costs nothing.
struct ViewColumns
{
    QHash<QByteArray, Declared> declared; // "VIEW\0COLUMN"
};
using SharedViewColumns = std::shared_ptr<ViewColumns>;

Declared viewColumnType(sqlite3_context *ctx, const QByteArray &view, const QByteArray &column)
{
    ViewColumns &views = **static_cast<SharedViewColumns *>(sqlite3_user_data(ctx));
    const QByteArray key = view + '\0' + column;
    const auto known = views.declared.constFind(key);
    if (known != views.declared.constEnd())
        return *known;
    const QByteArray sql = "SELECT " + quotedName(column) + " FROM " + quotedName(view);
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v2(sqlite3_context_db_handle(ctx), sql.constData(), int(sql.size()), &raw, nullptr);
    const SqliteStmt stmt(raw);
    if (rc != SQLITE_OK)
        return Declared::Other; // no such view: a name the translator placed wrongly
    const Declared declared = declaredAs(sqlite3_column_decltype(raw, 0));
    views.declared.insert(key, declared);
    return declared;
}

// The declared type of column argv[column] of table or view argv[column - 1], kept for the
// rows of a statement (both are constants the translator writes).
Declared declaredType(sqlite3_context *ctx, sqlite3_value **argv, int column)
{
    if (const auto *known = static_cast<Declared *>(sqlite3_get_auxdata(ctx, column)))
        return *known;
    const QByteArray table = bytesOf(argv[column - 1]);
    const QByteArray name = bytesOf(argv[column]);
    const char *declaration = nullptr;
    const Declared declared =
        sqlite3_table_column_metadata(sqlite3_context_db_handle(ctx), nullptr, table.constData(), name.constData(),
                                      &declaration, nullptr, nullptr, nullptr, nullptr) == SQLITE_OK
            ? declaredAs(declaration)
            : viewColumnType(ctx, table, name);
    sqlite3_set_auxdata(ctx, column, new Declared(declared), [](void *p) { delete static_cast<Declared *>(p); });
    return declared;
}

// ora_column_text(value, table, column): the value as Oracle turns it into text for UPPER,
// LOWER and LIKE: a date by the session's format, a number as TO_CHAR shows it.
void columnText(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_bytes(argv[0]) > 0)
        sqlite3_result_value(ctx, argv[0]); // a text column's value, the common case
    else if (isNumeric(argv[0]) && declaredType(ctx, argv, 2) == Declared::Date)
        resultText(ctx, OracleDates::format(sqlite3_value_double(argv[0]), QLatin1String(nls::DateFormat)));
    else
        resultText(ctx, textOf(argv[0]));
}

// ora_column_literal(text, table, column): a text literal compared with the column, as
// Oracle converts it: to a number (ORA-01722 when it is none) or a date (the session's
// format); a text column's text stays as it is.
void columnLiteral(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (declaredType(ctx, argv, 2)) {
    case Declared::Number: sqlite3_result_double(ctx, numberOf(argv[0])); return;
    case Declared::Date:
        sqlite3_result_double(ctx, OracleDates::parse(rawText(argv[0]), QLatin1String(nls::DateTimeInputFormat)));
        return;
    default: sqlite3_result_value(ctx, argv[0]);
    }
}

// ora_compare(value, text): -1, 0 or 1 as value is less than, equal to or greater than the
// text, compared as numbers when the value is one, else as SQLite compares texts.
void compare(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    int order = 0;
    if (isNumeric(argv[0])) {
        const double a = sqlite3_value_double(argv[0]);
        const double b = OracleNumbers::parse(rawText(argv[1]));
        order = a < b ? -1 : a > b ? 1 : 0;
    } else {
        const QByteArray a = textOf(argv[0]).toUtf8();
        const QByteArrayView b(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])),
                               sqlite3_value_bytes(argv[1]));
        order = QByteArrayView(a).compare(b);
        order = order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    sqlite3_result_int(ctx, order);
}

// ---- LIKE -----------------------------------------------------------------------------

struct PatternItem
{
    enum class Kind { Char, One, Any } kind;
    char32_t ch = 0;
};

std::vector<PatternItem> compilePattern(const QString &pattern, const QString &escape)
{
    if (!escape.isEmpty() && escape.toUcs4().size() != 1)
        throw Error(QStringLiteral("ORA-01425: escape character must be character string of length 1"));
    const char32_t esc = escape.isEmpty() ? 0 : escape.toUcs4().front();
    std::vector<PatternItem> items;
    const QList<uint> p = pattern.toUcs4();
    for (qsizetype i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (esc && c == esc) {
            if (i + 1 >= p.size() || (p[i + 1] != '%' && p[i + 1] != '_' && p[i + 1] != esc))
                throw Error(QStringLiteral("ORA-01424: missing or illegal character following the escape character"));
            items.push_back({PatternItem::Kind::Char, p[++i]});
        } else if (c == '%') {
            items.push_back({PatternItem::Kind::Any, 0});
        } else if (c == '_') {
            items.push_back({PatternItem::Kind::One, 0});
        } else {
            items.push_back({PatternItem::Kind::Char, c});
        }
    }
    return items;
}

// Classic wildcard match: on a mismatch, go back to the last % and let it take one more.
bool matches(const QList<uint> &s, const std::vector<PatternItem> &p)
{
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < qsizetype(p.size()) && p[pi].kind == PatternItem::Kind::Any) {
            starP = pi++;
            starS = si;
        } else if (pi < qsizetype(p.size()) && (p[pi].kind == PatternItem::Kind::One || p[pi].ch == s[si])) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < qsizetype(p.size()) && p[pi].kind == PatternItem::Kind::Any)
        ++pi;
    return pi == qsizetype(p.size());
}

struct CompiledPattern
{
    QString escape;
    std::vector<PatternItem> items;
};

// like(pattern, text [, escape]) — SQLite passes the pattern first. Case-sensitive. The
// compiled pattern is kept for the rows of a statement while the pattern stays the same.
void like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString escape = argc > 2 ? textOf(argv[2]) : QString();
    auto *pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern || pattern->escape != escape) {
        pattern = new CompiledPattern{escape, compilePattern(textOf(argv[0]), escape)};
        sqlite3_set_auxdata(ctx, 0, pattern, [](void *p) { delete static_cast<CompiledPattern *>(p); });
        pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    sqlite3_result_int(ctx, matches(textOf(argv[1]).toUcs4(), pattern->items));
}

// ---- registration ---------------------------------------------------------------------

// Deterministic functions SQLite may call once for many rows: the pure ones, and SYSDATE,
// which Oracle reads once per statement (SQLite then reads the clock once per run of a
// statement, not for each row and each place that names it).
struct Registration
{
    const char *name;
    int argc;
    bool deterministic;
    Function function;
};

const Registration Functions[] = {
    {"ora_sysdate", 0, true, guarded<sysdate>},
    {"ora_user", 0, true, guarded<user>}, // changes only at log-on, between statements
    {"ora_to_char", 1, true, guarded<toChar>},
    {"ora_to_char", 2, true, guarded<toChar>},
    {"ora_to_char", 3, true, guarded<toChar>},
    {"ora_to_date", 1, false, guarded<toDate>}, // the defaults of a date read the clock
    {"ora_to_date", 2, false, guarded<toDate>},
    {"ora_to_date", 3, false, guarded<toDate>},
    {"ora_to_number", 1, true, guarded<toNumber>},
    {"ora_to_number", 2, true, guarded<toNumber>},
    {"ora_divisor", 1, true, guarded<divisor>},
    {"ora_mod", 2, true, guarded<mod>},
    {"ora_trunc", 1, true, guarded<truncOrRound<false>>},
    {"ora_trunc", 2, true, guarded<truncOrRound<false>>},
    {"ora_round", 1, true, guarded<truncOrRound<true>>},
    {"ora_round", 2, true, guarded<truncOrRound<true>>},
    {"ora_concat", -1, true, guarded<concat>},
    {"ora_substr", 2, true, guarded<substr>},
    {"ora_substr", 3, true, guarded<substr>},
    {"ora_instr", 2, true, guarded<instr>},
    {"ora_instr", 3, true, guarded<instr>},
    {"ora_instr", 4, true, guarded<instr>},
    {"ora_rpad", 2, true, guarded<pad<true>>},
    {"ora_rpad", 3, true, guarded<pad<true>>},
    {"ora_lpad", 2, true, guarded<pad<false>>},
    {"ora_lpad", 3, true, guarded<pad<false>>},
    {"ora_length", 1, true, guarded<length>},
    {"upper", 1, true, guarded<changeCase<true>>},
    {"lower", 1, true, guarded<changeCase<false>>},
    {"like", 2, true, guarded<like>},
    {"like", 3, true, guarded<like>},
    {"ora_compare", 2, true, guarded<compare>},
};

// Functions that read a column's declared type, sharing the connection's view columns.
// Deterministic, so that a literal's conversion runs once per statement: a declaration
// stays, and a date text without a year is read in the current one.
const Registration ColumnFunctions[] = {
    {"ora_column_text", 3, true, guarded<columnText>},
    {"ora_column_literal", 3, true, guarded<columnLiteral>},
};

void registerFunction(sqlite3 *db, const Registration &r, void *data, void (*destroy)(void *))
{
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
    // SQLite calls destroy also when the registration fails.
    const int rc = sqlite3_create_function_v2(db, r.name, r.argc, flags, data, r.function, nullptr, nullptr, destroy);
    if (rc != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

} // namespace

void registerOracleRuntime(sqlite3 *db)
{
    for (const Registration &r : Functions)
        registerFunction(db, r, nullptr, nullptr);
    // Each registration owns a share of the view columns; the last one gone frees them.
    const auto views = std::make_shared<ViewColumns>();
    for (const Registration &r : ColumnFunctions)
        registerFunction(db, r, new SharedViewColumns(views),
                         [](void *p) { delete static_cast<SharedViewColumns *>(p); });
    char *error = nullptr;
    const int rc =
        sqlite3_exec(db, "CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw DatabaseError(message, rc);
    }
}

} // namespace kdb
