/*
 * Holds the state of the monitor window and reports its changes, and presents the ports and
 * B-channels as two Qt tables. Writers change a port through a CellEdit and a channel or the
 * header through its setter; each compares old and new and signals only a real difference. The
 * tables keep no copy: they turn those signals into dataChanged and read the model again when a
 * view asks. A reset replaces everything at once and raises the single signal cellsReset.
 */
#include "monitor/monitormodel.h"

#include <QBrush>
#include <QColor>
#include <stdexcept>

namespace halvane {

namespace {

QColor fromBgr(std::uint32_t c)
{
    // The stored colours have red in the low byte, the reverse of Qt's own packed form, so the
    // bytes are taken apart by hand: 0xCCFFC7 gives red 199, green 255, blue 204.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

QString ledWord(Led l, const QString &noneWord)
{
    switch (l) {
    case Led::Red:
        return QStringLiteral("red");
    case Led::Yellow:
        return QStringLiteral("yellow");
    case Led::Green:
        return QStringLiteral("green");
    case Led::None:
        break;
    }
    return noneWord;
}

MonitorModel::MonitorModel(QObject *parent) : QObject(parent) {}

MonitorModel::~MonitorModel() = default;

void MonitorModel::reset(std::uint32_t notActiveColour)
{
    // Cells are overwritten directly, not through CellEdit, so neither portChanged nor
    // animationChanged is raised. Whoever runs the animation timers must stop them itself.
    for (PortCell &c : cells_) {
        c = PortCell{};
        c.background = notActiveColour;
    }
    channels_.fill(ChannelRow{});
    header_ = MonitorHeader{};
    emit cellsReset();
}

// The way to a writable cell, kept private so that outside changes go through CellEdit; a direct
// write would reach no view. Port 1 is entry 0.
PortCell &MonitorModel::cellRef(int n)
{
    if (n < 1 || n > kPorts)
        throw std::out_of_range("port cell");
    return cells_[std::size_t(n - 1)];
}

const PortCell &MonitorModel::cell(int n) const
{
    if (n < 1 || n > kPorts)
        throw std::out_of_range("port cell");
    return cells_[std::size_t(n - 1)];
}

// Rows count from 0, unlike ports, which count from 1.
const ChannelRow &MonitorModel::channel(int r) const
{
    if (r < 0 || r >= kChannels)
        throw std::out_of_range("B-channel row");
    return channels_[std::size_t(r)];
}

// A bad port number makes cellRef throw before the edit exists, so no destructor runs and nothing
// is signalled. cell_ is declared ahead of before_, which copies through it. Nested edits of one
// port each hold their own copy, so a change in the inner one is reported by both.
MonitorModel::CellEdit::CellEdit(MonitorModel &m, int n) : m_(m), n_(n), cell_(&m.cellRef(n)), before_(*cell_) {}

MonitorModel::CellEdit::~CellEdit()
{
    // Compares the whole cell, so a value changed and put back counts as no change. The defaulted
    // operator== takes in new PortCell fields by itself.
    if (*cell_ == before_)
        return;
    // The animation signal goes first, and only when the flag differs. Directly connected slots
    // run inside this destructor, so they must not throw: the program would terminate.
    if (cell_->animating != before_.animating)
        emit m_.animationChanged(n_, cell_->animating);
    emit m_.portChanged(n_);
}

void MonitorModel::setChannel(int r, const ChannelRow &row)
{
    if (r < 0 || r >= kChannels)
        throw std::out_of_range("B-channel row");
    if (channels_[std::size_t(r)] == row)
        return;
    // Stored before the signal, so a slot that reads the row gets the new value.
    channels_[std::size_t(r)] = row;
    emit channelChanged(r);
}

void MonitorModel::setHeader(const MonitorHeader &h)
{
    if (header_ == h)
        return;
    header_ = h;
    emit headerChanged();
}

std::uint32_t MonitorModel::shadeColour(ChannelRow::Shade s)
{
    switch (s) {
    case ChannelRow::Shade::InUse:
        return kInUseColour;
    case ChannelRow::Shade::Disabled:
        return kDisabledColour;
    case ChannelRow::Shade::Released:
        return kReleasedColour;
    case ChannelRow::Shade::None:
        break;
    }
    // Not a 24-bit colour but a mark for "no shade". ChannelTableModel::data tests for None
    // beforehand, as fromBgr would turn this value into plain white.
    return 0xFFFFFFFFu;
}

// ---- PortGridModel -------------------------------------------------------------------------------

PortGridModel::PortGridModel(MonitorModel &model, QObject *parent, bool followChanges)
    : QAbstractTableModel(parent), model_(model)
{
    // Without this connection the host has to call cellChanged itself for the ports that changed.
    if (followChanges)
        connect(&model_, &MonitorModel::portChanged, this, &PortGridModel::cellChanged);
    // Connected in both modes, because a reset raises no portChanged for the single cells.
    connect(&model_, &MonitorModel::cellsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void PortGridModel::cellChanged(int n)
{
    const QModelIndex i = indexOfPort(n);
    // No roles are named, which tells views that any role of the cell may have changed.
    emit dataChanged(i, i);
}

int PortGridModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0. The 8 rows and 4 columns must multiply
    // to kPorts.
    return parent.isValid() ? 0 : 8;
}

int PortGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QModelIndex PortGridModel::indexOfPort(int n) const
{
    // Ports run along the rows: port 7 gives 6 / 4 = row 1 and 6 % 4 = column 2. portOf reverses
    // it: 1 * 4 + 2 + 1 = 7.
    return index((n - 1) / 4, (n - 1) % 4);
}

int PortGridModel::portOf(const QModelIndex &index)
{
    // 0 is no port number; data() answers it with an empty value.
    return index.isValid() ? index.row() * 4 + index.column() + 1 : 0;
}

QString PortGridModel::describe(int n, const PortCell &c)
{
    // Empty texts are left out, but the captions for BCCH, count and B-channel have default texts
    // and are added unchecked. A fresh cell reads "Port 1, disabled, BCCH:, Count:, B-Ch #" and
    // then its two yellow lamps. For a CDMA module the SIM number, count and SIM lamp are skipped.
    QStringList parts;
    parts << QStringLiteral("Port %1").arg(n);
    parts << (c.enabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    if (!c.msg.isEmpty())
        parts << c.msg;
    if (!c.msgNumber.isEmpty())
        parts << c.msgNumber;
    if (!c.cdma && !c.simNum.isEmpty())
        parts << c.simNum;
    if (!c.networkId.isEmpty())
        parts << QStringLiteral("Net ID: ") + c.networkId;
    if (!c.rmHm.isEmpty())
        parts << c.rmHm;
    if (!c.strengthDb.isEmpty())
        parts << c.strengthDb;
    parts << c.netBcch;
    if (!c.cdma)
        parts << c.limit;
    parts << c.bch;
    // The lamps with what their tooltips say.
    parts << QStringLiteral("network lamp ") + ledWord(c.netLed, QStringLiteral("off")) + QStringLiteral(" (") +
                 c.netTip + u')';
    if (!c.cdma)
        parts << QStringLiteral("SIM lamp ") + ledWord(c.simLed, QStringLiteral("off")) + QStringLiteral(" (") +
                     c.simTip + u')';
    if (c.sms)
        parts << QStringLiteral("You have new SMS message");
    return parts.join(QStringLiteral(", "));
}

QVariant PortGridModel::data(const QModelIndex &index, int role) const
{
    const int n = portOf(index);
    if (n < 1 || n > MonitorModel::kPorts)
        return {};
    // No display text is offered: the view paints the cell itself from the port number.
    switch (role) {
    case PortRole:
        return n;
    case Qt::AccessibleTextRole:
        return QStringLiteral("Port %1").arg(n);
    case Qt::AccessibleDescriptionRole:
        return describe(n, model_.cell(n));
    default:
        return {};
    }
}

Qt::ItemFlags PortGridModel::flags(const QModelIndex &index) const
{
    // The flags do not look at the port's own enabled state, so a disabled port can still be
    // selected.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- ChannelTableModel -----------------------------------------------------------------------------

ChannelTableModel::ChannelTableModel(MonitorModel &model, QObject *parent, bool followChanges)
    : QAbstractTableModel(parent), model_(model)
{
    // As in the port grid, a host that turns this off must call rowChanged itself.
    if (followChanges)
        connect(&model_, &MonitorModel::channelChanged, this, &ChannelTableModel::rowChanged);
    connect(&model_, &MonitorModel::cellsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void ChannelTableModel::rowChanged(int r)
{
    // Both columns are reported: the tick is in the first, the cause in the second, and the shade
    // lies behind both.
    emit dataChanged(index(r, 0), index(r, 1));
}

int ChannelTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : MonitorModel::kChannels;
}

int ChannelTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ChannelTableModel::data(const QModelIndex &index, int role) const
{
    // Checked here because channel() throws for a row outside its range, and a view should get an
    // empty value.
    if (!index.isValid() || index.row() >= MonitorModel::kChannels)
        return {};
    const ChannelRow &row = model_.channel(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? QString::number(index.row() + 1) : row.cause;
    case Qt::AccessibleTextRole:
        // The cause is filled in last, so a percent sign in the gateway's text is not taken for a
        // placeholder.
        return index.column() == 0 ? QStringLiteral("B-channel %1").arg(index.row() + 1)
                                   : QStringLiteral("Cause of B-channel %1: %2").arg(index.row() + 1).arg(row.cause);
    case Qt::CheckStateRole:
        // The cause column returns an empty value, since any check state would make the view draw
        // a box there.
        if (index.column() == 0)
            return row.enabled ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        // With no brush the view keeps its own background.
        if (row.shade == ChannelRow::Shade::None)
            return {};
        return QBrush(fromBgr(MonitorModel::shadeColour(row.shade)));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        return index.column() == 0 ? QStringLiteral("Enable\\Disable B-ch") : QVariant();
    default:
        return {};
    }
}

QVariant ChannelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers stay empty, as column 0 already shows the channel number.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("#") : QStringLiteral("Cause");
}

Qt::ItemFlags ChannelTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the number column carries the enable box.
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace halvane
