/*
 * Connects the calls page to the stored call records: it fills and filters the list, exports it,
 * controls the download and keeps the CDR settings. A field caption is first turned into a column
 * number, which then selects either the distinct values to offer or the calls the model lists. A
 * fill returns its row count as text, which the handlers here pass to setTotal to be kept and
 * announced. Signals from CallRecords update the list and the total when calls are stored or
 * removed. The settings live in program-wide Cdr variables, which saveSettings writes and
 * currentSettings and exportList read.
 */
#include "records/callsreport.h"

#include "link/consolecore.h"
#include "model/chosenfile.h"
#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/prompt.h"
#include "model/settingsfile.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/cdrexport.h"

#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>

namespace halvane {

Q_LOGGING_CATEGORY(lcCallsReport, "halvane.records.report", QtWarningMsg)

namespace {

const QString kSection = QStringLiteral("CDRConfig");

// Pairs a caption of the field list with its column. fieldColumn compares captions letter for
// letter, so a changed spelling here also changes the text callers must pass.
struct FieldChoice {
    const char *caption;
    int column;
};

// The field list's entries after "ALL", and the column each names.
constexpr FieldChoice kFields[] = {
    {"Port", ColPort},
    {"SIM", ColSim},
    {"Direction", ColDirection},
    {"Type Of Call", ColTypeOfCall},
    {"Sim ID", ColSimID},
    {"Dialed CLI", ColDialedCli},
    {"Calling Redirect", ColCallingRedirect},
    {"Originate Time", ColOriginateTime},
    {"Anser Time", ColAnswerTime},
    {"Disconnect Time", ColDisconnectTime},
    {"Duration", ColDuration},
    {"Clear Cause", ColClearCause},
    {"Release Cause", ColReleaseCause},
    {"RSSI", ColRssi},
    {"BCCH", ColBcch},
};

// Whether the whole text reads as a number.
bool isNumeric(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // The C locale goes first, so "1.5" passes on any system. A text it refuses, such as
    // "1234,56", passes only if the system locale reads it as a number.
    QLocale::c().toDouble(t, &ok);
    if (!ok)
        QLocale::system().toDouble(t, &ok);
    return ok;
}

QString defaultExportFolder()
{
    return home::dataFolder();
}

// The live database and its companion files are never an export target.
bool isLiveDatabase(const QString &target, const QString &db)
{
    // SQLite keeps its write-ahead log, shared index and rollback journal beside the database
    // under these suffixes, so overwriting one can damage the live database too.
    return sameFile(target, db) || sameFile(target, db + QStringLiteral("-wal")) ||
           sameFile(target, db + QStringLiteral("-shm")) || sameFile(target, db + QStringLiteral("-journal"));
}

} // namespace

CallsReport::CallsReport(ConsoleCore &core, CallRecords &records, QObject *parent)
    : QObject(parent), core_(core), records_(records), model_(records)
{
    sorter_.SetUp(&model_);

    connect(&records_, &CallRecords::callsStored, this, [this](const QString &db, const std::vector<qint64> &ids) {
        // The total is taken from the model afterwards rather than from the number of ids, because
        // calls of another database replace the list instead of adding to it.
        model_.appendStored(db, ids);
        setTotal(QString::number(model_.rowCount()));
    });
    connect(&records_, &CallRecords::callsRemoved, this, [this] {
        // If the calls can't be read again, the list is emptied rather than left showing calls
        // that were removed.
        if (!model_.reload())
            model_.clear();
        setTotal(QString::number(model_.rowCount()));
    });
    connect(&records_, &CallRecords::exportFolderChanged, this, &CallsReport::pathChanged);
}

void CallsReport::setTotal(const QString &text)
{
    total_ = text;
    emit totalChanged(text);
}

QStringList CallsReport::fieldChoices()
{
    QStringList out{QStringLiteral("ALL")};
    for (const FieldChoice &f : kFields)
        out << QString::fromLatin1(f.caption);
    return out;
}

int CallsReport::fieldColumn(const QString &caption)
{
    for (const FieldChoice &f : kFields) {
        if (caption == QLatin1String(f.caption))
            return f.column;
    }
    // Accepted although fieldChoices, built from kFields alone, does not offer it.
    if (caption == u"OperatorID")
        return ColOperatorId;
    return -1;
}

QString CallsReport::GetCDRField(const QString &caption)
{
    const int c = fieldColumn(caption);
    return c < 0 ? QStringLiteral("Exit") : cdrColumnName(c);
}

// ---- list procedures ----------------------------------------------------------------------------

QString CallsReport::BuildCDRList()
{
    if (!model_.load())
        return {};
    // Set only after a successful fill, so that after a failure loadCallsReport still tries again.
    records_.CallsReportLoaded = true;
    return QString::number(model_.rowCount());
}

QString CallsReport::BuildCDRListGroup(const QString &caption, const QString &value)
{
    const int column = fieldColumn(caption);
    if (column < 0)
        return {};
    if (!model_.load(column, value))
        return {};
    records_.CallsReportLoaded = true;
    return QString::number(model_.rowCount());
}

bool CallsReport::GetCDRGROUP(const QString &caption)
{
    const int column = fieldColumn(caption);
    if (column < 0)
        return false;
    const std::optional<QStringList> distinct = records_.database().distinctValues(column);
    if (!distinct)
        return false;
    // The blank entry is put in front here and is not a value read from the column.
    values_ = QStringList{QStringLiteral(" ")} + *distinct;
    emit valuesChanged(values_);
    return true;
}

// ---- the filter lists ---------------------------------------------------------------------------

void CallsReport::fieldListClick(const QString &text)
{
    if (text == u"ALL")
        setTotal(BuildCDRList());
    else
        GetCDRGROUP(text);
}

void CallsReport::fieldListChange(const QString &text)
{
    // Half-typed text such as "Por" names no column, so GetCDRGROUP returns before touching
    // values_ and the former entries stay. "ALL" has no column either and does nothing here,
    // unlike in fieldListClick.
    GetCDRGROUP(text);
}

void CallsReport::valueListClick(const QString &field, const QString &value)
{
    // A failed fill returns an empty text, so the total goes blank while the former rows stay
    // listed.
    setTotal(BuildCDRListGroup(field, value));
}

void CallsReport::valueListChange(const QString &field, const QString &value)
{
    if (!GatewayData.GatewayESN.isEmpty())
        valueListClick(field, value);
}

// ---- the buttons --------------------------------------------------------------------------------

void CallsReport::cmdCDRExport_Click(int index)
{
    switch (index) {
    case 1:
    case 2:
    case 3:
        exportList(index);
        return;
    case 4:
        if (!GatewayData.GatewayESN.isEmpty())
            setTotal(BuildCDRList());
        return;
    case 5: {
        Prompt::Message m;
        m.text = QStringLiteral("this action will clear all the calls report !. \r\nare you sure that you want to continue?");
        m.title = QStringLiteral("warning");
        m.icon = Prompt::Icon::Warning;
        m.buttons = Prompt::YesNo;
        // Nothing is changed in the list here; it follows when callsRemoved reaches the handler
        // set up in the constructor.
        if (prompts().message(m) == Prompt::Yes)
            records_.clearCalls();
        return;
    }
    case 6:
        records_.download().BeginCDRRound();
        return;
    case 7:
        records_.download().stop();
        return;
    default:
        return;
    }
}

void CallsReport::exportList(int index)
{
    Prompt::FileDialog d;
    d.title = QStringLiteral("Export the call records");
    d.directory = CdrPath;
    // The same index picks the file filter here and the writer further down, so the two chains
    // must be changed together.
    if (index == 1)
        d.filter = QStringLiteral("Comma Separated Values file (*.csv)");
    else if (index == 2)
        d.filter = QStringLiteral("Database file (*.db)");
    else
        d.filter = QStringLiteral("XML file (*.xml)");
    const std::optional<QString> chosen = prompts().saveFile(d);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;

    CallRecordDb &db = records_.database();
    // Checked before mayWriteChosenFile, so the live database is refused outright whatever that
    // call would answer.
    if (isLiveDatabase(path, db.path())) {
        Prompt::Message m;
        m.text = QStringLiteral("The call records can't be exported onto their own database:\r\n") + path;
        m.title = QStringLiteral("export");
        m.icon = Prompt::Icon::Warning;
        prompts().message(m);
        return;
    }
    // The old file is replaced only once the new one is complete.
    if (!mayWriteChosenFile(path, QStringLiteral("export")))
        return;

    // The CSV and XML writers take their rows from the model, so they follow the list's filter and
    // order. The database copy is made from db itself and takes no account of either.
    ExportResult r;
    if (index == 1)
        r = CSVExport(path, cdrColumnCaptions(), model_.rows(), true);
    else if (index == 2)
        r = copyDatabase(db, path);
    else
        r = XMLExport(path, cdrColumnCaptions(), model_.rows(), xmlRootName(GatewayData.GatewayESN));
    if (r.ok())
        return;
    qCWarning(lcCallsReport) << "export failed";
    Prompt::Message m;
    m.text = QStringLiteral("Can't export the call records to the file:\r\n") + path + QStringLiteral("\r\n") + r.error;
    m.title = QStringLiteral("export");
    m.icon = Prompt::Icon::Warning;
    prompts().message(m);
}

void CallsReport::lsvCallReport_ColumnClick(int column)
{
    try {
        // sortRows makes all its keys before it changes the model, so an exception from reading or
        // making them leaves rows and order untouched.
        sorter_.Sort(true, column, listsort::Text);
    } catch (const std::exception &) {
        // the list stays as it was
    }
}

void CallsReport::saveSettings(SettingsRow &row)
{
    SettingsFile settings(home::resolve(QStringLiteral("Setting.xml")));

    // The export folder must exist; otherwise the home folder's "Data" is taken.
    if (row.path.trimmed().isEmpty() || !QFileInfo(row.path).isDir()) {
        prompts().message({QStringLiteral("Path not found ,the path will changed to default value."),
                           QStringLiteral("path not found"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        row.path = defaultExportFolder();
    }
    // An empty or unreadable text becomes "0"; a number is kept as typed.
    if (!isNumeric(row.downLimit))
        row.downLimit = QStringLiteral("0");
    // Asking for "not at least 1" instead of "below 1" also turns away a NaN, for which both
    // comparisons are false.
    if (!isNumeric(row.recordLimit) || !(text::val(row.recordLimit) >= 1)) {
        prompts().message({QStringLiteral("The number of records per export must be a number above 0; it is set to 1000."),
                           QStringLiteral("info"), Prompt::Icon::Information, Prompt::OkOnly, Prompt::Ok});
        row.recordLimit = QStringLiteral("1000");
    }
    // Only 0 to 2 are known formats; a 5, for example, is stored as 0.
    const int format = row.format >= 0 && row.format <= 2 ? row.format : 0;

    // The program-wide copies are set first and the file is then written from them, so both hold
    // the same texts.
    CdrDownLimit = row.downLimit;
    CdrMode = QStringLiteral("0");
    CdrMax = row.recordLimit;
    CdrFormat = QString::number(format);
    CdrPath = row.path;
    CdrHeader = row.header ? 1 : 0;

    settings.save(kSection, QStringLiteral("DownLimit"), CdrDownLimit);
    settings.save(kSection, QStringLiteral("Header"), QString::number(CdrHeader));
    settings.save(kSection, QStringLiteral("Mode"), CdrMode);
    settings.save(kSection, QStringLiteral("Max"), CdrMax);
    settings.save(kSection, QStringLiteral("Format"), CdrFormat);
    settings.save(kSection, QStringLiteral("Path"), CdrPath);

    // Comes last, when the program-wide copies already hold the new values.
    records_.download().ScheduleCDRCheck();
}

std::optional<QString> CallsReport::selectPath(const QString &current)
{
    std::optional<QString> chosen = prompts().folder(QStringLiteral("Select the CDR's directory ."), current);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return chosen;
}

CallsReport::SettingsRow CallsReport::currentSettings()
{
    SettingsRow row;
    row.downLimit = CdrDownLimit;
    row.recordLimit = CdrMax;
    row.path = CdrPath;
    // The format is kept as text, so it is converted and checked again here; a value outside 0 to
    // 2 shows as 0.
    const int f = int(text::val(CdrFormat));
    row.format = f >= 0 && f <= 2 ? f : 0;
    row.header = CdrHeader != 0;
    return row;
}

// ---- from outside -------------------------------------------------------------------------------

void CallsReport::loadCallsReport()
{
    // The flag keeps a second press from reading the whole list again; refreshCallsReport fills it
    // without asking.
    if (!GatewayData.GatewayESN.isEmpty() && !records_.CallsReportLoaded)
        setTotal(BuildCDRList());
}

void CallsReport::refreshCallsReport()
{
    setTotal(BuildCDRList());
}

QStringList CallsReport::printLines() const
{
    QStringList lines;
    const QString four(4, u' ');
    const QString six(6, u' ');
    for (int r = 0; r < model_.rowCount(); ++r) {
        // rowTexts goes through the model's cache, so a long list is read from the database in
        // blocks and not row by row.
        const CdrColumns row = model_.rowTexts(r);
        QString line = row[ColPort] + four;
        for (int c = ColSim; c <= ColCallingRedirect; ++c)
            line += row[std::size_t(c)] + six;
        lines << line;
    }
    return lines;
}

} // namespace halvane
