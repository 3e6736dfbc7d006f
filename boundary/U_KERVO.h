#pragma once

#include "db/Value.h"

#include <QImage>
#include <QString>
#include <QVariant>

#include <optional>

namespace kdb {
class Query;
}

// The small routines every screen uses to ask the database about the session it runs in.
// Each builds its own short-lived query on "Data_Base", runs one statement and releases
// it, also after a failure; nothing is cached between calls.

// The company's name with a-z in upper case (accented letters stay as stored), or
// "<Todas>" for a code of 0 or less. Database errors pass to the caller.
QString NomeDaEmpresa(double codigoEmpresa);

// The current company's logo, or nothing (no company, no logo, unreadable picture): never
// throws.
std::optional<QImage> LogotipoEmpresa();

QString UsuarioBanco();

// The current company code as a 32-bit integer (0 when none is current).
QVariant EmpresaAtual();

// The sequence's next value. Any failure becomes "Sequence <name> não existe!".
double ProximaSequencia(const QString &sequenceName);

kdb::DateTime DataHoraServidor();

// Whether the query's current record holds changes not yet written.
bool RegistroAlterado(kdb::Query *query);

// A copy of whenTrue or whenFalse; throws when the condition is not a Boolean.
QVariant IIF(const QVariant &condition, const QVariant &whenTrue, const QVariant &whenFalse);

// Reads the host's session parameters and deletes them: "NAME=value" lines, each ended by
// CR LF.
QString LeParametrosSessao();
