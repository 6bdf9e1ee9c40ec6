// The field helpers of the gateway link. splitString runs on every reply line: no regular
// expressions; splitInto writes the pieces into a list it is given, reusing the list and the text
// buffers of its elements that nothing else holds, so a parser that keeps one list between lines
// allocates only for the fields a handler kept.

#include "link/fieldsplit.h"

#include <algorithm>

namespace halvane {

namespace {

// Element `slot` becomes the text from..from+n: written into its own buffer when nothing else
// shares it and it is large enough, else a new text.
void putPiece(QString &slot, const QChar *from, qsizetype n)
{
    if (slot.isDetached() && slot.capacity() >= n) {
        slot.resize(n);
        std::copy_n(from, n, slot.data());
    } else {
        slot = QString(from, n);
    }
}

// The position of the first ch in text from `at` on, or -1. Fields are a few characters long: a
// plain loop beats the set-up of a vectorised search.
qsizetype findChar(QStringView text, QChar ch, qsizetype at)
{
    const QChar *const begin = text.data();
    const QChar *const end = begin + text.size();
    for (const QChar *p = begin + at; p < end; ++p) {
        if (*p == ch)
            return p - begin;
    }
    return -1;
}

} // namespace

void splitInto(QStringList &out, QStringView str, QStringView sCH)
{
    static const QString endMark = QStringLiteral("<end>");
    out.resize(kSplitSize);
    QString *const slot = out.data();
    int n = 0;

    const qsizetype length = str.size();
    if (sCH.isEmpty()) {
        putPiece(slot[n++], str.data(), length);
    } else {
        // 0-based: a piece starts at `from`; the first search starts at index 1 (the second
        // character), every later one right after the separator's first character.
        const bool single = sCH.size() == 1;
        const QChar ch = sCH.front();
        qsizetype from = 0;
        qsizetype searchAt = 1;
        for (;;) {
            const qsizetype q = searchAt >= length ? -1
                                : single           ? findChar(str, ch, searchAt)
                                                   : str.indexOf(sCH, searchAt);
            if (n == kSplitSize - 1)
                throw FieldOverflow("splitString: more than 50 fields");
            if (q < 0) {
                putPiece(slot[n++], str.data() + from, length - from);
                break;
            }
            putPiece(slot[n++], str.data() + from, q - from);
            from = q + 1;
            searchAt = q + 1;
        }
    }
    slot[n] = endMark;
    // The elements after the end marker are empty (null) texts.
    for (int i = n + 1; i < kSplitSize; ++i) {
        if (!slot[i].isNull())
            slot[i] = QString();
    }
}

QStringList splitString(QStringView str, QStringView sCH)
{
    QStringList out;
    splitInto(out, str, sCH);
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
