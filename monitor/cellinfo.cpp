/*
 * Reads the radio cells around one port in two steps and sends the operator's choice of cell.
 * open() stores the port key as the tag, asks for the serving cell and starts the bar; showCells()
 * files the replies that carry that key. When the first wait ends, waitEnded() asks for the
 * neighbours only if the port's serving cell has been read, else it closes the panel. Choosing a
 * cell sends its command under the same tag and closes the panel.
 */
#include "monitor/cellinfo.h"

#include "link/consolecore.h"
#include "link/linklog.h"
#include "model/gatewaydata.h"
#include "model/textrules.h"
#include "monitor/portkey.h"

#include <stdexcept>

namespace halvane {

namespace {

const QString kEnd = QStringLiteral("<end>");

QString element(const QStringList &a, int i)
{
    // A record always ends with "<end>"; a shorter one reads as ended.
    return i >= 0 && i < a.size() ? a.at(i) : kEnd;
}

// The RX level as the panel shows it: "99" and "0" (no measurement) empty, a level above 98 read
// as 31, any other level in dB (level - 111).
QString rxText(const QString &value, bool serving)
{
    if (value == u"99" || value == u"0" || value.isEmpty())
        return QString();
    QString v = value;
    if (text::val(v) > 98)
        v = QStringLiteral("31");
    // "50" gives "-61 db", or "-61db" for the serving cell; "120" is first read as 31 and gives
    // "-80 db".
    return text::numberText(text::val(v) - 111) + (serving ? QStringLiteral("db") : QStringLiteral(" db"));
}

} // namespace

CellInfoPanel::CellInfoPanel(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core) {}

QString CellInfoPanel::fieldName(int field)
{
    // The order must match the Field enum. The index is not checked, so callers pass 0 to 5.
    static const char *const names[kFields] = {"MCC", "LAC", "CI", "BSIC", "BCCH", "RX"};
    return QString::fromLatin1(names[field]);
}

QString CellInfoPanel::fieldCaption(int field)
{
    return field == RX ? QStringLiteral("RSSI") : fieldName(field);
}

void CellInfoPanel::reset()
{
    open_ = false;
    tag_.clear();
    for (auto &cell : values_)
        cell.fill(QString());
    selectors_.fill(false);
    servingRead_.fill(false);
    listRead_.fill(false);
    emit changed();
}

// The port number that indexes the read flags; throws when the tag names no port.
int CellInfoPanel::tagPort() const
{
    const auto port = portOfKey(tag_);
    if (!port)
        throw std::out_of_range("panel port key");
    return *port;
}

void CellInfoPanel::open(int port)
{
    if (port < 1 || port > 32)
        return;
    for (auto &cell : values_)
        cell.fill(QString());
    // The tag must be set before the request goes out, because showCells() drops records with any
    // other key.
    tag_ = PortKeyDigits(port);

    core_.objSpool.SendCommand(QStringLiteral("R_CLM") + tag_);
    open_ = true;
    CoolProgressBar &bar = core_.monitorBar;
    bar.setVisible(true);
    bar.setSkin(1);
    bar.StartProgress(0, 100);
    emit opened();
    emit changed();
}

// The RX level is converted here, once, so value() already returns the text to show.
void CellInfoPanel::setValue(int cell, int field, const QString &value)
{
    values_[std::size_t(cell)][std::size_t(field)] = field == RX ? rxText(value, cell == kServing) : value;
}

// A neighbour can be chosen only when its BCCH is known, as that is what the lock command carries.
void CellInfoPanel::refreshSelectors()
{
    for (int j = 0; j < 6; ++j)
        selectors_[std::size_t(j)] = !values_[std::size_t(j)][BCCH].isEmpty();
}

void CellInfoPanel::showCells(const QStringList &arrData, const QString &sKey)
{
    const QString key = arrData.isEmpty() ? QString() : arrData.at(0);
    if (key.size() < 2 || !key.at(0).isDigit() || !key.at(1).isDigit())
        throw std::invalid_argument("cell record key");
    const int card = key.at(0).unicode() - u'0';
    const int module = key.at(1).unicode() - u'0';
    // A record for another port is dropped quietly, before the range check below can throw.
    if (key.left(2) != tag_)
        return;
    // Card and module digits make the port: "23" gives (2 - 1) * 4 + 3 = 7, "84" gives 32.
    const int port = (card - 1) * 4 + module;
    // The port range alone is not enough: "15" would give 5, the port of "21".
    if (port < 1 || port > 32 || card > 8 || module > 4 || module < 1)
        throw std::out_of_range("cell record key");

    if (sKey == u"CLM") {
        core_.monitorBar.setProgressSpeed(0, 2);
        servingRead_[std::size_t(port)] = true;
        // Stops at the end mark or the end of the list; fields not reached keep their text.
        for (int i = 1; i <= kFields; ++i) {
            const QString v = element(arrData, i);
            if (v == kEnd)
                break;
            setValue(kServing, i - 1, v);
        }
    } else if (sKey == u"CLN") {
        listRead_[std::size_t(port)] = true;
        core_.monitorBar.setProgressSpeed(1, 2);
        for (int j = 0; j < 6; ++j) {
            for (int i = 1; i <= kFields; ++i) {
                // Place 0 is the key, then come six fields a cell: the BCCH of neighbour 2 stands
                // at 2 * 6 + 5 = 17. The end mark leaves only the inner loop; for later cells,
                // places beyond the list read as empty and blank their fields.
                const int at = j * kFields + i;
                QString v = at < arrData.size() ? arrData.at(at) : QString();
                if (v == kEnd)
                    break;
                setValue(j, i - 1, v);
            }
        }
    } else {
        // A record of any other kind changes nothing, so no signal follows.
        return;
    }
    refreshSelectors();
    emit changed();
}

void CellInfoPanel::waitEnded(int code)
{
    if (!open_)
        return; // the panel was closed: its waits are over
    if (code == 0) {
        if (servingRead_[std::size_t(tagPort())]) {
            core_.objSpool.SendCommand(QStringLiteral("R_CLN") + tag_);
            core_.monitorBar.setSkin(0);
            core_.monitorBar.StartProgress(1);
        } else {
            close();
        }
    } else if (code == 1) {
        if (listRead_[std::size_t(tagPort())])
            core_.monitorBar.setVisible(false);
        // Otherwise the bar stays, full and stopped, until the panel is closed.
    }
}

void CellInfoPanel::selectNeighbour(int j)
{
    if (j < 0 || j >= 6)
        return;
    const QString bcch = values_[std::size_t(j)][BCCH];
    // A value that would break the command line is never sent (the reply split cannot give one).
    if (!text::holdsFieldBreak(bcch))
        core_.objSpool.SendCommand(QStringLiteral("C_CLM") + tag_ + u',' + bcch);
    else
        logDropped("cell choice", QStringLiteral("C_CLM"));
    // The panel closes whether the command was sent or dropped.
    close();
}

void CellInfoPanel::cmdAutoCell_Click()
{
    core_.objSpool.SendCommand(QStringLiteral("C_CLM") + tag_ + QStringLiteral(",0"));
    close();
}

void CellInfoPanel::close()
{
    // Clears open_ before the bar is touched, so a wait end arriving after this is ignored by
    // waitEnded().
    hidePanel();
    CoolProgressBar &bar = core_.monitorBar;
    // The panel's own waits end with it; another run of the bar (a refresh, a batch) goes on.
    if (bar.g_PROG_MOD == 0 || bar.g_PROG_MOD == 1) {
        bar.EndProgress(bar.g_PROG_MOD);
        bar.setVisible(false);
    }
}

void CellInfoPanel::hidePanel()
{
    // Without this test, closing a closed panel would emit changed() for nothing.
    if (!open_)
        return;
    open_ = false;
    emit changed();
}

} // namespace halvane
