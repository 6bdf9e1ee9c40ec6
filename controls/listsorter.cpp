/*
 * Turns cell text into sort keys compared as strings, and orders a list by them. ListSorter
 * remembers column, type and direction and decides what a request means; KeyedSortProxy carries
 * out the sorting on a Qt model. ListSorter counts columns from 1 and subtracts one when it calls
 * the list, which counts from 0. SetUp has to supply a list before Sort is called, or Sort throws.
 * In nSortOrder_, 0 is ascending and 1 descending.
 */
#include "controls/listsorter.h"

#include "model/textrules.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace halvane {

namespace listsort {

namespace {

// The whole text read as a number, with the user's locale or with "." as decimal point.
std::optional<double> readNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The user's locale is tried first and wins: where "." groups thousands, "1.500" reads as
    // 1500. The C locale is only asked when that reading fails.
    double v = QLocale::system().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    // Qt also accepts words such as "inf" and "nan" as numbers; they are turned away here because
    // they have no digits to pad.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Pads the rounded magnitude with zeros so that string order follows size: 9 and 10 with five
// digits become "+00009" and "+00010". A longer number is kept whole, not cut. The sign is read
// from the text because the magnitude has lost it.
QString signedDigits(const QString &text, double value, int digits)
{
    const double whole = std::fabs(text::roundHalfEven(value));
    QString d = QString::number(whole, 'f', 0);
    if (d.size() < digits)
        d = d.rightJustified(digits, u'0');
    return (text::val(text) >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + d;
}

std::optional<QDate> readDate(const QString &text)
{
    const QString t = text.trimmed();
    const QLocale loc = QLocale::system();
    for (QDate d : {QDate::fromString(t, Qt::ISODate), loc.toDate(t, QLocale::ShortFormat),
                    loc.toDate(t, QLocale::LongFormat)}) {
        if (d.isValid())
            return d;
    }
    // The order decides ambiguous dates that no locale format has taken: "3/4/2024" is 3 April
    // because d/M comes first, while "3/14/2024" fails there and is read as 14 March.
    for (const char *f : {"d/M/yyyy", "M/d/yyyy", "d.M.yyyy", "yyyy/M/d", "d-M-yyyy", "d MMMM yyyy", "MMMM d, yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    for (QDateTime dt : {QDateTime::fromString(t, Qt::ISODate), loc.toDateTime(t, QLocale::ShortFormat),
                         loc.toDateTime(t, QLocale::LongFormat)}) {
        if (dt.isValid())
            return dt.date();
    }
    return std::nullopt;
}

std::optional<QTime> readTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *f : {"H:mm:ss", "h:mm:ss AP", "h:mm:ss ap", "H:mm", "h:mm AP", "h:mm ap", "h AP", "h ap"}) {
        const QTime tm = QTime::fromString(t, QString::fromLatin1(f));
        if (tm.isValid())
            return tm;
    }
    const QLocale loc = QLocale::system();
    for (QTime tm : {loc.toTime(t, QLocale::ShortFormat), loc.toTime(t, QLocale::LongFormat)}) {
        if (tm.isValid())
            return tm;
    }
    // A text with both date and time gets here after the plain time formats fail, and only its
    // time part is used.
    for (QDateTime dt : {QDateTime::fromString(t, Qt::ISODate), loc.toDateTime(t, QLocale::ShortFormat),
                         loc.toDateTime(t, QLocale::LongFormat)}) {
        if (dt.isValid())
            return dt.time();
    }
    return std::nullopt;
}

} // namespace

// Text that cannot be read as the wanted number, date or time is its own key, except for Decimal,
// which throws and so lets sortRows refuse the whole sort.
QString GetSortKey(const QString &text, std::int32_t type)
{
    switch (type) {
    case Title: {
        // The two articles are tested one after the other, so both can go: "The A Team" becomes "a
        // team" and then "team".
        QString key = text.toLower().trimmed();
        if (key.startsWith(QLatin1String("the ")))
            key.remove(0, 4);
        if (key.startsWith(QLatin1String("a ")))
            key.remove(0, 2);
        return key;
    }
    case Number5:
    case Number10: {
        const std::optional<double> v = readNumber(text);
        if (!v)
            return text;
        return signedDigits(text, *v, type == Number5 ? 5 : 10);
    }
    case Decimal: {
        const std::optional<double> v = readNumber(text);
        if (!v)
            throw std::invalid_argument("not a number");
        // Narrowing to float leaves about seven significant digits, so values differing only
        // beyond that share a key.
        const float single = static_cast<float>(*v);
        QString d = QString::number(std::fabs(double(single)), 'f', 4);
        const qsizetype point = d.indexOf(u'.');
        // Pads the whole part to four digits: 2.5 is first "2.5000" with its point at 1, gets
        // three zeros and ends as "+0002.5000".
        if (point >= 0 && point < 4)
            d = QString(4 - point, u'0') + d;
        d.replace(u'.', QLocale::system().decimalPoint());
        return (single >= 0 ? QStringLiteral("+") : QStringLiteral("-")) + d;
    }
    case Date: {
        const std::optional<QDate> d = readDate(text);
        return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : text;
    }
    case Time: {
        const std::optional<QTime> t = readTime(text);
        return t ? t->toString(QStringLiteral("HH-mm-ss")) : text;
    }
    default:
        return text;
    }
}

QString comparableKey(const QString &text, std::int32_t type)
{
    // Folding the case here makes every type ignore letter case, including text returned
    // unchanged.
    return GetSortKey(text, type).toCaseFolded();
}

} // namespace listsort

// ---- ListSorter ---------------------------------------------------------------------------------

void ListSorter::SetUp(SortableList *list)
{
    // The fields are set before the list is touched because order() and SetHeaderIcons depend on
    // them. A list with fewer than six columns is not sorted here.
    objListView_ = list;
    nSortIndex_ = 6;
    nSortType_ = listsort::Text;
    nSortOrder_ = 1;
    if (!list)
        return;
    // The picture and the order agree from the start: column 6, descending.
    if (list->sortableColumns() >= nSortIndex_)
        list->sortRows(nSortIndex_ - 1, nSortType_, order());
    list->setSorted(true);
    SetHeaderIcons(nSortIndex_);
}

void ListSorter::Sort(bool Sorted, int NewSortIndex, std::int32_t NewSortType)
{
    if (!objListView_)
        throw std::logic_error("the sorter has no list");
    // Only switches sorting off; column, type and order stay remembered, so naming the same column
    // later still reverses it.
    if (!Sorted) {
        objListView_->setSorted(false);
        return;
    }
    if (NewSortIndex == nSortIndex_ && NewSortIndex >= 1) {
        // The same column again: the other order, keys as they are.
        const std::int32_t flipped = nSortOrder_ == 0 ? 1 : 0;
        // NewSortType is ignored on this path. The new order is stored only after sortRows
        // returns, so a sort that throws leaves the remembered state as it was.
        objListView_->sortRows(nSortIndex_ - 1, nSortType_, flipped ? Qt::DescendingOrder : Qt::AscendingOrder);
        nSortOrder_ = flipped;
        objListView_->setSorted(true);
        SetHeaderIcons(NewSortIndex);
        return;
    }
    // -1 sorts the current column again in ascending order with its present type. Setting the
    // index to 0 keeps the inner call out of the reversing branch above, and the catch restores it
    // if that call fails.
    if (NewSortIndex == -1) {
        const std::int16_t previous = nSortIndex_;
        nSortIndex_ = 0;
        try {
            Sort(true, previous, nSortType_);
        } catch (...) {
            nSortIndex_ = previous;
            throw;
        }
        return;
    }
    if (NewSortIndex < 1 || NewSortIndex > objListView_->sortableColumns())
        throw std::out_of_range("no such column");
    // Sorts before storing anything, since a cell that cannot be keyed throws from here. A newly
    // chosen column starts ascending.
    objListView_->sortRows(NewSortIndex - 1, NewSortType, Qt::AscendingOrder);
    nSortIndex_ = static_cast<std::int16_t>(NewSortIndex);
    nSortType_ = NewSortType;
    nSortOrder_ = 0;
    objListView_->setSorted(true);
    SetHeaderIcons(NewSortIndex);
}

void ListSorter::SetHeaderIcons(int SortBy)
{
    // Callers store nSortOrder_ first, so that the picture shows the direction just applied.
    if (objListView_)
        objListView_->showSortPicture(SortBy - 1, order());
}

// ---- KeyedSortProxy -------------------------------------------------------------------------------

KeyedSortProxy::KeyedSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(SortKeyRole);
    // Rows hold still when the source changes until setSorted(true) turns this on.
    setDynamicSortFilter(false);
}

int KeyedSortProxy::sortableColumns() const
{
    return sourceModel() ? sourceModel()->columnCount() : 0;
}

void KeyedSortProxy::setSorted(bool on)
{
    // Turning it off does not bring back the source order; the rows stay where the last sort put
    // them.
    setDynamicSortFilter(on);
}

void KeyedSortProxy::sortRows(int column, std::int32_t type, Qt::SortOrder order)
{
    QAbstractItemModel *src = sourceModel();
    if (!src || column < 0 || column >= src->columnCount())
        throw std::out_of_range("no such column");
    // Every key is made first, so a cell that cannot be keyed stops the sort before any row moves.
    for (int r = 0; r < src->rowCount(); ++r)
        (void)listsort::comparableKey(src->index(r, column).data(Qt::DisplayRole).toString(), type);
    // lessThan builds its keys from type_, so it has to be set before sort runs. A throw from the
    // loop above leaves the previous type in force.
    type_ = type;
    sort(column, order);
}

void KeyedSortProxy::showSortPicture(int column, Qt::SortOrder order)
{
    emit sortPictureChanged(column, order);
}

QVariant KeyedSortProxy::data(const QModelIndex &index, int role) const
{
    if (role != SortKeyRole)
        return QSortFilterProxyModel::data(index, role);
    const QString text = QSortFilterProxyModel::data(index, Qt::DisplayRole).toString();
    try {
        return listsort::comparableKey(text, type_);
    } catch (const std::exception &) {
        // A cell edited after the sort may no longer be readable as its type. It then gets its
        // folded text as key, because Qt calls this function and is not prepared for an exception.
        return text.toCaseFolded();
    }
}

// Qt passes source indexes here, so the text is read from the source model; data() above expects
// proxy indexes. Both keys are built anew for each comparison, with the same fallback for
// unreadable cells.
bool KeyedSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    auto key = [this](const QModelIndex &i) {
        const QString text = sourceModel()->data(i, Qt::DisplayRole).toString();
        try {
            return listsort::comparableKey(text, type_);
        } catch (const std::exception &) {
            return text.toCaseFolded();
        }
    };
    return key(left) < key(right);
}

} // namespace halvane
