#include "enterprise/extension/ErrorMessages.h"

#include <QStringList>

namespace enterprise::ext {

namespace {

// What of the raw text after the marker fills %1 of the message.
enum class Detail {
    None,
    ColumnNames, // "KERVO_PEC.CONTROLE_VEICULO.MOTIVO, ..." gives "MOTIVO, ..."
    RestOfLine,  // the rest of the line as it stands
};

struct ErrorRule
{
    const char *marker; // found anywhere in the raw text, letter case ignored
    Detail detail;
    const char *message;
};

// The same words as the gatehouse's own check, which this index backs when two
// workstations store one plate at the same moment.
const char kPendingPlate[] = "Já existe um veículo cadastrado com esta mesma placa, que ainda não "
                             "possui Data de Saída! Por favor, verifique!";
const char kDuplicate[] = "Registro duplicado: já existe um registro com o mesmo valor em %1.";
const char kDuplicateKey[] = "Registro duplicado: já existe um registro com esta mesma chave.";
const char kParentMissing[] = "Não é possível gravar: o registro faz referência a um cadastro que não existe, "
                              "ou existem registros que dependem dele.";
const char kRequired[] = "É obrigatório informar o campo %1.";
const char kRequiredAny[] = "É obrigatório informar todos os campos obrigatórios.";
const char kTooLarge[] = "O valor informado é grande demais para o campo %1.";
const char kTooLargeAny[] = "O valor informado é grande demais para o campo.";
const char kNotAllowed[] = "O valor informado não é permitido (%1).";
const char kBusy[] = "O banco de dados está ocupado por outro usuário.\n"
                     "Aguarde alguns instantes e tente novamente.";
const char kConnectionLost[] = "A conexão com o banco de dados foi perdida.\n"
                               "Feche o sistema e entre novamente.";
const char kInvalidLogon[] = "Usuário ou senha inválidos.";

// The first rule whose marker occurs wins: a rule for one constraint stands before the
// generic rule of its kind (a unique index of its own, such as one on the plates of
// pending movements, goes above "UNIQUE constraint failed").
const ErrorRule kRules[] = {
    {"KERVO_PEC.UK_CONTROLE_VEICULO_PENDENTE", Detail::None, kPendingPlate},
    {"UNIQUE constraint failed: ", Detail::ColumnNames, kDuplicate},
    {"unique constraint", Detail::None, kDuplicateKey},
    {"FOREIGN KEY constraint failed", Detail::None, kParentMissing},
    {"ORA-02291", Detail::None, kParentMissing},
    {"ORA-02292", Detail::None, kParentMissing},
    {"NOT NULL constraint failed: ", Detail::ColumnNames, kRequired},
    {"ORA-01400", Detail::None, kRequiredAny},
    {"CHECK constraint failed: TAMANHO_", Detail::RestOfLine, kTooLarge},
    {"ORA-12899", Detail::None, kTooLargeAny},
    {"CHECK constraint failed: ", Detail::RestOfLine, kNotAllowed},
    {"database is locked", Detail::None, kBusy},
    {"database table is locked", Detail::None, kBusy},
    {"ORA-00054", Detail::None, kBusy},
    {"disk I/O error", Detail::None, kConnectionLost},
    {"unable to open database file", Detail::None, kConnectionLost},
    {"ORA-03113", Detail::None, kConnectionLost},
    {"ORA-03114", Detail::None, kConnectionLost},
    {"ORA-03135", Detail::None, kConnectionLost},
    {"ORA-01017", Detail::None, kInvalidLogon},
};

QString columnNames(const QString &qualified)
{
    QStringList names;
    for (const QString &item : qualified.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = item.trimmed();
        names.append(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1));
    }
    return names.join(QStringLiteral(", "));
}

QString detailOf(const QString &raw, qsizetype markerEnd, Detail detail)
{
    const qsizetype lineEnd = raw.indexOf(QLatin1Char('\n'), markerEnd);
    const QString rest = raw.mid(markerEnd, lineEnd < 0 ? -1 : lineEnd - markerEnd).trimmed();
    return detail == Detail::ColumnNames ? columnNames(rest) : rest;
}

} // namespace

QString readableErrorMessage(const QString &raw)
{
    for (const ErrorRule &rule : kRules) {
        const QString marker = QString::fromUtf8(rule.marker);
        const qsizetype at = raw.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        QString message = QString::fromUtf8(rule.message);
        if (rule.detail != Detail::None)
            message = message.arg(detailOf(raw, at + marker.size(), rule.detail));
        return message;
    }
    return raw;
}

} // namespace enterprise::ext
