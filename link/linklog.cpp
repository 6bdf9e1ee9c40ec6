/*
 * Logs drops as warnings, with loggedCode searching for password codes before it falls back to the
 * line's head.
 */
#include "link/linklog.h"

#include "link/secrets.h"

namespace halvane {

Q_LOGGING_CATEGORY(lcLink, "halvane.link", QtWarningMsg)

QString loggedCode(QStringView line)
{
    // Searches the whole line, so a password code behind leading noise is still found.
    for (QStringView code : kPasswordCodes) {
        if (line.contains(code, Qt::CaseSensitive))
            return code.toString();
    }
    QString out;
    const QStringView head = line.left(5);
    out.reserve(head.size());
    for (QChar c : head)
        out.append(c.unicode() >= 0x20 && c.unicode() < 0x7f ? c : QLatin1Char('?'));
    return out;
}

void logDropped(const char *what, QStringView line)
{
    qCWarning(lcLink).noquote() << what << "dropped:" << loggedCode(line);
}

} // namespace halvane
