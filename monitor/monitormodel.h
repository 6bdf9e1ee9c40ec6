// MonitorModel: everything the monitor window (frmSimStatus) shows, without a widget: the 32 port
// cells with each of their elements, the 30 B-channel rows, the three system lamps and the header
// labels. The status-event interpreter and the port actions change it; the window draws it.
//
// Changes are reported per cell, and only when something in the cell really changed: an edit of
// a cell runs inside a CellEdit, which compares the cell before and after and then raises
// portChanged once. The grid's table models turn that into dataChanged of that one index, at once
// or, for the window, gathered and handed on together a few times a second (the window decides),
// so a burst of events repaints only the cells it changed and never once per line.
//
// Texts are plain text as the gateway sent them; the window never shows them as markup.
#pragma once

#include <QAbstractTableModel>
#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

namespace halvane {

// The pictures of the window's picture stock.
enum class Led : std::uint8_t { None, Red, Yellow, Green };
// A lamp's colour as a word for screen readers ("red", "yellow", "green"); noneWord when dark.
QString ledWord(Led l, const QString &noneWord);
enum class CellPicture : std::uint8_t {
    None,
    Connected,   // imgConnected ("IMG4", "IMG12")
    Antenna0,    // imgAnt_0 ("IMG250", "IMG23")
    Antenna1,
    Antenna2,
    Antenna3,
    Antenna4,    // imgAnt_4 ("IMG254")
    Registering, // imgREG1 ("IMG22")
    Unregistered // imgREG2 ("IMG24")
};

// One port cell (card c, module m: cell (c - 1) * 4 + m). Names follow the cell's elements.
struct PortCell {
    std::uint32_t background = 0;             // shpSim fill colour (red in the low byte)
    QString strengthDb;                       // lblStrengthDB
    QString networkId;                        // lblNetworkID caption
    QString networkIdTag;                     // lblNetworkID tag (registration animation)
    bool networkIdBold = false;
    QString rmHm;                             // lblRM_HM: "Hm" / "Rm"
    QString netBcch = QStringLiteral("BCCH:"); // lblNetBCCH
    bool netBcchBold = false;
    CellPicture status = CellPicture::None;   // imgStatus
    CellPicture antenna = CellPicture::None;  // imgAntenna
    bool sms = false;                         // imgSMS shows the new-SMS picture
    QString msg;                              // lblMsg
    QString msgTag;                           // lblMsg tag: "CON" while counted as a call
    QString msgNumber;                        // lblMsgNumber
    QString limit = QStringLiteral("Count:"); // lblLimit
    QString bch = QStringLiteral("B-Ch #");   // lblBCH
    bool bchRed = false;                      // lblBCH text red (port disabled), else black
    Led netLed = Led::Yellow;                 // imgStatusNet
    QString netTip = QStringLiteral("Network status: no info");
    Led simLed = Led::Yellow;                 // imgStatusSim
    QString simTip = QStringLiteral("Sim status: no info");
    QString simNum;                           // LblSIM_num
    bool enabled = false;                     // chkSTPEnable ticked
    bool cdma = false;                        // CDMA module: SIM number, "Sim :", SIM LED, lblLimit hidden
    bool animating = false;                   // tmrAnimation running
    bool simAbsent = false;                   // arrSimAbsent: the cell shows the SIM-absence text

    bool operator==(const PortCell &) const = default;
};

// One B-channel row (channel r + 1).
struct ChannelRow {
    enum class Shade : std::uint8_t { None, InUse, Disabled, Released };
    bool enabled = false; // chkSTBEnable ticked
    Shade shade = Shade::None;
    QString cause;        // lblSTBCause
    bool operator==(const ChannelRow &) const = default;
};

// The window-wide labels.
struct MonitorHeader {
    QString slaveVer;                  // lblSlaveVer
    QString hour, minute, second;      // lblHoure, lblMinute, lblSecond
    QString date;                      // lblDate
    QString esn;                       // lblESN
    QString sysStatus;                 // lblSYS_Status (allocation mode)
    int loading = 0;                   // lblLoading: calls in progress, also the meter's segments
    QString totalCounter = QStringLiteral("0"); // lblTotalCounter
    std::array<QString, 5> isdn;       // lblIsdnStatus(0..4)
    std::array<Led, 3> system{Led::None, Led::None, Led::None}; // imgSystemStatus(0..2)
    bool operator==(const MonitorHeader &) const = default;
};

class MonitorModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kPorts = 32;
    static constexpr int kChannels = 30;
    // The B-channel row colours (red in the low byte).
    static constexpr std::uint32_t kInUseColour = 0xCCFFC7;
    static constexpr std::uint32_t kDisabledColour = 0xC6B3C6;
    static constexpr std::uint32_t kReleasedColour = 0xFFBFAC;

    explicit MonitorModel(QObject *parent = nullptr);
    ~MonitorModel() override;

    // Every cell, row and label as the window's load leaves them, the cells filled with
    // notActiveColour. Raises cellsReset().
    void reset(std::uint32_t notActiveColour);

    // Port n (1 to 32); throws std::out_of_range for any other n.
    const PortCell &cell(int n) const;
    // Channel row r (0 to 29); throws std::out_of_range for any other r.
    const ChannelRow &channel(int r) const;
    const MonitorHeader &header() const { return header_; }

    // An edit of port n: the cell is compared when the edit ends, and portChanged raised once
    // when it differs (also when the edit ends by an exception).
    class CellEdit {
    public:
        CellEdit(MonitorModel &m, int n);
        ~CellEdit();
        CellEdit(const CellEdit &) = delete;
        CellEdit &operator=(const CellEdit &) = delete;
        PortCell *operator->() { return cell_; }
        PortCell &operator*() { return *cell_; }

    private:
        MonitorModel &m_;
        int n_;
        PortCell *cell_;
        PortCell before_;
    };

    // Changes of a channel row and of the header, raised when the value differs.
    void setChannel(int r, const ChannelRow &row);
    void setHeader(const MonitorHeader &h);

    // The row colour of a shade (the window's default background for None: 0xFFFFFFFF).
    static std::uint32_t shadeColour(ChannelRow::Shade s);

signals:
    void portChanged(int n);
    void channelChanged(int r);
    void headerChanged();
    // Everything changed (a load).
    void cellsReset();
    // A cell's registration animation was started or stopped.
    void animationChanged(int n, bool running);

private:
    PortCell &cellRef(int n);

    std::array<PortCell, kPorts> cells_{};
    std::array<ChannelRow, kChannels> channels_{};
    MonitorHeader header_;
};

// The port grid as a table: 8 rows (cards) of 4 columns (modules). Each index is one cell; the
// view paints it from the model (PortCellRole gives the port number). For assistive technology
// each cell names its port and says what it shows.
class PortGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { PortRole = Qt::UserRole + 1 };

    // followChanges: every change of a cell is reported at once. Without it the host reports the
    // changed ports itself (cellChanged), as often as it wants to repaint.
    explicit PortGridModel(MonitorModel &model, QObject *parent = nullptr, bool followChanges = true);

    // dataChanged for port n's index.
    void cellChanged(int n);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QModelIndex indexOfPort(int n) const;
    static int portOf(const QModelIndex &index);
    // What the cell says, in words (its accessible text).
    static QString describe(int n, const PortCell &c);

private:
    MonitorModel &model_;
};

// The B-channel rows as a table: column 0 the channel number with its enable box, column 1 the
// cause text; the row's colour as background.
class ChannelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ChannelTableModel(MonitorModel &model, QObject *parent = nullptr, bool followChanges = true);

    // dataChanged for row r.
    void rowChanged(int r);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    MonitorModel &model_;
};

} // namespace halvane
