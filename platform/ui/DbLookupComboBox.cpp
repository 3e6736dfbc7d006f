/*
 * Fills a combo box from the rows of a list query, adding one item per row in order, so that an
 * item's index is also its row number. The other methods rely on this to turn an index into a key
 * and a key into an index. A user's choice passes through choose(), which moves the list query and
 * writes the key to the bound field; changes in the data come back through showCurrent().
 */
#include "ui/DbLookupComboBox.h"

#include "ui/DataSource.h"
#include "format/DisplayFormat.h"
#include "ui/FieldLink.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include "db/Query.h"

namespace kui {

// A null matches only another null, so an empty field can select a list row whose key is null. An
// integer 5 and a float 5.0 match as numbers although their texts may differ.
bool sameKey(const kdb::Value &a, const kdb::Value &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

DbLookupComboBox::DbLookupComboBox(QWidget *parent) : QComboBox(parent), FieldBound(new FieldLink(this))
{
    m_link->onDataChanged = [this](bool) { showCurrent(); };
    connect(this, &QComboBox::activated, this, [this](int index) { guarded(this, [&] { choose(index); }); });
}

void DbLookupComboBox::setListSource(DataSource *source)
{
    for (const auto &c : m_listConnections)
        disconnect(c);
    m_listConnections.clear();
    m_listSource = source;
    if (source) {
        // A data change only selects again; a layout change rebuilds the items.
        m_listConnections << connect(source, &DataSource::dataChanged, this, [this] { showCurrent(); });
        if (source->dataSet())
            m_listConnections << connect(source->dataSet()->notifier(), &kdb::QueryNotifier::layoutChanged, this,
                                         [this] { fill(); });
    }
    fill();
}

void DbLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    fill();
}

void DbLookupComboBox::setListField(const QString &name)
{
    m_listField = name;
    fill();
}

void DbLookupComboBox::fill()
{
    // Clearing and adding items changes the current index, which listeners must not take for a
    // choice.
    const QSignalBlocker block(this);
    clear();
    if (!m_listSource || !m_listSource->isActive())
        return;
    kdb::Query *q = m_listSource->dataSet();
    const kdb::Field *list = q->findField(m_listField);
    if (!list)
        return;
    for (int row = 0; row < q->recordCount(); ++row)
        addItem(displayText(q->cell(row, list->index()), list->displayFormat));
    showCurrent();
}

void DbLookupComboBox::showCurrent()
{
    const QSignalBlocker block(this);
    // A bound box shows the row of its field's key; an unbound one follows the list query's
    // current row.
    if (m_link->field()) {
        setCurrentIndex(rowOfKey(m_link->value()));
        return;
    }
    setCurrentIndex(m_listSource && m_listSource->isActive() ? m_listSource->dataSet()->recNo() : -1);
}

int DbLookupComboBox::rowOfKey(const kdb::Value &key) const
{
    if (!m_listSource || !m_listSource->isActive())
        return -1;
    const kdb::Query *q = m_listSource->dataSet();
    kdb::Field *keyField = const_cast<kdb::Query *>(q)->findField(m_keyField);
    if (!keyField)
        return -1;
    // A linear search; with duplicate keys the first row wins.
    for (int row = 0; row < q->recordCount(); ++row)
        if (sameKey(q->cell(row, keyField->index()), key))
            return row;
    return -1;
}

void DbLookupComboBox::choose(int index)
{
    if (!m_listSource || !m_listSource->isActive() || index < 0)
        return;
    if (m_link->field() && !m_link->canModify()) {
        beep();
        // The box already shows the item picked, so it is set back to the stored key.
        showCurrent();
        return;
    }
    // Read before the move, so that nothing the move sets off can alter the key to be written.
    const kdb::Value key = keyAt(index);
    m_listSource->dataSet()->moveTo(index);
    if (m_link->field())
        m_link->write(key);
}

kdb::Value DbLookupComboBox::keyValue() const
{
    return keyAt(currentIndex());
}

kdb::Value DbLookupComboBox::keyAt(int index) const
{
    if (index < 0 || !m_listSource || !m_listSource->isActive())
        return {};
    kdb::Query *q = m_listSource->dataSet();
    const kdb::Field *keyField = q->findField(m_keyField);
    return keyField && index < q->recordCount() ? q->cell(index, keyField->index()) : kdb::Value();
}

void DbLookupComboBox::setKeyValue(const kdb::Value &key)
{
    const int row = rowOfKey(key);
    if (row < 0) {
        const QSignalBlocker block(this);
        setCurrentIndex(-1);
        return;
    }
    choose(row);
    const QSignalBlocker block(this);
    setCurrentIndex(row);
}

} // namespace kui
