/*
 * Runs the routing page: it requests five tables from the gateway, shows them in rows and grids
 * and sends edited tables back as queued commands. Reads start in cmdTslGetData_Click; the reply
 * parser fills the grids and calls the setters at the end, while ShowTslSettings copies port and
 * channel records into the rows. A table write goes through beginWrite, a builder and write(), and
 * an empty builder result ends it. A reset of the gateway data blanks the grids and their "OK"
 * tags. InitTslGrids has to shape the grids before they are filled or read.
 */
#include "mainwindow/routingform.h"

#include "link/consolecore.h"
#include "link/linklog.h"
#include "link/queues.h"
#include "mainwindow/transferprompts.h"
#include "model/chosenfile.h"
#include "model/gatewaydata.h"
#include "model/prompt.h"
#include "model/routingcsv.h"
#include "model/textrules.h"

#include <stdexcept>

namespace halvane {

namespace {

constexpr std::uint32_t rgb(int r, int g, int b)
{
    // Red sits in the lowest byte and blue in the third, the reverse of Qt's QRgb: rgb(244, 243,
    // 248) is 0xF8F3F4.
    return std::uint32_t(r) + 256u * std::uint32_t(g) + 65536u * std::uint32_t(b);
}
constexpr std::uint32_t kLightRow = rgb(244, 243, 248);
constexpr std::uint32_t kDarkRow = rgb(234, 233, 242);

// A comma would split a command field and a line break would end the command, so the grids are
// told to refuse these characters.
const QString kCommandRefused = QStringLiteral(",\r\n");
const QString kCsvFilter = QStringLiteral("Comma Separated Values file (*.csv)");

void checkRange(int value, int lo, int hi, const char *what)
{
    // Throws instead of clamping, so a bad value stops a setter before it changes anything.
    // Callers of the setters that use it must be ready for std::out_of_range.
    if (value < lo || value > hi)
        throw std::out_of_range(what);
}

// The whole number of a text's value, bit 0 of it; 0 for a value that is not a 32-bit number.
int bit0(const QString &s)
{
    const auto v = text::toInt32(text::val(s));
    return v ? (*v & 1) : 0;
}

void info(const QString &text, const QString &title = QStringLiteral("info"),
          Prompt::Icon icon = Prompt::Icon::Information)
{
    prompts().message({text, title, icon, Prompt::OkOnly, Prompt::Ok});
}

// A builder that refused a value has shown its own box and built nothing for this write: the
// page then says so in a second box and sends nothing. True when the write ends here.
bool builderRefused(const RoutingCommands &commands)
{
    if (!commands.isEmpty())
        return false;
    info(QStringLiteral("No change in the data!!"));
    return true;
}

// Shapes one grid: columns first, then rows, editing, headings, widths, row numbers.
void shapeGrid(RozoRude &g, const QStringList &headings, const QList<int> &widths, int dataRows, bool edit,
               int editLength)
{
    g.setCols(std::int32_t(headings.size()));
    // One row more than the data, since row 0 holds the headings. Data rows therefore count from 1
    // throughout, and arrays beside them from 0.
    g.setRows(dataRows + 1);
    g.setEditEnable(edit);
    g.setEditTextLenght(editLength);
    g.SortOnHeaderClick(false, 1);
    for (int c = 0; c < headings.size(); ++c) {
        g.setTextMatrix(0, c, headings.at(c));
        g.setColWidth(c, widths.at(c));
        g.ColType(c, RozoRude::TextCell);
    }
    for (int r = 1; r <= dataRows; ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    g.setRefusedCharacters(kCommandRefused);
    // The row cursor starts on the first data row, so a table nobody asked for yet can never be
    // written over its heading.
    g.rIndex = 1;
}

} // namespace

const QStringList &RoutingForm::tabCaptions()
{
    // Tabs count from 1 and this list from 0, so tab 3 has entry 2. The same holds for
    // frameCaptions.
    static const QStringList captions = {QStringLiteral("Ports / Prefixes"), QStringLiteral("B-Ch Numbers"),
                                         QStringLiteral("Prefixes"), QStringLiteral("Access to GSM"),
                                         QStringLiteral("Access to E1")};
    return captions;
}

const QStringList &RoutingForm::frameCaptions()
{
    static const QStringList captions = {QStringLiteral("Port/Prefixes Setting"), QStringLiteral("B-Ch Setting"),
                                         QStringLiteral("Prefixes"), QStringLiteral("Access to GSM"),
                                         QStringLiteral("Access to E1")};
    return captions;
}

QString RoutingForm::helpText(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("- The 'MNP routing code' is a number between 0-255 .\r"
                              "- Max number of Prefix group is 3 digit .\r"
                              "- The Prefix group number must be between 0 and 255 .\r");
    case 1:
        return QStringLiteral("- Max length of number is 14 digit .\r"
                              "- Value of 'Access to E1' must to be 0 or 1 (disable /enable) .\r");
    case 2:
        return QStringLiteral("-Max number of cause is 255.");
    default:
        return QString();
    }
}

QString RoutingForm::notReadText()
{
    return QStringLiteral("This table has not been read from the gateway since the connection was made.\r\n"
                          "Press \"Refresh\" first: only a table read from the gateway can be written back.");
}

bool RoutingForm::fitsCommandField(const QString &text)
{
    // The setters for typed text ask this before they store, so a refused text returns false and
    // the old value stays.
    return !text::holdsFieldBreak(text);
}

RoutingForm::RoutingForm(ConsoleCore &core, QObject *parent)
    : QObject(parent), core_(core), numModif_(std::make_unique<RozoRude>()),
      clearCause_(std::make_unique<RozoRude>()), prefixes_(std::make_unique<RozoRude>()),
      accessE1_(std::make_unique<RozoRude>()), accessGsm_(std::make_unique<RozoRude>())
{
    // The handler captures this, so the token is kept for the destructor.
    resetToken_ = onGatewayDataReset([this] { blankTables(); });
}

RoutingForm::~RoutingForm()
{
    // Without this, a later reset of the gateway data would call blankTables on a destroyed form.
    removeGatewayDataResetHandler(resetToken_);
}

// ---- Start-up -------------------------------------------------------------------------------------

void RoutingForm::LayoutTslTab()
{
    tab_ = 1;
    group_ = 0; // the list "0" to "31" starts on group 0
    QString above;
    for (int i = 0; i < kTslPorts; ++i) {
        PortRow &row = ports_[std::size_t(i)];
        row.caption = QStringLiteral("Port #") + QString::number(i + 1);
        // Every row starts as a copy of the first: its label reads "B-Ch #1" with no channel.
        row.bch = TslLabel{QStringLiteral("B-Ch #1"), QString()};
        row.stock = TslLabel{};
        // Each row takes the tag its upper neighbour does not have, which gives 1, 2, 1, 2 down
        // the table, with the light colour on "1" and the dark one on "2".
        if (i == 0 || above != u"1") {
            row.prefixTag = QStringLiteral("1");
            row.prefixColour = kLightRow;
        } else {
            row.prefixTag = QStringLiteral("2");
            row.prefixColour = kDarkRow;
        }
        above = row.prefixTag;

        ChannelRow &ch = channels_[std::size_t(i)];
        ch.caption = QStringLiteral("B-Ch #") + QString::number(i + 1);
        // There are as many channel rows as port rows, so one index serves both, but the rows past
        // the last channel stay hidden.
        ch.visible = i < kTslChannels;
    }
    // The signals go out after the loop, so a listener that looks at another row finds it already
    // laid out.
    emit tabChanged(tab_);
    for (int i = 0; i < kTslPorts; ++i) {
        emit portRowChanged(i);
        emit channelRowChanged(i);
    }
    emit controlsChanged();
}

// Call this once: a second call would connect the EnterCell handlers again, and would set the
// grids' headings and row numbers anew.
void RoutingForm::InitTslGrids()
{
    shapeGrid(*numModif_, {QStringLiteral("#"), QStringLiteral("Ignored Digits"), QStringLiteral("Added Digits")},
              {400, 1500, 1500}, kTslModificationLines, true, 6);
    // Starts with editing off, because column 1 holds fixed condition texts. The EnterCell handler
    // below switches editing on for column 2 only.
    shapeGrid(*clearCause_,
              {QStringLiteral("#"), QStringLiteral("The calling B-ch not got the PORT"), QStringLiteral("Cause")},
              {400, 4000, 1000}, kTslClearingCauses, false, 3);
    const QStringList &conditions = clearingCauseConditions();
    // The conditions count from 0 and the data rows from 1, hence r - 1. The list must hold at
    // least kTslClearingCauses texts.
    for (int r = 1; r <= kTslClearingCauses; ++r)
        clearCause_->setTextMatrix(r, 1, conditions.at(r - 1));
    shapeGrid(*prefixes_,
              {QStringLiteral("#"), QStringLiteral("Prefix"), QStringLiteral("High Priority"),
               QStringLiteral("Low Priority"), QStringLiteral("MNP routing code")},
              {400, 1300, 1300, 1300, 1500}, kTslTableRows, true, 10);
    shapeGrid(*accessGsm_,
              {QStringLiteral("#"), QStringLiteral("Incoming ISDN Call(CLIP)"), QStringLiteral("Enable/Disable (1/0)")},
              {500, 2000, 1700}, kTslTableRows, true, 14);
    shapeGrid(*accessE1_,
              {QStringLiteral("#"), QStringLiteral("Incoming GSM Call(CLIP)"), QStringLiteral("Enable/Disable (1/0)")},
              {500, 2000, 1700}, kTslTableRows, true, 14);

    // Entering a cell sets what its editor allows.
    connect(clearCause_.get(), &RozoRude::EnterCell, this,
            [this](std::int32_t, std::int32_t colsel, const QString &) { clearCause_->setEditEnable(colsel == 2); });
    connect(prefixes_.get(), &RozoRude::EnterCell, this, [this](std::int32_t, std::int32_t colsel, const QString &) {
        // Column 1 holds the prefix; the priorities and the routing code in the other columns get
        // by with three characters.
        prefixes_->setEditTextLenght(colsel == 1 ? 10 : 3);
    });
    for (RozoRude *g : {accessE1_.get(), accessGsm_.get()}) {
        // g is captured by value, so each handler keeps its own grid after the loop has moved on.
        connect(g, &RozoRude::EnterCell, this, [g](std::int32_t, std::int32_t colsel, const QString &) {
            g->setEditTextLenght(colsel == 1 ? 14 : 1);
        });
    }
}

// ---- Tabs and reads ---------------------------------------------------------------------------------

bool RoutingForm::tabLoaded(int tab) const
{
    // Tabs 1 and 2 are judged by the gateway data itself: the first record's Enabled text is empty
    // until something fills it. Tabs 3 to 5 are judged by the "OK" tag on their grid, which
    // cmdTslGetData_Click sets when it asks for the table. beginWrite and the tab click both rely
    // on this answer.
    switch (tab) {
    case 1:
        return !GatewayData.prt(1, 1).Enabled.isEmpty();
    case 2:
        return !GatewayData.bch(1).Enabled.isEmpty();
    case 3:
        return prefixes_->extenderTag == u"OK";
    case 4:
        return accessGsm_->extenderTag == u"OK";
    case 5:
        return accessE1_->extenderTag == u"OK";
    default:
        return false;
    }
}

void RoutingForm::tabTSLPrtBch_Click(int tab)
{
    if (tab < 1 || tab > 5)
        return;
    tab_ = tab;
    emit tabChanged(tab_);
    // A table is requested by itself only while tabLoaded says no; later visits need the Refresh.
    // Without a connection the tab just changes, with no box. Tabs count from 1 and reads from 0,
    // so tab 4 asks for read 3.
    if (core_.objSpool.isConnected() && !tabLoaded(tab))
        cmdTslGetData_Click(tab - 1);
}

void RoutingForm::cmdTslGetData_Click(int index)
{
    try {
        if (!core_.objSpool.isConnected()) {
            showNotConnected();
            return;
        }
        // The row cursor goes back to the first data row before the read, because replies are put
        // into the grid from that row on. Tables 2 to 4 also get the tag that tabLoaded looks for.
        // An unknown index returns before anything is queued.
        switch (index) {
        case 0:
            numModif_->rIndex = 1;
            break;
        case 1:
            clearCause_->rIndex = 1;
            break;
        case 2:
            prefixes_->extenderTag = QStringLiteral("OK");
            prefixes_->rIndex = 1;
            break;
        case 3:
            accessGsm_->extenderTag = QStringLiteral("OK");
            accessGsm_->rIndex = 1;
            break;
        case 4:
            accessE1_->extenderTag = QStringLiteral("OK");
            accessE1_->rIndex = 1;
            break;
        default:
            return;
        }
        QVector<QueueEntry> items;
        for (const RoutingRead &r : tslTabReads(index))
            items.append({r.key, r.caption, {}});
        // "Access to E1" gives each request 2500 ms and sends its first one only once.
        const bool e1 = index == 4;
        startMainRead(core_, items, e1 ? 2500 : 500, e1 ? 4 : 2, false);
    } catch (...) {
        // A read that cannot start ends without a box; the log keeps it.
        qCWarning(lcLink) << "routing page: the read of table" << index << "did not start";
    }
}

void RoutingForm::cmdDELA_Click()
{
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return;
    }
    QVector<QueueEntry> items;
    for (const RoutingRead &r : accessToE1Refresh())
        items.append({r.key, r.caption, {}});
    // The cursor moves only when the read has started, so a refused start leaves it where it was.
    if (startMainRead(core_, items, 2500, 4, false))
        accessE1_->rIndex = 1;
}

void RoutingForm::ShowTslSettings()
{
    for (int c = 1; c <= kCards; ++c) {
        for (int m = 1; m <= kModulesPerCard; ++m) {
            // The try stands inside both loops, so one bad record costs only its own row and the
            // remaining ports are still shown.
            try {
                // Positions count from 1 and rows from 0. A text that is no number turns into 0
                // and i into -1, which .at() rejects with an exception, so the catch below skips
                // that row.
                const int n = TslPosition(QString::number(c), QString::number(m)).toInt();
                const int i = n - 1;
                const PrtEntry &e = GatewayData.prt(c, m);
                PortRow &row = ports_.at(std::size_t(i));
                // The tag keeps the channel as the gateway gave it and the caption is what the
                // operator sees. The write later reads the tag.
                row.bch = TslLabel{tslChannelCaption(e.BChannel), e.BChannel};
                row.enabled = bit0(e.Enabled);
                row.stock.caption.clear(); // the stock is scratch space; its tag is left
                // There are fewer channels than ports, so the last positions have a port row but
                // no channel record to show.
                if (n <= kTslChannels) {
                    const BchEntry &b = GatewayData.bch(n);
                    ChannelRow &ch = channels_.at(std::size_t(i));
                    ch.number = b.Number;
                    ch.enabled = bit0(b.Enabled);
                    emit channelRowChanged(i);
                }
                emit portRowChanged(i);
            } catch (...) {
                // A row that cannot be shown keeps what it showed.
                qCWarning(lcLink) << "routing page: the row of card" << c << "module" << m << "was not shown";
            }
        }
    }
    // One code carries two controls: 0 to 2 is the mode with the by-prefix box off, 5 is the box
    // on with mode 1, and 6 is the box on with mode 2. Another value, such as 3, leaves both as
    // they were.
    const double v = text::val(GatewayData.AllocMode);
    if (v >= 0 && v <= 2) {
        setByPrefix(false);
        // Halves go to the even neighbour, so 0.5 becomes 0 and 1.5 becomes 2; the result stays
        // within 0 to 2.
        mode_ = int(text::roundHalfEven(v));
    } else if (v == 5) {
        setByPrefix(true);
        mode_ = 1;
    } else if (v == 6) {
        setByPrefix(true);
        mode_ = 2;
    }
    emit controlsChanged();
}

// ---- Tab 1 --------------------------------------------------------------------------------------------

void RoutingForm::setPortEnabled(int i, int value)
{
    checkRange(value, 0, 2, "check value");
    // .at() throws for a row that does not exist, whereas the drop handlers below ignore a bad
    // index.
    ports_.at(std::size_t(i)).enabled = value;
    emit portRowChanged(i);
}

bool RoutingForm::setPortPrefix(int i, const QString &text)
{
    if (!fitsCommandField(text))
        return false;
    ports_.at(std::size_t(i)).prefix = text;
    emit portRowChanged(i);
    return true;
}

TslLabel &RoutingForm::label(LabelColumn column, int index)
{
    PortRow &row = ports_.at(std::size_t(index));
    // Returns the row's own label and not a copy, so that a drop can change the source as well as
    // the target.
    return column == LabelColumn::Channel ? row.bch : row.stock;
}

void RoutingForm::lblTSLBch_DragDrop(int target, LabelColumn from, int sourceIndex)
{
    if (target < 0 || target >= kTslPorts || sourceIndex < 0 || sourceIndex >= kTslPorts)
        return;
    // A drop that is turned down emits nothing. After an accepted one both rows are announced,
    // since the label may have left its source.
    if (DropOnTslChannel(ports_[std::size_t(target)].bch, label(from, sourceIndex))) {
        emit portRowChanged(target);
        emit portRowChanged(sourceIndex);
    }
}

void RoutingForm::lblTSLStock_DragDrop(int target, LabelColumn from, int sourceIndex)
{
    if (target < 0 || target >= kTslPorts || sourceIndex < 0 || sourceIndex >= kTslPorts)
        return;
    // Works like the channel drop, but the target is the stock label. The source may come from
    // either column, as label() picks it by from.
    if (DropOnTslStock(ports_[std::size_t(target)].stock, label(from, sourceIndex))) {
        emit portRowChanged(target);
        emit portRowChanged(sourceIndex);
    }
}

void RoutingForm::chkTSLAllPort_Click(int value)
{
    checkRange(value, 0, 2, "check value");
    // The value is copied down to the rows once. Changing a single row afterwards does not alter
    // allPorts_.
    allPorts_ = value;
    for (int i = 0; i < kTslPorts; ++i) {
        ports_[std::size_t(i)].enabled = value;
        emit portRowChanged(i);
    }
    emit controlsChanged();
}

void RoutingForm::optTSLMode_Click(int index)
{
    // Mode 0 is locked while the by-prefix box is on, so a click on it then changes nothing and
    // sends no signal.
    if (index < 0 || index > 2 || (index == 0 && !staticEnabled_))
        return;
    mode_ = index;
    emit controlsChanged();
}

void RoutingForm::setByPrefix(bool on)
{
    // Returning on an equal value stops a widget that hands the shown value back from setting off
    // another round of signals.
    if (on == byPrefix_)
        return;
    byPrefix_ = on;
    chkTSLByPrefix_Click();
    emit controlsChanged();
}

void RoutingForm::chkTSLByPrefix_Click()
{
    if (byPrefix_) {
        // Mode 0 does not go with the by-prefix box, so it moves to 1; modes 1 and 2 stay. Taking
        // the tick away again does not bring mode 0 back.
        if (mode_ == 0)
            mode_ = 1;
        staticEnabled_ = false;
        mnpEnabled_ = true;
    } else {
        // The MNP box keeps its tick, which is still written.
        staticEnabled_ = true;
        mnpEnabled_ = false;
    }
}

bool RoutingForm::setPrefixDigitsText(const QString &text)
{
    if (!fitsCommandField(text))
        return false;
    prefixDigits_ = text;
    return true;
}

bool RoutingForm::setWaitTimeText(const QString &text)
{
    if (!fitsCommandField(text))
        return false;
    waitTime_ = text;
    return true;
}

void RoutingForm::setPrefixGroupIndex(int index)
{
    checkRange(index, -1, kTslPorts - 1, "list index");
    group_ = index;
}

void RoutingForm::txtTSLGRPSet_Click()
{
    const QString value = QString::number(group_);
    // The ports come counted from 1 and the rows from 0. ports_[] does not check its index, so the
    // list may hold only 1 to kTslPorts. Ports outside the list keep their prefix.
    for (int port : halvane::prefixGroupPorts(groupPorts_)) {
        ports_[std::size_t(port - 1)].prefix = value;
        emit portRowChanged(port - 1);
    }
}

// ---- Tab 2 --------------------------------------------------------------------------------------------

void RoutingForm::setChannelEnabled(int i, int value)
{
    checkRange(value, 0, 2, "check value");
    channels_.at(std::size_t(i)).enabled = value;
    emit channelRowChanged(i);
}

bool RoutingForm::setChannelNumber(int i, const QString &text)
{
    if (!fitsCommandField(text))
        return false;
    channels_.at(std::size_t(i)).number = text;
    emit channelRowChanged(i);
    return true;
}

void RoutingForm::chkTSLAllChannel_Click(int value)
{
    checkRange(value, 0, 2, "check value");
    allChannels_ = value;
    // Every row, the two hidden ones included.
    for (int i = 0; i < kTslPorts; ++i) {
        channels_[std::size_t(i)].enabled = value;
        emit channelRowChanged(i);
    }
    emit controlsChanged();
}

bool RoutingForm::setOutgoingNumberText(int i, const QString &text)
{
    if (!fitsCommandField(text))
        return false;
    // Stored only after the text was accepted; an index outside the array throws here, before the
    // signal.
    outgoing_.at(std::size_t(i)) = text;
    emit controlsChanged();
    return true;
}

// ---- Writes -------------------------------------------------------------------------------------------

bool RoutingForm::beginWrite(int tab)
{
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return false;
    }
    // A table not read in this connection holds no gateway values (the port rows would all send
    // channel "00" and the reset would follow): it is not written.
    if (!tabLoaded(tab)) {
        info(notReadText());
        return false;
    }
    // Comes last so that text still open in a cell editor reaches the grid before the builder
    // reads the cells. Without it the cell being typed in would go out with its old value.
    commitEditors();
    return true;
}

void RoutingForm::write(const RoutingCommands &commands, std::int32_t perItemMs)
{
    QVector<QueueEntry> items;
    items.reserve(commands.size());
    for (const RoutingCommand &c : commands)
        items.append({c.key, c.caption, {}});
    // Each item gets perItemMs: the Access to E1 write passes 20000, the other writes leave it at
    // the default.
    startWrite(core_, items, QStringLiteral("write"), perItemMs);
}

void RoutingForm::cmdTSLWrite_PRT_Click()
{
    if (!beginWrite(1))
        return;
    TslPortsValues v;
    v.waitTime = waitTime_;
    v.prefixDigits = prefixDigits_;
    v.modeOption = mode_;
    v.byPrefix = byPrefix_;
    v.mnp = mnp_;
    for (int i = 0; i < kTslPorts; ++i) {
        const PortRow &row = ports_[std::size_t(i)];
        // The channel comes from the label's tag, because the caption is display text. A label
        // dropped onto this row therefore changes what is sent.
        v.ports[std::size_t(i)] = {row.enabled, row.bch.tag, row.prefix};
    }
    v.numModMode = numMod_;
    for (int u = 1; u <= kTslModificationLines; ++u) {
        // Grid row u fills slot u - 1; columns 1 and 2 hold the ignored and the added digits, and
        // column 0 only the row number.
        v.ignoredDigits[std::size_t(u - 1)] = numModif_->TextMatrix(u, 1);
        v.addedDigits[std::size_t(u - 1)] = numModif_->TextMatrix(u, 2);
    }
    const RoutingCommands commands = WriteTslPorts(v);
    if (builderRefused(commands))
        return;
    write(commands);
}

void RoutingForm::cmdTSLWrite_BCH_Click()
{
    if (!beginWrite(2))
        return;
    TslChannelsValues v;
    // Stops at kTslChannels, so the hidden rows are left out although chkTSLAllChannel_Click sets
    // them too.
    for (int n = 0; n < kTslChannels; ++n) {
        v.enabled[std::size_t(n)] = channels_[std::size_t(n)].enabled;
        v.numbers[std::size_t(n)] = channels_[std::size_t(n)].number;
    }
    v.outgoingNumbers = outgoing_;
    // Only column 2 is read, since column 1 holds the fixed condition texts from InitTslGrids.
    for (int k = 1; k <= kTslClearingCauses; ++k)
        v.causes[std::size_t(k - 1)] = clearCause_->TextMatrix(k, 2);
    const RoutingCommands commands = WriteTslChannels(v);
    if (builderRefused(commands))
        return;
    write(commands);
}

QVector<PrefixRow> RoutingForm::prefixRows()
{
    // The result has kTslTableRows entries with blank rows included, so an entry's position still
    // tells its row in the grid.
    QVector<PrefixRow> rows(kTslTableRows);
    for (int r = 1; r <= kTslTableRows; ++r) {
        for (int c = 1; c <= 4; ++c)
            rows[r - 1][std::size_t(c - 1)] = prefixes_->TextMatrix(r, c);
    }
    return rows;
}

QVector<AccessRow> RoutingForm::accessRows(RozoRude &grid)
{
    QVector<AccessRow> rows(kTslTableRows);
    for (int r = 1; r <= kTslTableRows; ++r)
        rows[r - 1] = {grid.TextMatrix(r, 1), grid.TextMatrix(r, 2)};
    return rows;
}

void RoutingForm::cmdTslWritePrefixes_Click()
{
    if (!beginWrite(3))
        return;
    // prefixDigits_ is the same value the ports write sends, so a change made on that tab also
    // goes out with this table.
    const RoutingCommands commands = WritePrefixTable(prefixDigits_, prefixRows());
    if (builderRefused(commands))
        return;
    // The accepted blocks are parsed back into the grid from its first row.
    prefixes_->rIndex = 1;
    write(commands);
}

void RoutingForm::cmdTslPrfEraseAll_Click()
{
    // Checks the connection itself and skips beginWrite: the erase sends no grid values, so the
    // table need not have been read.
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return;
    }
    const Prompt::Button answer = prompts().message(
        {QStringLiteral("this action will clear all the Prefixes table !. \r\nare you sure that you want to continue?"),
         QStringLiteral("warning"), Prompt::Icon::Warning, Prompt::YesNo, Prompt::Yes});
    if (answer != Prompt::Yes)
        return;
    // The page is blanked when the gateway accepts the erase (the accepted command is parsed back).
    prefixes_->rIndex = 1;
    write(ErasePrefixTable());
}

void RoutingForm::cmdTslWriteAccE1_Click()
{
    if (!beginWrite(4))
        return;
    // Despite the method's name this sends tab 4, "Access to GSM", with entries 1 and 2 of
    // access_. Entry 0 belongs to the Access to E1 write.
    const RoutingCommands commands = WriteAccessToGsm(access_[1], access_[2], accessRows(*accessGsm_));
    if (builderRefused(commands))
        return;
    accessGsm_->rIndex = 1;
    write(commands);
}

void RoutingForm::cmdWriteDela_Click()
{
    if (!beginWrite(5))
        return;
    // Passes both number-list boxes and the unlisted rule in access_[0]. That rule is passed even
    // while chkNumList_Click has it disabled.
    const RoutingCommands commands =
        WriteAccessToE1(accessMode_, numList_[0], access_[0], numList_[1], accessRows(*accessE1_));
    if (builderRefused(commands))
        return;
    accessE1_->rIndex = 1;
    write(commands, 20000);
}

void RoutingForm::cmdTslAccessE1_Click(int index)
{
    if (index != 2 && index != 3)
        return;
    // An editor left open could otherwise put its old text back over a cell that has just been
    // filled.
    accessGsm_->commitEditor();
    // Fills the whole enable column: index 2 writes "0" (disable) and index 3 writes "1" (enable).
    // The numbers in column 1 stay.
    accessGsm_->fillRange(1, kTslTableRows, 2, 2, QString::number(index - 2));
}

// ---- Files --------------------------------------------------------------------------------------------

void RoutingForm::cmdTslImport_Click(int index)
{
    // Indexes 0 and 1 import and export the prefixes, 4 and 5 do the same for Access to GSM.
    // Another index does nothing.
    switch (index) {
    case 0:
    case 4:
        importTable(index);
        break;
    case 1:
    case 5:
        exportTable(index);
        break;
    default:
        break;
    }
}

void RoutingForm::exportTable(int index)
{
    const bool prefixes = index == 1;
    RozoRude &grid = prefixes ? *prefixes_ : *accessGsm_;
    // Takes in the cell still being edited, so the file gets what the operator sees.
    grid.commitEditor();
    const RoutingFileTable table = prefixes ? RoutingFileTable::Prefixes : RoutingFileTable::AccessToGsm;
    const int fields = routingFileFields(table);
    QVector<QStringList> rows(kTslTableRows);
    for (int r = 1; r <= kTslTableRows; ++r) {
        QStringList row;
        for (int c = 1; c <= fields; ++c)
            row << grid.TextMatrix(r, c);
        rows[r - 1] = row;
    }
    // A cell the file cannot hold would come back split, or with "?" in its place: the box names
    // it before any file is asked for, and nothing is written.
    if (const std::optional<RoutingCellFlaw> flaw = cellTheFileCannotHold(table, rows)) {
        // The field counts from 0 without the row-number column, so field 0 takes its name from
        // heading 1, "Prefix" in the prefix table.
        const QString cell = u'\'' + grid.TextMatrix(0, flaw->field + 1) + QStringLiteral("' of row ")
                             + QString::number(flaw->row);
        info(cell
                 + (flaw->fieldBreak ? QStringLiteral(" holds a comma or a line break")
                                     : QStringLiteral(" holds characters the file cannot hold: ")
                                           + text::characterNames(flaw->characters))
                 + QStringLiteral(".\r\nNothing was exported."),
             QStringLiteral("err"));
        return;
    }
    Prompt::FileDialog d;
    d.filter = kCsvFilter;
    d.defaultSuffix = QStringLiteral("csv");
    const std::optional<QString> path = chooseFileToWrite(d, QStringLiteral("err"));
    // No path means no file is written, and the export ends without the error box below.
    if (!path)
        return;
    if (!ExportTableFile(*path, table, rows))
        info(QStringLiteral("Error export file !"), QStringLiteral("err"), Prompt::Icon::Critical);
}

void RoutingForm::importTable(int index)
{
    const bool prefixes = index == 0;
    RozoRude &grid = prefixes ? *prefixes_ : *accessGsm_;
    Prompt::FileDialog d;
    d.filter = kCsvFilter;
    const std::optional<QString> path = prompts().openFile(d);
    if (!path || path->isEmpty())
        return;
    const RoutingFileTable table = prefixes ? RoutingFileTable::Prefixes : RoutingFileTable::AccessToGsm;
    const RoutingImport r = ImportTableFile(*path, table);
    // opened and ok are separate answers. A file that does not open leaves the grid alone; one
    // that opens but fails later still replaces the table with the rows it gave, and the error box
    // follows.
    if (r.opened) {
        // The file replaces the page: blanked first, then the rows read.
        grid.commitEditor();
        const int fields = routingFileFields(table);
        // Clears the whole table, so a file with 10 rows leaves no old entries from row 11 on. The
        // import does not set the grid's "OK" tag, so a write still depends on what tabLoaded
        // says.
        grid.fillRange(1, kTslTableRows, 1, fields, QString());
        for (int i = 0; i < r.rows.size(); ++i) {
            // value(c) gives an empty text where a row is too short, so the missing cells stay
            // blank.
            for (int c = 0; c < fields; ++c)
                grid.setTextMatrix(i + 1, c + 1, r.rows.at(i).value(c));
        }
    }
    if (!r.ok)
        info(QStringLiteral("Error Import file !"), QStringLiteral("err"), Prompt::Icon::Critical);
}

// ---- Grids --------------------------------------------------------------------------------------------

void RoutingForm::commitEditors()
{
    for (RozoRude *g : {numModif_.get(), clearCause_.get(), prefixes_.get(), accessE1_.get(), accessGsm_.get()})
        g->commitEditor();
}

void RoutingForm::blankTables()
{
    // Must come before the blanking: an editor committed afterwards would put a value of the old
    // connection back into an empty table.
    commitEditors();
    accessE1_->fillRange(1, kTslTableRows, 1, 2, QString());
    accessGsm_->fillRange(1, kTslTableRows, 1, 2, QString());
    prefixes_->fillRange(1, kTslTableRows, 1, 4, QString());
    numModif_->fillRange(1, kTslModificationLines, 1, 2, QString());
    // Only the causes are cleared. The conditions in column 1 are written once by InitTslGrids and
    // would not come back.
    clearCause_->fillRange(1, kTslClearingCauses, 2, 2, QString());
    // With the tags gone, tabLoaded answers no for tabs 3 to 5, so beginWrite refuses them and the
    // next tab click reads them again. Tabs 1 and 2 need no tag, as they look at the gateway data.
    prefixes_->extenderTag.clear();
    accessE1_->extenderTag.clear();
    accessGsm_->extenderTag.clear();
}

// ---- What the reply parser fills ----------------------------------------------------------------------

RozoRude *RoutingForm::tslGrid(Grid g)
{
    switch (g) {
    case NumModif: return numModif_.get();
    case ClearCause: return clearCause_.get();
    case Prefixes: return prefixes_.get();
    case AccessE1: return accessE1_.get();
    case AccessGsm: return accessGsm_.get();
    }
    // Reached only by a value outside the enumeration. The grids handed out above still belong to
    // the form, so a caller must not delete them.
    return nullptr;
}

void RoutingForm::setPrefixDigits(const QString &text)
{
    // Stores the parser's text without the field check and announces it; setPrefixDigitsText, for
    // typed text, checks first and emits nothing. The two wait-time setters differ in the same
    // way.
    prefixDigits_ = text;
    emit controlsChanged();
}

void RoutingForm::setMnp(int value)
{
    checkRange(value, 0, 2, "check value");
    mnp_ = value;
    emit controlsChanged();
}

void RoutingForm::setWaitTime(const QString &text)
{
    waitTime_ = text;
    emit controlsChanged();
}

void RoutingForm::setOutgoingNumber(int index, const QString &text)
{
    // The check is needed because the [] below does not test its index.
    checkRange(index, 0, 1, "reserved port");
    outgoing_[std::size_t(index)] = text;
    emit controlsChanged();
}

void RoutingForm::setNumModMode(int listIndex)
{
    // The list has two entries, and -1 stands for no choice.
    checkRange(listIndex, -1, 1, "list index");
    numMod_ = listIndex;
    emit controlsChanged();
}

void RoutingForm::setAccessMode(int listIndex)
{
    checkRange(listIndex, -1, 2, "list index");
    accessMode_ = listIndex;
    emit controlsChanged();
}

void RoutingForm::setNumList(int index, int value)
{
    checkRange(index, 0, 1, "check box");
    checkRange(value, 0, 2, "check value");
    if (numList_[std::size_t(index)] == value)
        return;
    numList_[std::size_t(index)] = value;
    // The rule runs before the signal, so listeners see both boxes and the enabled state already
    // settled.
    chkNumList_Click();
    emit controlsChanged();
}

void RoutingForm::chkNumList_Click()
{
    // Ticking box 1 while box 0 is clear sets box 0 and calls this once more; that call finds box
    // 0 set and goes no deeper. Clearing box 0 while box 1 is ticked ends here too, and box 0 is
    // set again at once.
    if (numList_[1] == 1) {
        // "CALLBACK" needs the number list, and then the unlisted rule does not apply.
        if (numList_[0] != 1) {
            numList_[0] = 1;
            chkNumList_Click();
        }
        accessEnabled_[0] = false;
    } else {
        accessEnabled_[0] = true;
    }
}

void RoutingForm::setAccessList(int index, int listIndex)
{
    checkRange(index, 0, 2, "list");
    checkRange(listIndex, -1, 1, "list index");
    // Entry 0 goes out with the Access to E1 table, entries 1 and 2 with Access to GSM.
    access_[std::size_t(index)] = listIndex;
    emit controlsChanged();
}

void RoutingForm::setTslPort(int port, bool enabled, const QString &bchTag, const QString &bchCaption,
                             const QString &prefix)
{
    // The port counts from 1 here, so port 1 fills row 0, while setTslChannel below takes an index
    // that counts from 0.
    checkRange(port, 1, kTslPorts, "port row");
    PortRow &row = ports_[std::size_t(port - 1)];
    row.enabled = enabled ? 1 : 0;
    row.bch = TslLabel{bchCaption, bchTag};
    row.prefix = prefix;
    emit portRowChanged(port - 1);
}

void RoutingForm::setTslChannel(int index, bool enabled, const QString &number)
{
    // The range covers the hidden rows as well, so a record past the last shown channel is stored
    // without an exception.
    checkRange(index, 0, kTslPorts - 1, "B-channel row");
    ChannelRow &row = channels_[std::size_t(index)];
    row.enabled = enabled ? 1 : 0;
    row.number = number;
    emit channelRowChanged(index);
}

void RoutingForm::setTslAllocation(bool byPrefix, bool staticEnabled, int mode)
{
    // Has to come first: when the box changes, its handler sets staticEnabled_ and may move mode 0
    // to 1, which would overwrite the values given here. A mode outside 0 to 2 keeps what the
    // handler left.
    setByPrefix(byPrefix);
    staticEnabled_ = staticEnabled;
    if (mode >= 0 && mode <= 2)
        mode_ = mode;
    emit controlsChanged();
}

} // namespace halvane
