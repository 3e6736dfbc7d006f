#pragma once

#include "db/Driver.h"
#include "db/Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kdb {

class Database;
class Query;
class UpdateSql;
struct Translation;
enum class Dialect;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateKind { Modify, Insert, Delete };

// A field of the query's current record. Fields belong to the query and stay valid while
// it is open; reading one in edit or insert state gives the value being edited.
class Field
{
public:
    Field(Query *query, int index, QString name, FieldType type);

    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int index() const { return m_index; }
    bool isBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }

    Value value() const;
    // The value the record was read with (null for a record being inserted).
    Value oldValue() const;
    // Only while editing or inserting; throws UsageError otherwise.
    void setValue(const Value &v);
    void clear() { setValue(Value()); }
    // Set when a memo or binary field is written during the current edit.
    bool isModified() const;
    // How many characters the column this text is written to holds (the update object's
    // table); 0 when unknown or unlimited.
    int maxLength() const;

    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().toString(); }
    double asFloat() const { return value().toDouble(); }
    qint64 asInteger() const { return value().toInteger(); }
    DateTime asDateTime() const { return value().toDateTime(); }
    QByteArray asBytes() const { return value().toBytes(); }

    // Display attributes the screens set on the field.
    QString displayLabel;
    QString displayFormat;
    int displayWidth = 0;
    bool visible = true;
    bool readOnly = false;

private:
    friend class Query;
    Query *m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
};

// What a query tells the controls that show it. The query's own events (before post,
// after open ...) are callbacks that may throw to abort an operation; these are
// notifications for any number of observers, and never abort anything.
class QueryNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void stateChanged();          // open, close, edit, insert, post, cancel
    void recordChanged(int row);  // a record's values changed
    void layoutChanged();         // rows added, removed or reread
    void currentChanged(int row); // the cursor moved
    // A post is about to begin: controls holding typed text write it into the record now.
    void aboutToPost();
};

// A parameterised statement on a named connection, with typed fields, navigation, edit
// states and cached updates. The statement is Oracle SQL; the engine translates it for
// the connection's driver. Every failure throws (DatabaseError, TranslationError,
// UsageError); events may throw to abort the operation they precede.
class Query : public QObject
{
    Q_OBJECT
public:
    explicit Query(const QString &databaseName = QStringLiteral("Data_Base"), QObject *parent = nullptr);
    ~Query() override;

    // The statement as a list of lines; changing it closes the query.
    const QStringList &sql() const { return m_sql; }
    void setSql(const QStringList &lines);
    void setSql(const QString &text);
    void addSql(const QString &line);
    QString sqlText() const { return m_sql.join(QLatin1Char('\n')); }

    const QString &databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name);
    Database *database() const;

    // Parameters by name, without regard to case. A parameter without a value binds null.
    void setParam(const QString &name, const Value &value);
    Value param(const QString &name) const;
    QStringList paramNames() const;

    void open();
    void close();
    void execSql();
    void refresh(); // close and open keeping the position where the row still exists
    bool isOpen() const { return m_state != DataSetState::Inactive; }
    DataSetState state() const { return m_state; }
    qint64 rowsAffected() const { return m_rowsAffected; }

    int fieldCount() const { return int(m_fields.size()); }
    Field &field(int index) { return *m_fields.at(index); }
    Field *findField(const QString &name);
    Field &fieldByName(const QString &name); // throws UsageError when missing

    // Navigation over the records held.
    int recordCount() const;
    int recNo() const { return m_current; } // 0-based; -1 when empty
    bool isEmpty() const { return recordCount() == 0; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);
    // A cell of any record, without moving (the grids read through it).
    Value cell(int row, int column) const;

    void edit();
    void insert(); // before the current record
    void append();
    void post();
    void cancel();
    void remove();

    // Cached updates: edits stay in memory until applyUpdates runs the update object.
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    void setUpdateObject(UpdateSql *u) { m_updateObject = u; }
    bool updatesPending() const;
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // Events.
    std::function<void(Query &)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(Query &)> beforeInsert, afterInsert, onNewRecord;
    std::function<void(Query &)> beforeEdit, afterEdit, beforePost, afterPost;
    std::function<void(Query &)> beforeCancel, afterCancel, beforeDelete, afterDelete;
    std::function<void(Query &)> afterScroll;

    // The notifications for the controls that show the query.
    QueryNotifier *notifier() const { return m_notifier; }

private:
    friend class Field;
    friend class UpdateSql;
    struct Change
    {
        UpdateKind kind;
        std::vector<Value> old; // as read; empty for an inserted record
    };
    struct Row
    {
        std::vector<Value> values;
        std::unique_ptr<Change> change;
    };

    void requireOpen() const;
    void fetchAll(DriverStatement &stmt, const TranslatedStatement &ts);
    void bindAll(DriverStatement &stmt, const TranslatedStatement &ts) const;
    void setCurrent(int row);
    void beginEditBuffer();
    const std::vector<Value> &oldValuesOf(int row) const;
    void setStateSignal(DataSetState s);
    // The text's translation for a dialect, kept until the text changes.
    std::shared_ptr<const Translation> translation(Dialect target) const;

    QStringList m_sql;
    mutable std::shared_ptr<const Translation> m_translation;
    mutable std::optional<Dialect> m_translationTarget;
    QString m_databaseName;
    std::vector<std::pair<QString, Value>> m_paramValues;

    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
    std::vector<QString> m_columnNames; // as the statement named them, before any "_1"
    std::vector<Row> m_rows;
    std::vector<std::vector<Value>> m_deleted; // cached deletes: values as read
    int m_current = -1;
    bool m_eof = true;
    qint64 m_rowsAffected = 0;

    // The record being edited or inserted.
    std::vector<Value> m_buffer;
    std::vector<bool> m_bufferModified;
    int m_insertedRow = -1;

    bool m_cachedUpdates = false;
    QueryNotifier *m_notifier; // a child of the query
    UpdateSql *m_updateObject = nullptr;
};

} // namespace kdb
