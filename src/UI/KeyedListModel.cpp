#include "UI/KeyedListModel.h"

#include <QMetaProperty>
#include <QSet>

namespace orvane {

namespace {

constexpr int kRowRole = Qt::UserRole;
constexpr int kFirstPropertyRole = Qt::UserRole + 1;

} // namespace

KeyedListModel::KeyedListModel(const QMetaObject& gadget, const char* keyProperty, QObject* parent)
    : QAbstractListModel(parent)
    , m_gadget(gadget)
    , m_keyIndex(gadget.indexOfProperty(keyProperty))
{
    Q_ASSERT(m_keyIndex >= 0);
}

QString KeyedListModel::keyOf(const QVariant& row) const
{
    return m_gadget.property(m_keyIndex).readOnGadget(row.constData()).toString();
}

void KeyedListModel::updateRows(QList<QVariant> rows)
{
    const qsizetype countBefore = m_rows.size();
    QList<QString> keys;
    keys.reserve(rows.size());
    for (const QVariant& row : rows)
        keys.append(keyOf(row));
    // The same rows in the same order, as after an edit of one of them: only
    // the changed rows are told, without looking for moves.
    if (keys == m_keys) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (!(m_rows[i] == rows[i])) {
                m_rows[i] = std::move(rows[i]);
                const QModelIndex at = index(static_cast<int>(i));
                emit dataChanged(at, at);
            }
        }
        return;
    }
    const QSet<QString> wanted(keys.cbegin(), keys.cend());

    // Rows that go, in runs from the end so the indexes ahead stay valid.
    for (qsizetype last = m_keys.size() - 1; last >= 0;) {
        if (wanted.contains(m_keys[last])) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_keys[first - 1]))
            --first;
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(last));
        m_rows.remove(first, last - first + 1);
        m_keys.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // What is left is in the list already; walk the new order and move or
    // insert each row into its place.
    const QSet<QString> before(m_keys.cbegin(), m_keys.cend());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i < m_keys.size() && m_keys[i] == keys[i]) {
            if (!(m_rows[i] == rows[i])) {
                m_rows[i] = rows[i];
                const QModelIndex at = index(static_cast<int>(i));
                emit dataChanged(at, at);
            }
            continue;
        }
        const qsizetype from = m_keys.indexOf(keys[i], i + 1);
        if (from >= 0) {
            beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(i));
            m_keys.move(from, i);
            m_rows.move(from, i);
            endMoveRows();
            if (!(m_rows[i] == rows[i])) {
                m_rows[i] = rows[i];
                const QModelIndex at = index(static_cast<int>(i));
                emit dataChanged(at, at);
            }
            continue;
        }
        // New rows side by side arrive as one insertion: a list filled
        // from nothing is one signal, not one per row.
        qsizetype end = i + 1;
        while (end < rows.size() && !before.contains(keys[end]))
            ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        for (qsizetype k = i; k < end; ++k) {
            m_keys.insert(k, keys[k]);
            m_rows.insert(k, rows[k]);
        }
        endInsertRows();
        i = end - 1;
    }
    // Only rows of a key given twice can be left over.
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, static_cast<int>(rows.size()), static_cast<int>(m_rows.size() - 1));
        m_rows.resize(rows.size());
        m_keys.resize(rows.size());
        endRemoveRows();
    }
    if (m_rows.size() != countBefore)
        emit countChanged();
}

QVariant KeyedListModel::get(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : QVariant();
}

int KeyedListModel::indexOf(const QString& key) const
{
    return static_cast<int>(m_keys.indexOf(key));
}

int KeyedListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QVariant& row = m_rows[index.row()];
    if (role == kRowRole)
        return row;
    const int property = role - kFirstPropertyRole;
    if (property < 0 || property >= m_gadget.propertyCount())
        return {};
    return m_gadget.property(property).readOnGadget(row.constData());
}

QHash<int, QByteArray> KeyedListModel::roleNames() const
{
    QHash<int, QByteArray> names{{kRowRole, QByteArrayLiteral("row")}};
    for (int i = 0; i < m_gadget.propertyCount(); ++i)
        names.insert(kFirstPropertyRole + i, m_gadget.property(i).name());
    return names;
}

} // namespace orvane
