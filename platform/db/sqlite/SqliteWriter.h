#pragma once

#include "db/oracle/SqlWriter.h"

namespace kdb {

// The SQLite spelling of a translated statement: one quoted name per Oracle qualified name,
// ?n parameters, the runtime's ora_* functions.
class SqliteWriter final : public SqlWriter
{
public:
    using SqlWriter::SqlWriter;

protected:
    QString ident(const QString &name, bool quoted) const override;
    QString tableName(const SqlName &name) const override;
    QString routineName(const SqlName &name) const override;
    QString sequenceCall(const SqlName &sequence, bool next) const override;
    QString runtimeFunction(QLatin1String name) const override;
    QString placeholder(int number) const override;
    QLatin1String chrFunction() const override { return QLatin1String("char"); }
    QLatin1String lengthFunction() const override { return QLatin1String("ora_length"); }
    QLatin1String nullSafeEquals() const override { return QLatin1String(" IS "); }
    QLatin1String noEscape() const override { return QLatin1String(""); }
    // SQLite reads commas and joins left to right.
    QLatin1String commaBeforeJoins() const override { return QLatin1String(", "); }
    // SQLite keeps a rowid for every table (the enterprise has no WITHOUT ROWID table).
    QString rowIdOf(const QString &qualifier) const override { return qualifier + QLatin1String(".ROWID"); }
    QString derivedAlias() override { return QString(); }
    void writeDivision(const SqlExpr &e) override;
    void writeConcat(const std::vector<const SqlExpr *> &operands) override;
    void writeExtreme(const SqlExpr &e) override;
    void writeAsText(const SqlExpr &e, const SqlType &type, int minLevel) override;
    void writeTextAs(const SqlExpr &text, const SqlType &type) override;
    void writeComparedWithText(const SqlExpr &value, const QString &op, const SqlExpr &text, bool textFirst,
                               const SqlType &type) override;

private:
    QString columnArguments(const SqlType &type) const;
};

} // namespace kdb
