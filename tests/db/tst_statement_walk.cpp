// Every statement text the library runs, translated for SQLite and prepared on a fresh
// enterprise database: a construct the translator refuses, or an object, column or
// function the enterprise database lacks, shows here rather than on a screen.
#include "tests/support/EnterpriseFixture.h"
#include "gatehouse/MovementStatements.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/OracleDialect.h"

#include <QFile>
#include <QtTest>

#include <map>

using namespace kdb;

namespace {

// Reads a file of named statements, translates each for SQLite and prepares the result on a
// database opened once for the whole run. StatementFile splits the file and fills in gatehouse
// texts by name from gatehouseStatements(), cutting some of them at this marker.
// translatesAndPrepares_data() turns the statements into rows, and translatesAndPrepares() takes
// each row through translate() and prepare(). everyGatehouseStatementIsListed() compares the other
// way round, from the table of functions back to the file.
const QString sortMarker = QStringLiteral("/* Clausula ORDER BY */");

// The table holds functions, not texts, so a statement is built when it is looked up. A new
// gatehouse statement needs an entry here and a "-- = " line in the file; with the entry alone,
// everyGatehouseStatementIsListed() fails.
const std::map<QString, QStringList (*)()> &gatehouseStatements()
{
    static const std::map<QString, QStringList (*)()> byName = {
        {QStringLiteral("listQuery"), MovementStatements::listQuery},
        {QStringLiteral("companyList"), MovementStatements::companyList},
        {QStringLiteral("modifyStatement"), MovementStatements::modifyStatement},
        {QStringLiteral("insertStatement"), MovementStatements::insertStatement},
        {QStringLiteral("deleteStatement"), MovementStatements::deleteStatement},
        {QStringLiteral("confereVeiculo"), MovementStatements::confereVeiculo},
        {QStringLiteral("movimentoAberto"), MovementStatements::movimentoAberto},
        {QStringLiteral("consultaVeiculo"), MovementStatements::consultaVeiculo},
        {QStringLiteral("consultaVeiculoPlaca"), MovementStatements::consultaVeiculoPlaca},
        {QStringLiteral("consultaMotorista"), MovementStatements::consultaMotorista},
        {QStringLiteral("listaVeiculos"), MovementStatements::listaVeiculos},
        {QStringLiteral("listaMotoristas"), MovementStatements::listaMotoristas},
        {QStringLiteral("leFoto"), MovementStatements::leFoto},
        {QStringLiteral("gravaFoto"), MovementStatements::gravaFoto},
        {QStringLiteral("apagaFoto"), MovementStatements::apagaFoto},
    };
    return byName;
}

// The lines before the last one holding the sort marker: what the sort and the filter keep.
QStringList beforeSortMarker(const QStringList &lines)
{
    // Searching from the end makes the last marker count. The index is signed, so an empty list
    // starts at -1 and skips the loop.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        // The marker's whole line is left out, along with what follows it.
        if (lines[i].contains(sortMarker))
            return lines.mid(0, i);
    }
    return lines;
}

struct Statement
{
    QString name;
    QStringList lines;
};

// Holds the statements read from one file. "-- @ name" starts a statement, "-- = name" inserts a
// gatehouse statement, "-- < name" inserts the part of one before its sort marker, and other lines
// are taken as they are. Problems are collected in errors() rather than thrown, so callers must
// check it before using the rest.
class StatementFile
{
public:
    explicit StatementFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_errors << QStringLiteral("cannot read ") + path;
            return;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines)
            take(line);
        // Blank lines that separate statements in the file would otherwise trail the text. A
        // statement of nothing but blanks ends up with no lines, which the data slot reports by
        // name.
        for (Statement &s : m_statements) {
            while (!s.lines.isEmpty() && s.lines.last().trimmed().isEmpty())
                s.lines.removeLast();
        }
    }

    const std::vector<Statement> &statements() const { return m_statements; }
    const QStringList &gatehouseNames() const { return m_gatehouseNames; }
    QString errors() const { return m_errors.join(QLatin1Char('\n')); }

private:
    void take(const QString &line)
    {
        // The prefix is five characters long, hence mid(5): "-- @ abc" gives the name abc.
        if (line.startsWith(QLatin1String("-- @ "))) {
            m_statements.push_back({line.mid(5).trimmed(), {}});
        } else if (m_statements.empty()) {
            // This test must come before the remaining branches, because they call back(), which
            // needs at least one statement.
            return; // the file's own header
        } else if (line.startsWith(QLatin1String("-- = "))) {
            // The "-- < " branch does not record its name: a shortened copy does not count as
            // listing the statement.
            m_gatehouseNames << line.mid(5).trimmed();
            m_statements.back().lines << gatehouse(line.mid(5).trimmed());
        } else if (line.startsWith(QLatin1String("-- < "))) {
            m_statements.back().lines << beforeSortMarker(gatehouse(line.mid(5).trimmed()));
        } else {
            m_statements.back().lines << line;
        }
    }

    QStringList gatehouse(const QString &name)
    {
        const auto it = gatehouseStatements().find(name);
        if (it != gatehouseStatements().end())
            return it->second();
        // An unknown name adds no lines but leaves an error, so a typing mistake in the file fails
        // the test instead of shortening a statement.
        m_errors << QStringLiteral("no gatehouse statement ") + name;
        return {};
    }

    std::vector<Statement> m_statements;
    QStringList m_gatehouseNames;
    QStringList m_errors;
};

QString fixturePath()
{
    // The macro must expand to a string literal, since it is joined to the file name at compile
    // time.
    return QStringLiteral(KERVO_STATEMENT_FIXTURES "/system_statements.sql");
}

} // namespace

class TestStatementWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<EnterpriseFixture> m_fixture;
    // Declared after the fixture, so it is also destroyed before it if cleanupTestCase() does not
    // run.
    std::unique_ptr<Database> m_db;

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<EnterpriseFixture>();
        m_db = std::make_unique<Database>();
        m_db->setDatabaseName(QStringLiteral("Data_Base"));
        // The connection settings come from the fixture, which therefore has to exist first, and
        // they are set before open().
        m_db->setParams({QStringLiteral("SERVER NAME=") + m_fixture->path(),
                         QStringLiteral("USER NAME=") + m_fixture->user(),
                         QStringLiteral("PASSWORD=") + m_fixture->password(),
                         QStringLiteral("EXTENSION=") + EnterpriseFixture::extensionPath()});
        m_db->open();
    }

    void cleanupTestCase()
    {
        // The database goes first, while the fixture it was opened on still exists.
        m_db.reset();
        m_fixture.reset();
    }

    // Each gatehouse statement stands in the file on its own, so none escapes the walk.
    void everyGatehouseStatementIsListed()
    {
        const StatementFile file(fixturePath());
        QVERIFY2(file.errors().isEmpty(), qPrintable(file.errors()));
        for (const auto &entry : gatehouseStatements())
            QVERIFY2(file.gatehouseNames().contains(entry.first), qPrintable(entry.first));
    }

    void translatesAndPrepares_data()
    {
        QTest::addColumn<QString>("text");
        const StatementFile file(fixturePath());
        // A failed check leaves the data slot at once, so no rows are built from a file with
        // errors.
        QVERIFY2(file.errors().isEmpty(), qPrintable(file.errors()));
        for (const Statement &s : file.statements()) {
            QVERIFY2(!s.lines.isEmpty(), qPrintable(s.name + QStringLiteral(": no text")));
            QTest::newRow(qPrintable(s.name)) << s.lines.join(QLatin1Char('\n'));
        }
    }

    void translatesAndPrepares()
    {
        QFETCH(QString, text);
        // Declared outside the try block because the checks after it still need the translation.
        Translation t;
        try {
            t = translate(text, Dialect::Sqlite);
        } catch (const Error &e) {
            QFAIL(qPrintable(QStringLiteral("translation: ") + e.message()));
        }
        // An empty translation would otherwise pass without anything being prepared.
        QVERIFY(!t.statements.empty());
        for (const TranslatedStatement &s : t.statements) {
            try {
                // Preparing makes SQLite resolve tables, columns and functions without running the
                // statement, so the INSERT, UPDATE and DELETE texts leave the shared database
                // unchanged for later rows.
                const auto prepared = m_db->connection().connection().prepare(s.sql);
                // The placeholders SQLite counts must match the parameters the translator lists; a
                // difference would leave a value without a place or a place without a value.
                QCOMPARE(prepared->parameterCount(), int(s.params.size()));
            } catch (const Error &e) {
                QFAIL(qPrintable(QStringLiteral("prepare: ") + e.message() + QStringLiteral("\n") + s.sql));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestStatementWalk)
#include "tst_statement_walk.moc"
