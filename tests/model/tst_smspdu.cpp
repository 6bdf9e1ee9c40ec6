// The SMS PDU codec against published vectors.
//
// Sources of the vectors (each row names its own):
//   [PDUF]  L. Pettersson, "SMS and the PDU format", worked SMS-DELIVER example ("hellohello").
//   [PYMSG] python-messaging, messaging/test/test_sms.py (TestSmsSubmit, TestSmsDeliver).
//   [GSMMD] python-gsmmodem, test/test_pdu.py (TestGsm7, TestSmsPdu).
//   [AOSP]  Android frameworks/base, telephony/tests/.../GsmSmsTest.java.
//   [GAMMU] generated with Gammu 1.42 (python-gammu EncodeSMS + EncodePDU) and decoded by hand
//           against 3GPP TS 23.040 9.2.3.24.1 / 9.2.3.24.8 and TS 23.038 6.2.1.
//   [23038] 3GPP TS 23.038, 6.2.1 and 6.2.1.1 (the default alphabet and its extension table).

#include "model/gsmalphabet.h"
#include "model/smsjoiner.h"
#include "model/smspdu.h"

#include "support/samplepdus.h"
#include <QtTest>

using namespace halvane;
using namespace halvane::sms;
using halvane::test::kFonic;
using halvane::test::kGermanPart1;
using halvane::test::kGermanPart2;

// Exercises a codec that turns SMS PDU hex into structured messages and back, together with its
// 7-bit alphabet, text counter and part joiner. The tests climb in layers: septets and packing
// first, then decoding, then encoding, then the joiner, which is fed with decoded PDUs. Most
// checks are tables, where a _data slot fills rows and the slot of the same name runs once per
// row. The long-text test closes the loop, as it encodes a text, decodes the parts, joins them and
// expects the same text. The metatype declarations let the codec's own types serve as table
// columns, which QFETCH reads back by type.
Q_DECLARE_METATYPE(halvane::sms::SmsError)
Q_DECLARE_METATYPE(halvane::sms::PduKind)
Q_DECLARE_METATYPE(halvane::sms::ConcatWidth)
Q_DECLARE_METATYPE(halvane::sms::Alphabet)
Q_DECLARE_METATYPE(halvane::sms::SubmitRequest)

namespace {

// The texts of kGermanPart1 and kGermanPart2.
const QString kGermanText1 = QStringLiteral(
    "Lieber Vodafone-Kunde, mit Ihrer nationalen Tarifoption zahlen Sie in diesem Netz 3,45 \u20AC pro "
    "MB plus 59 Ct pro Session. Wenn Sie diese Info nicht mehr e");
// The cut between the two texts falls inside the word "erhalten": the first ends in "e" and this
// one starts with "rhalten". Joining must therefore add nothing between parts, and a blank
// inserted at the seam would fail the comparison in the joiner test.
const QString kGermanText2 = QStringLiteral(
    "rhalten m\u00F6chten, w\u00E4hlen Sie kostenlos +4917212220. Viel Spa\u00DF im Ausland.");

// [AOSP] GsmSmsTest.testMultipart: two 7-bit parts, reference 0.
const QString kAospPart1 = QStringLiteral(
    "07916163838408F6440B816105224431F700007060217175830AA0050003"
    "00020162B1582C168BC562B1582C168BC562B1582C168BC562B1582C"
    "168BC562B1582C168BC562B1582C168BC562B1582C168BC562B1582C"
    "168BC562B1582C168BC562B1582C168BC562B1582C168BC562B1582C"
    "168BC562B1582C168BC562B1582C168BC562B1582C168BC562B1582C"
    "168BC562B1582C168BC562B1582C168BC562B1582C168BC562");
// The length octet 23 gives 35 septets. The header 05 00 03 00 02 02 fills 6 octets, or 48 bits,
// and one fill bit rounds that up to 7 septets. That leaves 28 characters, seven "1" and
// twenty-one "2".
const QString kAospPart2 = QStringLiteral(
    "07916163838408F6440B816105224431F700007060217185000A23050003"
    "00020262B1582C168BC96432994C2693C96432994C2693C96432990C");

// [GAMMU] ConcatenatedTextLong16bit, reference 0x05BF: two 7-bit parts with extension characters.
const QString kWidePart1 = QStringLiteral(
    "06919471020000400D91945111325476F8000042209232958500A006080405BF0201783C1E8FC7E3F1783C1E8FC7E3F1"
    "783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3"
    "F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC7"
    "E3F1783C1E8FC7E3F1783C1E8FC7E3F1783C1E8FC743E5");
// The length octet 3F gives 63 septets. The header with a two-octet reference fills 7 octets,
// which is exactly 8 septets, so no fill bits follow and 55 septets of text remain. These carry 46
// characters, nine of which come from the extension table and take two septets: 46 + 9 = 55.
const QString kWidePart2 = QStringLiteral(
    "06919471020000400D91945111325476F80000422092329585003F06080405BF0202E97159078AC13665D086F75E6F7C"
    "A00DCA9C76973729D0A6B7A16C809B17289FCFE7F3F97C3E9FCFE7F3F97C3E9FCFE701");
// The decoding rows split this text at index 152, because a 7-bit part with the 16-bit reference
// holds 160 - 8 = 152 septets. The index counts characters, and the two agree here since the first
// 152 characters, 150 "x" and "Pr", take one septet each. Putting an extension character before
// that point would shift the expected cut.
const QString kWideText = QString(150, QLatin1Char('x'))
                          + QStringLiteral("Price: 10\u20AC [ok] {fine} ~^|\\ ") + QString(20, QLatin1Char('y'));

// The 137 characters of the alphabet: the basic table (without the escape), then the extension
// table [23038].
QString everyGsmCharacter()
{
    QString all;
    for (int code = 0; code < 128; ++code) {
        // The escape is no character of its own: a lone one decodes to nothing, so it is left out.
        // That gives 127 characters from this loop, and the ten extension characters appended
        // below bring the string to 137 characters, or 127 + 2 * 10 = 147 septets.
        if (code == gsm::kEscape)
            continue;
        const std::uint8_t s = std::uint8_t(code);
        all += gsm::fromSeptets(&s, 1);
    }
    return all + QStringLiteral("\f^{}\\[~]|\u20AC");
}

QString iso(const QDateTime &dt)
{
    // Times are compared as text because QDateTime's equality looks at the instant, so a wrong
    // offset with a matching shift of the hour would pass unseen. ISODate writes the offset, such
    // as "+02:00", and "Z" for UTC. An invalid time becomes an empty string, which is how the
    // tables say that a PDU carries no such time.
    return dt.isValid() ? dt.toString(Qt::ISODate) : QString();
}

// The octet count a PDU's first octet gives for its service-centre information.
int smscOctets(const QString &hex)
{
    // The count covers the type octet and the digits but not the count octet itself: "07" means 7
    // more octets, and "00" means that no service centre is given. encodeSubmit() uses it to work
    // out where the part counted by AT+CMGS begins.
    return hex.left(2).toInt(nullptr, 16);
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared
// here, pairing a slot with its _data slot by name, so renaming one means renaming both. The class
// has no data members: a test creates the joiners and requests it needs, and none depends on what
// an earlier one left behind. As the class is defined in a .cpp file with Q_OBJECT, the generated
// .moc file has to be included at the end.
class TestSmsPdu : public QObject
{
    Q_OBJECT

private slots:
    // Builds the text and its expected septets side by side, then checks them at three levels: one
    // character at a time, the whole string, and the string packed into octets. The
    // single-character pass points at the wrong table entry, while the later ones catch errors
    // that appear only between neighbours.
    void alphabetRoundTripsEveryCharacter();
    void alphabetDecodingRules_data();
    void alphabetDecodingRules();
    void packing_data();
    // Runs both directions for a row: the text is packed and compared with the known octets, and
    // then those known octets, not the ones just produced, are unpacked. An error made alike in
    // packing and unpacking can't cancel itself out this way.
    void packing();
    void decodeDeliver_data();
    void decodeDeliver();
    void decodeOtherKinds_data();
    void decodeOtherKinds();
    void decodeMalformed_data();
    void decodeMalformed();
    void decodeNeverReadsPastTheEnd();
    void encodeSubmit_data();
    void encodeSubmit();
    void encodeRefusals_data();
    void encodeRefusals();
    void longTextsRoundTrip_data();
    void longTextsRoundTrip();
    void measure_data();
    void measure();
    void counterText_data();
    void counterText();
    void joinerJoinsPartsInAnyOrder();
    void joinerKeepsMessagesApart();
    void joinerStaysBounded();
};

// ---- alphabet --------------------------------------------------------------------------------------

void TestSmsPdu::alphabetRoundTripsEveryCharacter()
{
    // [23038] every character of the basic table is one septet, every one of the extension table
    // the escape and its code; decoding gives the character back.
    QString all;
    QByteArray expectedSeptets;
    for (int code = 0; code < 128; ++code) {
        if (code == gsm::kEscape)
            continue;
        const std::uint8_t s = std::uint8_t(code);
        const QString ch = gsm::fromSeptets(&s, 1);
        QCOMPARE(ch.size(), 1);
        std::uint8_t out[2];
        // A return of 1 together with the same code proves that the table is one-to-one for this
        // entry. If two codes decoded to the same character, the way back could match only one of
        // them and the other would fail here.
        QCOMPARE(gsm::septetsOf(ch.at(0).unicode(), out), 1);
        QCOMPARE(int(out[0]), code);
        all += ch;
        expectedSeptets.append(char(code));
    }
    const std::pair<int, char16_t> extension[] = {{0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'},
                                                  {0x29, u'}'},  {0x2F, u'\\'}, {0x3C, u'['},
                                                  {0x3D, u'~'},  {0x3E, u']'}, {0x40, u'|'},
                                                  {0x65, u'\u20AC'}};
    // An extension character needs the escape 1B and then its code, hence the two-element buffer.
    // The euro sign, for example, becomes 1B 65. The order follows rising codes, and the expected
    // septets grow in step with the text.
    for (const auto &[code, ch] : extension) {
        std::uint8_t out[2];
        QCOMPARE(gsm::septetsOf(ch, out), 2);
        QCOMPARE(int(out[0]), 0x1B);
        QCOMPARE(int(out[1]), code);
        all += QChar(ch);
        expectedSeptets.append('\x1B').append(char(code));
    }
    QCOMPARE(all.size(), 137);
    QCOMPARE(gsm::septetCount(all), 147);

    bool ok = false;
    const QByteArray septets = gsm::toSeptets(all, &ok);
    QVERIFY(ok);
    QCOMPARE(septets, expectedSeptets);
    QCOMPARE(gsm::fromSeptets(septets), all);
    // Packed at every bit offset a header and its fill bits can leave.
    for (int offset = 0; offset < 8; ++offset) {
        QByteArray packed;
        gsm::packSeptets(septets, packed, offset);
        const QByteArray back = gsm::unpackSeptets(
            reinterpret_cast<const std::uint8_t *>(packed.constData()), int(packed.size()),
            int(septets.size()), offset);
        QCOMPARE(gsm::fromSeptets(back), all);
    }
}

void TestSmsPdu::alphabetDecodingRules_data()
{
    QTest::addColumn<QByteArray>("septets");
    QTest::addColumn<QString>("text");

    QTest::newRow("escape then extension code") << QByteArray("\x1B\x65", 2) << QStringLiteral("\u20AC");
    QTest::newRow("escape then other code gives basic") << QByteArray("\x1B\x41", 2) << QStringLiteral("A");
    // The second escape is used up together with the first and gives one blank, after which 41 is
    // read from the basic table. If the second escape opened a new pair instead, 1B 41 would give
    // "A" alone and the blank would be lost.
    QTest::newRow("two escapes read as blank") << QByteArray("\x1B\x1B\x41", 3) << QStringLiteral(" A");
    QTest::newRow("lone escape at end dropped") << QByteArray("\x41\x1B", 2) << QStringLiteral("A");
    // A septet has seven bits, so C1 is masked to 41, the letter "A". Without the mask the value
    // would lie beyond the 128 entries of the table.
    QTest::newRow("top bit ignored") << QByteArray("\xC1", 1) << QStringLiteral("A");
}

void TestSmsPdu::alphabetDecodingRules()
{
    QFETCH(QByteArray, septets);
    QFETCH(QString, text);
    QCOMPARE(gsm::fromSeptets(septets), text);
}

void TestSmsPdu::packing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("packed");

    // Septets are laid down from the lowest bit up. "h" is 68 and "e" is 65, so the first octet
    // takes all of "h" and the lowest bit of "e" on top: 68 + 80 = E8. The second starts with the
    // six remaining bits of "e", 32. Ten septets make 70 bits, so the ninth octet ends in two
    // unused bits.
    QTest::newRow("[PDUF] hellohello") << QStringLiteral("hellohello")
                                       << QByteArray::fromHex("E8329BFD4697D9EC37");
    QTest::newRow("[GSMMD] Hello World!") << QStringLiteral("Hello World!")
                                          << QByteArray::fromHex("C8329BFD065DDF72363904");
    // Eight septets are 56 bits and fill seven octets exactly. This is the case where a packer
    // could wrongly append an empty eighth octet.
    QTest::newRow("[GSMMD] 8 septets in 7 octets") << QStringLiteral("12345678")
                                                   << QByteArray::fromHex("31D98C56B3DD70");
    // Five of the eight characters need the escape, so the text takes 3 + 2 * 5 = 13 septets. That
    // makes 91 bits, rounded up to 12 octets.
    QTest::newRow("[GSMMD] extension brackets") << QStringLiteral("[{abc}]~")
                                                << QByteArray::fromHex("1BDE0615168F37A98D6FD303");
    QTest::newRow("[GSMMD] greek and euro") << QStringLiteral("{\u00E5\u03A6\u0393\u039B\u03A9\u03A0\u03A8\u03A3\u0398\u20AC}")
                                            << QByteArray::fromHex("1BD44332A1542C174C6653DEA400");
    QTest::newRow("[GSMMD] a[]{}euro") << QStringLiteral("a[]{}\u20AC")
                                       << QByteArray::fromHex("E10D6FE3DBA036A94D19");
    // The at sign is septet 00, so a text that ends in it ends in zero bits. The nine septets take
    // 63 bits, and the last octet, 00, is the at sign itself and not padding. It must survive the
    // way back.
    QTest::newRow("[PYMSG] c cedilla and at sign") << QStringLiteral("B\u00C4R\u00C7A \u00E4\u00F1@")
                                                   << QByteArray::fromHex("C2AD341104EDFB00");
}

void TestSmsPdu::packing()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, packed);

    bool ok = false;
    const QByteArray septets = gsm::toSeptets(text, &ok);
    QVERIFY(ok);
    QCOMPARE(gsm::packSeptets(septets).toHex().toUpper(), packed.toHex().toUpper());
    // The septet count has to be handed over because the octets alone are ambiguous: seven octets
    // may hold seven septets and seven spare bits, or eight septets with an at sign last. The
    // count decides whether that final zero is text.
    const QByteArray back = gsm::unpackSeptets(reinterpret_cast<const std::uint8_t *>(packed.constData()),
                                               int(packed.size()), int(septets.size()));
    QCOMPARE(gsm::fromSeptets(back), text);
}

// ---- decoding --------------------------------------------------------------------------------------

void TestSmsPdu::decodeDeliver_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<QString>("smsc");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alphabet");   // Alphabet as int
    QTest::addColumn<int>("reference");  // -1: no concatenation
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("sequence");
    QTest::addColumn<bool>("wide");

    const int g7 = int(Alphabet::Gsm7);
    const int u2 = int(Alphabet::Ucs2);

    // The two address lengths use different units. The service centre's 07 counts octets, whereas
    // the sender's 0B counts 11 digits, held in 6 octets with an F to fill up. Digits are swapped
    // in pairs, so 72 83 reads 2738. Type 91 puts a "+" in front and C8 does not. In the time
    // stamp, 99 stands for 1999, while later rows need 02 and 09 read as 2002 and 2009, and the
    // zone 80 swaps to 08 quarter hours, or +02:00.
    QTest::newRow("[PDUF] 7-bit, subscriber number")
        << "07917283010010F5040BC87238880900F10000993092516195800AE8329BFD4697D9EC37"
        << "+27381000015" << "27838890001" << "1999-03-29T15:16:59+02:00" << "hellohello" << g7
        << -1 << 0 << 0 << false;
    QTest::newRow("[PYMSG] test_decoding_7bit_pdu")
        << "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07"
        << "+31624000000" << "+31641600986" << "2002-08-26T19:37:41Z" << "How are you?" << g7
        << -1 << 0 << 0 << false;
    QTest::newRow("[PYMSG] test_decoding_ucs2_pdu")
        << "07914306073011F0040B914316709807F2000880604290224080084E2D5174901A8BAF"
        << "+34607003110" << "+34610789702" << "2008-06-24T09:22:04+02:00"
        << QStringLiteral("\u4E2D\u5174\u901A\u8BAF") << u2 << -1 << 0 << 0 << false;
    QTest::newRow("[PYMSG] test_decoding_datetime_gmtplusone")
        << "0791447758100650040C914497716247010000909010711423400A2050EC468B81C4733A"
        << "+447785016005" << "+447917267410" << "2009-09-01T17:41:32+01:00" << "  1741 bst" << g7
        << -1 << 0 << 0 << false;
    QTest::newRow("[PYMSG] alphanumeric sender, odd length")
        << kFonic << "+491760000443" << "FONIC" << "2009-06-29T10:37:10+02:00"
        << "Lieber FONIC Kunde, die Tarifoption Internet-Tagesflatrate wurde aktiviert. "
           "Internet-Nutzung wird jetzt pro Nutzungstag abgerechnet. Ihr FONIC Team"
        << g7 << -1 << 0 << 0 << false;
    QTest::newRow("[PYMSG] alphanumeric sender, even length")
        << "07919333852804000412D0F7FBDD454FB75D693A0000903002801153402BCD301E9F0605D9E971191483C140412A"
           "35690D52832063D2F9040599A058EE05A3BD6430580E"
        << "+393358824000" << "www.tim.it" << "2009-03-20T08:11:35+01:00"
        << "Maxxi Alice 100 ATTIVATA FINO AL 19/04/2009" << g7 << -1 << 0 << 0 << false;
    QTest::newRow("[PYMSG] concatenated part 1 with euro, class 1")
        << kGermanPart1 << "+491722270142" << "12220" << "2010-05-26T17:12:17+02:00" << kGermanText1
        << g7 << 25 << 2 << 1 << false;
    QTest::newRow("[PYMSG] concatenated part 2")
        << kGermanPart2 << "+491722270142" << "12220" << "2010-05-26T17:12:18+02:00" << kGermanText2
        << g7 << 25 << 2 << 2 << false;
    // The zone octet 8A holds a sign as well. Its low half A is the sign bit 8 plus the tens digit
    // 2, and its high half gives the ones digit 8, so it reads minus 28 quarter hours, or -07:00.
    // Taking the low half as a plain digit would give a nonsense offset.
    QTest::newRow("[AOSP] testExtendedCharacterTable, lower-case hex")
        << "07914151551512f2040B916105551511f100006080615131728A44D4F29C0E2AE3E96537B94C068DD16179784C2F"
           "CB41F4B0985D06B958ADD00FB0E94536AF974974DA6D281BA00E95E26D509B946FC3DBF87A25D56A04"
        << "+14155551212" << "+16505551111" << "2006-08-16T15:13:27-07:00"
        << "Test extended character table .,-!?@~_\\/&\"';^|:()<{}>[]=%*+#" << g7 << -1 << 0 << 0
        << false;
    QTest::newRow("[AOSP] testUcs2")
        << "07912160130300F4040B914151245584F600087010807121352B10212200A900AE00680065006C006C006F"
        << "+12063130004" << "+14154255486" << "2007-01-08T17:12:53-08:00"
        << QStringLiteral("\u2122\u00A9\u00AEhello") << u2 << -1 << 0 << 0 << false;
    // The reference is 0 here, which is a real reference and not a sign that the concatenation is
    // missing. That is why the table uses -1 for "no concatenation" and the test asks for
    // reference >= 0.
    QTest::newRow("[AOSP] testMultipart part 1")
        << kAospPart1 << "+16363848806" << "16502244137" << "2007-06-12T17:57:38-05:00"
        << QString(153, QLatin1Char('1')) << g7 << 0 << 2 << 1 << false;
    QTest::newRow("[AOSP] testMultipart part 2")
        << kAospPart2 << "+16363848806" << "16502244137" << "2007-06-12T17:58:00-05:00"
        << "1111111222222222222222222222" << g7 << 0 << 2 << 2 << false;
    QTest::newRow("[GSMMD] short service-centre field")
        << "06917228195339040B917228214365F700003130805120618005D4F29C2E03" << "+2782913593"
        << "+27821234567" << "2013-03-08T15:02:16+02:00" << "Test2" << g7 << -1 << 0 << 0 << false;
    QTest::newRow("[GSMMD] offset +8 hours")
        << "07915892000000F0040B915892214365F700007040213252242331493A283D0795C3F33C88FE06C9CB6132885EC6D"
           "341EDF27C1E3E97E7207B3A0C0A5241E377BB1D7693E72E"
        << "+85290000000" << "+85291234567" << "2007-04-12T23:25:42+08:00"
        << "It is easy to read text messages via AT commands." << g7 << -1 << 0 << 0 << false;
    // The text starts with an at sign, septet 00, so a decoder that treats zero as the end of the
    // text would return nothing. The braces take two septets each, which brings eight characters
    // to the ten septets given by the length octet 0A.
    QTest::newRow("[GSMMD] at sign and extension")
        << "06917228195339040B917228214365F70000313062315352800A800D8A5E98D337A910" << "+2782913593"
        << "+27821234567" << "2013-03-26T13:35:25+02:00" << QStringLiteral("@{t\u00E9st}!") << g7 << -1
        << 0 << 0 << false;
    // A header may announce a message of a single part. It is still reported, with reference C3
    // (195), total 1 and sequence 1, and its septets still come off the text: 59 hex is 89, minus
    // 7 leaves 82 characters. The blank at the end belongs to the text and is not trimmed.
    QTest::newRow("[GSMMD] concatenation header of one part")
        << "0591721891F1400781721881F800003160526104848059050003C30101916536FB1DCABEEB2074D85E064941B19CA"
           "B060319A5C522289C96D3D3ED32286C0FA7D96131BBEC024941B19CAB0603DDD36C36A88C87A7E565D0DB0D82C55EB"
           "0DB4B068BCD5C20"
        << "+2781191" << "2781188" << "2013-06-25T16:40:48+02:00"
        << "Hello!You have R 19.50 FREE airtime available. R 19.50 will expire on 01/07/2013. " << g7
        << 0xC3 << 1 << 1 << false;
    // For UCS-2 the length octet counts octets: 1C is 28, or 14 UTF-16 units. The emoji takes two
    // of them, D83D and DE00, which have to come through as an unbroken pair.
    QTest::newRow("[GAMMU] UCS-2 with a surrogate pair")
        << "06919471020000000D91945111325476F80008422092329585001C0053006D0069006C00650020D83DDE0000200061"
           "006E0064002020AC"
        << "+4917200000" << "+4915112345678" << "2024-02-29T23:59:58Z"
        << QStringLiteral("Smile \U0001F600 and \u20AC") << u2 << -1 << 0 << 0 << false;
    QTest::newRow("[GAMMU] 16-bit reference part 1")
        << kWidePart1 << "+4917200000" << "+4915112345678" << "2024-02-29T23:59:58Z"
        << kWideText.left(152) << g7 << 0x05BF << 2 << 1 << true;
    QTest::newRow("[GAMMU] 16-bit reference part 2")
        << kWidePart2 << "+4917200000" << "+4915112345678" << "2024-02-29T23:59:58Z"
        << kWideText.mid(152) << g7 << 0x05BF << 2 << 2 << true;
}

void TestSmsPdu::decodeDeliver()
{
    QFETCH(QString, pdu);
    QFETCH(QString, smsc);
    QFETCH(QString, sender);
    QFETCH(QString, time);
    QFETCH(QString, text);
    QFETCH(int, alphabet);
    QFETCH(int, reference);
    QFETCH(int, total);
    QFETCH(int, sequence);
    QFETCH(bool, wide);

    const DecodeResult r = decodePdu(pdu);
    QCOMPARE(r.error, SmsError::None);
    QCOMPARE(r.pdu.kind, PduKind::Deliver);
    QCOMPARE(r.pdu.smsc, smsc);
    QCOMPARE(r.pdu.address, sender);
    QCOMPARE(iso(r.pdu.timestamp), time);
    QCOMPARE(r.pdu.text, text);
    QCOMPARE(int(r.pdu.alphabet), alphabet);
    // Presence is checked before the fields, so a missing concatenation fails here rather than
    // being skipped by the condition that follows. The condition then keeps the rows without a
    // header from reading an empty optional.
    QCOMPARE(r.pdu.concat.has_value(), reference >= 0);
    if (r.pdu.concat) {
        QCOMPARE(r.pdu.concat->reference, reference);
        QCOMPARE(r.pdu.concat->total, total);
        QCOMPARE(r.pdu.concat->sequence, sequence);
        QCOMPARE(r.pdu.concat->wideReference, wide);
    }
}

void TestSmsPdu::decodeOtherKinds_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<PduKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("reference");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("discharge");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("data");

    // The first octet decides the layout. In 31 the two validity bits announce a one-octet
    // validity, so A9 must be skipped before the length 0F is read. In the next row, 01 announces
    // none and the length 07 follows the coding directly. Mixing up the two would take a validity
    // for a text length. A SUBMIT carries no time stamp or status, hence the empty times and -1.
    QTest::newRow("[GSMMD] stored SUBMIT, relative validity")
        << "07911326040000F0310D0B911326880736F40000A90FF7FBDD454E87CDE1B0DB357EB701" << PduKind::Submit
        << "+31628870634" << 0x0D << "www.diafaan.com" << QString() << QString() << -1 << QByteArray();
    QTest::newRow("[PYMSG] stored SUBMIT without validity")
        << "07914306073011F001000B914306565711F9000007F0B2FC0DCABF01" << PduKind::Submit
        << "+34606575119" << 0 << "pero yo" << QString() << QString() << -1 << QByteArray();
    QTest::newRow("[GSMMD] STATUS-REPORT without service centre")
        << "0006D60B911326880736F4111011719551401110117195714000" << PduKind::StatusReport
        << "+31628870634" << 214 << QString() << "2011-01-11T17:59:15+01:00"
        << "2011-01-11T17:59:17+01:00" << 0 << QByteArray();
    QTest::newRow("[PYMSG] STATUS-REPORT")
        << "07914306073011F006270B913426565711F7012081111345400120811174054043" << PduKind::StatusReport
        << "+43626575117" << 0x27 << QString() << "2010-02-18T11:31:54+01:00"
        << "2010-02-18T11:47:50+01:00" << 0x43 << QByteArray();
    // The address claims the international type 91, yet its first half octet is B, which stands
    // for "#". The decoder writes "+#..." instead of refusing the report, so it can still be
    // matched by its reference, 1C or 28.
    QTest::newRow("[GSMMD] semi-invalid STATUS-REPORT from a ZTE modem")
        << "0297F1061C0F910B487228297020F5317062419272803170624192138000" << PduKind::StatusReport
        << "+#08427829207025" << 28 << QString() << "2013-07-26T14:29:27+02:00"
        << "2013-07-26T14:29:31+02:00" << 0 << QByteArray();
    const QString udh = QStringLiteral(
        "07914140279510F6440A8111110301003BF56080207130138A8C0B05040B8423F"
        "000032A02010106276170706C69636174696F6E2F766E642E7761702E6D6D732D"
        "6D65737361676500AF848D0185B4848C8298524E453955304A6D7135514141426"
        "66C414141414D7741414236514141414141008D908918802B3135313232393737"
        "3638332F545950453D504C4D4E008A808E022B918805810306977F83687474703"
        "A2F2F36");
    // The user data is 8C, or 140 octets. The header length 0B and the 11 octets it counts take 12
    // of them and leave 128, which is why the expected data is the last 256 hex digits. The header
    // has two elements, ports first and concatenation second, so the decoder has to walk past the
    // first to find reference 2A (42), part 1 of 2.
    QTest::newRow("[AOSP] testUdh: 8-bit data with port and concatenation elements")
        << udh << PduKind::Deliver << "1111301000" << 0 << QString() << "2006-08-02T17:03:31-07:00"
        << QString() << -1 << QByteArray::fromHex(udh.right(128 * 2).toLatin1());
}

void TestSmsPdu::decodeOtherKinds()
{
    QFETCH(QString, pdu);
    QFETCH(PduKind, kind);
    QFETCH(QString, address);
    QFETCH(int, reference);
    QFETCH(QString, text);
    QFETCH(QString, time);
    QFETCH(QString, discharge);
    QFETCH(int, status);
    QFETCH(QByteArray, data);

    const DecodeResult r = decodePdu(pdu);
    QCOMPARE(r.error, SmsError::None);
    QCOMPARE(r.pdu.kind, kind);
    QCOMPARE(r.pdu.address, address);
    // A DELIVER has no message reference field, so the 0 in such a row is only there to fill the
    // column and is not compared.
    if (kind != PduKind::Deliver)
        QCOMPARE(r.pdu.messageReference, reference);
    QCOMPARE(r.pdu.text, text);
    QCOMPARE(iso(r.pdu.timestamp), time);
    QCOMPARE(iso(r.pdu.dischargeTime), discharge);
    QCOMPARE(r.pdu.status, status);
    QCOMPARE(r.pdu.data, data);
    // These expectations are written for the one row that carries binary data. The numbers 42, 2
    // and 1 and the header octets are that row's, so a second row with data would need columns of
    // its own.
    if (!data.isEmpty()) {
        QCOMPARE(r.pdu.alphabet, Alphabet::Data8);
        QCOMPARE(r.pdu.messageClass, 1);
        QVERIFY(r.pdu.concat);
        QCOMPARE(r.pdu.concat->reference, 42);
        QCOMPARE(r.pdu.concat->total, 2);
        QCOMPARE(r.pdu.concat->sequence, 1);
        QCOMPARE(r.pdu.header, QByteArray::fromHex("05040B8423F000032A0201"));
    }
}

void TestSmsPdu::decodeMalformed_data()
{
    QTest::addColumn<QString>("pdu");
    QTest::addColumn<bool>("withSmsc");
    QTest::addColumn<SmsError>("error");

    // A valid DELIVER without service centre to vary: "hellohello" [PDUF].
    QTest::newRow("empty") << "" << true << SmsError::Truncated;
    // Blanks around the PDU are stripped, which leaves an empty input and so Truncated. A blank
    // between digits, as in "00 04" below, is not stripped and counts as BadHex. A line that still
    // has its line ending is therefore accepted.
    QTest::newRow("blanks only") << " \r\n" << true << SmsError::Truncated;
    QTest::newRow("odd digit count") << "000" << true << SmsError::BadHex;
    QTest::newRow("not hex") << "0G" << true << SmsError::BadHex;
    QTest::newRow("blank inside") << "00 04" << true << SmsError::BadHex;
    // The 402 digits are 201 octets of well-formed hex, so it is the size that gets refused and
    // neither the digits nor the fields.
    QTest::newRow("over the largest PDU") << QString(402, QLatin1Char('0')) << true << SmsError::TooLong;
    // One digit less makes the count odd, which is caught as BadHex before a field is looked at.
    // Two digits less in the next row leave valid hex that ends too early, and that gives
    // Truncated.
    QTest::newRow("[PYMSG] odd length, last digit cut") << kFonic.chopped(1) << true << SmsError::BadHex;
    QTest::newRow("[PYMSG] last octet cut") << kFonic.chopped(2) << true << SmsError::Truncated;
    // Two rules are broken at once: A0 claims 160 octets where 140 is the limit, and only 10
    // octets follow. BadLength is expected, so the limit must be tested before the amount of data,
    // or the answer would be Truncated.
    QTest::newRow("[GSMMD] UCS-2 length over 140 and over the data")
        << "0041010C910661345542F60008A0050003000301306F3044" << true << SmsError::BadLength;
    // The count 0C announces 12 octets and they are really there, so the refusal comes from the
    // limit and not from missing data. The next row does the same for an address, where 15 hex
    // means 21 digits.
    QTest::newRow("service centre longer than 11 octets")
        << "0C91" + QString(22, QLatin1Char('1')) + "0400" << true << SmsError::BadAddress;
    QTest::newRow("address over 20 digits")
        << "000415911111111111111111111100000000000000000000" << true << SmsError::BadAddress;
    QTest::newRow("reserved message type") << "0003" << true << SmsError::UnknownType;
    // The length A1 is 161 septets, or 1127 bits, which need 141 octets. The row supplies exactly
    // 141, so the data suffices and only the limit of 160 is exceeded. The UCS-2 row works the
    // same way with 8D, 141 octets.
    QTest::newRow("7-bit length over 160")
        << "00040B917238880900F1000099309251619580A1" + QString(282, QLatin1Char('0')) << true
        << SmsError::BadLength;
    QTest::newRow("UCS-2 length over 140")
        << "00040B917238880900F10008993092516195808D" + QString(282, QLatin1Char('0')) << true
        << SmsError::BadLength;
    QTest::newRow("header longer than user data")
        << "00440B917238880900F1000499309251619580" "03" "090000" << true << SmsError::BadHeader;
    // The header length 05 covers 00 04 03 01 02. The element 00 claims 4 octets but only 3 are
    // left inside the header. The octet 03 behind it must not be borrowed to fill the gap, even
    // though it is present in the PDU.
    QTest::newRow("element longer than header")
        << "00440B917238880900F10004993092516195800605000403010203" << true << SmsError::BadHeader;
    QTest::newRow("header flag without user data")
        << "00440B917238880900F1000499309251619580" "00" << true << SmsError::BadHeader;
    // The length is 3 septets, while the header takes 3 octets, or 24 bits, which round up to 4
    // septets. Subtracting would give a text of -1 septets, so the comparison has to be made in
    // septets and not in octets.
    QTest::newRow("7-bit header over its septet count")
        << "00440B917238880900F1000099309251619580" "03" "020000" << true << SmsError::BadHeader;
    QTest::newRow("time stamp cut")
        << "00040B917238880900F10000993092" << true << SmsError::Truncated;
    QTest::newRow("status report cut before status")
        << "0006D60B911326880736F41110117195514011101171957140" << true << SmsError::Truncated;
    // After the status 00, the indicator 04 announces a user data length that never comes. The
    // indicator is optional, but once it is present, what it names is required.
    QTest::newRow("status report indicator names missing user data")
        << "0006D60B911326880736F41110117195514011101171957140" "00" "04" << true
        << SmsError::Truncated;
}

void TestSmsPdu::decodeMalformed()
{
    QFETCH(QString, pdu);
    QFETCH(bool, withSmsc);
    QFETCH(SmsError, error);

    const DecodeResult r = decodePdu(pdu, withSmsc);
    QCOMPARE(r.error, error);
    // A refused PDU must not hand out half-decoded text: the result holds the error and an empty
    // text. The short code for the error has to be five characters long for each error reached by
    // these rows.
    QVERIFY(!r.ok());
    QVERIFY(r.pdu.text.isEmpty());
    QCOMPARE(QByteArray(errorCode(error)).size(), 5);
}

void TestSmsPdu::decodeNeverReadsPastTheEnd()
{
    // Every octet-aligned prefix of published PDUs is refused, never read beyond.
    const QString pdus[] = {kGermanPart1, kFonic, kWidePart2, kAospPart2,
                            QStringLiteral("07914306073011F006270B913426565711F7012081111345400120811174054043")};
    for (const QString &pdu : pdus) {
        // The whole PDU has to be accepted first. Otherwise the refusals below could come from a
        // bad sample rather than from the cut.
        QVERIFY(decodePdu(pdu).ok());
        // The steps are two digits, since an odd count would be refused as BadHex before a field
        // is read. The loop stops short of the full length, which was accepted above. With each
        // length tried, every field is cut at each of its octet boundaries at some point.
        for (qsizetype len = 0; len < pdu.size(); len += 2) {
            const DecodeResult r = decodePdu(QStringView(pdu).left(len));
            if (r.ok()) // a status report may end after its status octet
                QVERIFY2(r.pdu.kind == PduKind::StatusReport, qPrintable(pdu.left(len)));
        }
    }
    // The decoder also takes its own output's layout without the centre field.
    SubmitRequest request;
    request.destination = QStringLiteral("+123");
    request.text = QStringLiteral("x");
    const EncodeResult e = sms::encodeSubmit(request);
    QVERIFY(e.ok());
    // No service centre was set, so the encoder starts with the single octet 00. Dropping two
    // digits removes that whole field, and the false tells the decoder not to look for it. With it
    // left at true, the first octet of the message would be read as a service-centre length.
    QCOMPARE(decodePdu(e.pdus[0].hex.mid(2), false).pdu.text, QStringLiteral("x"));
}

// ---- encoding --------------------------------------------------------------------------------------

void TestSmsPdu::encodeSubmit_data()
{
    QTest::addColumn<SubmitRequest>("request");
    QTest::addColumn<QStringList>("expected");

    // Fields not named here keep the defaults of SubmitRequest. A validity of -1 leaves the
    // validity octet out altogether: "hola" begins 0011 with AA before its length in the first
    // row, but the second row's message begins 01 and has no such octet.
    auto req = [](QString smsc, QString number, QString text, int validity, int coding = kCoding7Bit) {
        SubmitRequest r;
        r.smsc = smsc;
        r.destination = number;
        r.text = text;
        r.validity = validity;
        r.dataCoding = coding;
        return r;
    };

    QTest::newRow("[PYMSG] relative validity")
        << req("", "+34616585119", "hola", 0xAA)
        << QStringList{"0011000B914316565811F90000AA04E8373B0C"};
    QTest::newRow("[PYMSG] service centre, no validity")
        << req("+34646456456", "+34616585119", "hola", -1)
        << QStringList{"07914346466554F601000B914316565811F9000004E8373B0C"};
    {
        // The status report request is one bit in the first octet, 20 hex, so 01 turns into 21.
        // Nothing else in the PDU changes.
        SubmitRequest r = req("", "+34654123456", "hey yo", -1);
        r.requestStatusReport = true;
        QTest::newRow("[PYMSG] status report requested") << r
            << QStringList{"0021000B914356143254F6000006E8721E947F03"};
    }
    QTest::newRow("[PYMSG] latin letters of the alphabet")
        << req("", "+34654123456", QStringLiteral("H\u00F6l\u00E4"), 0xAA)
        << QStringList{"0011000B914356143254F60000AA04483E7B0F"};
    QTest::newRow("[PYMSG] c cedilla, at sign")
        << req("", "+34654123456", QStringLiteral("B\u00C4R\u00C7A \u00E4\u00F1@"), -1)
        << QStringList{"0001000B914356143254F6000009C2AD341104EDFB00"};
    // The request asks for 7-bit coding, but the text has characters outside that alphabet, so the
    // encoder switches by itself. The coding octet becomes 08, and the length 06 counts octets,
    // not the three characters.
    QTest::newRow("[PYMSG] UCS-2 chosen by content")
        << req("+34646456456", "+34616585119", QStringLiteral("\u3042\u53F6\u8449"), -1)
        << QStringList{"07914346466554F601000B914316565811F9000806304253F68449"};
    QTest::newRow("[PYMSG] UCS-2, national number")
        << req("", "655345678", QStringLiteral("\u0420\u0443\u0441\u0441\u043A\u0438\u0439"), 0xAA,
               kCodingUcs2)
        << QStringList{"001100098156355476F80008AA0E0420044304410441043A04380439"};
    QTest::newRow("[GSMMD] no centre, no validity")
        << req("", "+27820001111", "Hello World!", -1)
        << QStringList{"0001000B917228001011F100000CC8329BFD065DDF72363904"};
    QTest::newRow("[GSMMD] UCS-2, odd digit count, 52 weeks")
        << req("+44000000000", "+123456789", QStringLiteral("\u4E16\u754C\u60A8\u597D\uFF01"), 0xF4)
        << QStringList{"07914400000000F01100099121436587F90008F40A4E16754C60A8597DFF01"};
    {
        // With the 8-bit reference a part holds 160 - 7 = 153 septets of text. The length octets
        // A0, A0 and 14 hex (20) leave 153, 153 and 13. The first octet is 51: SUBMIT 01, validity
        // 10 and header flag 40. The reference 136 shows up as 88 in each part, and only the last
        // header octet counts up.
        SubmitRequest r = req("", "655345678",
                              "Or walk with Kings - nor lose the common touch, if neither foes nor loving "
                              "friends can hurt you, If all men count with you, but none too much; If you "
                              "can fill the unforgiving minute With sixty seconds' worth of distance run, "
                              "Yours is the Earth and everything thats in it, And - which is more - you will "
                              "be a Man, my son",
                              0xAA);
        r.concatReference = 136;
        r.concatWidth = ConcatWidth::Bits8;
        QTest::newRow("[PYMSG] three parts, 8-bit reference") << r << QStringList{
            "005100098156355476F80000AAA00500038803019E72D03DCC5E83EE693A1AB44CBBCF73500BE47ECB41ECF7BC0C"
            "A2A3CBA0F1BBDD7EBB41F4777D8C6681D26690BB9CA6A3CB7290F95D9E83DC6F3988FDB6A7DD6790599E2EBBC973D"
            "038EC06A1EB723A28FFAEB340493328CC6683DA653768FCAEBBE9A07B9A8E06E5DF7516485CA783DC6F7719447FBF"
            "41EDFA18BD0325CDA0FCBB0E1A87DD",
            "005100098156355476F80000AAA005000388030240E6349B0DA2A3CBA0BADBFC969FD3F6B4FB0C6AA7DD757A1974"
            "4DD3D1A0791A4FCF83E6E5F1DB4D9E9F40F7B79C8E06BDCD20727A4E0FBBC76590BCEE6681B2EFBA7C0E4ACF4174"
            "7419540CCBE96850D84D0695ED65799E8E4EBBCF203A3A4C9F83D26E509ACE0205DD64500B7447A7C768507A0E6A"
            "BFE565500B947FD741F7349B0D129741",
            "005100098156355476F80000AA14050003880303C2A066D8CD02B5F3A0F9DB0D"};
    }
    {
        SubmitRequest r = req("", "+15125551234",
                              "Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod "
                              "tempor incididunt ut labore et dolore magna aliqua.Ut enim ad minim veniam, "
                              "quinostrud exercitation ullamco laboris nisi ut aliquip ex ea commodo "
                              "consequat.Duis aute irure dolor in reprehenderit in voluptate velit esse "
                              "cillum doloe eu fugiat nulla pariatur.Excepteur sint occaecat cupidatat non "
                              "proident, sunt in culpa qui officia deserunt mollit anim id est laborum",
                              -1);
        r.rejectDuplicates = true;
        r.concatWidth = ConcatWidth::Bits8;
        QTest::newRow("[GSMMD] three parts, reject duplicates") << r << QStringList{
            "0045000B915121551532F40000A0050003000301986F79B90D4AC3E7F53688FC66BFE5A0799A0E0AB7CB741668FC"
            "76CFCB637A995E9783C2E4343C3D4F8FD3EE33A8CC4ED359A079990C22BF41E5747DDE7E9341F4721BFE9683D2EE"
            "719A9C26D7DD74509D0E6287C56F791954A683C86FF65B5E06B5C36777181466A7E3F5B0AB4A0795DDE936284C06"
            "B5D3EE741B642FBBD3E1360B14AFA7DD",
            "0045000B915121551532F40000A0050003000302DE73BABC4E0695F165F9384D0FD3D36F37A8CE6687DBE337881D"
            "16BFE5E939C89D9EA741753A28CC4EC7EB6938A88C0795C3A0F1BBDD7E93DFA0F1DB3D2FC7EB61BA8B584FCF41E1"
            "3ABD0C4ACBEBF23288FC66BFE5A0B41B242FC3E56574D94D2ECBD37450DA0DB2BFD975383D4C2F83EC65769A0E2A"
            "CFE765D038CD66D7DB20F29BFD2E83CA",
            "0045000B915121551532F400008C050003000303EA2073FD9C0ED341EE3A9B1D06C1C3F274985E97BB8AF871194E"
            "2FD7E5A079DA4D07BDC7E370791CA683C675789A1CA687E920F7DB0D82CBDF6972D94D6781E675371D947683C675"
            "363C0C8AD7D3A0B7D99C1EA7C32072795E96D7DD7450FBCD66A7E9A0B03BDD06A5C9A0F29C0E6287C56F79BD0D"};
    }
    {
        // The SMS window's call: no centre, validity 255, 16-bit reference. The TPDUs are Gammu's;
        // Gammu writes an empty centre as "0181" where PDU mode takes "00".
        SubmitRequest r = req("", "+4915112345678",
                              "Or walk with Kings - nor lose the common touch, if neither foes nor loving "
                              "friends can hurt you, If all men count with you, but none too much; If you "
                              "can fill the unforgiving minute With sixty seconds' worth of distance run",
                              255);
        // 1461 is 05B5 in hex, written high octet first in the element 08 04. The width is left at
        // its default, and the expected PDUs show that this is the 16-bit form. The second length,
        // 4F, is 79 septets, 8 for the header and 71 of text.
        r.concatReference = 1461;
        QTest::newRow("[GAMMU] two parts, 16-bit reference") << r << QStringList{
            "0051000D91945111325476F80000FFA006080405B502014F39E81E66AF41F7341D0D5AA6DDE739A80572BFE520F6"
            "7B5E06D1D165D0F8DD6EBFDD20FABB3E46B3406933C85D4ED3D16539C8FC2ECF41EEB71CC47EDBD3EE33C82C4F97"
            "DDE439681C7683D075391D947FD759A0A4191466B341EDB21B347ED7DD74D03D4D4783F2EF3A0B24AED341EEB7BB"
            "0CA2BFDFA0767D8CDE81926650FE5D078DC3",
            "0051000D91945111325476F80000FF4F06080405B502026E9039CD6683E8E832A8EE36BFE5E7B43DED3E83DA6977"
            "9D5E065DD37434689EC6D3F3A07979FC7693E727D0FD2DA7A3416F33889C9ED3C3EE711924AFBB01"};
    }
    {
        // An empty number is encoded as an address of 0 digits with type 81 and is not an error. A
        // lone "+" is refused in the next table, so the two cases must stay distinct.
        SubmitRequest r = req("", "", "hi", 255);
        QTest::newRow("empty destination, blank line of a number list") << r
            << QStringList{"00110000810000FF02E834"};
    }
}

void TestSmsPdu::encodeSubmit()
{
    QFETCH(SubmitRequest, request);
    QFETCH(QStringList, expected);

    const EncodeResult r = sms::encodeSubmit(request);
    QCOMPARE(r.error, SmsError::None);
    QStringList got;
    for (const SubmitPdu &p : r.pdus) {
        got << p.hex;
        // The AT+CMGS length: the octets after the service-centre information.
        QCOMPARE(p.tpduLength, (int(p.hex.size()) - 2 - 2 * smscOctets(p.hex)) / 2);
    }
    QCOMPARE(got, expected);
}

void TestSmsPdu::encodeRefusals_data()
{
    QTest::addColumn<SubmitRequest>("request");
    QTest::addColumn<SmsError>("error");

    auto req = [](QString smsc, QString number) {
        SubmitRequest r;
        r.smsc = smsc;
        r.destination = number;
        r.text = QStringLiteral("x");
        return r;
    };
    QTest::newRow("letter in number") << req("", "12a4") << SmsError::BadNumber;
    QTest::newRow("plus inside number") << req("", "12+4") << SmsError::BadNumber;
    QTest::newRow("comma in number") << req("", "123,456") << SmsError::BadNumber;
    // The encoder does not trim numbers, although the decoder strips blanks around a PDU. A caller
    // has to remove line endings before it fills in the destination.
    QTest::newRow("line break in number") << req("", "123\r") << SmsError::BadNumber;
    QTest::newRow("21 digits") << req("", QString(21, QLatin1Char('1'))) << SmsError::BadNumber;
    QTest::newRow("plus alone") << req("", "+") << SmsError::BadNumber;
    QTest::newRow("bad service centre") << req("+49x", "123") << SmsError::BadNumber;
    SubmitRequest r = req("", "123");
    r.dataCoding = 4;
    QTest::newRow("8-bit coding") << r << SmsError::BadCoding;
    // The request is built anew for each case, so that one wrong value at a time is under test and
    // the error can't come from the previous row's change.
    r = req("", "123");
    r.messageReference = 256;
    QTest::newRow("reference over 255") << r << SmsError::BadValue;
    r = req("", "123");
    r.validity = 256;
    QTest::newRow("validity over 255") << r << SmsError::BadValue;
    r = req("", "123");
    // The number of parts is one octet in the header, so 255 is the most it can say. At 152
    // septets a part, 255 parts hold 38760, and this text has 38761. The row relies on the default
    // 16-bit reference; with 153 septets a part the same text would fit.
    r.text = QString(152 * 255 + 1, QLatin1Char('x'));
    QTest::newRow("256 parts") << r << SmsError::TextTooLong;
}

void TestSmsPdu::encodeRefusals()
{
    QFETCH(SubmitRequest, request);
    QFETCH(SmsError, error);

    const EncodeResult r = sms::encodeSubmit(request);
    QCOMPARE(r.error, error);
    // A refusal yields no PDUs at all. Since the parts come back together or not at all, a caller
    // can't send the beginning of a message whose rest was refused.
    QVERIFY(r.pdus.empty());
}

void TestSmsPdu::longTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("coding");
    QTest::addColumn<ConcatWidth>("width");
    QTest::addColumn<int>("parts");
    QTest::addColumn<Alphabet>("alphabet");

    // An extension character whose two septets would straddle the end of a part moves whole into
    // the next one; so does a surrogate pair.
    const QString euroAtCut = QString(151, QLatin1Char('x')) + QStringLiteral("\u20AC") + QString(10, QLatin1Char('y'));
    QTest::newRow("euro at cut, 16-bit") << euroAtCut << kCoding7Bit << ConcatWidth::Bits16 << 2 << Alphabet::Gsm7;
    QTest::newRow("euro at cut, 8-bit") << QString(152, QLatin1Char('x')) + QStringLiteral("\u20AC") + QString(10, QLatin1Char('y'))
                                        << kCoding7Bit << ConcatWidth::Bits8 << 2 << Alphabet::Gsm7;
    QTest::newRow("160 with euro is two parts")
        << QString(159, QLatin1Char('x')) + QStringLiteral("\u20AC") << kCoding7Bit << ConcatWidth::Bits16
        << 2 << Alphabet::Gsm7;
    // Two hundred euro signs are 400 septets. A part takes 76 of them, 152 septets, so the text
    // needs 76 + 76 + 48, three parts.
    QTest::newRow("only euros") << QString(200, QChar(0x20AC)) << kCoding7Bit << ConcatWidth::Bits16 << 3
                                << Alphabet::Gsm7;
    // With the 16-bit reference a UCS-2 part has 140 - 7 = 133 octets, or 66 whole units. The 65
    // letters and the pair would need 67, so the pair moves on. The next row repeats this for 67
    // units, with 66 letters before the pair.
    const QString pairAtCut = QString(65, QChar(0x0416)) + QStringLiteral("\U0001F600") + QString(5, QChar(0x0416));
    QTest::newRow("surrogate pair at cut, 16-bit") << pairAtCut << kCoding7Bit << ConcatWidth::Bits16 << 2
                                                   << Alphabet::Ucs2;
    QTest::newRow("surrogate pair at cut, 8-bit")
        << QString(66, QChar(0x0416)) + QStringLiteral("\U0001F600") + QString(3, QChar(0x0416)) << kCodingUcs2 << ConcatWidth::Bits8 << 2
        << Alphabet::Ucs2;
    // One pass over the alphabet is 147 septets, so five make 735. Five parts offer 760, which
    // leaves room for the septets lost when an extension character is moved past a cut.
    QTest::newRow("every character, five parts") << everyGsmCharacter().repeated(5) << kCoding7Bit
                                                 << ConcatWidth::Bits16 << 5 << Alphabet::Gsm7;
    QTest::newRow("UCS-2 asked for a 7-bit text") << QString(71, QLatin1Char('a')) << kCodingUcs2
                                                  << ConcatWidth::Bits16 << 2 << Alphabet::Ucs2;
}

void TestSmsPdu::longTextsRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, coding);
    QFETCH(ConcatWidth, width);
    QFETCH(int, parts);
    QFETCH(Alphabet, alphabet);

    SubmitRequest request;
    request.destination = QStringLiteral("+4915112345678");
    request.text = text;
    request.dataCoding = coding;
    request.concatWidth = width;
    // The value is chosen wider than one octet to show what happens with the 8-bit header: only
    // the low octet, 34, is sent, as the check inside the loop expects. References that differ
    // only in the high octet would look alike there.
    request.concatReference = 0x1234;
    const EncodeResult r = sms::encodeSubmit(request);
    QCOMPARE(r.error, SmsError::None);
    QCOMPARE(r.alphabet, alphabet);
    QCOMPARE(int(r.pdus.size()), parts);
    // The counter and the encoder must agree on the number of parts, or a user would be shown one
    // count and be charged for another. Both are therefore held to the same expected value.
    QCOMPARE(measureText(text, coding, width).parts, parts);

    SmsJoiner joiner;
    std::vector<JoinedMessage> done;
    for (const SubmitPdu &p : r.pdus) {
        const DecodeResult d = decodePdu(p.hex);
        QCOMPARE(d.error, SmsError::None);
        QCOMPARE(d.pdu.kind, PduKind::Submit);
        QCOMPARE(d.pdu.alphabet, alphabet);
        QVERIFY(d.pdu.concat);
        QCOMPARE(d.pdu.concat->wideReference, width == ConcatWidth::Bits16);
        QCOMPARE(d.pdu.concat->reference, width == ConcatWidth::Bits16 ? 0x1234 : 0x34);
        QVERIFY(!d.pdu.text.isEmpty() && !d.pdu.text.back().isHighSurrogate());
        // Moving out of the messages is fine here, because add() returns the vector by value and
        // the loop owns that temporary until it ends. Each part is given to the joiner, but just
        // the one that completes the set should yield a message, hence the count of 1 after the
        // loop.
        for (JoinedMessage &m : joiner.add(d.pdu))
            done.push_back(std::move(m));
    }
    QCOMPARE(int(done.size()), 1);
    QVERIFY(done[0].complete());
    QCOMPARE(done[0].text, text);
}

// ---- counting --------------------------------------------------------------------------------------

void TestSmsPdu::measure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("coding");
    QTest::addColumn<ConcatWidth>("width");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("parts");
    QTest::addColumn<int>("remaining");

    const auto w16 = ConcatWidth::Bits16;
    const auto w8 = ConcatWidth::Bits8;
    const QString x(QLatin1Char('x'));
    // An empty text still counts as one part with all 160 septets free, so the counter starts at a
    // sensible value before anything is typed.
    QTest::newRow("empty") << QString() << kCoding7Bit << w16 << 0 << 1 << 160;
    QTest::newRow("160") << x.repeated(160) << kCoding7Bit << w16 << 160 << 1 << 0;
    QTest::newRow("161") << x.repeated(161) << kCoding7Bit << w16 << 161 << 2 << 143;
    QTest::newRow("euro counts two") << x.repeated(158) + QChar(0x20AC) << kCoding7Bit << w16 << 160 << 1 << 0;
    QTest::newRow("[PYMSG] 80 euros fit one") << QString(80, QChar(0x20AC)) << kCoding7Bit << w8 << 160 << 1 << 0;
    // A part of 153 septets holds 76 euro signs, and the odd septet stays unused. Two parts take
    // 152 of the 153 signs and the third takes one, leaving 153 - 2 = 151. Dividing 306 by 153
    // would wrongly give two full parts.
    QTest::newRow("[PYMSG] 153 euros, 8-bit") << QString(153, QChar(0x20AC)) << kCoding7Bit << w8 << 306 << 3 << 153 - 2;
    QTest::newRow("[PYMSG] 306, 8-bit") << x.repeated(306) << kCoding7Bit << w8 << 306 << 2 << 0;
    QTest::newRow("[PYMSG] 307, 8-bit") << x.repeated(307) << kCoding7Bit << w8 << 307 << 3 << 152;
    // The remaining count follows the real cut. The first part ends at 151 septets, and the second
    // holds 2 + 10 = 12, which leaves 152 - 12 = 140. Subtracting the total, 304 - 163, would give
    // 141 and count the unused septet as free.
    QTest::newRow("euro left over at cut") << x.repeated(151) + QChar(0x20AC) + x.repeated(10) << kCoding7Bit << w16 << 163 << 2 << 140;
    QTest::newRow("non-GSM letter forces UCS-2") << x.repeated(69) + QChar(0x0151) << kCoding7Bit << w16 << 70 << 1 << 0;
    QTest::newRow("[PYMSG] UCS-2 67 * 2, 8-bit") << QString(134, QChar(0x0151)) << kCodingUcs2 << w8 << 134 << 2 << 0;
    QTest::newRow("[PYMSG] UCS-2 67 * 2 + 1, 8-bit") << QString(134, QChar(0x0151)) + x << kCodingUcs2 << w8 << 135 << 3 << 66;
    QTest::newRow("UCS-2 132, 16-bit") << QString(132, QChar(0x0151)) << kCodingUcs2 << w16 << 132 << 2 << 0;
    QTest::newRow("surrogate pair counts two") << QStringLiteral("\U0001F600") << kCodingUcs2 << w16 << 2 << 1 << 68;
}

void TestSmsPdu::measure()
{
    QFETCH(QString, text);
    QFETCH(int, coding);
    QFETCH(ConcatWidth, width);
    QFETCH(int, units);
    QFETCH(int, parts);
    QFETCH(int, remaining);

    const TextMeasure m = measureText(text, coding, width);
    QCOMPARE(m.units, units);
    QCOMPARE(m.parts, parts);
    QCOMPARE(m.remaining, remaining);
    // For a text that isn't empty, the encoder is run as a cross-check of the part count. The
    // destination stays empty, which the encoder accepts, so the comparison depends on the text
    // alone.
    if (!text.isEmpty()) {
        SubmitRequest r;
        r.text = text;
        r.dataCoding = coding;
        r.concatWidth = width;
        QCOMPARE(int(sms::encodeSubmit(r).pdus.size()), parts);
    }
}

void TestSmsPdu::counterText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("caption");

    const QString x(QLatin1Char('x'));
    const QString u(QChar(0x0416));
    QTest::newRow("empty") << QString() << 0 << "CharCount:0/160  Split into 1 PDUs";
    QTest::newRow("160") << x.repeated(160) << 0 << "CharCount:160/160  Split into 1 PDUs";
    // The figure after the slash is the capacity of one part and not of the whole message. It
    // drops from 160 to 152 as soon as a second part is needed, because each part then carries a
    // header, and for UCS-2 from 70 to 66. The count before the slash stays the total for the
    // whole text.
    QTest::newRow("161") << x.repeated(161) << 0 << "CharCount:161/152  Split into 2 PDUs";
    QTest::newRow("200") << x.repeated(200) << 0 << "CharCount:200/152  Split into 2 PDUs";
    QTest::newRow("304") << x.repeated(304) << 0 << "CharCount:304/152  Split into 2 PDUs";
    QTest::newRow("305") << x.repeated(305) << 0 << "CharCount:305/152  Split into 3 PDUs";
    QTest::newRow("160 holding a euro") << x.repeated(159) + QChar(0x20AC) << 0
                                        << "CharCount:161/152  Split into 2 PDUs";
    // Format 1 is counted with the 7-bit limits. The encoder, by contrast, refuses the 8-bit
    // coding value 4, so the counter is the more lenient of the two.
    QTest::newRow("8-bit data counts as 7-bit") << x.repeated(161) << 1 << "CharCount:161/152  Split into 2 PDUs";
    QTest::newRow("UCS-2 70") << u.repeated(70) << 2 << "CharCount:70/70  Split into 1 PDUs";
    QTest::newRow("UCS-2 71") << u.repeated(71) << 2 << "CharCount:71/66  Split into 2 PDUs";
    QTest::newRow("UCS-2 132") << u.repeated(132) << 2 << "CharCount:132/66  Split into 2 PDUs";
    QTest::newRow("UCS-2 133") << u.repeated(133) << 2 << "CharCount:133/66  Split into 3 PDUs";
    QTest::newRow("7-bit format with Cyrillic counts UCS-2") << u.repeated(71) << 0
                                                              << "CharCount:71/66  Split into 2 PDUs";
    QTest::newRow("UCS-2 format with latin text") << x.repeated(70) << 2 << "CharCount:70/70  Split into 1 PDUs";
}

void TestSmsPdu::counterText()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(QString, caption);
    QCOMPARE(sms::counterText(text, format), caption);
}

// ---- joining ---------------------------------------------------------------------------------------

void TestSmsPdu::joinerJoinsPartsInAnyOrder()
{
    SmsJoiner joiner;
    const DecodeResult p1 = decodePdu(kGermanPart1);
    const DecodeResult p2 = decodePdu(kGermanPart2);
    QVERIFY(p1.ok() && p2.ok());

    // Part 2 goes in first, so the order has to come from the sequence number and not from
    // arrival. The empty result means that the joiner is holding the part back.
    QVERIFY(joiner.add(p2.pdu, QStringLiteral("7/1")).empty());
    QVERIFY(joiner.add(p2.pdu, QStringLiteral("7/1")).empty()); // a repeated part changes nothing
    QCOMPARE(joiner.pendingCount(), std::size_t(1));
    const std::vector<JoinedMessage> done = joiner.add(p1.pdu, QStringLiteral("7/1"));
    QCOMPARE(int(done.size()), 1);
    QVERIFY(done[0].complete());
    QCOMPARE(done[0].text, kGermanText1 + kGermanText2);
    QCOMPARE(done[0].sender, QStringLiteral("12220"));
    QCOMPARE(done[0].channel, QStringLiteral("7/1"));
    QCOMPARE(iso(done[0].timestamp), QStringLiteral("2010-05-26T17:12:17+02:00")); // part 1's
    QCOMPARE(joiner.pendingCount(), std::size_t(0));

    // A message without concatenation passes at once.
    const std::vector<JoinedMessage> single = joiner.add(decodePdu(kFonic).pdu);
    QCOMPARE(int(single.size()), 1);
    QCOMPARE(single[0].sender, QStringLiteral("FONIC"));
    QVERIFY(single[0].complete());
}

void TestSmsPdu::joinerKeepsMessagesApart()
{
    SmsJoiner joiner;
    DecodedPdu a1 = decodePdu(kAospPart1).pdu;
    DecodedPdu a2 = decodePdu(kAospPart2).pdu;
    DecodedPdu other = a2;
    other.address = QStringLiteral("+1999");
    DecodedPdu wide = a2;
    // Only the flag is changed, so the number is still 0 in both. The width must therefore be part
    // of what identifies a message: an 8-bit reference 0 and a 16-bit reference 0 belong to
    // different messages.
    wide.concat->wideReference = true;

    QVERIFY(joiner.add(a1, QStringLiteral("1/1")).empty());
    QVERIFY(joiner.add(other, QStringLiteral("1/1")).empty());     // another sender
    QVERIFY(joiner.add(wide, QStringLiteral("1/1")).empty());      // another reference width
    QVERIFY(joiner.add(a2, QStringLiteral("2/1")).empty());        // another channel
    QCOMPARE(joiner.pendingCount(), std::size_t(4));
    // This part matches the first one in sender, reference, width and channel, and completes it
    // alone. The three near misses stay pending, which the next step shows by taking them out.
    const std::vector<JoinedMessage> done = joiner.add(a2, QStringLiteral("1/1"));
    QCOMPARE(int(done.size()), 1);
    QCOMPARE(done[0].text, QString(153, QLatin1Char('1')) + QStringLiteral("1111111222222222222222222222"));

    // takePending() hands over what is still incomplete and empties the store. The messages keep
    // the text of the part that did arrive and report 1 of 2 parts. The one from "+1999" comes
    // first, as it was added before the other two.
    const std::vector<JoinedMessage> rest = joiner.takePending();
    QCOMPARE(int(rest.size()), 3);
    for (const JoinedMessage &m : rest) {
        QVERIFY(!m.complete());
        QCOMPARE(m.partsExpected, 2);
        QCOMPARE(m.partsReceived, 1);
        QCOMPARE(m.text, QStringLiteral("1111111222222222222222222222"));
    }
    QCOMPARE(rest[0].sender, QStringLiteral("+1999"));
    QCOMPARE(joiner.pendingCount(), std::size_t(0));

    // A part numbered outside its count takes no slot: it comes out alone, its text kept.
    for (int sequence : {0, 3, 255}) {
        DecodedPdu stray = a2;
        stray.concat->sequence = sequence;
        const std::vector<JoinedMessage> alone = joiner.add(stray, QStringLiteral("1/1"));
        QCOMPARE(int(alone.size()), 1);
        QCOMPARE(alone[0].text, a2.text);
        QVERIFY(alone[0].complete());
        QCOMPARE(joiner.pendingCount(), std::size_t(0));
    }
}

void TestSmsPdu::joinerStaysBounded()
{
    // The argument limits how many incomplete messages are held at once. References 0 and 1 fill
    // the two places without output, and reference 2 forces one out, so the pending count stays at
    // 2 instead of growing with each part whose counterpart never arrives.
    SmsJoiner joiner(2);
    DecodedPdu part = decodePdu(kAospPart1).pdu;
    for (int ref = 0; ref < 2; ++ref) {
        part.concat->reference = ref;
        QVERIFY(joiner.add(part).empty());
    }
    part.concat->reference = 2;
    const std::vector<JoinedMessage> pushedOut = joiner.add(part);
    QCOMPARE(int(pushedOut.size()), 1); // the oldest, given out incomplete rather than lost
    QVERIFY(!pushedOut[0].complete());
    QCOMPARE(pushedOut[0].text, QString(153, QLatin1Char('1')));
    QCOMPARE(joiner.pendingCount(), std::size_t(2));
}

// The guiless variant creates a QCoreApplication and needs no display, so the test can run on a
// machine without a screen.
QTEST_GUILESS_MAIN(TestSmsPdu)
#include "tst_smspdu.moc"
