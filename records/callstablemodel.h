// The calls list of the calls page as a table model over the gateway's database. It holds only
// the rowids of the listed calls, in the order shown; a row's sixteen texts are read from the
// database when a view asks for them, a block at a time, and kept in a bounded cache. So a list
// of 100,000 calls costs a vector of ids, not 1.6 million cell items.
//
// As the list sorter's SortableList it sorts by the keys of one column (a sort role of its own:
// the cells are never changed), and while sorting is on, rows stored later take their place in
// that order; with sorting off they join at the end.
#pragma once

#include "controls/listsorter.h"
#include "records/cdrrecord.h"
#include "records/cdrexport.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <vector>

namespace halvane {

class CallRecords;

class CallsTableModel : public QAbstractTableModel, public SortableList {
    Q_OBJECT
public:
    explicit CallsTableModel(CallRecords &records, QObject *parent = nullptr);

    // A cell's index carries a scattered id made from its row and column, so that Qt's table of
    // persistent indexes (hashed by row * 16 + column + id) spreads the indexes a view holds on to
    // instead of packing them into one run, which made moving them at an insertion quadratic in
    // their number.
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // --- fills -------------------------------------------------------------------------------------
    // Lists every call of the database (filterColumn -1) or those whose column equals value,
    // letter case ignored. False on a database failure (the list then stays as it was).
    bool load(int filterColumn = -1, const QString &value = QString());
    // Lists the calls again with the last filter (after calls were deleted).
    bool reload();
    void clear();
    // Calls just stored in the database at dbPath join the list (whatever its filter), with one
    // insertion per run of them that lands side by side (unsorted: one, at the end). Calls of
    // another database than the one listed replace the list.
    void appendStored(const QString &dbPath, const std::vector<qint64> &ids);

    // --- reading -------------------------------------------------------------------------------------
    // The texts of a listed row ("" for each column of a call no longer in the database).
    CdrColumns rowTexts(int row) const;
    // Every listed row, in the order shown (for the exports).
    RowSource rows() const;
    qint64 rowIdAt(int row) const { return ids_.at(std::size_t(row)); }

    // --- SortableList ----------------------------------------------------------------------------------
    int sortableColumns() const override { return kCdrColumns; }
    void setSorted(bool on) override;
    void sortRows(int column, std::int32_t type, Qt::SortOrder order) override;
    void showSortPicture(int column, Qt::SortOrder order) override;
    bool isSorted() const { return sorted_; }
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

signals:
    // The header picture: column (0-based) shows the order's picture; -1 none.
    void sortPictureChanged(int column, Qt::SortOrder order);

private:
    // Keys of the listed rows for the current sort; throws when one cannot be made.
    std::vector<QString> keysOf(const std::vector<qint64> &ids, int column, std::int32_t type) const;
    void applySort(std::vector<qint64> &ids, std::vector<QString> &keys) const;
    bool keyLess(const QString &a, const QString &b) const;
    const CdrColumns *fetch(int row) const;

    CallRecords &records_;
    QString dbPath_;
    int filterColumn_ = -1;
    QString filterValue_;
    std::vector<qint64> ids_;
    // The sort keys of ids_, parallel to it, while sorting is on.
    std::vector<QString> keys_;
    bool sorted_ = false;
    int sortColumn_ = -1;
    std::int32_t sortType_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    mutable QHash<qint64, CdrColumns> cache_;
};

} // namespace halvane
