// The SMS PDU codec: the SMS-SUBMIT encoder the SMS window sends with, the decoder the reply parser
// reads received messages with, and the length rules of the window's character counter.
//
// PDUs are hexadecimal texts in the PDU-mode layout of AT "+CMGS" / "+CMGR": the service-centre
// information (its length octet first) followed by the TPDU. The encoder writes upper-case hex.
// Nothing here reads outside its input; every routine is linear in its input and every size is
// bounded.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace halvane::sms {

// Data coding values the SMS window passes: the GSM 7-bit default alphabet and UCS-2.
inline constexpr int kCoding7Bit = 0;
inline constexpr int kCodingUcs2 = 8;

// Room of a message without a concatenation header, and the most parts one text may take.
inline constexpr int kSingleSeptets = 160;
inline constexpr int kSingleUcs2 = 70;
inline constexpr int kMaxParts = 255;
// The largest PDU text the decoder takes (octets): service-centre information and the longest TPDU.
inline constexpr int kMaxPduOctets = 200;

enum class Alphabet { Gsm7, Data8, Ucs2 };

enum class PduKind { Deliver, Submit, StatusReport };

// Width of the concatenation reference: 8-bit (information element 0x00, 153 septets or 67 UCS-2
// units per part) or 16-bit (element 0x08, 152 septets or 66 UCS-2 units per part).
enum class ConcatWidth { Bits8, Bits16 };

enum class SmsError {
    None,
    BadHex,         // not an even count of hexadecimal digits
    TooLong,        // more than kMaxPduOctets octets
    Truncated,      // a field or the user data runs past the end
    BadAddress,     // an address longer than 20 digits (10 octets), or an empty type field
    BadHeader,      // a user-data header whose elements do not fit its length
    BadLength,      // a user-data length over the most a PDU can carry
    UnknownType,    // a reserved message type
    BadNumber,      // a destination or service-centre number with a character a number cannot hold
    BadCoding,      // a data coding the encoder does not write
    BadValue,       // a message reference, protocol identifier or validity outside 0-255
    TextTooLong,    // a text that needs more than kMaxParts parts
};

// The five-letter code of an error, for log lines ("BADHX", "TRUNC", ...).
const char *errorCode(SmsError e);

// Concatenation information of one part.
struct Concat
{
    int reference = 0;
    int total = 0;
    int sequence = 0;
    bool wideReference = false; // 16-bit reference (element 0x08)
};

struct DecodedPdu
{
    PduKind kind = PduKind::Deliver;
    int firstOctet = 0;
    QString smsc;              // service centre, "+" for an international number; "" when absent
    // The originating address of a DELIVER (the sender), the destination of a SUBMIT, the recipient
    // of a STATUS-REPORT: digits ("+" first when international) or the text of an alphanumeric
    // sender.
    QString address;
    int addressType = 0;       // the type-of-address octet
    int messageReference = 0;  // SUBMIT and STATUS-REPORT
    int protocolId = 0;
    int dataCoding = 0;        // the data coding octet as received
    Alphabet alphabet = Alphabet::Gsm7;
    int messageClass = -1;     // 0-3, or -1 when the coding names none
    bool compressed = false;   // compressed user data: `data` holds it, `text` stays empty
    QDateTime timestamp;       // service-centre time stamp with its offset; invalid when absent or bad
    QDateTime dischargeTime;   // STATUS-REPORT
    int status = -1;           // STATUS-REPORT: TP-ST
    int validityFormat = 0;    // SUBMIT: 0 none, 1 enhanced, 2 relative, 3 absolute
    int userDataLength = 0;    // TP-UDL as received (septets for 7-bit, octets otherwise)
    QByteArray header;         // user-data header elements, without the header length octet
    std::optional<Concat> concat;
    QString text;              // 7-bit and UCS-2 text, the header stripped
    QByteArray data;           // 8-bit (or compressed) user data, the header stripped
};

struct DecodeResult
{
    SmsError error = SmsError::None;
    DecodedPdu pdu;
    bool ok() const { return error == SmsError::None; }
};

// Decodes a PDU text. `withSmsc` says that the text starts with the service-centre information, as
// modules deliver it. Leading and trailing blanks and line ends are skipped; letter case is free.
DecodeResult decodePdu(QStringView hex, bool withSmsc = true);

struct SubmitRequest
{
    QString smsc;              // "" lets the module use its own service centre
    int messageReference = 0;  // TP-MR; 0 lets the module number it
    int protocolId = 0;        // TP-PID
    QString destination;       // "+" first for an international number; "" gives an empty address
    int dataCoding = kCoding7Bit; // 7-bit unless the text needs UCS-2, or kCodingUcs2
    int validity = 255;        // relative validity period code 0-255; -1 sends none
    QString text;
    bool requestStatusReport = false;
    bool rejectDuplicates = false;
    int concatReference = 0;   // reference of a long message's parts (taken modulo 256 or 65536)
    ConcatWidth concatWidth = ConcatWidth::Bits16;
};

struct SubmitPdu
{
    QString hex;
    int tpduLength = 0;        // octets after the service-centre information (the AT+CMGS length)
};

struct EncodeResult
{
    SmsError error = SmsError::None;
    Alphabet alphabet = Alphabet::Gsm7;
    std::vector<SubmitPdu> pdus; // one per part, in sending order
    bool ok() const { return error == SmsError::None; }
};

// Builds the SMS-SUBMIT PDUs of one message: one PDU when the text fits one message, else one per
// part with a concatenation header. Blanks, tabs and "-" in the numbers are skipped.
EncodeResult encodeSubmit(const SubmitRequest &request);

// How a text is sent and how much room it has left.
struct TextMeasure
{
    Alphabet alphabet = Alphabet::Gsm7;
    int units = 0;         // septets (extension characters two) or UCS-2 units
    int singleLimit = 0;   // 160 or 70
    int partLimit = 0;     // units per part of a long message
    int parts = 1;         // parts the encoder makes (1 for an empty text)
    int remaining = 0;     // units still free in the last part
};

// The measure of a text for a data coding (kCoding7Bit or kCodingUcs2, as in SubmitRequest): it
// counts encoded units and splits exactly as encodeSubmit does.
TextMeasure measureText(QStringView text, int dataCoding = kCoding7Bit,
                        ConcatWidth width = ConcatWidth::Bits16);

// The data coding of a format of the SMS window: index 2 ("Unicode (UCS2)") is UCS-2, the others
// (and an unknown index) the 7-bit alphabet.
int codingOfFormat(int formatIndex);

// The SMS window's counter caption for a text and a format index: "CharCount:" and the units of the
// text, "/" and the single-message limit (or, over it, the units per part), "  Split into ", the
// part count and " PDUs". An empty text reads "CharCount:0/160  Split into 1 PDUs".
QString counterText(QStringView text, int formatIndex, ConcatWidth width = ConcatWidth::Bits16);

} // namespace halvane::sms
