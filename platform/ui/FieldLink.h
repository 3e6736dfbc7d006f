#pragma once

#include "ui/DataSource.h"
#include "db/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace kdb {
class Field;
}

namespace kui {

// The tie of one data-aware control to one field of a data source. The control reloads
// through onDataChanged, and writes its pending text through onUpdateRecord when the
// record is about to be written.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QObject *control);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source);
    void setDataField(const QString &name);

    kdb::Field *field() const;
    kdb::Value value() const;
    bool isEditing() const;
    // Whether typing may change the field: active, field present and writable, the record
    // editable (already editing, or autoEdit on).
    bool canModify() const;
    // Puts the record in edit state; false when it cannot be.
    bool edit();
    // Before a keystroke changes the control's text: beeps when the field cannot be
    // changed, otherwise puts the record in edit state (an error there reaches the error
    // handler). True when the keystroke may go on.
    bool beginTyping();
    // Writes into the field (editing first). Throws the query's conversion and usage errors.
    void write(const kdb::Value &value);

    // Reload the control. `keepPending` is true when only a value of the record being
    // edited changed, so the control keeps text the user is still typing.
    std::function<void(bool keepPending)> onDataChanged;
    std::function<void()> onUpdateRecord;

private:
    void reconnect();

    QPointer<DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kui
