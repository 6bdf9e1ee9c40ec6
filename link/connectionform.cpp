/*
 * Holds the state and rules behind a connection dialog without any widgets: the link mode, port
 * and rate choices, enabled flags, texts and the checks made on OK. load() fills the fields from
 * the settings store and two histories, the setters change them as the user works, and ok() turns
 * them into a ConnectionChoice that cancel() marks "ERR". Lists are addressed by position, with -1
 * meaning nothing chosen. Changes a view must redraw are announced through changed(), while focus
 * moves wait in m_focus until takeFocusRequest() fetches them.
 */
#include "link/connectionform.h"

#include "model/homefolder.h"
#include "model/linktext.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "model/textrules.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <memory>
#include <optional>

namespace halvane {

namespace {

const QString kSection = QStringLiteral("IPConfig");

// "/dev/ttyUSB2" before "/dev/ttyUSB10": runs of digits compare by their value.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    // Both positions advance together past equal text, so the first difference decides. With
    // "ttyUSB2" and "ttyUSB10" the digit runs "2" and "10" meet after the common prefix.
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype i2 = i, j2 = j;
            while (i2 < a.size() && a.at(i2).isDigit())
                ++i2;
            while (j2 < b.size() && b.at(j2).isDigit())
                ++j2;
            // Compare by value: strip leading zeros, then length, then digits.
            QString za = a.mid(i, i2 - i), zb = b.mid(j, j2 - j);
            while (za.size() > 1 && za.front() == QLatin1Char('0'))
                za.remove(0, 1);
            while (zb.size() > 1 && zb.front() == QLatin1Char('0'))
                zb.remove(0, 1);
            // With leading zeros gone, the longer run is the larger number, so "2" sorts before
            // "10" on length 1 against 2. Equal lengths can then be compared as text, and no run
            // is ever converted to an integer that could overflow.
            if (za.size() != zb.size())
                return za.size() < zb.size();
            if (za != zb)
                return za < zb;
            // Equal values skip the whole run on each side, even when the runs differ in length:
            // "07" and "7" count as the same here.
            i = i2;
            j = j2;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // One text has run out, so the one with less left sorts first: "ttyS" comes before "ttyS0".
    // Two texts that both end here are equivalent, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// Accepts ASCII digits only, after trimming. A sign, a decimal point or an empty text is refused,
// so "-1" is no whole number here.
bool isWholeNumberText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A list position read from a setting, as a whole number; nullopt when it is not one.
std::optional<int> settingPosition(const QString &value)
{
    const auto n = text::toInt16(text::val(value));
    if (!n)
        return std::nullopt;
    return int(*n);
}

// Applies a read position to a list choice: -1 clears it, a position inside the list takes it,
// anything else leaves the choice as it was.
int applyPosition(std::optional<int> position, int listSize, int current)
{
    if (!position)
        return current;
    if (*position == -1)
        return -1;
    if (*position >= 0 && *position < listSize)
        return *position;
    return current;
}

} // namespace

// The texts stand in the order in which loadSettings() reads "LastCon": 0 for the serial port, 1
// for TCP, then the modem.
const QStringList &ConnectionForm::modeTexts()
{
    static const QStringList texts = {QStringLiteral("Com port"), QStringLiteral("TCP/IP (net)"),
                                      QStringLiteral("Modem")};
    return texts;
}

// The position in this list is what the stored rate settings hold and what ok() returns as
// g_Rate_index, so reordering it would change the meaning of saved settings. Position 3 is
// "115200".
const QStringList &ConnectionForm::rateTexts()
{
    static const QStringList texts = {QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"),
                                      QStringLiteral("115200")};
    return texts;
}

QStringList ConnectionForm::orderedDevices(const QStringList &names)
{
    // Empty names and repeats are dropped before sorting, so each device takes one position.
    QStringList devices;
    for (const QString &name : names) {
        if (!name.isEmpty() && !devices.contains(name))
            devices.append(name);
    }
    std::sort(devices.begin(), devices.end(), naturalLess);
    return devices;
}

QStringList ConnectionForm::presentSerialDevices()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << (info.systemLocation().isEmpty() ? info.portName() : info.systemLocation());
    return orderedDevices(names);
}

QString ConnectionForm::connectedCaption(const QString &host, const QString &port)
{
    return QStringLiteral("Velmora Dododad Halvane Software ver 6.9 {") + host + QStringLiteral(":") + port +
           QStringLiteral("}");
}

bool ConnectionForm::isValidPort(const QString &port)
{
    if (!isWholeNumberText(port))
        return false;
    // Leading zeros go before the length test, so "000080" is accepted as 80. At most five digits
    // are then left, which toInt() can always hold; "0" and "65536" fail the range test below.
    QString digits = port.trimmed();
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.size() > 5)
        return false;
    const int value = digits.toInt();
    return value >= 1 && value <= 65535;
}

// Each port list starts as its own copy of the devices, because devicePosition() may append a
// stored device to one of them while m_devices stays as given. Nothing is read from the settings
// until load() is called.
ConnectionForm::ConnectionForm(const QStringList &serialDevices, QObject *parent, const QString &settingsFile,
                               const QString &dataFile)
    : QObject(parent), m_settingsFile(settingsFile), m_devices(serialDevices), m_serialPorts(serialDevices),
      m_modemPorts(serialDevices), m_hostHistory(nullptr, dataFile), m_modemHistory(nullptr, dataFile)
{
}

void ConnectionForm::load()
{
    loadSettings();
    // The histories; a box still empty shows its newest entry.
    m_hostHistory.init(QStringLiteral("IPSave"));
    m_modemHistory.init(QStringLiteral("OMDM"));
    emit changed();
}

// Turns a stored port setting into a position in the list, which it may extend. An empty setting
// gives -1.
int ConnectionForm::devicePosition(const QString &stored, QStringList &list)
{
    const QString value = stored.trimmed();
    if (value.isEmpty())
        return -1;
    if (isWholeNumberText(value)) {
        // A port number of the earlier numbered lists: its position in the list of devices.
        const auto n = settingPosition(value);
        // Stored numbers count from 1: "3" gives position 2. "0" becomes -1, which clears the
        // choice, and a number beyond the list falls back to the first device, or to -1 when there
        // are no devices.
        return applyPosition(n ? std::optional<int>(*n - 1) : std::nullopt, int(list.size()),
                             list.isEmpty() ? -1 : 0);
    }
    qsizetype at = list.indexOf(value);
    if (at < 0) {
        // Not present right now: keep it on offer so the saved choice is not lost.
        list.append(value);
        at = list.size() - 1;
    }
    return int(at);
}

void ConnectionForm::loadSettings()
{
    const QString path = m_settingsFile.isEmpty() ? home::resolve(QStringLiteral("Setting.xml")) : m_settingsFile;
    // The dialog only reads: a missing file reads as empty and is not created.
    std::unique_ptr<SettingsFile> store;
    if (!path.isEmpty() && QFileInfo::exists(path))
        store = std::make_unique<SettingsFile>(path);
    auto get = [&store](const char *key) {
        return store ? store->get(kSection, QString::fromLatin1(key)) : QString();
    };

    // Frames: the modem lists share the place of the serial lists and start hidden.
    m_modemFields = false;
    m_serialFields = true;

    // Defaults, then the stored choice.
    m_serialPorts = m_devices;
    m_modemPorts = m_devices;
    m_serialRate = kDefaultRateIndex;
    m_modemRate = kDefaultRateIndex;
    m_serialPort = devicePosition(get("CComNum"), m_serialPorts);
    const QString serialRate = get("CBitRate");
    if (!serialRate.isEmpty())
        m_serialRate = applyPosition(settingPosition(serialRate), int(rateTexts().size()), m_serialRate);
    m_modemPort = devicePosition(get("MComNum"), m_modemPorts);
    const QString modemRate = get("MBitRate");
    // An empty modem rate selects position 0, "19200", whereas an empty serial rate keeps
    // kDefaultRateIndex. A position beyond the list keeps the default for both.
    m_modemRate = modemRate.isEmpty()
                      ? 0
                      : applyPosition(settingPosition(modemRate), int(rateTexts().size()), m_modemRate);

    // The two boxes, each with its rule.
    m_server = false;
    m_login = false;
    setServer(text::val(get("server")) == 1);
    setLogin(text::val(get("login")) == 1);
    m_unitId = text::normalized(get("unitID"));
    m_unitIdEnabled = m_server || m_login;

    // The mode.
    const double lastCon = text::val(get("LastCon"));
    // Any value other than 0 or 1 selects the modem. This must follow the reading of ports and
    // rates, since applyMode() replaces a -1 in the selected mode with a usable default.
    applyMode(lastCon == 0 ? Com : lastCon == 1 ? Net : Modem);

    m_phone = get("MPhone");
    m_port = get("NetPort");
    if (m_port.trimmed().isEmpty())
        m_port = defaultPort();

    // The default gateway password: a setting of the console with its factory value. The dialog
    // offers it and never writes it.
    const QString defaultPassword = get("DefaultPassword");
    m_password = defaultPassword.isEmpty() ? factoryPassword() : defaultPassword;
}

void ConnectionForm::applyMode(int position)
{
    switch (position) {
    case Com:
        m_mode = QStringLiteral("COM");
        m_comFrame = true;
        m_netFrame = false;
        m_serialFields = true;
        m_modemFields = false;
        // A missing choice becomes the first device. With an empty list it stays -1, and ok() then
        // returns an empty g_com.
        if (m_serialPort < 0 && !m_serialPorts.isEmpty())
            m_serialPort = 0;
        if (m_serialRate < 0)
            m_serialRate = kDefaultRateIndex;
        m_focus = Focus::SerialPort;
        break;
    case Net:
        m_mode = QStringLiteral("NET");
        m_comFrame = false;
        m_netFrame = true;
        m_focus = Focus::Host;
        break;
    case Modem:
        m_mode = QStringLiteral("MDM");
        m_comFrame = true;
        m_netFrame = false;
        m_serialFields = false;
        m_modemFields = true;
        if (m_modemPort < 0 && !m_modemPorts.isEmpty())
            m_modemPort = 0;
        if (m_modemRate < 0)
            m_modemRate = kDefaultRateIndex;
        break;
    default:
        // An unknown position leaves the mode and fields untouched and emits nothing.
        return;
    }
    m_modeIndex = position;
    emit changed();
}

void ConnectionForm::setSerialPortIndex(int i)
{
    // A position outside the list is stored as -1, so ok() can index the list after testing only
    // for a negative value. The other three position setters keep the same rule.
    m_serialPort = (i >= 0 && i < m_serialPorts.size()) ? i : -1;
    emit changed();
}

void ConnectionForm::setSerialRateIndex(int i)
{
    m_serialRate = (i >= 0 && i < rateTexts().size()) ? i : -1;
    emit changed();
}

void ConnectionForm::setModemPortIndex(int i)
{
    m_modemPort = (i >= 0 && i < m_modemPorts.size()) ? i : -1;
    emit changed();
}

void ConnectionForm::setModemRateIndex(int i)
{
    m_modemRate = (i >= 0 && i < rateTexts().size()) ? i : -1;
    emit changed();
}

void ConnectionForm::setPhone(const QString &phone)
{
    // Stored without changed(), like the port, unit ID and password texts.
    m_phone = phone;
}

void ConnectionForm::setPort(const QString &port)
{
    m_port = port;
}

void ConnectionForm::setServer(bool ticked)
{
    m_server = ticked;
    // Server mode forces the login on and locks it, and enables the unit ID. Unticking unlocks the
    // login but leaves it ticked, so the unit ID then follows the login's state.
    if (ticked) {
        m_hostEnabled = false;
        m_login = true;
        m_loginEnabled = false;
        m_unitIdEnabled = true;
    } else {
        m_hostEnabled = true;
        m_loginEnabled = true;
        m_unitIdEnabled = m_login;
    }
    emit changed();
}

void ConnectionForm::setLogin(bool ticked)
{
    m_login = ticked;
    m_unitIdEnabled = m_login || m_server;
    emit changed();
}

void ConnectionForm::setUnitId(const QString &unitId)
{
    m_unitId = unitId;
}

void ConnectionForm::setPassword(const QString &password)
{
    m_password = password;
}

void ConnectionForm::passwordClicked()
{
    // A click empties the whole password; an already empty one causes no needless redraw.
    if (m_password.isEmpty())
        return;
    m_password.clear();
    emit changed();
}

void ConnectionForm::hostEntryTaken()
{
    m_focus = Focus::OkButton;
    emit changed();
}

ConnectionForm::Focus ConnectionForm::takeFocusRequest()
{
    // The request is handed out once and reset, so a later changed() does not move the focus
    // again.
    const Focus f = m_focus;
    m_focus = Focus::Unchanged;
    return f;
}

bool ConnectionForm::validateHost(const QString &host, const QString &port, bool checkHost)
{
    // Both checks run before returning, so an empty host together with port "0" shows two
    // messages. The port is checked even when the host is not.
    bool result = true;
    if (checkHost && text::trimBlanks(host).isEmpty()) {
        prompts().info(QStringLiteral("Wrong host address, please enter a valid host address!!"),
                       QStringLiteral("info"), Prompt::Icon::Information);
        result = false;
    }
    if (isValidPort(port))
        return result;
    prompts().info(QStringLiteral("Wrong port number, please enter a valid port number!!"), QStringLiteral("info"),
                   Prompt::Icon::Information);
    return false;
}

bool ConnectionForm::ok()
{
    // The password and the unit ID travel as fields of command lines ("C_CPW" + password, the relay's
    // "SRV<id>:PSW<password>,<unit>"): a comma would shift the fields and a CR or LF would end the
    // line early, so such texts are refused here.
    if (text::holdsFieldBreak(text::trimBlanks(m_password)) || text::holdsFieldBreak(m_unitId)) {
        prompts().info(QStringLiteral("The password and the unit ID may not hold a comma or a line break."),
                       QStringLiteral("info"), Prompt::Icon::Information);
        return false;
    }
    // Both, and a modem's number and commands, go out one byte a character.
    if (refuseUncarried(quotedField(QStringLiteral("Password")), text::trimBlanks(m_password))
        || refuseUncarried(quotedField(QStringLiteral("Unit ID")), m_unitId))
        return false;
    if (m_mode == QLatin1String("MDM")
        && (refuseUncarried(quotedField(QStringLiteral("Phone number")), text::trimBlanks(m_phone))
            || refuseUncarried(quotedField(QStringLiteral("Optional Mdm Cmd")), m_modemHistory.text())))
        return false;
    if (m_mode == QLatin1String("ERR"))
        m_mode = QStringLiteral("COM");
    // Works on a copy that reaches m_choice only at the end, so a refused OK leaves the previous
    // choice intact. Fields that the selected mode does not fill keep their earlier values.
    ConnectionChoice c = m_choice;
    c.g_Mode = m_mode;
    c.g_receiving_mode = 0;

    const QStringList &rates = rateTexts();
    if (c.g_Mode == QLatin1String("COM")) {
        c.g_com = m_serialPort >= 0 ? m_serialPorts.at(m_serialPort) : QString();
        c.g_Rate = m_serialRate >= 0 ? rates.at(m_serialRate) : QString();
        // With no rate chosen this is "-1" and g_Rate is empty; position 3 gives "3" with
        // "115200".
        c.g_Rate_index = QString::number(m_serialRate);
    } else if (c.g_Mode == QLatin1String("MDM")) {
        c.g_com = m_modemPort >= 0 ? m_modemPorts.at(m_modemPort) : QString();
        c.g_Rate = m_modemRate >= 0 ? rates.at(m_modemRate) : QString();
        c.g_Phone = text::trimBlanks(m_phone);
        c.g_OPT_MDM = m_modemHistory.text();
        c.g_Rate_index = QString::number(m_modemRate);
    } else if (c.g_Mode == QLatin1String("NET")) {
        const QString host = m_hostHistory.text();
        // A gateway that calls in needs no host: in server mode the (disabled) host box is not checked.
        if (!validateHost(host, m_port, !m_server))
            return false;
        c.g_port = m_port.trimmed();
        c.g_ip = text::trimBlanks(host);
        // Emitted only once host and port have passed, so a refused entry does not change the
        // caption.
        emit mainCaption(connectedCaption(c.g_ip, m_port));
    }

    c.g_Pass = text::trimBlanks(m_password);
    c.g_Login = m_login ? QStringLiteral("1") : QStringLiteral("0");
    c.g_Server = m_server ? QStringLiteral("1") : QStringLiteral("0");
    c.g_UnitID = m_unitId;
    m_choice = c;
    return true;
}

void ConnectionForm::cancel()
{
    // Only the returned mode changes. m_mode keeps the user's selection, so a later ok() returns
    // that mode again.
    m_choice.g_Mode = QStringLiteral("ERR");
}

void ConnectionForm::saveHistories()
{
    // Neither ok() nor cancel() writes the histories; the caller must ask for it after an accepted
    // dialog.
    m_hostHistory.writeToReg();
    m_modemHistory.writeToReg();
}

} // namespace halvane
