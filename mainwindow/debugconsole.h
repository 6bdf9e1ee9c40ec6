// DebugConsole: the debug page (page 5, toolbar key "dbg") without its widgets: the command line
// and its SEND, Analyze, Binary and Search buttons, Save To File, Clear Buffer, Font and Set
// Filter. The log itself and its switches are the link's DebugLog (link/debuglog.h), which the
// page's check boxes write directly; the widget (mainwindow/ui/pages_debug.h) draws the log.
//
//     DebugConsole console(core, page.filterBox());
//     console.sendText = "R_CLK";
//     console.cmdSEND_Click();          // "R_CLK" CR to the gateway, echoed in green
//     console.sendText = "A_CLK01,02";
//     console.cmdDBGSearch_Click();     // found: the position, and the next search goes on after it
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace halvane {

class ConsoleCore;
class DebugLog;
class HistoryList;

class DebugConsole : public QObject {
    Q_OBJECT
public:
    DebugConsole(ConsoleCore &core, HistoryList &filterBox, QObject *parent = nullptr);

    // --- the command line (tab "Send CMD") ----------------------------------------------------------
    QString sendText;             // txtDBGSend
    bool eraseSendCommand = false; // chkDBGErase "Erase send command"

    // SEND: the line as typed (not trimmed) through the link; the box is emptied when "Erase send
    // command" is ticked. A line holding a character the link cannot carry is refused with a box
    // naming them; nothing is sent and the box keeps the line.
    void cmdSEND_Click();
    // Analyze: the line to the reply parser as if the gateway had sent it (not sent).
    void cmdDBGAnalyze_Click();
    // Binary: the comma-separated byte values of the line, raw, out of the serial port.
    void cmdDBGBinary_Click();

    // The bytes of a Binary line: items up to the first empty one, each a decimal value when it is
    // all digits, else a hexadecimal one, 0 to 255. An item that is neither names badItem; more
    // items than a field list holds sets tooMany. Nothing is to be sent unless both are clear.
    struct BinaryBytes {
        QByteArray bytes;
        QString badItem;
        bool tooMany = false;
    };
    static BinaryBytes parseBinary(const QString &line);

    // Search: the line searched for in the log (letter case ignored) from where the last search
    // found it; the position found (a character position in the log's text), or -1 (the next
    // search starts from the top again).
    qsizetype cmdDBGSearch_Click();
    qsizetype searchPosition() const { return nSearchPos_; }   // nSearchPos
    QString searchText() const { return sSearchText_; }        // sSearchText

    // --- log buttons -----------------------------------------------------------------------------
    // Save To File: asks for the file, then saveTo().
    void cmdDBGSaveFile_Click();
    // Writes the log to path as rich text (a name ending in "rtf", any case) or plain text
    // ("txt"); any other ending says "File format is not known!!" and writes nothing. The file
    // replaces an old one only once it is whole, and only its owner may read it. False when
    // nothing was written.
    bool saveTo(const QString &path);
    // Clear Buffer: empties the log and its counter; the search state stays.
    void cmdClearBuffer_Click();
    // Font: the font dialog; the chosen font is stored in DbgFontSetting and Setting.xml
    // (section "DBGFont") and serves the lines appended from now on.
    void cmdDBGFont_Click();

    // --- tab "Filter" ----------------------------------------------------------------------------
    // Set Filter: the filter box's text becomes the active filter and goes to its history.
    void cmdDBGFilter_Click();

    // The log's two file forms.
    static QByteArray richText(const DebugLog &log);
    static QByteArray plainText(const DebugLog &log);

signals:
    // The command line was emptied by SEND ("Erase send command").
    void sendTextCleared();
    // A search found the text at position with length characters: the log selects it and takes
    // the focus.
    void found(qsizetype position, qsizetype length);

private:
    ConsoleCore &core_;
    HistoryList &filterBox_;
    qsizetype nSearchPos_ = 0;
    QString sSearchText_;
};

} // namespace halvane
