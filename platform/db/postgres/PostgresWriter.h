#pragma once

#include "db/oracle/SqlWriter.h"

namespace kdb {

// The PostgreSQL spelling of a translated statement: Oracle's names as quoted upper-case
// identifiers (schema and object apart, a package routine one name), $n parameters, the
// runtime's functions in schema ora.
class PostgresWriter final : public SqlWriter
{
public:
    using SqlWriter::SqlWriter;

protected:
    QString ident(const QString &name, bool quoted) const override;
    QString tableName(const SqlName &name) const override;
    QString routineName(const SqlName &name) const override;
    QString sequenceCall(const SqlName &sequence, bool next) const override;
    bool hoistsRowConstants() const override { return true; }
    QString runtimeFunction(QLatin1String name) const override;
    QString placeholder(int number) const override;
    QLatin1String chrFunction() const override { return QLatin1String("chr"); }
    QLatin1String lengthFunction() const override { return QLatin1String("length"); }
    QLatin1String nullSafeEquals() const override { return QLatin1String(" IS NOT DISTINCT FROM "); }
    QLatin1String noEscape() const override { return QLatin1String(" ESCAPE ''"); }
    // A comma binds looser than JOIN on PostgreSQL; CROSS JOIN keeps the order left to right.
    QLatin1String commaBeforeJoins() const override { return QLatin1String(" CROSS JOIN "); }
    QString derivedAlias() override;
    void writeDivision(const SqlExpr &e) override;
    void writeConcat(const std::vector<const SqlExpr *> &operands) override;
    void writeExtreme(const SqlExpr &e) override;
    void writeTextAs(const SqlExpr &text, const SqlType &type) override;
    QString rowIdOf(const QString &qualifier) const override;
    void writeRowIdValue(const QString &rowId) override;
    void writeAsRowId(const SqlExpr &e) override;
    bool splitsNvlEquality() const override { return true; }
    bool writeOwnSubstr(const SqlExpr &e) override;

private:
    int m_derived = 0;
};

} // namespace kdb
