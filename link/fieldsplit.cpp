// The field helpers of the gateway link. splitString runs on every reply line: no regular
// expressions, one allocation for the list and one per piece.

#include "link/fieldsplit.h"

namespace halvane {

QStringList splitString(const QString &str, const QString &sCH)
{
    static const QString endMark = QStringLiteral("<end>");
    // All 51 elements exist from the start ("" each); pieces are written in place.
    QStringList out(kSplitSize);
    QString *const slot = out.data();
    int n = 0;

    const qsizetype length = str.size();
    if (sCH.isEmpty()) {
        slot[n++] = str;
    } else {
        // 0-based: a piece starts at `from`; the first search starts at index 1 (the second
        // character), every later one right after the separator's first character.
        const bool single = sCH.size() == 1;
        const QChar ch = sCH.front();
        qsizetype from = 0;
        qsizetype searchAt = 1;
        for (;;) {
            const qsizetype q = searchAt >= length ? -1
                                : single           ? str.indexOf(ch, searchAt)
                                                   : str.indexOf(sCH, searchAt);
            if (n == kSplitSize - 1)
                throw FieldOverflow("splitString: more than 50 fields");
            if (q < 0) {
                slot[n++] = QString(str.constData() + from, length - from);
                break;
            }
            slot[n++] = QString(str.constData() + from, q - from);
            from = q + 1;
            searchAt = q + 1;
        }
    }
    slot[n] = endMark;
    return out;
}

std::vector<std::int16_t> getIndexs(const QString &str)
{
    if (str.size() > 11)
        return {};
    std::vector<std::int16_t> out(11, 0);
    for (qsizetype i = 0; i < str.size(); ++i) {
        const char16_t c = str[i].unicode();
        if (c < u'0' || c > u'9')
            return {};
        out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(c - u'0');
    }
    return out;
}

} // namespace halvane
