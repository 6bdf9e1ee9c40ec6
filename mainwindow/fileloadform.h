// FileLoadForm: the command-file loader window (frmFileload, "File Load") without its widgets. It
// sends a batch of commands through the write queue: the lines of a command file, commands made
// from a template with up to three index ranges, or both (each generated command completed by one
// line of the file). The queue is built by LoadCMDFile (link/cmdfileloader.h).
//
//     FileLoadForm form(core);
//     form.cmbSavedCMD_Click(2);    // preset "MOD": R_MOD11 ... R_MOD84 for the present ports
//     form.useCommand = true;
//     form.cmdWrite_Click();        // true: the run started and the window hides
//
// Refused with a box and nothing queued: a time-out that is not a whole number of milliseconds
// from 1 to 999999, "Command" ticked with a blank command, an empty first End of a template, a
// template that would make more than 301 commands, an "Active ports only" template whose first two
// indexes reach a port position below 1, a command or data text holding a character the link
// cannot carry, and whatever the loader itself refuses (a step of 0,
// numbers outside 16 bits, a file that cannot be read).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

namespace halvane {

class ConsoleCore;

class FileLoadForm : public QObject {
    Q_OBJECT
public:
    // The most commands a template (modes 2 and 3) makes at once.
    static constexpr int kMaxGenerated = 301;
    // The longest time-out the six-character box holds, in milliseconds.
    static constexpr int kMaxTimeOut = 999999;

    explicit FileLoadForm(ConsoleCore &core, QObject *parent = nullptr);

    static QString caption() { return QStringLiteral("File Load"); }
    // cmbSavedCMD: "SID", "CDR", "MOD", "SIM", "BCCH".
    static QStringList presetNames();

    // --- the boxes (defaults as at load) -----------------------------------------------------------
    bool useFile = false;      // chkInsertCmd(0) "File"
    bool useCommand = false;   // chkInsertCmd(1) "Command"
    QString path;              // txtPath
    int savedCmd = -1;         // cmbSavedCMD list index
    QString command;           // txtCMD(0)
    std::array<QString, 3> starts{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}; // txtINDXStart
    std::array<QString, 3> ends{};                                                              // txtCMD(1..3)
    std::array<QString, 3> steps{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};  // txtINDXStep
    QString data;              // txtCMD(4) "D A T A"
    bool activeOnly = true;    // chkPPR "Active ports only"
    QString response;          // txtResponse
    QString timeOut = QStringLiteral("3000"); // txtTimeOut, milliseconds (blanks around allowed)

    // 2 x "Command" + "File": 0 to 3.
    int mode() const { return (useCommand ? 2 : 0) + (useFile ? 1 : 0); }
    // The template's fields are enabled only with "Command", the path only with "File".
    bool templateEnabled() const { return useCommand; }
    bool pathEnabled() const { return useFile; }

    // --- the window's actions --------------------------------------------------------------------
    // A preset fills the template and the response (it does not tick "Command").
    void cmbSavedCMD_Click(int index);
    // Browse...: the open dialog, "Text file (*.txt)".
    void cmdBrows_Click();
    // Write: builds the queue and starts the "file" run; true when it started (the window hides).
    bool cmdWrite_Click();

signals:
    void changed();

private:
    // The boxes a Write refuses before it builds anything (one box, nothing queued).
    bool fieldsRefused();

    ConsoleCore &core_;
};

} // namespace halvane
