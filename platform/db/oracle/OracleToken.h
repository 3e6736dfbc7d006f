#pragma once

#include <QString>

namespace kdb {

// One lexical token of an Oracle statement. Comments and blanks are not tokens.
struct OracleToken
{
    enum class Type {
        Word,          // unquoted identifier or keyword; text upper-cased
        QuotedName,    // "..." ; text is the content
        String,        // '...' ; text is the value, doubled quotes undone
        Number,        // text as written
        Bind,          // :NAME or :1 ; text is the upper-cased name without the colon
        Symbol,        // operator or punctuation, text as written
        OuterJoinMark, // (+)
    };

    Type type = Type::Symbol;
    QString text;
    int offset = 0; // position in the statement text
    int length = 0;

    bool isWord(QLatin1String upper) const { return type == Type::Word && text == upper; }
    bool isSymbol(QLatin1String s) const { return type == Type::Symbol && text == s; }
};

} // namespace kdb
