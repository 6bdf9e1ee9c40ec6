// The comma-separated files of the routing page: the prefix table ("PRF", four fields a row) and
// the "Access to GSM" list ("ICL2", number and flag). One line per table row, rows 1 to 512 in
// order, every field followed by a comma, lines ended by CR LF; one byte per character
// (ISO 8859-1).
//
// An export always writes 512 lines and replaces the file only once it is completely written. When
// any cell is one the file cannot hold as it stands (a character without a byte there, a comma or a
// line break), nothing at all is written and a file already at the path stays as it was. An import skips one leading UTF-8 byte-order mark and reads
// at most 512 lines; a line may end with CR LF, CR or LF; the fields of a line are its pieces
// between commas and the pieces beyond the ones needed are ignored. A line with fewer fields, or an
// empty line followed by more text, fails the import; the rows read before it stay.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace halvane {

enum class RoutingFileTable {
    Prefixes,    // "PRF": prefix, high priority, low priority, MNP routing code
    AccessToGsm, // "ICL2": number, flag
};

// The number of fields of one row: 4 for the prefix table, 2 for the access list.
int routingFileFields(RoutingFileTable table);

// The first cell of the rows (as exported: the table's fields of the first 512 rows) that the file
// cannot hold as it stands: its row (1-based), its field (0-based) and what is wrong with it, a
// comma or line break (which would split it) or the characters that have no byte in the file.
struct RoutingCellFlaw {
    int row = 0;
    int field = 0;
    bool fieldBreak = false;
    QString characters; // text::beyondLatin1 of the cell, when not a field break
};
std::optional<RoutingCellFlaw> cellTheFileCannotHold(RoutingFileTable table, const QVector<QStringList> &rows);

// Writes the rows (each with the table's number of fields; missing rows and fields are written
// empty) as a 512-line file. False on any failure, the file at path then being left as it was,
// and for rows with a cell the file cannot hold (cellTheFileCannotHold), nothing then written.
bool ExportTableFile(const QString &path, RoutingFileTable table, const QVector<QStringList> &rows);

struct RoutingImport {
    bool ok = false;
    // The file could be opened: the page is replaced by what was read (even when ok is false).
    bool opened = false;
    // The rows read, in order, each with the table's number of fields.
    QVector<QStringList> rows;
};

// Reads the file. A file that cannot be opened gives no rows; a bad line ends the reading there.
RoutingImport ImportTableFile(const QString &path, RoutingFileTable table);

// Lines longer than this fail the import (no row of these tables comes near it).
inline constexpr int kRoutingCsvMaxLine = 4096;

} // namespace halvane
