#include "mainwindow/fileloadform.h"

#include "link/cmdfileloader.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/transferprompts.h"
#include "model/linktext.h"
#include "model/textrules.h"

#include <optional>

namespace halvane {

using transferprompts::info;

namespace {

struct Preset {
    const char *command;
    const char *response;
    const char *ends[3];
    const char *steps[3];
    const char *data;
};

const Preset kPresets[] = {
    {"R_SID", "A_SID", {"8", "4", ""}, {"1", "1", "1"}, ""},
    {"C_CDR", "OK#", {"8", "4", ""}, {"1", "2", "1"}, ",9#"},
    {"R_MOD", "A_MOD", {"8", "4", ""}, {"1", "1", "1"}, ""},
    {"R_SIM", "A_SIM", {"8", "4", "4"}, {"1", "1", "1"}, ""},
    {"C_SIM", "OK", {"8", "4", "4"}, {"1", "1", "1"},
     ",,,,,59999,,0,0,0,0,00005923,127,00000000,0,00000000,0,00000000,0,0,"},
};
constexpr int kPresetCount = int(sizeof(kPresets) / sizeof(kPresets[0]));

// The smallest index a range takes, or nullopt when it takes none (or its numbers are the
// loader's to refuse).
std::optional<int> lowestIndex(const QString &start, const QString &end, const QString &step)
{
    QString prefix;
    QString suffix;
    const std::optional<std::int16_t> e = ParseRangeToken(text::trimBlanks(end), prefix, suffix);
    const std::optional<std::int16_t> s = text::toInt16(text::val(start));
    const std::optional<std::int16_t> d = text::toInt16(text::val(step));
    if (!e || !s || !d || *d == 0)
        return std::nullopt;
    if (*d > 0)
        return *e >= *s ? std::optional<int>(*s) : std::nullopt;
    if (*s < *e)
        return std::nullopt;
    const int passes = (*s - *e) / -*d + 1;
    return *s + (passes - 1) * *d;
}

} // namespace

FileLoadForm::FileLoadForm(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core) {}

QStringList FileLoadForm::presetNames()
{
    return {QStringLiteral("SID"), QStringLiteral("CDR"), QStringLiteral("MOD"), QStringLiteral("SIM"),
            QStringLiteral("BCCH")};
}

void FileLoadForm::cmbSavedCMD_Click(int index)
{
    if (index < 0 || index >= kPresetCount)
        return;
    const Preset &p = kPresets[index];
    savedCmd = index;
    command = QString::fromLatin1(p.command);
    response = QString::fromLatin1(p.response);
    for (int k = 0; k < 3; ++k) {
        starts[std::size_t(k)] = QStringLiteral("1");
        ends[std::size_t(k)] = QString::fromLatin1(p.ends[k]);
        steps[std::size_t(k)] = QString::fromLatin1(p.steps[k]);
    }
    data = QString::fromLatin1(p.data);
    emit changed();
}

void FileLoadForm::cmdBrows_Click()
{
    if (transferprompts::chooseFile(path, QStringLiteral("Choose file"), QStringLiteral("Text file (*.txt)"), false))
        emit changed();
}

bool FileLoadForm::fieldsRefused()
{
    // "Time out: ... milliseconds": a whole number from 1 to what the box holds.
    if (!text::digitsWithin(text::trimBlanks(timeOut), 1, kMaxTimeOut)) {
        info(QStringLiteral("The Time out must be a whole number of milliseconds from 1 to %1.").arg(kMaxTimeOut));
        return true;
    }
    // With "Command" every command begins with the command text: without one only the indexes
    // (or the file's lines) would go out.
    if (useCommand && text::trimBlanks(command).isEmpty()) {
        info(QStringLiteral("The Command is empty: with \"Command\" ticked every command begins with it."));
        return true;
    }
    // The template's texts go into every command it makes, one byte a character: the command, the
    // data, and a range end's letter before or after its number ("A8" makes "A1" to "A8").
    if (useCommand) {
        if (refuseUncarried(quotedField(QStringLiteral("Command")), command)
            || refuseUncarried(quotedField(QStringLiteral("D A T A")), data))
            return true;
        for (int k = 0; k < 3; ++k) {
            if (refuseUncarried(quotedField(QStringLiteral("End")) + QStringLiteral(" of index ") + QString::number(k + 1),
                                text::trimBlanks(ends[std::size_t(k)])))
                return true;
        }
    }
    if (mode() != CmdFileRequest::Ranges)
        return false;
    if (text::trimBlanks(ends[0]).isEmpty()) {
        info(QStringLiteral("The first index needs its End: without it the template makes no command."));
        return true;
    }
    // "Active ports only" reads the first two indexes as card and module.
    if (activeOnly && !text::trimBlanks(ends[1]).isEmpty()) {
        const std::optional<int> card = lowestIndex(starts[0], ends[0], steps[0]);
        const std::optional<int> module = lowestIndex(starts[1], ends[1], steps[1]);
        if (card && module && *card * 4 + *module - 4 < 1) {
            info(QStringLiteral("With \"Active ports only\" the first two indexes are a card (1 to 8) and a module "
                               "(1 to 4); card %1 and module %2 name no port.")
                    .arg(*card)
                    .arg(*module));
            return true;
        }
    }
    return false;
}

bool FileLoadForm::cmdWrite_Click()
{
    if (!transferprompts::mayStart(core_))
        return false;
    WriteCmds.clear();
    if (fieldsRefused())
        return false;

    CmdFileRequest r;
    r.mode = mode();
    r.command = command;
    r.response = response;
    r.starts = starts;
    r.ends = ends;
    r.steps = steps;
    r.data = data;
    r.path = path;
    r.activeOnly = activeOnly;
    Flag routing = kFalse;
    const int made = LoadCMDFile(r, routing);
    if ((r.mode & CmdFileRequest::Ranges) && made > kMaxGenerated) {
        WriteCmds.clear();
        info(QStringLiteral("A template makes at most %1 commands at once; this one makes %2.").arg(kMaxGenerated).arg(made));
        return false;
    }
    if (WriteCmds.Count == 0) {
        transferprompts::noData();
        return false;
    }

    // The time each command may take, checked above.
    return startLoadedWrite(core_, QStringLiteral("file"), text::trimBlanks(timeOut).toInt());
}

} // namespace halvane
