// The list sorter: sorts a list by one of its columns when the operator clicks the column's
// header. A click on a new column sorts by it, ascending; a click on the same column again
// reverses the order. A sort type turns a cell into a key that sorts well (numbers padded with
// zeros, dates and times year first, titles without a leading article); the list sorts by these
// keys as a sort role and never writes them into its cells. The sorted column's header shows the
// ascending or descending picture, always that of the order the rows stand in.
//
//     ListSorter sorter;
//     sorter.SetUp(&list);                 // column 6, descending
//     sorter.Sort(true, column, type);     // a header click (column 1-based)
#pragma once

#include <QSortFilterProxyModel>
#include <QString>
#include <cstdint>

namespace halvane {

namespace listsort {

// The sort types.
enum Type : std::int32_t {
    Text = 0,      // the cell's own text
    Title = 1,     // lower case, blanks trimmed, a leading "the " and then "a " removed
    Number5 = 2,   // whole number, at least five digits, "+" ahead of numbers not below 0
    Number10 = 3,  // the same with ten digits
    Decimal = 4,   // "0000.0000" with "+" ahead of numbers not below 0; a cell that is no number is an error
    Date = 5,      // "yyyy-MM-dd"
    Time = 6,      // "hh-mm-ss", 24-hour clock
};

// The key of a cell's text for a sort type (GetSortKey). A text that does not read as the type
// asks is itself the key, except for Decimal, which throws std::invalid_argument. A type outside
// 1 to 6 gives the text itself.
QString GetSortKey(const QString &text, std::int32_t type);

// The key as the list compares it: letter case ignored.
QString comparableKey(const QString &text, std::int32_t type);

} // namespace listsort

// A list the sorter can drive.
class SortableList {
public:
    virtual ~SortableList() = default;
    virtual int sortableColumns() const = 0;
    // Sorted off: the rows stay where they are and rows added later go to the end. On: the rows
    // are kept in the order of the last sortRows.
    virtual void setSorted(bool on) = 0;
    // Sorts the rows by the keys of a column (0-based) of a sort type. Throws when a key cannot be
    // made (the rows then stay as they were).
    virtual void sortRows(int column, std::int32_t type, Qt::SortOrder order) = 0;
    // The picture in the header: column (0-based) shows the order's picture, every other none;
    // -1 shows none at all.
    virtual void showSortPicture(int column, Qt::SortOrder order) = 0;
};

class ListSorter {
public:
    // Binds the list and makes the first sort: column 6, descending, with its picture.
    void SetUp(SortableList *list);
    // Sorted false switches the list's sorting off and keeps column, type and order. NewSortIndex
    // is the 1-based column, or -1 to sort the current column again from scratch (ascending).
    // Throws std::logic_error before SetUp and whatever the list throws; after a failed sort the
    // column, type, order and picture are those of the last sort that worked.
    void Sort(bool Sorted, int NewSortIndex, std::int32_t NewSortType);
    // The picture of the current order on column SortBy (1-based), none on the others.
    void SetHeaderIcons(int SortBy);

    int sortIndex() const { return nSortIndex_; }
    std::int32_t sortType() const { return nSortType_; }
    // 0 ascending, 1 descending.
    std::int32_t sortOrder() const { return nSortOrder_; }

private:
    Qt::SortOrder order() const { return nSortOrder_ ? Qt::DescendingOrder : Qt::AscendingOrder; }

    SortableList *objListView_ = nullptr;
    std::int16_t nSortIndex_ = 0;
    std::int32_t nSortType_ = 0;
    std::int32_t nSortOrder_ = 0;
};

// A proxy that makes any item model a SortableList: it sorts the source's display texts by their
// keys (kept in a sort role, never written into the cells) and tells its header picture through
// sortPictureChanged.
class KeyedSortProxy : public QSortFilterProxyModel, public SortableList {
    Q_OBJECT
public:
    // The role under which the proxy gives the sort key of a cell.
    static constexpr int SortKeyRole = Qt::UserRole + 0x5117;

    explicit KeyedSortProxy(QObject *parent = nullptr);

    int sortableColumns() const override;
    void setSorted(bool on) override;
    void sortRows(int column, std::int32_t type, Qt::SortOrder order) override;
    void showSortPicture(int column, Qt::SortOrder order) override;

    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void sortPictureChanged(int column, Qt::SortOrder order);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    std::int32_t type_ = listsort::Text;
};

} // namespace halvane
