// SMS PDU codec (3GPP TS 23.040 SMS-SUBMIT, SMS-DELIVER and SMS-STATUS-REPORT; data coding of
// 3GPP TS 23.038; PDU-mode layout of 3GPP TS 27.005).

#include "model/smspdu.h"

#include "model/gsmalphabet.h"
#include "model/textrules.h"

#include <QDate>
#include <QTime>

#include <cstdint>

namespace halvane::sms {

namespace {

constexpr int kMaxAddressDigits = 20;
// The same room holds 160 septets: 160 * 7 / 8 = 140.
constexpr int kMaxUserDataOctets = 140;
constexpr int kMaxOffsetQuarters = 14 * 4;

// ---- reading ---------------------------------------------------------------------------------------

bool isLineBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Bounds-checked reader over the PDU's octets. Every read past the end sets `error` and yields 0 or an
// empty span; callers stop at the first error.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : data_(reinterpret_cast<const std::uint8_t *>(bytes.constData())),
          size_(static_cast<int>(bytes.size()))
    {
    }

    bool failed() const { return error_ != SmsError::None; }
    SmsError error() const { return error_; }
    // The first error is kept, so the cause is not overwritten by the Truncated that later reads
    // on a failed reader report.
    void fail(SmsError e)
    {
        if (error_ == SmsError::None)
            error_ = e;
    }
    int remaining() const { return size_ - pos_; }

    // The 0 given after a failure lets callers read several octets in a row and test failed()
    // once, before they act on the values.
    int octet()
    {
        if (failed() || pos_ >= size_) {
            fail(SmsError::Truncated);
            return 0;
        }
        return data_[pos_++];
    }

    // Start of `count` octets, consumed; nullptr when they are not all there.
    const std::uint8_t *take(int count)
    {
        // The count is compared with what is left, not added to pos_, so a large count cannot
        // overflow. A count of 0 succeeds and moves nothing, as for an address without digits.
        if (failed() || count < 0 || count > size_ - pos_) {
            fail(SmsError::Truncated);
            return nullptr;
        }
        const std::uint8_t *p = data_ + pos_;
        pos_ += count;
        return p;
    }

private:
    // Borrowed from the QByteArray given to the constructor, which must outlive the reader and
    // stay unchanged.
    const std::uint8_t *data_;
    int size_;
    int pos_ = 0;
    SmsError error_ = SmsError::None;
};

QChar semiOctetChar(int nibble)
{
    static constexpr char16_t kChars[] = u"0123456789*#abc";
    return QChar(kChars[nibble]); // 0-14; the filler 15 never reaches here
}

// Semi-octets, low nibble first; the filler F is skipped.
QString semiOctets(const std::uint8_t *p, int digits)
{
    // The octets 21 43 F5 with 5 digits give "12345". With 6 digits the result is the same,
    // because the high nibble of F5 is the filler; the service-centre number relies on this.
    QString out;
    out.reserve(digits);
    for (int i = 0; i < digits; ++i) {
        const int nibble = (i % 2 == 0) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4);
        if (nibble != 0x0F)
            out.append(semiOctetChar(nibble));
    }
    return out;
}

QString addressText(int type, const std::uint8_t *p, int octets, int digits)
{
    const int numberType = (type >> 4) & 0x07;
    if (numberType == 0x05) { // alphanumeric, packed 7-bit
        // The length counts semi-octets here too, so it is turned into whole characters: 20
        // semi-octets are 80 bits, which hold 11 septets and 3 spare bits.
        const int septets = digits * 4 / 7;
        return gsm::fromSeptets(gsm::unpackSeptets(p, octets, septets));
    }
    QString number = semiOctets(p, digits);
    if (numberType == 0x01 && !number.isEmpty())
        number.prepend(QLatin1Char('+'));
    return number;
}

// An address field of the TPDU: digit count (semi-octets), type, semi-octets.
bool readAddress(Reader &r, QString &address, int &type)
{
    const int digits = r.octet();
    type = r.octet();
    if (r.failed())
        return false;
    // The limit is tested before the digits are consumed, so an overlong count is reported as
    // BadAddress and not as Truncated.
    if (digits > kMaxAddressDigits) {
        r.fail(SmsError::BadAddress);
        return false;
    }
    // An odd count still fills its last octet: 11 digits take 6 octets.
    const int octets = (digits + 1) / 2;
    const std::uint8_t *p = r.take(octets);
    if (!p)
        return false;
    address = addressText(type, p, octets, digits);
    return true;
}

// The service-centre information: its octet count (type included), type, semi-octets.
bool readSmsc(Reader &r, QString &smsc)
{
    const int length = r.octet();
    if (r.failed())
        return false;
    // A length of 0 means that not even a type octet follows; the number stays empty and the TPDU
    // starts at the next octet.
    if (length == 0)
        return true;
    if (length > 1 + kMaxAddressDigits / 2) {
        r.fail(SmsError::BadAddress);
        return false;
    }
    const int type = r.octet();
    const std::uint8_t *p = r.take(length - 1);
    if (!p)
        return false;
    // This length gives octets, not digits, so every semi-octet is passed on. A length of 7 leaves
    // 6 octets or 12 semi-octets, and an 11-digit number loses its filler in semiOctets.
    smsc = addressText(type, p, length - 1, (length - 1) * 2);
    return true;
}

// The low nibble holds the tens: 0x52 is 25. ok is only ever cleared, so one flag can gather the
// outcome of several calls.
int bcd(std::uint8_t b, bool &ok)
{
    const int tens = b & 0x0F;
    const int units = b >> 4;
    if (tens > 9 || units > 9)
        ok = false;
    return tens * 10 + units;
}

// A time stamp of seven swapped-BCD octets: year, month, day, hour, minute, second, offset in
// quarter hours (bit 3 of the octet the sign). A value that names no date or time gives an invalid
// date-time; an offset beyond 14 hours is read as 0.
QDateTime timeStamp(const std::uint8_t *p)
{
    bool ok = true;
    const int yy = bcd(p[0], ok);
    const int month = bcd(p[1], ok);
    const int day = bcd(p[2], ok);
    const int hour = bcd(p[3], ok);
    const int minute = bcd(p[4], ok);
    const int second = bcd(p[5], ok);
    if (!ok)
        return {};
    // Two-digit years from 90 up belong to the 1900s, the others to the 2000s: 99 is 1999, 24 is
    // 2024.
    const QDate date(yy >= 90 ? 1900 + yy : 2000 + yy, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    // The tens share their nibble with the sign bit, so only three bits are taken. 0x80 gives 8
    // quarters, or +2 hours; 0x4A gives 24 quarters with the sign set, or -6 hours.
    const int tzTens = p[6] & 0x07;
    const int tzUnits = p[6] >> 4;
    int quarters = tzTens * 10 + tzUnits;
    if (tzUnits > 9 || quarters > kMaxOffsetQuarters)
        quarters = 0;
    if (p[6] & 0x08)
        quarters = -quarters;
    return QDateTime(date, time, Qt::OffsetFromUTC, quarters * 15 * 60);
}

// False means only that the seven octets are not all there. A stamp that names no date is still a
// success with an invalid value, so the rest of the message can be read.
bool readTimeStamp(Reader &r, QDateTime &out)
{
    const std::uint8_t *p = r.take(7);
    if (!p)
        return false;
    out = timeStamp(p);
    return true;
}

// Alphabet, class and compression of a data coding octet (TS 23.038, 4). Reserved groups are read
// as the 7-bit alphabet.
void readCoding(int dcs, DecodedPdu &pdu)
{
    pdu.dataCoding = dcs;
    const int group = dcs >> 4;
    if (group <= 0x07) { // general data coding, with or without automatic deletion
        pdu.compressed = (dcs & 0x20) != 0;
        // Bits 2 and 3 choose the alphabet: 0x04 is 8-bit data and 0x08 is UCS-2. The value 3 is
        // reserved and falls to the default.
        switch ((dcs >> 2) & 0x03) {
        case 1: pdu.alphabet = Alphabet::Data8; break;
        case 2: pdu.alphabet = Alphabet::Ucs2; break;
        default: pdu.alphabet = Alphabet::Gsm7; break;
        }
        // The low two bits are a class only when bit 4 is set: 0x11 is class 1, while 0x01 carries
        // none.
        if (dcs & 0x10)
            pdu.messageClass = dcs & 0x03;
    } else if (group == 0x0E) { // message waiting, UCS-2
        pdu.alphabet = Alphabet::Ucs2;
    } else if (group == 0x0F) { // data coding and message class
        pdu.alphabet = (dcs & 0x04) ? Alphabet::Data8 : Alphabet::Gsm7;
        pdu.messageClass = dcs & 0x03;
    } else {
        pdu.alphabet = Alphabet::Gsm7;
    }
}

// The header's elements: each is identifier, length, data, all inside the header. The first
// concatenation element with a usable count and sequence is kept; one with a count or sequence of 0,
// or a sequence over the count, is ignored as the standard asks.
bool readHeader(const std::uint8_t *p, int length, DecodedPdu &pdu)
{
    pdu.header = QByteArray(reinterpret_cast<const char *>(p), length);
    int pos = 0;
    while (pos < length) {
        // An element needs at least its identifier and length, so a single octet left over makes
        // the whole header malformed.
        if (length - pos < 2)
            return false;
        const int id = p[pos];
        const int size = p[pos + 1];
        if (size > length - pos - 2)
            return false;
        const std::uint8_t *v = p + pos + 2;
        // The size must match the identifier; an element of another size is stepped over like an
        // unknown one. In both forms the count and the sequence are the last two octets, whatever
        // the width of the reference before them.
        if (!pdu.concat && ((id == 0x00 && size == 3) || (id == 0x08 && size == 4))) {
            Concat c;
            c.wideReference = id == 0x08;
            c.reference = c.wideReference ? (v[0] << 8 | v[1]) : v[0];
            c.total = v[size - 2];
            c.sequence = v[size - 1];
            if (c.total > 0 && c.sequence > 0 && c.sequence <= c.total)
                pdu.concat = c;
        }
        pos += 2 + size;
    }
    return true;
}

// TP-UDL and TP-UD, with the header when the first octet's TP-UDHI bit is set. Octets after the
// user data are ignored.
void readUserData(Reader &r, DecodedPdu &pdu)
{
    const bool hasHeader = (pdu.firstOctet & 0x40) != 0;
    const int udl = r.octet();
    if (r.failed())
        return;
    pdu.userDataLength = udl;
    const bool septets = pdu.alphabet == Alphabet::Gsm7 && !pdu.compressed;
    // For 7-bit text the length counts septets, header included, and is rounded up to octets: 10
    // septets take (70 + 7) / 8 = 9. For the other codings it counts octets already. 161 septets
    // would need 141 octets and are refused below.
    const int octets = septets ? (udl * 7 + 7) / 8 : udl;
    if (octets > kMaxUserDataOctets) {
        r.fail(SmsError::BadLength);
        return;
    }
    const std::uint8_t *ud = r.take(octets);
    if (!ud)
        return;

    int headerOctets = 0;
    if (hasHeader && octets > 0) {
        // The header's own length octet is counted as well. The size test comes first, so
        // readHeader sees only octets that lie inside the user data.
        headerOctets = 1 + ud[0];
        if (headerOctets > octets || !readHeader(ud + 1, ud[0], pdu)) {
            r.fail(SmsError::BadHeader);
            return;
        }
    } else if (hasHeader) {
        r.fail(SmsError::BadHeader);
        return;
    }

    if (septets) {
        // Text starts on a septet boundary after the header. A 6-octet header is 48 bits, rounded
        // up to 7 septets, so the text begins at bit 49 after one fill bit.
        const int headerSeptets = (headerOctets * 8 + 6) / 7;
        // A header can fit the octets yet exceed the septet count: a length of 6 takes 6 octets,
        // but a 6-octet header needs 7 septets. Without this test the text length passed on would
        // be -1.
        if (headerSeptets > udl) {
            r.fail(SmsError::BadHeader);
            return;
        }
        const QByteArray s = gsm::unpackSeptets(ud, octets, udl - headerSeptets, headerSeptets * 7);
        pdu.text = gsm::fromSeptets(s);
        return;
    }

    const std::uint8_t *body = ud + headerOctets;
    const int bodyOctets = octets - headerOctets;
    if (pdu.alphabet == Alphabet::Ucs2 && !pdu.compressed) {
        // UTF-16 big-endian; a lone surrogate is kept so that a pair cut between two parts joins
        // again. An odd last octet is dropped.
        QString text;
        text.reserve(bodyOctets / 2);
        for (int i = 0; i + 1 < bodyOctets; i += 2)
            text.append(QChar(char16_t(body[i] << 8 | body[i + 1])));
        pdu.text = text;
        return;
    }
    // 8-bit and compressed contents are handed over as raw octets, and the text is not set.
    pdu.data = QByteArray(reinterpret_cast<const char *>(body), bodyOctets);
}

void readDeliver(Reader &r, DecodedPdu &pdu)
{
    pdu.kind = PduKind::Deliver;
    if (!readAddress(r, pdu.address, pdu.addressType))
        return;
    pdu.protocolId = r.octet();
    readCoding(r.octet(), pdu);
    // One test covers the two octets before it as well, since a failed reader stays failed. What
    // pdu holds by then is discarded by decodePdu.
    if (r.failed() || !readTimeStamp(r, pdu.timestamp))
        return;
    readUserData(r, pdu);
}

void readSubmit(Reader &r, DecodedPdu &pdu)
{
    pdu.kind = PduKind::Submit;
    pdu.messageReference = r.octet();
    if (r.failed() || !readAddress(r, pdu.address, pdu.addressType))
        return;
    pdu.protocolId = r.octet();
    readCoding(r.octet(), pdu);
    pdu.validityFormat = (pdu.firstOctet >> 3) & 0x03;
    // The validity period is stepped over, not kept: one octet for format 2, seven for formats 1
    // and 3. Without this the user data length would be read from the wrong place.
    if (pdu.validityFormat == 2)
        r.octet();
    else if (pdu.validityFormat != 0)
        r.take(7);
    if (r.failed())
        return;
    readUserData(r, pdu);
}

// A status report: reference, recipient, both time stamps, status, then an optional parameter
// indicator naming the protocol identifier, the data coding and user data that follow.
void readStatusReport(Reader &r, DecodedPdu &pdu)
{
    pdu.kind = PduKind::StatusReport;
    pdu.messageReference = r.octet();
    if (r.failed() || !readAddress(r, pdu.address, pdu.addressType))
        return;
    if (!readTimeStamp(r, pdu.timestamp) || !readTimeStamp(r, pdu.dischargeTime))
        return;
    pdu.status = r.octet();
    // The report may end at its status; that is a complete message, not a truncated one.
    if (r.failed() || r.remaining() == 0)
        return;
    // The optional fields follow in the order of their bits, so the tests must keep it. The data
    // coding has to be known before the user data, whose length it helps to interpret.
    const int indicator = r.octet();
    if (indicator & 0x01)
        pdu.protocolId = r.octet();
    if (indicator & 0x02)
        readCoding(r.octet(), pdu);
    if (!r.failed() && (indicator & 0x04))
        readUserData(r, pdu);
}

// ---- writing ---------------------------------------------------------------------------------------

struct Number
{
    QByteArray digits; // '0'-'9', '*', '#'
    bool international = false;
};

// A number as typed: "+" first for an international number, digits, "*" and "#"; blanks, tabs and
// "-" are skipped. nullopt for any other character, a "+" elsewhere or more than 20 digits.
std::optional<Number> parseNumber(QStringView text)
{
    // "+44 20-7" becomes the digits "44207" with the international flag. An empty text succeeds
    // with no digits, which encodeSubmit takes as no service centre given, while a lone "+" is
    // refused.
    Number n;
    bool started = false;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u' ' || c == u'\t' || c == u'-')
            continue;
        if (c == u'+' && !started && !n.international) {
            n.international = true;
            continue;
        }
        if ((c >= u'0' && c <= u'9') || c == u'*' || c == u'#') {
            n.digits.append(static_cast<char>(c));
            started = true;
            continue;
        }
        return std::nullopt;
    }
    if (n.digits.size() > kMaxAddressDigits || (n.international && n.digits.isEmpty()))
        return std::nullopt;
    return n;
}

// Takes only the characters that parseNumber lets through. The values match the positions in
// semiOctetChar, so a number that is written reads back the same.
int nibbleOf(char c)
{
    if (c == '*')
        return 0x0A;
    if (c == '#')
        return 0x0B;
    return c - '0';
}

// Digits go out in swapped pairs and an odd last one is joined by the filler: "12345" becomes 21
// 43 F5.
void appendSemiOctets(QByteArray &out, const QByteArray &digits)
{
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const int low = nibbleOf(digits[i]);
        const int high = i + 1 < digits.size() ? nibbleOf(digits[i + 1]) : 0x0F;
        out.append(static_cast<char>(high << 4 | low));
    }
}

// addressText takes the number type from bits 4 to 6 of this octet: 0x91 gives 1, and so brings
// back the "+".
char typeOf(const Number &n)
{
    // International (+) or unknown type, ISDN/telephone numbering plan.
    return static_cast<char>(n.international ? 0x91 : 0x81);
}

struct PartRange
{
    int begin = 0; // UTF-16 index into the text
    int end = 0;
    // The cost in septets or UTF-16 units; an extension character counts 2 septets here but spans
    // one index.
    int units = 0;
};

struct Plan
{
    Alphabet alphabet = Alphabet::Gsm7;
    int units = 0;
    int singleLimit = kSingleSeptets;
    int partLimit = 0;
    // planText puts in at least one range, even for an empty text.
    std::vector<PartRange> parts;
};

// The results are 153 or 152 septets and 67 or 66 UTF-16 units. With a 7-octet header 133 octets
// remain, of which UCS-2 can use 132.
int partLimitOf(Alphabet a, ConcatWidth w)
{
    // A 6-octet header (8-bit reference) takes 7 septets with its fill bit, a 7-octet one exactly 8.
    if (a == Alphabet::Ucs2)
        return w == ConcatWidth::Bits8 ? (140 - 6) / 2 : (140 - 7) / 2;
    return w == ConcatWidth::Bits8 ? 160 - 7 : 160 - 8;
}

// How the text is cut: each part takes whole characters (an extension character's two septets and a
// surrogate pair stay together) as long as they fit its room.
Plan planText(QStringView text, int dataCoding, ConcatWidth width)
{
    Plan plan;
    // A 7-bit request falls back to UCS-2 for the whole text as soon as one character is outside
    // the alphabet, which cuts the single limit as well.
    const bool gsm = dataCoding == kCoding7Bit && gsm::isGsm7(text);
    plan.alphabet = gsm ? Alphabet::Gsm7 : Alphabet::Ucs2;
    plan.singleLimit = gsm ? kSingleSeptets : kSingleUcs2;
    plan.partLimit = partLimitOf(plan.alphabet, width);

    const int n = static_cast<int>(text.size());
    // Gives the cost of the character at i and sets step to the UTF-16 units it spans. The two
    // differ: an extension character costs 2 and steps 1, a surrogate pair costs 2 and steps 2. A
    // lone surrogate counts as one unit.
    auto costAt = [&](int i, int &step) {
        step = 1;
        if (gsm) {
            std::uint8_t s[2];
            return gsm::septetsOf(text[i].unicode(), s);
        }
        if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            step = 2;
            return 2;
        }
        return 1;
    };

    // The whole text is measured first because the smaller part limit applies only once it does
    // not fit alone: 160 septets stay one message, 161 become parts of 153 and 8.
    int total = 0;
    for (int i = 0; i < n;) {
        int step;
        total += costAt(i, step);
        i += step;
    }
    plan.units = total;
    if (total <= plan.singleLimit) {
        plan.parts.push_back({0, n, total});
        return plan;
    }
    PartRange current;
    for (int i = 0; i < n;) {
        int step;
        const int cost = costAt(i, step);
        // With 152 septets used, an extension character would make 154, so the part closes at 152
        // and the character opens the next one. A cost is at most 2, so no empty part is pushed.
        if (current.units + cost > plan.partLimit) {
            plan.parts.push_back(current);
            current = PartRange{i, i, 0};
        }
        current.units += cost;
        i += step;
        current.end = i;
    }
    plan.parts.push_back(current);
    return plan;
}

// Puts the header's length octet and the header before the text and sets udl in the unit that
// readUserData expects: septets for 7-bit text, octets for UCS-2, the header included in both.
QByteArray userData(QStringView text, Alphabet alphabet, const QByteArray &header, int &udl)
{
    QByteArray out;
    if (!header.isEmpty()) {
        out.append(static_cast<char>(header.size()));
        out.append(header);
    }
    if (alphabet == Alphabet::Gsm7) {
        const QByteArray septets = gsm::toSeptets(text);
        // The same rounding as in readUserData; the two must agree or the text shifts by some
        // bits. A 5-octet header with its length octet takes 7 septets, and with 153 septets of
        // text udl is 160.
        const int headerSeptets = (static_cast<int>(out.size()) * 8 + 6) / 7;
        gsm::packSeptets(septets, out, headerSeptets * 7);
        udl = headerSeptets + static_cast<int>(septets.size());
        return out;
    }
    // UTF-16 units go out high octet first; a surrogate pair is simply two units in order.
    for (QChar ch : text) {
        out.append(static_cast<char>(ch.unicode() >> 8));
        out.append(static_cast<char>(ch.unicode() & 0xFF));
    }
    udl = static_cast<int>(out.size());
    return out;
}

// Builds 5 or 6 octets. userData adds the length octet, which gives the 6 or 7 that partLimitOf
// allows for.
QByteArray concatHeader(ConcatWidth width, int reference, int total, int sequence)
{
    QByteArray h;
    if (width == ConcatWidth::Bits8) {
        h.append('\x00').append('\x03');
        h.append(static_cast<char>(reference & 0xFF));
    } else {
        h.append('\x08').append('\x04');
        h.append(static_cast<char>((reference >> 8) & 0xFF));
        h.append(static_cast<char>(reference & 0xFF));
    }
    h.append(static_cast<char>(total));
    h.append(static_cast<char>(sequence));
    return h;
}

bool isOctet(int v) { return v >= 0 && v <= 255; }

} // namespace

// The strings are literals, so the caller must not free them. The last return serves a value
// outside the enumeration.
const char *errorCode(SmsError e)
{
    switch (e) {
    case SmsError::None: return "NOERR";
    case SmsError::BadHex: return "BADHX";
    case SmsError::TooLong: return "TOLNG";
    case SmsError::Truncated: return "TRUNC";
    case SmsError::BadAddress: return "BADAD";
    case SmsError::BadHeader: return "BADUH";
    case SmsError::BadLength: return "BADLN";
    case SmsError::UnknownType: return "BADMT";
    case SmsError::BadNumber: return "BADNO";
    case SmsError::BadCoding: return "BADCS";
    case SmsError::BadValue: return "BADVL";
    case SmsError::TextTooLong: return "TXLNG";
    }
    return "UNKWN";
}

// Blanks are trimmed at the two ends only; one between the digits is BadHex. The length is tested
// before the buffer is allocated. An empty input passes these tests and then fails as Truncated at
// the first octet.
DecodeResult decodePdu(QStringView hex, bool withSmsc)
{
    DecodeResult result;
    qsizetype begin = 0;
    qsizetype end = hex.size();
    while (begin < end && isLineBlank(hex[begin].unicode()))
        ++begin;
    while (end > begin && isLineBlank(hex[end - 1].unicode()))
        --end;
    const qsizetype digits = end - begin;
    if (digits > qsizetype(kMaxPduOctets) * 2) {
        result.error = SmsError::TooLong;
        return result;
    }
    if (digits % 2 != 0) {
        result.error = SmsError::BadHex;
        return result;
    }
    QByteArray bytes(digits / 2, '\0');
    for (qsizetype i = 0; i < digits; i += 2) {
        const int high = text::hexDigitValue(hex[begin + i].unicode());
        const int low = text::hexDigitValue(hex[begin + i + 1].unicode());
        if (high < 0 || low < 0) {
            result.error = SmsError::BadHex;
            return result;
        }
        bytes[i / 2] = static_cast<char>(high << 4 | low);
    }

    Reader r(bytes);
    DecodedPdu &pdu = result.pdu;
    if (withSmsc && !readSmsc(r, pdu.smsc)) {
        result.error = r.error();
        return result;
    }
    pdu.firstOctet = r.octet();
    // After a failed read firstOctet is 0, which would otherwise be taken for a deliver message.
    if (!r.failed()) {
        switch (pdu.firstOctet & 0x03) {
        case 0: readDeliver(r, pdu); break;
        case 1: readSubmit(r, pdu); break;
        case 2: readStatusReport(r, pdu); break;
        default: r.fail(SmsError::UnknownType); break;
        }
    }
    result.error = r.error();
    // A failed decode hands back a blank message, so no half-read fields reach the caller.
    if (!result.ok())
        result.pdu = DecodedPdu{};
    return result;
}

// All checks come before the first PDU is built, so a refused request returns no parts, and the
// first check that fails names the error.
EncodeResult encodeSubmit(const SubmitRequest &request)
{
    EncodeResult result;
    if (!isOctet(request.messageReference) || !isOctet(request.protocolId)
        || request.validity < -1 || request.validity > 255) {
        result.error = SmsError::BadValue;
        return result;
    }
    if (request.dataCoding != kCoding7Bit && request.dataCoding != kCodingUcs2) {
        result.error = SmsError::BadCoding;
        return result;
    }
    const std::optional<Number> smsc = parseNumber(request.smsc);
    const std::optional<Number> destination = parseNumber(request.destination);
    if (!smsc || !destination) {
        result.error = SmsError::BadNumber;
        return result;
    }

    const Plan plan = planText(request.text, request.dataCoding, request.concatWidth);
    if (plan.parts.size() > std::size_t(kMaxParts)) {
        result.error = SmsError::TextTooLong;
        return result;
    }
    result.alphabet = plan.alphabet;

    QByteArray smscField;
    // Without a service centre the field is the single octet 00, which readSmsc reads back as
    // empty.
    if (smsc->digits.isEmpty()) {
        smscField.append('\x00');
    } else {
        // This length counts octets with the type included, so 11 digits give 1 + 6 = 7. The
        // destination below has its digits counted instead and would give 11.
        smscField.append(static_cast<char>(1 + (smsc->digits.size() + 1) / 2));
        smscField.append(typeOf(*smsc));
        appendSemiOctets(smscField, smsc->digits);
    }

    const bool multi = plan.parts.size() > 1;
    const int total = static_cast<int>(plan.parts.size());
    // A reference wider than the header field is cut to its low bits: 0x1234 becomes 0x34 with the
    // 8-bit form.
    const int reference = request.concatReference
                          & (request.concatWidth == ConcatWidth::Bits8 ? 0xFF : 0xFFFF);
    int firstOctet = 0x01;
    if (request.rejectDuplicates)
        firstOctet |= 0x04;
    // This sets validity format 2, for which readSubmit expects the single octet appended below;
    // the flag and the octet must come and go together.
    if (request.validity >= 0)
        firstOctet |= 0x10;
    if (request.requestStatusReport)
        firstOctet |= 0x20;
    if (multi)
        firstOctet |= 0x40;

    result.pdus.reserve(plan.parts.size());
    for (int i = 0; i < total; ++i) {
        const PartRange &part = plan.parts[std::size_t(i)];
        QByteArray tpdu;
        tpdu.append(static_cast<char>(firstOctet));
        // The parts share one message reference. They differ only in the sequence number, the
        // length and the text.
        tpdu.append(static_cast<char>(request.messageReference));
        tpdu.append(static_cast<char>(destination->digits.size()));
        tpdu.append(typeOf(*destination));
        appendSemiOctets(tpdu, destination->digits);
        tpdu.append(static_cast<char>(request.protocolId));
        // The coding planned is sent, not the one asked for, since the text may have forced UCS-2.
        tpdu.append(static_cast<char>(plan.alphabet == Alphabet::Ucs2 ? kCodingUcs2 : kCoding7Bit));
        if (request.validity >= 0)
            tpdu.append(static_cast<char>(request.validity));
        const QByteArray header =
            multi ? concatHeader(request.concatWidth, reference, total, i + 1) : QByteArray();
        int udl = 0;
        const QByteArray ud = userData(
            QStringView(request.text).mid(part.begin, part.end - part.begin), plan.alphabet, header,
            udl);
        tpdu.append(static_cast<char>(udl));
        tpdu.append(ud);

        SubmitPdu out;
        // Counts the TPDU alone, as PDU mode does, although the hex text starts with the
        // service-centre field.
        out.tpduLength = static_cast<int>(tpdu.size());
        out.hex = QString::fromLatin1((smscField + tpdu).toHex().toUpper());
        result.pdus.push_back(std::move(out));
    }
    return result;
}

// Uses the same plan as encodeSubmit, so the figures match the parts it would build. A coding
// other than UCS-2 is measured as 7-bit instead of being refused, and the part maximum is not
// applied.
TextMeasure measureText(QStringView text, int dataCoding, ConcatWidth width)
{
    const Plan plan = planText(text, dataCoding == kCodingUcs2 ? kCodingUcs2 : kCoding7Bit, width);
    TextMeasure m;
    m.alphabet = plan.alphabet;
    m.units = plan.units;
    m.singleLimit = plan.singleLimit;
    m.partLimit = plan.partLimit;
    m.parts = static_cast<int>(plan.parts.size());
    // The room left in the last part: 161 septets leave 153 - 8 = 145, and an empty 7-bit text
    // leaves the full single limit.
    m.remaining = (m.parts == 1 ? plan.singleLimit : plan.partLimit) - plan.parts.back().units;
    return m;
}

// Any index but 2 asks for 7-bit, and planText may still turn that into UCS-2.
int codingOfFormat(int formatIndex)
{
    return formatIndex == 2 ? kCodingUcs2 : kCoding7Bit;
}

// The first figure covers the whole text, the second the room of one part, so 161 plain characters
// with the 8-bit reference show "161/153" and 2 PDUs.
QString counterText(QStringView text, int formatIndex, ConcatWidth width)
{
    const TextMeasure m = measureText(text, codingOfFormat(formatIndex), width);
    const int limit = m.parts == 1 ? m.singleLimit : m.partLimit;
    return QStringLiteral("CharCount:%1/%2  Split into %3 PDUs").arg(m.units).arg(limit).arg(m.parts);
}

} // namespace halvane::sms
