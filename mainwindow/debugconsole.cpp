/*
 * Turns the debug page's command line into a command for the gateway, a trial run through the
 * reply parser, raw bytes for the serial port or a search in the log. sendText is the input all
 * four share, and SEND alone empties it here. The log is the link's own, reached through core_, so
 * saving, searching and clearing work on the same object. A search keeps its place in nSearchPos_
 * and sSearchText_ between clicks, and the other buttons leave both alone. A line or file name
 * that is refused ends in a box, with nothing sent or written.
 */
#include "mainwindow/debugconsole.h"

#include "controls/historylist.h"
#include "link/consolecore.h"
#include "link/debuglog.h"
#include "link/fieldsplit.h"
#include "mainwindow/transferprompts.h"
#include "model/chosenfile.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/linktext.h"
#include "model/privatefile.h"
#include "model/prompt.h"
#include "model/rtfwriter.h"
#include "model/settingsfile.h"
#include "model/textrules.h"

#include <algorithm>
#include <exception>

namespace halvane {

namespace {

const QString kInfo = QStringLiteral("info");

void info(const QString &text)
{
    prompts().message({text, kInfo, Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
}

// An empty text gives false: all_of over nothing would be true, and a blank item would then pass
// as a number.
bool isHexDigits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return text::hexDigitValue(c.unicode()) >= 0; });
}

} // namespace

DebugConsole::DebugConsole(ConsoleCore &core, HistoryList &filterBox, QObject *parent)
    : QObject(parent), core_(core), filterBox_(filterBox)
{
}

// ---- the command line -----------------------------------------------------------------------------

void DebugConsole::cmdSEND_Click()
{
    // The line goes out one byte a character: one the link has no byte for is refused whole (the
    // box stays as typed, to be mended).
    if (refuseUncarried(quotedField(QStringLiteral("Send CMD")), sendText))
        return;
    core_.objSpool.SendCommand(sendText, false);
    // sendText is a plain field that announces nothing by itself, so the signal follows the clear
    // to let the page empty its box too.
    if (eraseSendCommand) {
        sendText.clear();
        emit sendTextCleared();
    }
}

void DebugConsole::cmdDBGAnalyze_Click()
{
    core_.objSpool.AnalyzeCmd(sendText, true);
}

// Decimal is tried first, so "10" gives 10 while "1F" gives 31. The line "10, 1F,,7" gives the two
// bytes 10 and 31: the empty third item ends the list and the 7 is not looked at. "1FF" is 511 and
// refuses the whole line.
DebugConsole::BinaryBytes DebugConsole::parseBinary(const QString &line)
{
    BinaryBytes out;
    QStringList items;
    try {
        items = splitString(line, QStringLiteral(","));
    } catch (const std::exception &) {
        out.tooMany = true;
        return out;
    }
    for (const QString &raw : items) {
        // The raw item is tested, so an item of blanks alone does not end the list: it trims to
        // nothing, converts to no number and is refused.
        if (raw.isEmpty() || raw == QLatin1String("<end>"))
            break;
        const QString item = raw.trimmed();
        bool ok = false;
        uint value = 0;
        // toUInt reports a decimal overflow through ok. Eight hexadecimal digits fill 32 bits, so
        // a longer item is turned away before it is converted.
        if (text::isDigits(item))
            value = item.toUInt(&ok, 10);
        else if (item.size() <= 8 && isHexDigits(item))
            value = item.toUInt(&ok, 16);
        if (!ok || value > 255) {
            out.badItem = raw;
            // Bytes already collected go too, so the caller does not get the first half of a
            // refused line.
            out.bytes.clear();
            return out;
        }
        out.bytes.append(char(value));
    }
    return out;
}

void DebugConsole::cmdDBGBinary_Click()
{
    const BinaryBytes b = parseBinary(sendText);
    if (b.tooMany) {
        info(QStringLiteral("Binary: too many items (at most 50); nothing was sent."));
        return;
    }
    if (!b.badItem.isNull()) {
        info(QStringLiteral("Binary: the item \"") + b.badItem
             + QStringLiteral("\" is not a byte (0 to 255 in decimal, or 0 to FF in hexadecimal); nothing was sent."));
        return;
    }
    // A line that starts with a comma gives no bytes and no error, and the click does nothing.
    if (b.bytes.isEmpty())
        return;
    if (!core_.objSpool.sendRawSerial(b.bytes))
        info(QStringLiteral("Binary sends through the serial port, which is not open; nothing was sent."));
}

// The next search starts one character past the start of the last hit, so overlapping hits are
// found as well. With "abcABC" in the log, "abc" is found at 0 and then at 3; the third click
// starts at 4, returns -1 and resets, and the fourth finds 0 again.
qsizetype DebugConsole::cmdDBGSearch_Click()
{
    const QString what = sendText;
    if (what != sSearchText_) {
        nSearchPos_ = 0;
        sSearchText_ = what;
    }
    const QString &log = core_.debug.plainText();
    // The start can lie past the end once the log has been cleared since the last hit; that counts
    // as not found.
    const qsizetype p = what.isEmpty() || nSearchPos_ > log.size() ? -1 : log.indexOf(what, nSearchPos_, Qt::CaseInsensitive);
    if (p < 0) {
        nSearchPos_ = 0;
        sSearchText_.clear();
        return -1;
    }
    sSearchText_ = what;
    nSearchPos_ = p + 1;
    emit found(p, what.size());
    return p;
}

// ---- log buttons ----------------------------------------------------------------------------------

QByteArray DebugConsole::richText(const DebugLog &log)
{
    // One run per segment keeps the order, colour and font of the log.
    std::vector<rtf::Run> runs;
    runs.reserve(log.segments().size());
    for (const DebugLog::Segment &s : log.segments())
        runs.push_back({DebugLog::displayed(s.text), s.colour, s.font.name, s.font.size, s.font.bold});
    return rtf::document(runs);
}

QByteArray DebugConsole::plainText(const DebugLog &log)
{
    QString text = log.plainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text.toUtf8();
}

bool DebugConsole::saveTo(const QString &path)
{
    // The last three characters decide and no dot is asked for: "log.Rtf" gives "RTF".
    const QString ending = path.right(3).toUpper();
    QByteArray bytes;
    if (ending == QLatin1String("RTF")) {
        bytes = richText(core_.debug);
    } else if (ending == QLatin1String("TXT")) {
        bytes = plainText(core_.debug);
    } else {
        info(QStringLiteral("File format is not known!!"));
        return false;
    }
    QString why;
    if (!writePrivateFile(path, bytes, &why)) {
        info(QStringLiteral("Can't save the log to the file:\r\n") + path + QStringLiteral("\r\n") + why);
        return false;
    }
    return true;
}

void DebugConsole::cmdDBGSaveFile_Click()
{
    Prompt::FileDialog d;
    d.title = QStringLiteral("Save To File");
    d.filter = QStringLiteral("Rich Text Format (*.rtf);;Text File (*.txt)");
    // saveTo() shows its own boxes, so its result is not needed here.
    if (const std::optional<QString> chosen = chooseFileToWrite(d, QStringLiteral("info")))
        saveTo(*chosen);
}

void DebugConsole::cmdClearBuffer_Click()
{
    core_.debug.clear();
}

void DebugConsole::cmdDBGFont_Click()
{
    // DbgFontSetting holds size and bold as text, so both are converted for the dialog and back
    // again. Cancel returns before either the setting or the file is changed.
    Prompt::FontChoice initial;
    initial.name = DbgFontSetting.FontName;
    initial.size = text::val(DbgFontSetting.FontSize);
    initial.bold = DbgFontSetting.FontBold == QLatin1String("1");
    const std::optional<Prompt::FontChoice> chosen = prompts().font(initial);
    if (!chosen)
        return;
    DbgFontSetting.FontName = chosen->name;
    DbgFontSetting.FontBold = chosen->bold ? QStringLiteral("1") : QStringLiteral("0");
    // The size as a single-precision number's text ("10.5", "11").
    DbgFontSetting.FontSize = text::numberText(double(float(chosen->size)));

    SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));
    settings.save(QStringLiteral("DBGFont"), QStringLiteral("FontName"), DbgFontSetting.FontName);
    settings.save(QStringLiteral("DBGFont"), QStringLiteral("FontSize"), DbgFontSetting.FontSize);
    settings.save(QStringLiteral("DBGFont"), QStringLiteral("FontBold"), DbgFontSetting.FontBold);
}

void DebugConsole::cmdDBGFilter_Click()
{
    core_.debug.filter = filterBox_.text();
    filterBox_.writeToReg();
}

} // namespace halvane
