#pragma once

#include "ui/DataSource.h"
#include "ui/FieldBound.h"
#include "db/Value.h"

#include <QComboBox>
#include <QPointer>

namespace kui {

// A drop-down list of the rows of a list source: it shows the list field and stands for
// the key field. Choosing an item moves the list source to that row and, when the box is
// bound to a data field, writes the key into it.
class DbLookupComboBox : public QComboBox, public FieldBound
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    void setListSource(DataSource *source);
    void setKeyField(const QString &name);
    void setListField(const QString &name);

    // Optional: the field that holds the chosen key.

    // The key of the chosen row; null when none is chosen.
    kdb::Value keyValue() const;
    // Chooses the row with that key as the user's choice does (none when no row has it).
    // Errors of the queries propagate.
    void setKeyValue(const kdb::Value &key);

private:
    void fill();
    void choose(int index);
    void showCurrent();
    int rowOfKey(const kdb::Value &key) const;
    kdb::Value keyAt(int row) const;

    QPointer<DataSource> m_listSource;
    QString m_keyField;
    QString m_listField;
    QList<QMetaObject::Connection> m_listConnections;
};

// Key values compare by number when both are numbers, else by text.
bool sameKey(const kdb::Value &a, const kdb::Value &b);

} // namespace kui
