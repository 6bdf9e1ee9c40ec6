// The call-record export files: comma-separated text, XML and a copy of the database, and the
// name of an automatic export. Every file is written whole or not at all (model/privatefile's
// atomic file, its every write checked, or a copy renamed into place), so a failed export (a full
// disk included) leaves an existing file as it was and no part of the new one; only a regular file
// is replaced (a symbolic link is followed to it).
//
// Comma-separated layout: an optional caption line, then one line per row; every value is
// followed by "," and every line by CR LF and then an empty line (CR LF again). A value holding
// ",", a double quote, CR or LF is quoted (RFC 4180); every other value stands as it is.
//
// XML layout, one line each, ended by CR LF: <?xml version="1.0"?>, <root>, then per row n
// "          <RECORD_n>", one "               <tag > value </tag>" per column and
// "          </RECORD_n>", and </root>. Values are escaped; the file is UTF-8.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace halvane {

class CallRecordDb;

// Gives the next row into row and returns true, or returns false when no row is left.
using RowSource = std::function<bool(QStringList &row)>;

// Why an export failed.
enum class ExportFailure {
    None,
    Access, // the system refused access to the folder or file
    Other,
};

struct ExportResult {
    ExportFailure failure = ExportFailure::None;
    QString error; // for messages
    bool ok() const { return failure == ExportFailure::None; }
};

// The XML tag of a column caption: blanks trimmed at both ends (in caption too), the first
// backslash removed, every remaining blank made "_" ("Dialed \ CLI number" -> "Dialed__CLI_number").
QString XmlTagName(QString &caption);

// One value as a comma-separated field (quoted when it holds ",", a double quote, CR or LF).
QString csvField(const QString &value);
// Text escaped for XML character data: &, <, > as entities, CR as "&#13;", and characters an XML
// 1.0 file cannot hold as "?".
QString xmlText(const QString &value);
// The root element name of the calls page's XML export: "CDR" and the serial reduced to a
// file-name part (letters, digits, "-", "_"), so it is always a valid element name.
QString xmlRootName(const QString &serial);

ExportResult CSVExport(const QString &path, const QStringList &captions, const RowSource &rows, bool header);
ExportResult XMLExport(const QString &path, const QStringList &captions, const RowSource &rows, const QString &root);

// A consistent copy of the whole database (every table) at path, replacing a file there only
// once the copy is complete. lastId (when given) gets the highest call rowid the copy holds.
ExportResult copyDatabase(CallRecordDb &db, const QString &path, qint64 *lastId = nullptr);

// The automatic export's file name, without extension: folder & "/CDR_" & serial & " (" & day &
// " - " & month & "-" & year & " " & hour & "," & minute & "," & second & ")", the numbers without
// leading zeros. The serial is reduced to a file-name part; no serial gives "NO_ESN".
QString automaticExportName(const QString &folder, const QString &serial, const QDateTime &at);

// Whether two paths name the same file (or would, once created). An export onto the live
// database is refused with this.
bool sameFile(const QString &a, const QString &b);

} // namespace halvane
