// LoadCMDFile: turns a command file, a command with up to three index ranges, or both, into items of
// a write queue (WriteCmds unless told otherwise). It only appends: the caller empties the list
// first when it should start empty, then sends item 0 and starts the write run (startLoadedWrite).
//
//     CmdFileRequest r;
//     r.mode = CmdFileRequest::Ranges;
//     r.command = "R_SIM";
//     r.starts = {"1", "1", "1"};
//     r.ends = {"2", "4", ""};
//     r.steps = {"1", "1", "1"};
//     Flag resetNeeded = kFalse;
//     WriteCmds.clear();
//     LoadCMDFile(r, resetNeeded);      // R_SIM11, R_SIM12, ... R_SIM24
//
// Modes: 1 the file's lines as they are; 2 the command with the index ranges (and one or two tails
// from data, separated by "|"); 3 the command with the ranges, data and one file line each; 4 the
// command in front of every file line (the firmware load). Any other mode builds nothing.
//
// Files are read whole, as bytes mapped one to one (Latin-1), after one leading UTF-8 byte-order
// mark; lines end at CR, CR LF or LF.
// Refused with a box and nothing appended: a blank path ("No file to write!."), a file that cannot
// be read or is larger than kMaxCommandFileBytes, an index range whose numbers do not fit 16 bits or
// whose step is 0, and a load that would take the list past the items it can hold.
#pragma once

#include "link/cmdqueue.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace halvane {

struct CmdFileRequest {
    enum Mode : int { File = 1, Ranges = 2, RangesAndFile = 3, PrefixedFile = 4 };

    int mode = 0;
    QString command;  // put in front of every generated line
    QString response; // stored in the list's Expect: the reply text that acknowledges each item
    std::array<QString, 3> starts{};
    std::array<QString, 3> ends{};  // a letter before the number is a prefix, one after it a suffix
    std::array<QString, 3> steps{};
    QString data;     // mode 2: one tail, or two tails separated by "|"; mode 3: text before each line
    QString path;     // modes 1, 3 and 4
    bool activeOnly = false; // mode 2 with two ranges: skip (card, module) pairs of absent ports
};

// The largest command or firmware file read.
inline constexpr qint64 kMaxCommandFileBytes = 8 * 1024 * 1024;

// Where a command file is not whole text: the first line that holds a control byte (below 0x20,
// or 0x7F; the CR and LF that end lines aside) or, when no line does, a last line without a line
// end (a file cut short). Bytes from 0x80 up are text (the 8-bit code pages group names use).
struct CommandFileFlaw {
    enum Kind { None, ControlByte, NoLineEnd };
    Kind kind = None;
    qsizetype line = 0;  // 1-based, counted as the lines are split
    char byte = 0;       // the control byte
};

// A command file's lines, or why it could not be read.
struct CommandFileText {
    bool ok = false;
    QStringList lines;  // every line, blank ones included; a last line end adds no empty line
    QString error;      // the box text when not ok
    CommandFileFlaw flaw; // a file that was read but is not whole text (a caller may refuse it)
};
// Reads a command file: one leading UTF-8 byte-order mark is skipped, the rest split into lines.
// A blank path is not read (ok false, empty error).
CommandFileText readCommandFile(const QString &path);
// Splits a file's bytes into lines (CR, CR LF or LF end a line); flaw, when given, gets the first
// flaw of the bytes as lines.
QStringList splitCommandLines(QByteArrayView bytes, CommandFileFlaw *flaw = nullptr);

// ParseRangeToken: the number of an end text and its letters ("A12": prefix "A", 12; "12B": suffix
// "B", 12; "12": 12). nullopt when the number does not fit 16 bits.
std::optional<std::int16_t> ParseRangeToken(const QString &token, QString &prefix, QString &suffix);

// LoadCMDFile: reads the file when the mode needs one and appends the load to `list`. flag (modes 1
// and 4) becomes true for a line that matches "*PRT*" or "*BCH*" and false for one that matches
// "*ISD*", the last such line deciding; it is left alone when no line matches. Returns the number of
// items appended.
int LoadCMDFile(const CmdFileRequest &request, Flag &flag, CmdList &list = WriteCmds);

// The same with the file's lines already read (a caller that checked them first): request.path is
// not looked at.
int LoadCMDLines(const CmdFileRequest &request, const QStringList &lines, Flag &flag, CmdList &list = WriteCmds);

} // namespace halvane
