/*
 * Runs the SMS window of one port: it sends a message to one number or a file of numbers, asks for
 * the module's status, and shows, clears and saves the received messages and the log. Sending
 * gathers the command lines for all recipients first and starts the write only when every one
 * could be built. The lists are read from the SMS centre's database into coloured text runs, which
 * the views fetch after a change signal and which RTF and text files are made from. Reading,
 * saving as CSV or clearing the received list also withdraws the port's new-message notice. The
 * status read is timed by a progress bar that holds back the download bar meanwhile.
 */
#include "records/smswindow.h"

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "link/realtimeupdate.h"
#include "model/chosenfile.h"
#include "model/gatewaydata.h"
#include "model/privatefile.h"
#include "model/smspdu.h"
#include "model/textrules.h"
#include "records/callrecorddb.h"
#include "records/smscenter.h"
#include "records/smscommands.h"
#include "records/smsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace halvane {

Q_DECLARE_LOGGING_CATEGORY(lcRecords)

namespace {

// The write queue's time per SMS item.
constexpr std::int32_t kSendItemMs = 30000;
// The status read: one item, about a second on the window's bar.
constexpr std::int32_t kStatusReadMs = 1000;
const QString kStatusCaption = QStringLiteral("SMS Status");
// A numbers file larger than this is no list of numbers.
constexpr qint64 kMaxBulkFileBytes = 4 * 1024 * 1024;
// The most items one write can hold.
constexpr qsizetype kMaxItems = 32767;

const QString kInfo = QStringLiteral("info");
const QString kCrLf = QStringLiteral("\r\n");

void tell(const QString &text, const QString &title = kInfo, Prompt::Icon icon = Prompt::Icon::Information)
{
    prompts().message({text, title, icon, Prompt::OkOnly, Prompt::Ok});
}

// The two errors a user can put right get words of their own; the rest are told by their code.
QString reasonOf(sms::SmsError e)
{
    switch (e) {
    case sms::SmsError::BadNumber:
        return QStringLiteral("The number holds a character a phone number cannot hold, or too many digits.");
    case sms::SmsError::TextTooLong:
        return QStringLiteral("The message is too long.");
    default:
        return QStringLiteral("The message cannot be encoded (%1).").arg(QString::fromLatin1(sms::errorCode(e)));
    }
}

// The ending of a chosen file name that picks the file's format.
QString endingOf(const QString &path)
{
    // Upper case makes the comparison in saveBox independent of how the name was typed: "List.rtf"
    // gives "RTF".
    return path.right(3).toUpper();
}

} // namespace

// Registers with the centre and ends with setFormat(0), which works out the first counter text.
// The bar stays hidden until a status read starts.
SmsWindow::SmsWindow(SmsCenter &center, int port, QObject *parent)
    : QObject(parent), center_(center), centerAlive_(&center), port_(port)
{
    fonts_[MessageBox] = {QStringLiteral("Arabic Transparent"), 9, true};
    fonts_[ReceivedBox] = {QStringLiteral("Arial"), 8.25, true};
    fonts_[LogBox] = {QStringLiteral("Arial"), 8.25, true};
    bar_.setVisible(false);
    connect(&bar_, &CoolProgressBar::progressTime, this, &SmsWindow::onBarTime);
    connect(&bar_, &CoolProgressBar::progressTimeEnd, this, &SmsWindow::onBarEnd);
    center_.addWindow(this);
    setFormat(0);
}

SmsWindow::~SmsWindow()
{
    // The centre may be destroyed before its windows; center_ would then refer to nothing, so
    // centerAlive_ is asked first.
    if (centerAlive_)
        center_.removeWindow(this);
}

QString SmsWindow::caption() const
{
    return QStringLiteral("Port ") + tag();
}

// The port as plain text, "5" for port 5: the form in which the database is queried and the
// monitor is told.
QString SmsWindow::tag() const
{
    return QString::number(port_);
}

// ---- "Send SMS" ---------------------------------------------------------------------------------

void SmsWindow::setFormat(int index)
{
    // An index outside the list of formats falls back to the first one instead of being refused.
    format_ = (index >= 0 && index < smsFormatTexts().size()) ? index : 0;
    recount();
}

void SmsWindow::setMessage(const QString &text)
{
    // Setting the same text again sends no signal, so a view that writes its text back on
    // sendChanged does not go round in circles.
    if (text == message_)
        return;
    message_ = text;
    recount();
}

void SmsWindow::setRightToLeft(bool on)
{
    if (on == rightToLeft_)
        return;
    rightToLeft_ = on;
    // The direction has no part in the counter, so the signal is sent without a recount. It
    // matters again when the message box is saved as RTF.
    emit sendChanged();
}

void SmsWindow::recount()
{
    counter_ = sms::counterText(message_, format_);
    emit sendChanged();
}

void SmsWindow::cmdSEND_Click()
{
    // One write at a time: the queue of a write in progress is never replaced.
    if (writeRunActive(center_.core())) {
        tell(QStringLiteral("Another write to the gateway is still running.") + kCrLf
            + QStringLiteral("Send the message when it has ended."));
        return;
    }
    SendSMS();
    center_.log(QStringLiteral("Sending SMS Message: (") + counter_ + u')', port_, QStringLiteral("0"));
}

// All or nothing: false means that no write was started, whether a number failed, the file could
// not be read or there was nobody to send to. The caller must have made sure that no other write
// is running.
bool SmsWindow::SendSMS()
{
    // The centre number from the last status reply is preferred; the default serves until one is
    // known.
    const QString centre = smsc.isEmpty() ? SmsCenter::defaultSmscNumber() : smsc;
    QVector<QueueEntry> items;
    // Adds the lines for one number to items and tells the user when that fails. Lines already
    // gathered for earlier numbers are dropped with items when SendSMS returns.
    const auto build = [&](const QString &number) {
        const sms::SmsError e = BuildSmsCommands(port_, number, message_, format_, centre, items);
        if (e != sms::SmsError::None) {
            tell(QStringLiteral("The message to \"") + number + QStringLiteral("\" can't be sent:") + kCrLf + reasonOf(e)
                + kCrLf + QStringLiteral("Nothing was sent."));
            return false;
        }
        // Checked after each number, so a long file stops at the one that passes the limit instead
        // of being built to its end.
        if (items.size() > kMaxItems) {
            tell(QStringLiteral("Too many messages for one send: at most ") + QString::number(kMaxItems)
                + QStringLiteral(" lines go in one write.") + kCrLf + QStringLiteral("Nothing was sent."));
            return false;
        }
        return true;
    };

    // A blank phone box is not an error: the numbers may come from the file alone.
    if (!text::trimBlanks(phone).isEmpty() && !build(phone))
        return false;

    if (useBulk) {
        QFile f(bulkPath);
        const QFileInfo info(bulkPath);
        const bool tooLarge = info.size() > kMaxBulkFileBytes;
        // Only a regular file is opened: a FIFO would wait for a writer for ever.
        const bool special = info.exists() && !info.isFile();
        if (tooLarge || special || !f.open(QIODevice::ReadOnly)) {
            tell(QStringLiteral("Can't read the numbers file:") + kCrLf + bulkPath + kCrLf
                + (tooLarge  ? QStringLiteral("It is too large to be a list of numbers.")
                   : special ? QStringLiteral("It is not a regular file.")
                             : f.errorString())
                + kCrLf + QStringLiteral("Nothing was sent."));
            return false;
        }
        // CR LF stands first in the pattern so that it counts as one line end, not two.
        // "1\r\n2\r\n" splits into "1", "2" and an empty text, which is removed below. The read is
        // limited again in case the file grew after its size was taken.
        QStringList lines = QString::fromUtf8(f.read(kMaxBulkFileBytes)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // A line end closes the last line; it does not open another.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (const QString &line : lines) {
            if (!build(line))
                return false;
        }
    }

    if (items.isEmpty())
        return false;
    // Set before the run starts, so the run is marked as an SMS write from its first item.
    WriteCmds.Expect = kSmsWriteTag;
    startWrite(center_.core(), items, QStringLiteral("write"), kSendItemMs);
    // Remembered for hasUnsentMessage, and reached only once the write has been started; a refused
    // send leaves the message counted as unsent.
    sentMessage_ = message_;
    return true;
}

bool SmsWindow::hasUnsentMessage() const
{
    // After "Hi" was sent this is false; changing it to "Hi!" makes it true again. A message of
    // blanks alone has nothing to lose.
    return !message_.trimmed().isEmpty() && message_ != sentMessage_;
}

bool SmsWindow::mayDiscardMessage()
{
    if (!hasUnsentMessage())
        return true;
    // No is the default button, so a hasty Enter keeps the text.
    return prompts().message({QStringLiteral("The message has not been sent.") + kCrLf
                                  + QStringLiteral("Close the window and discard it?"),
                              QStringLiteral("Warning"), Prompt::Icon::Warning, Prompt::YesNo, Prompt::No})
           == Prompt::Yes;
}

void SmsWindow::cmdOpen_Click()
{
    Prompt::FileDialog d;
    d.fileName = bulkPath;
    d.filter = QStringLiteral("Text file (*.txt)");
    // Cancelling keeps the earlier path. The file itself is not looked at until SendSMS reads it.
    if (const std::optional<QString> path = prompts().openFile(d)) {
        bulkPath = *path;
        emit sendChanged();
    }
}

// ---- module status --------------------------------------------------------------------------------

void SmsWindow::setStatusReply(const QString &smscNumber, const QString &imei, const QString &imsi,
                               const QString &status)
{
    // From here on SendSMS uses this number as the centre, unless it is empty.
    smsc = smscNumber;
    imei_ = imei;
    imsi_ = imsi;
    status_ = status;
    emit statusChanged();
}

void SmsWindow::SMSRefresh()
{
    // The download bar waits while this bar runs (unless a write holds it already).
    if (!cdrPause_)
        cdrPause_.emplace(center_.core().ucCDRProg);
    center_.core().objSpool.SendCommand(smsStatusReadLine(port_));
    FormEnableProgress(false);
    // The 3 is the code onBarTime compares with and the one the bar is later ended by; the three
    // places must agree.
    bar_.StartProgress(3, kStatusReadMs, 1);
    bar_.setText(QStringLiteral("Loading ") + kStatusCaption);
}

// The sense is reversed for the bar: true means the form is usable and hides it, false shows it.
void SmsWindow::FormEnableProgress(bool value)
{
    bar_.setVisible(!value);
}

void SmsWindow::onBarTime(int tCode, int /*value*/)
{
    if (tCode != 3)
        return;
    bar_.RestoreSpeed(3);
    // One item, not answered yet as far as the bar knows.
    bar_.setText(QStringLiteral("Loading ") + kStatusCaption + QStringLiteral("   0%"));
}

// Gives back what SMSRefresh took: the bar is ended and hidden, and the download bar may go on.
void SmsWindow::onBarEnd(std::int32_t tCode)
{
    bar_.EndProgress(3);
    FormEnableProgress(true);
    cdrPause_.reset();
}

// ---- lists ------------------------------------------------------------------------------------------

QVector<SmsTextRun> SmsWindow::runs(Box box) const
{
    // The message is wrapped in a single black run when asked for; the other two boxes return the
    // runs of their last load.
    switch (box) {
    case MessageBox:
        return {SmsTextRun{message_, kBlack}};
    case ReceivedBox:
        return received_;
    case LogBox:
        return log_;
    }
    return {};
}

void SmsWindow::LoadSMS()
{
    CallRecordDb &db = center_.database();
    // Emptied before the query, so a failed read shows an empty box rather than an outdated list.
    // That path returns without withdrawing the new-message notice, as nothing was shown.
    received_.clear();
    const auto line = [this](const QString &text, std::uint32_t colour = kBlack) {
        received_.append({text + u'\n', colour});
    };
    const auto entry = [&](const QString &port, const QString &sim, const QString &number, const QString &time,
                           const QString &messageCaption, const QString &text) {
        line(QStringLiteral("Port: ") + port + QStringLiteral(" ,SIM: ") + sim);
        line(QStringLiteral("Phone Number: ") + number);
        line(QStringLiteral(" Time: ") + time);
        line(messageCaption);
        line(text, kBlue);
        line(QString(29, u'='));
    };

    const std::optional<std::vector<SmsRow>> rows = db.smsRows(tag());
    if (!rows) {
        qCWarning(lcRecords) << "SMS list of port" << port_ << "not read";
        emit boxChanged(ReceivedBox);
        return;
    }
    for (const SmsRow &r : *rows)
        entry(r.port, r.sim, r.resvNum, r.recvTime, QStringLiteral("Message: "), r.MSG);
    // Long messages whose other parts have not come yet, as far as they came.
    if (const auto pending = SmsPartStore::pending(db, tag())) {
        for (const PendingSms &p : *pending)
            entry(tag(), p.sim, p.message.sender, smsTimeText(p.message.timestamp),
                  QStringLiteral("Message (%1 of %2 parts so far): ").arg(p.message.partsReceived).arg(p.message.partsExpected),
                  p.message.text);
    } else {
        // Failing to read the waiting parts does not spoil the list: the complete messages already
        // added stay visible.
        qCWarning(lcRecords) << "SMS parts waiting on port" << port_ << "not read";
    }
    emit boxChanged(ReceivedBox);
    monitorOf(center_.core()).haveSMS(false, tag());
}

void SmsWindow::LoadLOG()
{
    log_.clear();
    const std::optional<std::vector<LogRow>> rows = center_.database().logRows(tag());
    if (!rows) {
        qCWarning(lcRecords) << "SMS log of port" << port_ << "not read";
        emit boxChanged(LogBox);
        return;
    }
    for (const LogRow &r : *rows) {
        QString text = r.time + QStringLiteral(": Port: ") + r.port;
        // Rows logged with SIM "0" concern the port as a whole, so the SIM is left out of their
        // line. The local variable text does not hide the namespace here, because a name before ::
        // is looked up among namespaces and types only.
        if (text::val(r.sim) != 0)
            text += QStringLiteral(" ,SIM: ") + r.sim;
        text += QStringLiteral("> ") + r.Log + kCrLf + kCrLf;
        // A row such as "SMS ERROR:21" matches and is shown in red.
        log_.append({text, text::matchesStar(r.Log, u"*ERR*") ? kRed : kBlack});
    }
    // A size picked with chooseFont therefore lasts until the next load that finds entries; an
    // empty log leaves it alone, and no signal is sent when it is 9 already.
    if (!rows->empty() && fonts_[LogBox].size != 9) {
        // Every entry sets the box back to 9 points.
        fonts_[LogBox].size = 9;
        emit fontChanged(LogBox);
    }
    emit boxChanged(LogBox);
}

void SmsWindow::deleteRows(Box box)
{
    const bool sms = box == ReceivedBox;
    const QString question = sms ? QStringLiteral("Are you sure you want to clear the SMS list?")
                                 : QStringLiteral("Are you sure you want to clear the LOG list?");
    if (prompts().message({question, QStringLiteral("Warning"), Prompt::Icon::Warning, Prompt::YesNo}) != Prompt::Yes)
        return;
    CallRecordDb &db = center_.database();
    // The database comes first: if the deletion fails, the box keeps its text and still matches
    // the stored rows.
    if (!(sms ? db.deleteSms(tag()) : db.deleteLog(tag()))) {
        tell(QStringLiteral("Can't delete the list:") + kCrLf + db.lastError());
        return;
    }
    (sms ? received_ : log_).clear();
    emit boxChanged(box);
    if (sms)
        monitorOf(center_.core()).haveSMS(false, tag());
}

void SmsWindow::cmdDelete_Click()
{
    deleteRows(ReceivedBox);
}

void SmsWindow::cmdLogDel_Click()
{
    deleteRows(LogBox);
}

void SmsWindow::tabSMS_Click(int previous)
{
    // previous is the tab being left. Coming from the received list reloads the log alone, coming
    // from the log reloads the received list alone, and coming from another tab loads both.
    if (previous != ReceivedTab)
        LoadSMS();
    if (previous != LogTab)
        LoadLOG();
}

// ---- fonts and files -----------------------------------------------------------------------------

void SmsWindow::chooseFont(Box box)
{
    Prompt::FontChoice initial;
    // The dialog opens with the shared font setting, not with the box's present font. The choice
    // is kept for this box alone and not written back to the setting.
    initial.name = DbgFontSetting.FontName;
    initial.size = text::val(DbgFontSetting.FontSize);
    initial.bold = DbgFontSetting.FontBold == u"1";
    const std::optional<Prompt::FontChoice> chosen = prompts().font(initial);
    if (!chosen)
        return;
    fonts_[std::size_t(box)] = *chosen;
    emit fontChanged(box);
}

// Queries the rows anew instead of using the box's text, so the file holds whole messages from
// table SMS and none of the partial ones LoadSMS shows. error must not be null.
bool SmsWindow::writeCsv(Box box, const QString &path, QString *error)
{
    CallRecordDb &db = center_.database();
    QByteArray bytes;
    if (box == ReceivedBox) {
        const std::optional<std::vector<SmsRow>> rows = db.smsRows(tag());
        if (!rows) {
            *error = db.lastError();
            return false;
        }
        bytes = smsListCsv(*rows);
    } else {
        const std::optional<std::vector<LogRow>> rows = db.logRows(tag());
        if (!rows) {
            *error = db.lastError();
            return false;
        }
        bytes = smsLogCsv(*rows);
    }
    if (!writeFileAtomically(path, bytes, error))
        return false;
    // Saving the received messages counts as having seen them, but only after the file was
    // written.
    if (box == ReceivedBox)
        monitorOf(center_.core()).haveSMS(false, tag());
    return true;
}

void SmsWindow::saveBox(Box box)
{
    Prompt::FileDialog d;
    d.filter = box == ReceivedBox
                   ? QStringLiteral("Comma Separated Values file (*.csv);;Rich Text Format (*.rtf);;Text File (*.txt)")
                   : QStringLiteral("Rich Text Format (*.rtf);;Text File (*.txt)");
    const std::optional<QString> chosen = prompts().saveFile(d);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;

    // The ending of the name decides the format; the filter picked in the dialog is not consulted.
    const QString ending = endingOf(path);
    // The message box has no rows to list, so CSV is refused for it. The log accepts a typed .csv
    // name although its filter does not offer one.
    const bool known = ending == u"RTF" || ending == u"TXT" || (ending == u"CSV" && box != MessageBox);
    if (!known) {
        tell(QStringLiteral("File format is not known!!"));
        return;
    }
    if (!mayWriteChosenFile(path, kInfo))
        return;

    QString error;
    bool ok = false;
    if (ending == u"CSV")
        ok = writeCsv(box, path, &error);
    else if (ending == u"RTF")
        ok = writeFileAtomically(path, smsRtfDocument(runs(box), font(box), box == MessageBox && rightToLeft_), &error);
    else
        ok = writeFileAtomically(path, smsPlainText(runs(box)).toUtf8(), &error);
    if (!ok)
        tell(QStringLiteral("Can't save the file:") + kCrLf + path + kCrLf + error);
}

} // namespace halvane
