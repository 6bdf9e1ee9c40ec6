/*
 * Prepares what the main window needs at start: fixed captions and lists, the folder check, the
 * history store and the settings. The texts and lists are built afresh on each call and share no
 * state. loadSettings moves the stored values into the program-wide font and Cdr values, and
 * cdrPageValues turns the Cdr values into what the pages show, so loadSettings has to run first.
 * Most stored numbers stay text until an index or a flag is needed.
 */
#include "mainwindow/startup.h"

#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "model/textrules.h"
#include "settings/cplexsets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace halvane::startup {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCdr = QStringLiteral("CDRConfig");
const QString kFont = QStringLiteral("DBGFont");

// A text's numeric value as a whole index, or -1 when it is not one of 0 .. count - 1.
int indexOf(const QString &value, int count)
{
    // The range test is made on the double, so a huge stored number gives -1 before the cast to
    // int could overflow. With count 3, "2.5" rounds to the even 2 and is accepted, while "3"
    // gives -1.
    const double v = text::roundHalfEven(text::val(value));
    if (v < 0 || v >= count)
        return -1;
    return int(v);
}

// Reads a key; an empty value takes the default, which is written back when asked.
QString readWithDefault(SettingsFile &settings, const QString &section, const QString &key,
                        const QString &fallback, bool writeBack)
{
    QString value = settings.get(section, key);
    // An empty stored value counts as no value; a stored "0" is kept.
    if (value.isEmpty()) {
        value = fallback;
        if (writeBack)
            settings.save(section, key, value);
    }
    return value;
}

} // namespace

QString mainCaption()
{
    return QStringLiteral("Velmora Dododad") + QStringLiteral(" Halvane Software ver ") + QStringLiteral("6") +
           QStringLiteral(".") + QStringLiteral("9");
}

QString aboutText(const QString &systemVersion)
{
    QString t;
    t += QStringLiteral("Velmora Dododad") + kCrLf;
    t += QStringLiteral("Halvane software managment") + kCrLf;
    t += QStringLiteral("Version: ") + QStringLiteral("6") + QStringLiteral(" ") + QStringLiteral("beta") +
         QStringLiteral(" ") + QStringLiteral("9") + kCrLf;
    t += QStringLiteral("Hardware Version: V3.x  ") + systemVersion + kCrLf;
    return t;
}

QStringList btlMcuEntries()
{
    // "MASTER" takes position 0, so card c with MCU m stands at (c - 1) * 2 + m: card 2, MCU 1 is
    // entry 3.
    QStringList list{QStringLiteral("MASTER")};
    for (int card = 1; card <= kCards; ++card) {
        for (int mcu = 1; mcu <= 2; ++mcu)
            list << QStringLiteral("CARD: %1 ,MCU: %2").arg(card).arg(mcu);
    }
    return list;
}

QStringList bcchRssiEntries()
{
    QStringList list;
    // The position in the list is the level plus 111, so "-100 db" is entry 11; a change of order
    // would change what a stored or sent index means.
    for (int i = 0; i <= 31; ++i)
        list << QString::number(i - 111) + QStringLiteral(" db");
    return list;
}

QStringList portNames()
{
    QStringList list;
    for (int card = 1; card <= kCards; ++card) {
        // Card 2, module 3 gives (2 - 1) * 4 + 3, "Port 7", at position 6.
        for (int module = 1; module <= kModulesPerCard; ++module)
            list << QStringLiteral("Port ") + QString::number((card - 1) * kModulesPerCard + module);
    }
    return list;
}

QStringList portKeys()
{
    QStringList list;
    for (int card = 1; card <= kCards; ++card) {
        // The loops must nest as in portNames, or the keys no longer match the names: card 2,
        // module 3 gives "23", again at position 6. The two numbers are joined without a
        // separator, which stays unambiguous while both have one digit.
        for (int module = 1; module <= kModulesPerCard; ++module)
            list << QString::number(card) + QString::number(module);
    }
    return list;
}

QStringList dateFormatEntries()
{
    return {QStringLiteral("yy-mm-dd"), QStringLiteral("dd-mm-yy")};
}

std::optional<Prompt::Message> homeFolderWarning()
{
    const std::optional<home::FolderProblem> problem = home::checkFolders();
    if (!problem)
        return std::nullopt;
    QString reason = problem->reason;
    // The reason stands on a line of its own in the box, hence the capital. The check for an empty
    // text comes first because there would be no character 0 to change.
    if (!reason.isEmpty())
        reason[0] = reason[0].toUpper();
    // The settings files live in the home folder; port groups and call records in its Data folder.
    const bool dataOnly = problem->folder != home::folder();
    Prompt::Message m;
    m.text = QStringLiteral("The console can't keep its files in the folder:") + kCrLf + problem->folder + kCrLf +
             reason + QStringLiteral(".") + kCrLf + kCrLf +
             (dataOnly ? QStringLiteral("Port groups and call records can't be stored.")
                       : QStringLiteral("Settings changed now are kept only until the console closes, and port "
                                        "groups and call records can't be stored."));
    m.title = QStringLiteral("Home folder");
    m.icon = Prompt::Icon::Warning;
    m.buttons = Prompt::OkOnly;
    m.defaultButton = Prompt::Ok;
    return m;
}

bool ensureDataFolder()
{
    const QString data = home::folder() + QStringLiteral("/Data");
    // The result of mkpath is not used; the second look at the disk decides. A plain file named
    // "Data" therefore gives false, and a folder that was already there gives true.
    if (!QFileInfo(data).isDir())
        QDir().mkpath(data);
    return QFileInfo(data).isDir();
}

bool openHistoryStore()
{
    try {
        // The new store stays local until it has taken its file name, so an exception from
        // FileName can't leave g_History holding a store without a file.
        auto store = Configs::CreateObject(Configs::kClassId);
        if (!store)
            return false;
        // The store takes a byte string, so the path is first put into the encoding the platform
        // uses for file names.
        store->FileName(QFile::encodeName(home::resolve(QStringLiteral("History.xml"))).toStdString());
        g_History = std::move(store);
        return true;
    } catch (const std::exception &) {
        // The caller learns of the failure from the return value; the exception goes no further.
        g_History.reset();
        return false;
    }
}

void releaseHistoryStore()
{
    // Resetting an empty pointer does nothing, so this may also follow a failed openHistoryStore.
    g_History.reset();
}

void loadSettings(SettingsFile &settings)
{
    // The debug console's font: defaults in memory only.
    DbgFontSetting.FontName = readWithDefault(settings, kFont, QStringLiteral("FontName"),
                                              QStringLiteral("Courier New"), false);
    DbgFontSetting.FontSize = readWithDefault(settings, kFont, QStringLiteral("FontSize"), QStringLiteral("11"), false);
    DbgFontSetting.FontBold = readWithDefault(settings, kFont, QStringLiteral("FontBold"), QStringLiteral("1"), false);

    CdrDateFormat = readWithDefault(settings, kCdr, QStringLiteral("DateFormat"), QStringLiteral("0"), true);

    // Read in their order, then the defaults written back in theirs.
    CdrDownLimit = settings.get(kCdr, QStringLiteral("DownLimit"));
    // Held as text at first, because an empty entry and a stored "0" lead to different flags.
    const QString header = settings.get(kCdr, QStringLiteral("Header"));
    CdrMode = settings.get(kCdr, QStringLiteral("Mode"));
    CdrMax = settings.get(kCdr, QStringLiteral("Max"));
    CdrPath = settings.get(kCdr, QStringLiteral("Path"));
    CdrFormat = settings.get(kCdr, QStringLiteral("Format"));

    if (header.isEmpty()) {
        CdrHeader = 1; // not written back
    } else {
        // A number too large for the flag still asks for the header: only 0 leaves it out.
        CdrHeader = text::toInt16(text::val(header)).value_or(1);
    }

    if (CdrDownLimit.isEmpty()) {
        CdrDownLimit = QStringLiteral("0");
        settings.save(kCdr, QStringLiteral("DownLimit"), CdrDownLimit);
    }
    // Tested by value, unlike its neighbours: a stored "0" is replaced by "1000" here, while a "0"
    // in DownLimit, Format or Mode stays.
    if (text::val(CdrMax) == 0) {
        CdrMax = QStringLiteral("1000");
        settings.save(kCdr, QStringLiteral("Max"), CdrMax);
    }
    if (CdrFormat.isEmpty()) {
        CdrFormat = QStringLiteral("0");
        settings.save(kCdr, QStringLiteral("Format"), CdrFormat);
    }
    // The default is made from the current home folder and then stored, so later starts read that
    // path from the settings even if the home folder has moved.
    if (CdrPath.isEmpty()) {
        CdrPath = home::folder() + QStringLiteral("/Data");
        settings.save(kCdr, QStringLiteral("Path"), CdrPath);
    }
    if (CdrMode.isEmpty()) {
        CdrMode = QStringLiteral("0");
        settings.save(kCdr, QStringLiteral("Mode"), CdrMode);
    }
}

CdrPageValues cdrPageValues()
{
    CdrPageValues v;
    // Two formats are listed, so "0" and "1" give an index and "2" gives -1.
    v.dateFormatIndex = indexOf(CdrDateFormat, int(dateFormatEntries().size()));
    v.downLimit = CdrDownLimit;
    v.recordLimit = CdrMax;
    v.path = CdrPath;
    // Any flag other than 0 ticks the box, negative numbers included.
    v.includeHeader = CdrHeader != 0;
    v.formatIndex = indexOf(CdrFormat, 3);
    // Format "1" gives index 1 and enables the header box; "0" and "2" leave it disabled, though
    // includeHeader keeps its stored state.
    v.headerEnabled = text::val(CdrFormat) == 1;
    return v;
}

QString defaultDebugFilter()
{
    return QStringLiteral("I_ALR*,25*|A_CDR*|C_CDR*");
}

QString initialDebugFilter(SettingsFile &data)
{
    const QString newest = data.get(QStringLiteral("DBGFilter"), QStringLiteral("ip0"));
    // Trimming serves the test alone: a history entry of blanks counts as empty, but a real filter
    // is returned with its blanks as stored.
    return newest.trimmed().isEmpty() ? defaultDebugFilter() : newest;
}

} // namespace halvane::startup
