#include "model/routingcsv.h"

#include "model/privatefile.h"
#include "model/routing.h"
#include "model/textrules.h"

#include <QFile>
#include <QFileInfo>

namespace halvane {

int routingFileFields(RoutingFileTable table)
{
    return table == RoutingFileTable::Prefixes ? 4 : 2;
}

std::optional<RoutingCellFlaw> cellTheFileCannotHold(RoutingFileTable table, const QVector<QStringList> &rows)
{
    const int fields = routingFileFields(table);
    for (int r = 0; r < kTslTableRows && r < rows.size(); ++r) {
        for (int f = 0; f < fields; ++f) {
            const QString cell = rows.at(r).value(f);
            if (text::holdsFieldBreak(cell))
                return RoutingCellFlaw{r + 1, f, true, QString()};
            if (QString chars = text::beyondLatin1(cell); !chars.isEmpty())
                return RoutingCellFlaw{r + 1, f, false, std::move(chars)};
        }
    }
    return std::nullopt;
}

bool ExportTableFile(const QString &path, RoutingFileTable table, const QVector<QStringList> &rows)
{
    if (cellTheFileCannotHold(table, rows))
        return false;
    const int fields = routingFileFields(table);
    QByteArray bytes;
    bytes.reserve(kTslTableRows * (fields * 4 + 2));
    for (int r = 0; r < kTslTableRows; ++r) {
        const QStringList row = r < rows.size() ? rows.at(r) : QStringList();
        for (int f = 0; f < fields; ++f) {
            bytes += row.value(f).toLatin1();
            bytes += ',';
        }
        bytes += "\r\n";
    }

    return writeFileAtomically(path, bytes);
}

RoutingImport ImportTableFile(const QString &path, RoutingFileTable table)
{
    RoutingImport result;
    QFile file(path);
    // Only a regular file is read (opening a FIFO would wait for a writer for ever).
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return result;
    result.opened = true;
    // A file saved as "CSV UTF-8" begins with a byte-order mark: it is not part of the first cell.
    file.skip(text::byteOrderMarkSize(file.peek(3)));

    const int fields = routingFileFields(table);
    // Reads one line (without its end) into line; false at the end of the file or for a line
    // longer than the limit (tooLong set).
    QByteArray line;
    bool tooLong = false;
    auto readLine = [&]() -> bool {
        line.clear();
        char ch;
        bool any = false;
        while (file.getChar(&ch)) {
            any = true;
            if (ch == '\n')
                return true;
            if (ch == '\r') {
                char next;
                if (file.getChar(&next) && next != '\n')
                    file.ungetChar(next);
                return true;
            }
            if (line.size() >= kRoutingCsvMaxLine) {
                tooLong = true;
                return false;
            }
            line += ch;
        }
        return any;
    };
    // True when nothing but line ends follows.
    auto onlyLineEndsLeft = [&]() {
        char ch;
        while (file.getChar(&ch)) {
            if (ch != '\r' && ch != '\n')
                return false;
        }
        return true;
    };

    while (result.rows.size() < kTslTableRows) {
        if (!readLine())
            break;
        if (line.isEmpty()) {
            // A blank line ends a file made with an extra line end; one in the middle is an error.
            if (onlyLineEndsLeft())
                break;
            return result;
        }
        const QStringList pieces = QString::fromLatin1(line).split(u',');
        if (pieces.size() < fields)
            return result;
        result.rows.append(pieces.mid(0, fields));
    }
    if (tooLong)
        return result;
    result.ok = true;
    return result;
}

} // namespace halvane
