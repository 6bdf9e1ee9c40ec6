/*
 * Queues a firmware file for the gateway, or the command that has one controller boot-load it.
 * Load passes through fixed stages: connection, path, reading, record check, a list built apart,
 * and last the test for a run in progress. A stage that fails ends the click with WriteCmds as it
 * was. The write button uses the chosen controller's entry and does not look at the file. The
 * setters for path, index and status emit changed() only when the value differs, so setting the
 * same value again causes no redraw.
 */
#include "mainwindow/firmwareform.h"

#include "link/cmdfileloader.h"
#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "link/queues.h"
#include "mainwindow/transferprompts.h"
#include "model/intelhex.h"
#include "model/prompt.h"
#include "model/systemcommands.h"
#include "model/textrules.h"

#include <QFileInfo>

namespace halvane {

namespace {

constexpr std::int32_t kFirmwareItemMs = 5000;

using transferprompts::noData;

} // namespace

FirmwareForm::FirmwareForm(ConsoleCore &core, QObject *parent) : QObject(parent), core_(core) {}

void FirmwareForm::setPath(const QString &path)
{
    if (path_ == path)
        return;
    path_ = path;
    emit changed();
}

void FirmwareForm::setMcuEntries(const QStringList &entries)
{
    // The index is set anew with the list, to the first entry or to -1 when there is none, so one
    // kept from a longer list cannot point past the end.
    mcuEntries_ = entries;
    mcuIndex_ = entries.isEmpty() ? -1 : 0;
    emit changed();
}

void FirmwareForm::setMcuIndex(int index)
{
    // -1 is let through and means that nothing is chosen; an index outside the list leaves the
    // choice as it is.
    if (index < -1 || index >= mcuEntries_.size() || index == mcuIndex_)
        return;
    mcuIndex_ = index;
    emit changed();
}

void FirmwareForm::setUpdateStatus(const QString &text)
{
    if (updateStatus_ == text)
        return;
    updateStatus_ = text;
    emit changed();
}

void FirmwareForm::cmdBTLOpen_Click()
{
    Prompt::FileDialog d;
    d.title = QStringLiteral("Open");
    d.filter = QStringLiteral("HEX File (*.hex)");
    if (!path_.isEmpty()) {
        const QFileInfo info(path_);
        d.directory = info.absolutePath();
        d.fileName = info.fileName();
    }
    if (const std::optional<QString> chosen = prompts().openFile(d))
        setPath(*chosen);
}

void FirmwareForm::cmdBTLLoad_Click()
{
    if (!core_.objSpool.isConnected()) {
        showNotConnected();
        return;
    }

    CmdFileRequest request;
    request.mode = CmdFileRequest::PrefixedFile;
    request.command = QStringLiteral("C_HFL");
    request.response = QStringLiteral("OK");
    request.path = path_;

    // The load is built apart and takes the place of WriteCmds only when it can be sent: a refused
    // file leaves whatever WriteCmds holds (a run in progress goes on undisturbed).
    CmdList load;
    // This item is in the list before any record, so a Count of 1 after loading means that the
    // file gave no command.
    load.append(QStringLiteral("C_FLM"), QString());
    Flag resetNeeded = kFalse;

    if (text::trimBlanks(path_).isEmpty()) {
        LoadCMDFile(request, resetNeeded, load); // "No file to write!."
        noData();
        return;
    }
    // The same lines serve the check and the queue, so what goes out is what was checked even if
    // the file changes on disk meanwhile.
    const CommandFileText file = readCommandFile(path_);
    if (!file.ok) {
        transferprompts::info(file.error, QStringLiteral("no file"));
        return;
    }
    const HexCheck check = checkIntelHex(file.lines);
    if (!check.ok) {
        transferprompts::info(hexRefusalText(check), QStringLiteral("Error"));
        return;
    }
    LoadCMDLines(request, file.lines, resetNeeded, load);
    if (load.Count <= 1) {
        noData();
        return;
    }

    // A good file still waits for the end of a run in progress: it would replace its queue.
    if (transferprompts::refusedWhileBusy(core_))
        return;
    WriteCmds = load;
    startLoadedWrite(core_, QStringLiteral("file"), kFirmwareItemMs);
}

void FirmwareForm::cmdBTLWrite_Click()
{
    if (!transferprompts::mayStart(core_))
        return;
    const QString line = bootLoadLine(mcuIndex_);
    // The size test keeps at() below inside the list.
    if (line.isEmpty() || mcuIndex_ >= mcuEntries_.size())
        return; // no controller chosen
    startWrite(core_, {{line, QStringLiteral("BootLoad: ") + mcuEntries_.at(mcuIndex_), QString()}});
}

} // namespace halvane
