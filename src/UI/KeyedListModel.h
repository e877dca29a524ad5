#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QMetaObject>
#include <QVariant>

namespace orvane {

// A list for the views whose rows are values of one gadget type, each known
// by a key property. update() turns the rows shown into the new ones with
// removals, moves, insertions and changes of single rows, never a reset, so
// a list view keeps its scroll position, its current row and the row under
// the pointer when one row changes. Each property of the gadget is a role of
// the same name; the role "row" is the whole value.
class KeyedListModel final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    KeyedListModel(const QMetaObject& gadget, const char* keyProperty, QObject* parent = nullptr);

    template <typename T>
    void update(const QList<T>& rows)
    {
        QList<QVariant> values;
        values.reserve(rows.size());
        for (const T& row : rows)
            values.append(QVariant::fromValue(row));
        updateRows(std::move(values));
    }
    void updateRows(QList<QVariant> rows);

    int count() const { return static_cast<int>(m_rows.size()); }
    // The row's value; invalid outside the list.
    Q_INVOKABLE QVariant get(int row) const;
    // The row holding `key`, or -1.
    Q_INVOKABLE int indexOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QString keyOf(const QVariant& row) const;

    const QMetaObject& m_gadget;
    int m_keyIndex;
    QList<QVariant> m_rows;
    QList<QString> m_keys;
};

} // namespace orvane
