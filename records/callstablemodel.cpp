/*
 * Presents stored calls as a flat table while holding only their rowids, and reads the texts on
 * demand. A fill puts the ids in ids_ and, when sorted, one comparable key per id in keys_; the
 * two vectors must stay parallel, because newly stored calls find their place by binary search in
 * keys_. Cell texts pass through fetch and its cache, while the exports use a separate reader with
 * its own copy of the ids. Fills and sorts do their database reads before they change the list, so
 * a failed read leaves it standing. The cache is keyed by rowid alone, so it must be emptied
 * whenever dbPath_ changes.
 */
#include "records/callstablemodel.h"

#include "records/callrecorddb.h"
#include "records/callrecords.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace halvane {

namespace {

// Rows read around the one a view asks for.
constexpr int kBlockBefore = 64;
// With the 64 rows before, one read covers at most 256 rows: asking for row 1000 reads 936 to
// 1191, and row 10 reads 0 to 201.
constexpr int kBlockAfter = 192;
// The cache is emptied when it holds more rows than this.
constexpr int kCacheRows = 20000;
// Below this many listed rows the sort reads the rows themselves, above it one column of all.
constexpr std::size_t kPointReads = 2000;

} // namespace

CallsTableModel::CallsTableModel(CallRecords &records, QObject *parent) : QAbstractTableModel(parent), records_(records)
{
}

QModelIndex CallsTableModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // The finaliser of a 64-bit mixer: neighbouring cells get unrelated ids.
    std::uint64_t x = (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(column);
    // Each step can be undone, so with 64-bit pointers no two cells share an id. The result
    // depends on row and column alone, which matters because Qt compares the id when it compares
    // two indexes.
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return createIndex(row, column, quintptr(x));
}

int CallsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(ids_.size());
}

int CallsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kCdrColumns;
}

QVariant CallsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(ids_.size()) || index.column() >= kCdrColumns)
        return {};
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return {};
    const CdrColumns *row = fetch(index.row());
    return row ? (*row)[std::size_t(index.column())] : QString();
}

QVariant CallsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        && section >= 0 && section < kCdrColumns)
        return cdrColumnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The caller must have checked the row. The pointer leads into cache_ and may dangle after the
// next fetch, so callers copy what they need at once.
const CdrColumns *CallsTableModel::fetch(int row) const
{
    const qint64 id = ids_[std::size_t(row)];
    auto it = cache_.constFind(id);
    if (it != cache_.constEnd())
        return &*it;
    if (dbPath_.isEmpty())
        return nullptr;
    // The database the list was read from, also once another gateway's is in use.
    CallRecordDb &db = records_.databaseAt(dbPath_);
    // Emptied before the read, not after it, so the block about to be read survives. The cache can
    // therefore pass the limit by about one block.
    if (cache_.size() > kCacheRows)
        cache_.clear();
    const int from = std::max(0, row - kBlockBefore);
    const int to = std::min(int(ids_.size()), row + kBlockAfter);
    std::vector<qint64> want;
    want.reserve(std::size_t(to - from));
    for (int r = from; r < to; ++r) {
        if (!cache_.contains(ids_[std::size_t(r)]))
            want.push_back(ids_[std::size_t(r)]);
    }
    db.readCalls(want, cache_);
    // The blank entry for a call that was not found is cached too, so repainting the row doesn't
    // ask the database again until the cache is emptied.
    it = cache_.constFind(id);
    if (it == cache_.constEnd())
        it = cache_.insert(id, CdrColumns{}); // gone from the database
    return &*it;
}

CdrColumns CallsTableModel::rowTexts(int row) const
{
    if (row < 0 || row >= int(ids_.size()))
        return {};
    const CdrColumns *r = fetch(row);
    return r ? *r : CdrColumns{};
}

// The returned reader works on its own copy of the ids and the path, so later sorting or filling
// doesn't disturb an export under way. Copies of the reader share one position through the shared
// state. It holds a plain pointer to the CallRecords, which must outlive it.
RowSource CallsTableModel::rows() const
{
    struct State {
        std::vector<qint64> ids;
        std::size_t next = 0;
        QHash<qint64, CdrColumns> block;
        QString dbPath;
    };
    auto st = std::make_shared<State>();
    st->ids = ids_;
    st->dbPath = dbPath_;
    CallRecords *records = &records_;
    return [st, records](QStringList &row) {
        constexpr std::size_t kBlock = 512;
        if (st->next >= st->ids.size())
            return false;
        const qint64 id = st->ids[st->next];
        // Rows are taken strictly forwards, so the old block can be dropped: 1000 calls are read
        // as 0 to 511 and 512 to 999. A call no longer stored is in no block; it causes a new read
        // from its own place and comes out as empty texts.
        if (!st->block.contains(id)) {
            st->block.clear();
            if (!st->dbPath.isEmpty()) {
                CallRecordDb &db = records->databaseAt(st->dbPath);
                const std::size_t end = std::min(st->ids.size(), st->next + kBlock);
                db.readCalls(std::vector<qint64>(st->ids.begin() + qsizetype(st->next), st->ids.begin() + qsizetype(end)),
                             st->block);
            }
        }
        ++st->next;
        const CdrColumns cols = st->block.value(id);
        row.clear();
        for (const QString &v : cols)
            row << v;
        return true;
    };
}

// ---- fills --------------------------------------------------------------------------------------

bool CallsTableModel::load(int filterColumn, const QString &value)
{
    // Everything is gathered in local vectors first, and the members change only between the reset
    // calls, so each early return leaves the list whole.
    CallRecordDb &db = records_.database();
    std::vector<qint64> ids;
    std::vector<QString> keys;
    if (sorted_ && sortColumn_ >= 0) {
        // The rows and their sort column in one read.
        std::optional<std::vector<std::pair<qint64, QString>>> rows = db.callColumn(sortColumn_, filterColumn, value);
        if (!rows)
            return false;
        ids.reserve(rows->size());
        keys.reserve(rows->size());
        try {
            for (auto &[id, text] : *rows) {
                ids.push_back(id);
                keys.push_back(listsort::comparableKey(text, sortType_));
            }
            applySort(ids, keys);
        } catch (const std::exception &) {
            // A key that cannot be made: the rows stand in arrival order and sorting is off
            // until the sorter's next click.
            ids.clear();
            // ids was emptied and is built anew from rows, because the failure may have come after
            // only part of it was filled.
            for (const auto &row : *rows)
                ids.push_back(row.first);
            keys.clear();
            sorted_ = false;
        }
    } else {
        std::optional<std::vector<qint64>> all = db.callIds(filterColumn, value);
        if (!all)
            return false;
        ids = std::move(*all);
    }
    beginResetModel();
    // The path is kept with the ids because rowids mean something only within their own database.
    // The filter is kept for reload.
    dbPath_ = db.path();
    ids_ = std::move(ids);
    keys_ = std::move(keys);
    cache_.clear();
    filterColumn_ = filterColumn;
    filterValue_ = value;
    endResetModel();
    return true;
}

bool CallsTableModel::reload()
{
    // Reads the database in use now, which need not be the one the list came from.
    return load(filterColumn_, filterValue_);
}

void CallsTableModel::clear()
{
    // Path, filter and sort settings stay, so reload can still repeat the last fill and calls of
    // the same database can join the empty list.
    beginResetModel();
    ids_.clear();
    keys_.clear();
    cache_.clear();
    endResetModel();
}

void CallsTableModel::appendStored(const QString &dbPath, const std::vector<qint64> &ids)
{
    // Done even when ids is empty, so a change of database always drops the former rows. The
    // filter goes with them, and a later reload lists every call.
    if (dbPath != dbPath_) {
        beginResetModel();
        ids_.clear();
        keys_.clear();
        cache_.clear();
        dbPath_ = dbPath;
        filterColumn_ = -1;
        filterValue_.clear();
        endResetModel();
    }
    if (ids.empty())
        return;
    // Each insertion costs the view in proportion to what it holds on to (its persistent indexes
    // and, with assistive technology, one accessible cell per cell a screen reader asked for), not
    // to what is listed. So the calls of one arrival go in with one insertion per place they take.
    const bool keepOrder = sorted_ && sortColumn_ >= 0 && keys_.size() == ids_.size();
    // The binary search needs a key for each listed row. If keys_ is not as long as ids_, for
    // instance when sorting was switched on but no sort has run yet, the calls go to the end.
    if (!keepOrder) {
        const int first = int(ids_.size());
        // Qt expects the last row inclusive: 3 calls joining 10 rows are announced as 10 to 12.
        beginInsertRows({}, first, first + int(ids.size()) - 1);
        ids_.insert(ids_.end(), ids.begin(), ids.end());
        if (sorted_)
            keys_.clear();
        endInsertRows();
        return;
    }
    std::vector<QString> newKeys;
    try {
        newKeys = keysOf(ids, sortColumn_, sortType_);
    } catch (const std::exception &) {
        // Without keys the calls still join, each with an empty key. That places them first in
        // ascending and last in descending order, and keeps keys_ parallel to ids_.
        newKeys.clear();
    }
    struct Joining {
        std::size_t at; // the listed row it goes before (before any of this arrival joined)
        QString key;
        qint64 id;
    };
    const auto less = [this](const QString &a, const QString &b) { return keyLess(a, b); };
    std::vector<Joining> joining;
    joining.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        QString key = i < newKeys.size() ? newKeys[i] : QString();
        // After every listed row of an equal key: rows of one key keep their arrival order.
        const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, less);
        joining.push_back({std::size_t(at - keys_.begin()), std::move(key), ids[i]});
    }
    // In the list's order: by place, then by key, equal keys in arrival order.
    std::stable_sort(joining.begin(), joining.end(), [&](const Joining &a, const Joining &b) {
        return a.at != b.at ? a.at < b.at : keyLess(a.key, b.key);
    });
    // Places were found before anything joined, so each is shifted by the rows already added. With
    // listed keys a, c, c and arrivals c and b, the places are 3 and 1; b goes in at row 1, then c
    // at 3 + 1 = 4, giving a, b, c, c, c.
    std::size_t added = 0;
    for (std::size_t from = 0; from < joining.size();) {
        std::size_t to = from + 1;
        while (to < joining.size() && joining[to].at == joining[from].at)
            ++to;
        const std::size_t row = joining[from].at + added;
        const std::size_t count = to - from;
        beginInsertRows({}, int(row), int(row + count) - 1);
        // Room is made with placeholder ids, which are all overwritten before endInsertRows, when
        // views may start asking for the new rows.
        ids_.insert(ids_.begin() + qsizetype(row), count, 0);
        keys_.insert(keys_.begin() + qsizetype(row), count, QString());
        for (std::size_t k = 0; k < count; ++k) {
            ids_[row + k] = joining[from + k].id;
            keys_[row + k] = std::move(joining[from + k].key);
        }
        endInsertRows();
        added += count;
        from = to;
    }
}

// ---- sorting ------------------------------------------------------------------------------------

bool CallsTableModel::keyLess(const QString &a, const QString &b) const
{
    // Descending swaps the operands instead of negating the result, so equal keys are still not
    // less than each other, as the standard sorts and searches require.
    return sortOrder_ == Qt::AscendingOrder ? a < b : b < a;
}

std::vector<QString> CallsTableModel::keysOf(const std::vector<qint64> &ids, int column, std::int32_t type) const
{
    std::vector<QString> keys;
    if (ids.empty())
        return keys;
    if (dbPath_.isEmpty())
        throw std::runtime_error("no database");
    CallRecordDb &db = records_.databaseAt(dbPath_);
    keys.reserve(ids.size());
    if (ids.size() < kPointReads) {
        QHash<qint64, CdrColumns> rows;
        // A failed read throws instead of giving blank keys, which would pass for real ones and
        // scramble the order. A single call missing from the result gets the key of an empty text.
        if (!db.readCalls(ids, rows))
            throw std::runtime_error("calls not read");
        for (qint64 id : ids)
            keys.push_back(listsort::comparableKey(rows.value(id)[std::size_t(column)], type));
        return keys;
    }
    const std::optional<QHash<qint64, QString>> values = db.columnByRow(column);
    if (!values)
        throw std::runtime_error("calls not read");
    for (qint64 id : ids)
        keys.push_back(listsort::comparableKey(values->value(id), type));
    return keys;
}

void CallsTableModel::applySort(std::vector<qint64> &ids, std::vector<QString> &keys) const
{
    // Positions are sorted rather than the data, so ids and keys can be rearranged alike. Ids 5,
    // 6, 7 with keys c, a, b give the order 1, 2, 0 and the ids 6, 7, 5 when ascending.
    std::vector<std::size_t> order(ids.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keyLess(keys[a], keys[b]); });
    std::vector<qint64> sortedIds;
    std::vector<QString> sortedKeys;
    sortedIds.reserve(ids.size());
    sortedKeys.reserve(keys.size());
    for (std::size_t i : order) {
        sortedIds.push_back(ids[i]);
        sortedKeys.push_back(std::move(keys[i]));
    }
    ids = std::move(sortedIds);
    keys = std::move(sortedKeys);
}

void CallsTableModel::sortRows(int column, std::int32_t type, Qt::SortOrder order)
{
    if (column < 0 || column >= kCdrColumns)
        throw std::out_of_range("no such column");
    std::vector<qint64> ids = ids_;
    // Rows of equal keys stand in arrival order whichever way the list is sorted.
    std::sort(ids.begin(), ids.end());
    std::vector<QString> keys = keysOf(ids, column, type); // throws before anything changes
    const Qt::SortOrder previous = sortOrder_;
    // keyLess reads the member, so the new order is lent to it for this sort and then taken back
    // until the layout change has been announced.
    sortOrder_ = order;
    applySort(ids, keys);
    sortOrder_ = previous;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read only after the announcement, since views may make persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    std::vector<qint64> beforeIds;
    beforeIds.reserve(std::size_t(before.size()));
    for (const QModelIndex &i : before)
        beforeIds.push_back(ids_[std::size_t(i.row())]);
    // The cache can stay, because it goes by rowid and not by row.
    ids_ = std::move(ids);
    keys_ = std::move(keys);
    sortColumn_ = column;
    sortType_ = type;
    sortOrder_ = order;
    if (!before.isEmpty()) {
        QHash<qint64, int> rowOf;
        rowOf.reserve(qsizetype(ids_.size()));
        for (std::size_t r = 0; r < ids_.size(); ++r)
            rowOf.insert(ids_[r], int(r));
        QModelIndexList after;
        // Each held index follows its call to the new row and keeps its column, so a selection
        // stays on the same call. It must be made by index(), as the id inside depends on the row.
        for (qsizetype i = 0; i < before.size(); ++i)
            after << index(rowOf.value(beforeIds[std::size_t(i)]), before[i].column());
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CallsTableModel::setSorted(bool on)
{
    // Switching on sorts nothing by itself; switching off leaves the rows where they stand and
    // drops only the keys, so later calls join at the end.
    sorted_ = on;
    if (!on)
        keys_.clear();
}

void CallsTableModel::showSortPicture(int column, Qt::SortOrder order)
{
    emit sortPictureChanged(column, order);
}

} // namespace halvane
