#pragma once

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <optional>

// What went wrong in the database, as the engine tells it: by the error's kind, the
// server's SQLSTATE or SQLite's result code, and an Oracle code in the text.
enum class EngineFailure {
    NotEngine, // the system's own message, or one the enterprise's routines raised for the user
    Syntax,
    InvalidStatement,
    MissingTable,
    MissingColumn,
    MissingFunction, // or none of that name takes these arguments
    MissingObject,
    TypeMismatch,
    InvalidNumber,
    InvalidDate,
    NumberOutOfRange,
    DivisionByZero,
    InvalidValue,
    Duplicate,
    Constraint,
    RecordChanged,
    Busy,
    ReadOnly,
    DiskFull,
    OutOfResources,
    StorageFailure,
    Corrupt,
    CannotConnect,
    ConnectionLost,
    InvalidLogon,
    NoPermission,
    TransactionUndone,
    Canceled,
    LimitExceeded,
    Untranslatable,
    Other,
};

struct EngineFailureInfo
{
    EngineFailure failure = EngineFailure::NotEngine;
    QString object; // the missing table, column or function, when the text names it
};

EngineFailureInfo classifyEngineError(const std::exception &error);

// The operator's message for an error of the database engine, in the active language, for
// the errors whose raw text the enterprise database leaves as it was. The context of the
// translations is this class.
class EngineErrorMessage
{
    Q_DECLARE_TR_FUNCTIONS(EngineErrorMessage)

public:
    // None for an error that is not the engine's: its text is meant for the user as it is.
    static std::optional<QString> forError(const std::exception &error);
    static QString forFailure(const EngineFailureInfo &info);
};
