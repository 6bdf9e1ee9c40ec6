/*
 * Checks the rules for reading, writing, rounding, matching and filtering text that the model
 * relies on, mostly as tables of input and expected result. A slot ending in _data fills the
 * table, and Qt Test then runs the slot of the same name once per row, where QFETCH takes the
 * values by column name and type. Some tests also play functions against each other, such as
 * writing a number, reading it back and writing it again. The locale test changes state of the
 * whole process and has to restore it before its first comparison.
 */
#include "model/textrules.h"

#include <QLocale>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>

using namespace halvane;

// Qt Test finds the slots by name and runs them in the order declared here. A table and its test
// must be renamed together, or the test loses its rows.
class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void val_data();
    void val();
    void valIgnoresLocale();
    void numberText_data();
    void numberText();
    void normalized_data();
    void normalized();
    void rounding_data();
    void rounding();
    void wholeDivision_data();
    void wholeDivision();
    void hexDigits();
    void matchesStar_data();
    void matchesStar();
    void matchesLike_data();
    void matchesLike();
    void patternsStayLinear();
    void serialFilePart_data();
    void serialFilePart();
    void markControlCharacters_data();
    void markControlCharacters();
    void trimBlanks_data();
    void trimBlanks();
    void commandFields_data();
    void commandFields();
    void digitsAbove_data();
    void digitsAbove();
    void digitsWithin_data();
    void digitsWithin();
    void isNumberText_data();
    void isNumberText();
    void beyondLatin1_data();
    void beyondLatin1();
    void notCarriedByLink_data();
    void notCarriedByLink();
};

// val reads the longest number at the start of the text and gives 0 where there is none. It never
// reports a failure, so a caller that must tell "0" from "abc" needs isNumberText first.
void TestTextRules::val_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<double>("expected");

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << " \t\n" << 0.0;
    QTest::newRow("plain") << "42" << 42.0;
    QTest::newRow("leading zeros") << "007" << 7.0;
    QTest::newRow("leading blanks") << " \t\n12" << 12.0;
    // Blanks are skipped between digits as well, so the three digits join to 123. isNumberText
    // refuses a text of this kind.
    QTest::newRow("blanks inside") << "1 2 3" << 123.0;
    QTest::newRow("stops at letter") << " 12abc" << 12.0;
    QTest::newRow("stops at comma") << "1,5" << 1.0;
    QTest::newRow("decimal") << "3.25" << 3.25;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("negative") << "-17.5" << -17.5;
    QTest::newRow("plus") << "+8" << 8.0;
    // The blank after the sign is skipped and the 5 still counts. In the next row a second sign
    // stands where a digit is due, so reading ends with 0.
    QTest::newRow("sign then blank") << "- 5" << -5.0;
    QTest::newRow("double sign") << "--5" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("negative zero") << "-0" << 0.0;
    QTest::newRow("exponent") << "1E3" << 1000.0;
    QTest::newRow("exponent lower") << "1.5e2" << 150.0;
    // D works as an exponent letter like E: 2D2 is 2 times 10 to the power of 2, hence 200.
    QTest::newRow("exponent D") << "2D2" << 200.0;
    QTest::newRow("exponent negative") << "25E-1" << 2.5;
    // Blanks are skipped within the exponent too, on both sides of its sign.
    QTest::newRow("exponent plus blank") << "1E + 2" << 100.0;
    // An exponent without digits is dropped and the number before it stands, so 1E is 1. The two
    // rows below do the same after a sign and before a letter.
    QTest::newRow("bare E") << "1E" << 1.0;
    QTest::newRow("E sign no digit") << "1E+" << 1.0;
    QTest::newRow("E then letter") << "3Ex" << 3.0;
    // A value past the range of a double gives 0, not infinity, so callers need not expect an
    // infinite result from a large exponent.
    QTest::newRow("exponent too large") << "1E400" << 0.0;
    QTest::newRow("exponent too small") << "1E-400" << 0.0;
    QTest::newRow("hex") << "&H1F" << 31.0;
    QTest::newRow("hex lower") << "&hff" << 255.0;
    // Hex digits are read unsigned: FFFF is 65535 and not the -1 of a signed 16-bit number.
    QTest::newRow("hex unsigned") << "&HFFFF" << 65535.0;
    // This is 2^32 - 1, the largest hex value taken. One more, in the next row, reads as 0 and not
    // as 4294967296.
    QTest::newRow("hex 32 bits") << "&HFFFFFFFF" << 4294967295.0;
    QTest::newRow("hex over 32 bits") << "&H100000000" << 0.0;
    QTest::newRow("hex stops") << "&H1G" << 1.0;
    QTest::newRow("hex no digit") << "&H" << 0.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    // Reading stops at 8, which is no octal digit: 1 * 8 + 7 = 15.
    QTest::newRow("octal stops at 8") << "&O178" << 15.0;
    QTest::newRow("ampersand alone") << "&" << 0.0;
    QTest::newRow("ampersand other") << "&X1" << 0.0;
    QTest::newRow("not a number") << "abc" << 0.0;
    QTest::newRow("hex prefix 0x") << "0x1F" << 0.0;
    // A carriage return is not among the skipped blanks, unlike the TAB and line feed above, so
    // reading ends before the 5.
    QTest::newRow("cr not blank") << "\r5" << 0.0;
    // Far more digits than a double can hold exactly must still count towards the magnitude: 1 and
    // 80 zeros is 1e80.
    QTest::newRow("long digits") << "1" + QString(80, QLatin1Char('0')) << 1e80;
    // The last 1 stands at the 72nd decimal place, far below the precision of a double, so the
    // result is the same double as 0.1.
    QTest::newRow("long fraction") << "0.1" + QString(70, QLatin1Char('0')) + "1" << 0.1;
    QTest::newRow("many leading zeros")
        << "0000000000000000000000000000000000000000000000000000000000000000000000000000012" << 12.0;
    QTest::newRow("reply field") << "12345678" << 12345678.0;
    QTest::newRow("negative whole") << "-12 " << -12.0;
    QTest::newRow("fifteen digits") << "999999999999999" << 999999999999999.0;
    // Sixteen digits still fit here, as the value lies below 2^53 and is exact. The twenty digits
    // of the next row must round to the same double as the literal in the source.
    QTest::newRow("sixteen digits") << "1234567890123456" << 1234567890123456.0;
    QTest::newRow("twenty digits") << "12345678901234567890" << 12345678901234567890.0;
}

void TestTextRules::val()
{
    QFETCH(QString, input);
    QFETCH(double, expected);
    const double got = text::val(input);
    QCOMPARE(got, expected);
    // QCOMPARE takes -0.0 and 0.0 as equal, so the sign of a zero needs a check of its own. "-0"
    // is the row that depends on it.
    QVERIFY(!std::signbit(got) || got != 0.0);
}

// Under a German locale the comma is the decimal sign. A reader or writer that follows the locale
// would take 1,5 as 1.5, or write 2,25.
void TestTextRules::valIgnoresLocale()
{
    const QLocale oldDefault;
    // A null name only asks for the current locale. The text is copied because a later setlocale
    // call may overwrite the returned buffer.
    const std::string oldNumeric = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Whichever German locale the machine has; the Qt default alone already counts.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"}) {
        // setlocale returns null and changes nothing when the machine lacks the name, so the loop
        // stops at the first one that works.
        if (std::setlocale(LC_NUMERIC, name))
            break;
    }
    const double dot = text::val(u"1.5");
    const double comma = text::val(u"1,5");
    const QString written = text::numberText(2.25);
    // Both locales go back before the comparisons: a failing QCOMPARE leaves the function at once,
    // and later tests would then run under German settings.
    QLocale::setDefault(oldDefault);
    std::setlocale(LC_NUMERIC, oldNumeric.c_str());

    QCOMPARE(dot, 1.5);
    QCOMPARE(comma, 1.0);
    QCOMPARE(written, QStringLiteral("2.25"));
}

// Numbers are written with up to 15 significant digits and without trailing zeros. The exponent
// form starts at 1E+15 for large values and below 0.0001 for small ones, with at least two
// exponent digits.
void TestTextRules::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 7.0 << "7";
    QTest::newRow("negative integer") << -42.0 << "-42";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    QTest::newRow("pi") << 3.14159265358979323846 << "3.14159265358979";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    // The sum is stored as 0.30000000000000004. Rounding to 15 digits removes the tail and leaves
    // 0.3.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    // The form is chosen after rounding: at 15 digits this value becomes 1000000000000000, which
    // has 16 digits and so takes the exponent.
    QTest::newRow("round up to exponent") << 999999999999999.9 << "1E+15";
    QTest::newRow("1E15") << 1e15 << "1E+15";
    QTest::newRow("1E20") << 1e20 << "1E+20";
    // The first 15 digits end in 345 and the next one is 6, so the mantissa is rounded up to end
    // in 346.
    QTest::newRow("large mantissa") << 123456789012345678.0 << "1.23456789012346E+17";
    QTest::newRow("1E100") << 1e100 << "1E+100";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("small fixed") << 0.0001 << "0.0001";
    QTest::newRow("1E-05") << 0.00001 << "1E-05";
    QTest::newRow("1E-07") << 1e-7 << "1E-07";
    QTest::newRow("tiny mantissa") << -2.5e-8 << "-2.5E-08";
    QTest::newRow("1E-300") << 1e-300 << "1E-300";
    QTest::newRow("int32 max") << 2147483647.0 << "2147483647";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NaN";
    QTest::newRow("inf") << -std::numeric_limits<double>::infinity() << "-Inf";
}

// Reading the text back and writing it again must reproduce it. Texts are compared because the
// value itself may differ from the one read back: pi loses the digits after the fifteenth. NaN and
// infinity stay out, as val has no text for them.
void TestTextRules::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(text::numberText(value), expected);
    // What is written reads back as the same 15-digit value.
    if (std::isfinite(value) && expected != QLatin1String("0"))
        QCOMPARE(text::numberText(text::val(expected)), expected);
}

// The expected text is what numberText writes for the number val reads: "&H10" is read as 16 and
// "1.500" as 1.5. Text without a number therefore turns into "0" and not into an empty text.
void TestTextRules::normalized_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("trailing text") << " 12abc" << "12";
    QTest::newRow("trailing zeros") << "1.500" << "1.5";
    QTest::newRow("exponent") << "1E20" << "1E+20";
    QTest::newRow("hex") << "&H10" << "16";
}

void TestTextRules::normalized()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(text::normalized(input), expected);
}

// The fits columns judge the rounded value, not the given one, which matters in the rows at the
// edges of both integer ranges.
void TestTextRules::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("rounded");
    QTest::addColumn<bool>("fits16");
    QTest::addColumn<bool>("fits32");

    QTest::newRow("2.5 to even") << 2.5 << 2.0 << true << true;
    QTest::newRow("3.5 to even") << 3.5 << 4.0 << true << true;
    QTest::newRow("-2.5 to even") << -2.5 << -2.0 << true << true;
    QTest::newRow("-3.5 to even") << -3.5 << -4.0 << true << true;
    QTest::newRow("0.5") << 0.5 << 0.0 << true << true;
    // Rounding -0.5 to even gives zero, and the sign must go with it. The signbit check in
    // rounding() covers that.
    QTest::newRow("-0.5 no negative zero") << -0.5 << 0.0 << true << true;
    QTest::newRow("just above half") << 2.5000000001 << 3.0 << true << true;
    QTest::newRow("just below half") << 2.4999999999 << 2.0 << true << true;
    QTest::newRow("whole") << 7.0 << 7.0 << true << true;
    QTest::newRow("int16 max") << 32767.0 << 32767.0 << true << true;
    QTest::newRow("int16 max rounds down") << 32767.4 << 32767.0 << true << true;
    // The tie lies between 32767 and 32768. The even one wins, and it is one past the 16-bit
    // range, so toInt16 gives no value.
    QTest::newRow("int16 overflow by rounding") << 32767.5 << 32768.0 << false << true;
    QTest::newRow("int16 min") << -32768.0 << -32768.0 << true << true;
    // The value is below the 16-bit minimum, yet its tie goes to the even -32768, which fits. A
    // range check before rounding would wrongly refuse it.
    QTest::newRow("int16 min half to even") << -32768.5 << -32768.0 << true << true;
    QTest::newRow("int16 underflow") << -32769.0 << -32769.0 << false << true;
    QTest::newRow("int32 max") << 2147483647.0 << 2147483647.0 << false << true;
    QTest::newRow("int32 overflow") << 2147483647.5 << 2147483648.0 << false << false;
    QTest::newRow("int32 min") << -2147483648.0 << -2147483648.0 << false << true;
    QTest::newRow("int32 underflow") << -2147483649.0 << -2147483649.0 << false << false;
    // A value this large has no fraction and must come back unchanged. A detour through an integer
    // type could not hold it.
    QTest::newRow("huge") << 1e300 << 1e300 << false << false;
}

void TestTextRules::rounding()
{
    QFETCH(double, value);
    QFETCH(double, rounded);
    QFETCH(bool, fits16);
    QFETCH(bool, fits32);

    const double r = text::roundHalfEven(value);
    QCOMPARE(r, rounded);
    QVERIFY(!std::signbit(r) || r != 0.0);

    // A value out of range gives an empty optional and not a wrapped number, so the result is only
    // read when it is present.
    const auto i16 = text::toInt16(value);
    QCOMPARE(i16.has_value(), fits16);
    if (i16)
        QCOMPARE(double(*i16), rounded);
    const auto i32 = text::toInt32(value);
    QCOMPARE(i32.has_value(), fits32);
    if (i32)
        QCOMPARE(double(*i32), rounded);
}

// The quotient is rounded to the nearest whole number with ties to even: 7 / 4 = 1.75 gives 2, 5 /
// 2 = 2.5 gives 2 and 7 / 2 = 3.5 gives 4.
void TestTextRules::wholeDivision_data()
{
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");
    QTest::addColumn<qint64>("quotient");

    QTest::newRow("exact") << qint64(12) << qint64(4) << qint64(3);
    QTest::newRow("below half") << qint64(7) << qint64(4) << qint64(2);
    QTest::newRow("above half") << qint64(11) << qint64(4) << qint64(3);
    QTest::newRow("half to even down") << qint64(5) << qint64(2) << qint64(2);
    QTest::newRow("half to even up") << qint64(7) << qint64(2) << qint64(4);
    QTest::newRow("zero") << qint64(0) << qint64(9) << qint64(0);
    QTest::newRow("negative half to even") << qint64(-5) << qint64(2) << qint64(-2);
    // C++ division cuts towards zero, so -7 / 4 is -1 with remainder -3. As 3/4 is above half, the
    // result has to move away from zero to -2.
    QTest::newRow("negative above half") << qint64(-7) << qint64(4) << qint64(-2);
    QTest::newRow("negative below half") << qint64(-5) << qint64(4) << qint64(-1);
    // 4319900 / 86400 is about 49.999. Plain integer division would give 49, one percent too low.
    QTest::newRow("percent of a day") << qint64(100 * 43199) << qint64(86400) << qint64(50);
}

// The second comparison computes the quotient in floating point. That is a fair check only while
// the operands are small enough for a double to keep ties exact, as the rows here are.
void TestTextRules::wholeDivision()
{
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    QFETCH(qint64, quotient);
    QCOMPARE(qint64(text::divideHalfEven(num, den)), quotient);
    // The same answer as rounding the exact quotient half to even.
    QCOMPARE(double(text::divideHalfEven(num, den)), text::roundHalfEven(double(num) / double(den)));
}

// The two lists run in parallel, so a digit added to one needs its value at the same place in the
// other. Upper and lower case letters share the values 10 to 15.
void TestTextRules::hexDigits()
{
    const QString digits = QStringLiteral("0123456789ABCDEFabcdef");
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < digits.size(); ++i)
        QCOMPARE(text::hexDigitValue(digits[i].unicode()), values[i]);
    // Most of these are the direct neighbours of the valid ranges: / and : around the digits, @
    // and G around the capitals, ` and g around the small letters. The last two are a digit and a
    // letter from outside ASCII that must not pass.
    for (const char16_t c : {u'G', u'g', u'/', u':', u'@', u'`', u' ', u'\x0660', u'\xFF21'})
        QCOMPARE(text::hexDigitValue(c), -1);
}

// The star is the only wildcard here and stands for any run of characters, also an empty one. The
// pattern must cover the whole text, and question marks and brackets match only themselves.
void TestTextRules::matchesStar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << "A_ESN" << "A_ESN" << true;
    QTest::newRow("case matters") << "a_esn" << "A_ESN" << false;
    QTest::newRow("prefix") << "A_ESN12" << "A_*" << true;
    QTest::newRow("suffix") << "xOK" << "*OK" << true;
    // The star has to run past the first comma: it takes "_SMS,1" so that ",2" is left for the end
    // of the text.
    QTest::newRow("middle") << "A_SMS,1,2" << "A*,2" << true;
    QTest::newRow("star alone") << "anything" << "*" << true;
    QTest::newRow("star empty text") << "" << "*" << true;
    QTest::newRow("empty both") << "" << "" << true;
    QTest::newRow("empty pattern") << "x" << "" << false;
    QTest::newRow("too short") << "A" << "A?" << false;
    QTest::newRow("question literal") << "A?" << "A?" << true;
    QTest::newRow("bracket literal") << "[x]" << "[x]" << true;
    // The first attempt matches "ab" and fails at c. The star then has to grow to "abc" before
    // "abd" fits.
    QTest::newRow("needs backtrack") << "abcabd" << "*abd" << true;
    QTest::newRow("two stars") << "R_ABC_DEF" << "R_*_*F" << true;
    QTest::newRow("no match") << "R_ABC" << "R_*X" << false;
}

void TestTextRules::matchesStar()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    // The fetched variable is named text like the namespace. This compiles because a name in front
    // of :: is looked up among namespaces and types only.
    QCOMPARE(text::matchesStar(text, pattern), matches);
}

// Here ? stands for one character, # for one digit, and brackets for one character of a list or,
// after !, one outside it. Within brackets the wildcards lose their meaning and match themselves.
void TestTextRules::matchesLike_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");

    QTest::newRow("exact") << "OK" << "OK" << true;
    QTest::newRow("case matters") << "ok" << "OK" << false;
    QTest::newRow("star") << "A_SMS,1" << "A_SMS*" << true;
    QTest::newRow("question") << "A1" << "A?" << true;
    QTest::newRow("question needs one") << "A" << "A?" << false;
    QTest::newRow("hash digit") << "A7" << "A#" << true;
    QTest::newRow("hash not letter") << "Ax" << "A#" << false;
    QTest::newRow("list") << "b" << "[abc]" << true;
    QTest::newRow("list miss") << "d" << "[abc]" << false;
    QTest::newRow("negated list") << "d" << "[!abc]" << true;
    QTest::newRow("negated list miss") << "a" << "[!abc]" << false;
    QTest::newRow("range") << "m" << "[a-z]" << true;
    QTest::newRow("range case") << "M" << "[a-z]" << false;
    QTest::newRow("two ranges") << "M" << "[a-zA-Z]" << true;
    QTest::newRow("negated range") << "5" << "[!a-z]" << true;
    QTest::newRow("literal bracket") << "[" << "[[]" << true;
    QTest::newRow("literal star") << "*" << "[*]" << true;
    QTest::newRow("literal star miss") << "x" << "[*]" << false;
    QTest::newRow("literal question") << "?" << "[?]" << true;
    QTest::newRow("literal hash") << "#" << "[#]" << true;
    QTest::newRow("dash at start") << "-" << "[-a]" << true;
    QTest::newRow("dash at end") << "-" << "[a-]" << true;
    // The dash straight after the bang is a plain character, so the list is dash and a. Negated,
    // it turns the dash away.
    QTest::newRow("dash after bang") << "-" << "[!-a]" << false;
    QTest::newRow("closing bracket outside") << "a]" << "a]" << true;
    // A bang alone in brackets is an ordinary list entry and not the negation of an empty list.
    QTest::newRow("lone bang") << "!" << "[!]" << true;
    // Empty brackets stand for no character at all, so the pattern acts like "ab".
    QTest::newRow("empty list is empty") << "ab" << "a[]b" << true;
    // An unclosed bracket makes the pattern match nothing, not even the same text.
    QTest::newRow("unclosed bracket") << "[abc" << "[abc" << false;
    QTest::newRow("unclosed after star") << "abc" << "*[a" << false;
    QTest::newRow("descending range") << "b" << "[z-a]" << false;
    QTest::newRow("mixed") << "A_STA,11,3" << "A_STA,##,?" << true;
    QTest::newRow("star then list") << "port 12" << "*[0-9][0-9]" << true;
    // "aXb" fits at once but leaves "aYb" over. The star must take the first three characters so
    // that the match ends with the text.
    QTest::newRow("star backtrack") << "aXbaYb" << "*a?b" << true;
    QTest::newRow("empty text star") << "" << "*" << true;
    QTest::newRow("empty text hash") << "" << "#" << false;
}

void TestTextRules::matchesLike()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(text::matchesLike(text, pattern), matches);
}

// A missed match only needs to lengthen the latest star, as the earlier ones already took the
// shortest run that fits. The text has no b at all, which makes the failing case the costly one;
// with a b appended, the same pattern must match.
void TestTextRules::patternsStayLinear()
{
    // A backtracking matcher takes ages on this; the greedy one answers at once.
    const QString text = QString(20000, QLatin1Char('a'));
    const QString pattern = QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b");
    QVERIFY(!text::matchesLike(text, pattern));
    QVERIFY(!text::matchesStar(text, pattern));
    QVERIFY(text::matchesLike(text + QLatin1Char('b'), pattern));
    QVERIFY(text::matchesStar(text + QLatin1Char('b'), pattern));
}

// Only the space character is removed, and only at the ends. In the third row the last blank goes
// and the newline before it stays, which QString::trimmed would have removed too.
void TestTextRules::trimBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both ends") << "  GSM " << "GSM";
    QTest::newRow("inside kept") << " a b " << "a b";
    QTest::newRow("tab and newline stay") << "\tCDM\n " << "\tCDM\n";
    QTest::newRow("blanks only") << "   " << "";
    QTest::newRow("empty") << "" << "";
}

void TestTextRules::trimBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text::trimBlanks(text), expected);
}

// ASCII letters, digits, hyphen and underscore stay, and each other character becomes one
// underscore. Dots and slashes go as well, so "../etc/x" turns into "___etc_x" and cannot lead to
// another folder.
void TestTextRules::serialFilePart_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("known");

    // An empty serial gives no value instead of an empty name, so a caller has to handle the
    // unknown serial itself.
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("plain") << "GW-2024_77" << "GW-2024_77" << true;
    QTest::newRow("path parts") << "../etc/x" << "___etc_x" << true;
    QTest::newRow("backslash and drive") << "C:\\a" << "C__a" << true;
    QTest::newRow("blank and dot") << "12 34.5" << "12_34_5" << true;
    QTest::newRow("non-ascii letter") << QString::fromUtf8("Ä1") << "_1" << true;
    // The emoji takes two UTF-16 units in a QString but must give a single underscore. The literal
    // is split before the b because b is a hex digit and would be drawn into the \x80 escape.
    QTest::newRow("outside basic plane") << QString::fromUtf8("a\xF0\x9F\x98\x80" "b") << "a_b" << true;
    QTest::newRow("nul") << QString(QChar(u'\0')) << "_" << true;
}

void TestTextRules::serialFilePart()
{
    QFETCH(QString, serial);
    QFETCH(QString, expected);
    QFETCH(bool, known);
    const auto part = text::serialFilePart(serial);
    QCOMPARE(part.has_value(), known);
    if (part)
        QCOMPARE(*part, expected);
}

// A text from outside as a box shows it: control characters become a mark, tabs, line breaks and
// every other character stay.
void TestTextRules::markControlCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString mark(QChar::ReplacementCharacter);
    // The length of 7 is passed because fromUtf16 would otherwise stop at the NUL and leave "one".
    QTest::newRow("NUL inside") << QString::fromUtf16(u"one\u0000two", 7) << QStringLiteral("one") + mark + "two";
    QTest::newRow("NUL at the end") << QString(1, QChar(0)) << mark;
    // Only the escape character itself is replaced. The rest of the sequence, "[1m", is plain text
    // and stays visible.
    QTest::newRow("escape, bell, DEL") << QStringLiteral("\x1b[1m\a\x7f") << mark + "[1m" + mark + mark;
    QTest::newRow("C1 controls") << QString::fromUtf16(u"a\u0085b\u009f") << "a" + mark + "b" + mark;
    QTest::newRow("tab and line breaks stay") << "a\tb\r\nc\rd\ne" << "a\tb\r\nc\rd\ne";
    // U+00A0 comes right after the last C1 control U+009F, so it marks the upper end of the
    // replaced range.
    QTest::newRow("letters beyond ASCII stay") << QString::fromUtf16(u"\u00e9\u00a0\u20ac\U0001F600")
                                               << QString::fromUtf16(u"\u00e9\u00a0\u20ac\U0001F600");
}

void TestTextRules::markControlCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(text::markControlCharacters(text), shown);
}

// What may stand in a command field as it is, and what counts as digits only.
void TestTextRules::commandFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("breaksField");
    QTest::addColumn<bool>("digits");
    // An empty text is not digits only, yet it holds nothing that breaks a field. Callers that
    // allow an empty field use isEmptyOrDigits, which differs from isDigits in this case alone.
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("digits") << "0123456789" << false << true;
    // Comma, carriage return and line feed are what breaks a field: the comma would start a new
    // field, the other two a new line.
    QTest::newRow("comma") << "1,2" << true << false;
    QTest::newRow("CR") << "12\r" << true << false;
    QTest::newRow("LF") << "\n" << true << false;
    QTest::newRow("blank") << " 5" << false << false;
    QTest::newRow("sign") << "-5" << false << false;
    QTest::newRow("point") << "1.5" << false << false;
    // This is an Arabic-Indic digit. QChar::isDigit would accept it, so the check has to be
    // limited to 0 to 9.
    QTest::newRow("other digit script") << QString::fromUtf8("\u0663") << false << false;
    QTest::newRow("text") << "+49 (0) 30" << false << false;
}

void TestTextRules::commandFields()
{
    QFETCH(QString, text);
    QFETCH(bool, breaksField);
    QFETCH(bool, digits);
    QCOMPARE(text::holdsFieldBreak(text), breaksField);
    QCOMPARE(text::isDigits(text), digits);
    QCOMPARE(text::isEmptyOrDigits(text), digits || text.isEmpty());
}

// A digits field against the top of its range, whatever its length.
void TestTextRules::digitsAbove_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<bool>("above");
    QTest::newRow("empty") << "" << qint64(0) << false;
    QTest::newRow("at the top") << "255" << qint64(255) << false;
    QTest::newRow("one above") << "256" << qint64(255) << true;
    // The value decides, not the length: eight characters with leading zeros still make 65535.
    QTest::newRow("leading zeros") << "00065535" << qint64(65535) << false;
    // 400 digits fit no integer type, so the comparison has to settle before the running value
    // overflows.
    QTest::newRow("longer than any number") << QString(400, u'9') << qint64(65535) << true;
    // A top near the largest value: the next digit would carry the value past it.
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    QTest::newRow("the largest top") << "9223372036854775807" << largest << false;
    QTest::newRow("one past the largest top") << "9223372036854775808" << largest << true;
    // The top is 9223372036854775799. Up to the last digit the value is 922337203685477579, and
    // ten times that plus 9 just reaches the top. In the next row the last step ends one higher.
    QTest::newRow("at a top near the largest") << "9223372036854775799" << largest - 8 << false;
    QTest::newRow("one past a top near the largest") << "9223372036854775800" << largest - 8 << true;
    QTest::newRow("long, top near the largest") << QString(40, u'9') << largest - 5 << true;
    // The digit alone is past the top. A check written as value > (high - digit) / 10 would miss
    // it, since (5 - 7) / 10 is cut to 0 in C++.
    QTest::newRow("a top below the digit") << "7" << qint64(5) << true;
    QTest::newRow("a top below zero") << "0" << qint64(-1) << true;
    // A text without digits has no value, so it is above nothing, even when the top is negative
    // and "0" would be.
    QTest::newRow("nothing, top below zero") << "" << qint64(-1) << false;
}

void TestTextRules::digitsAbove()
{
    QFETCH(QString, digits);
    QFETCH(qint64, high);
    QFETCH(bool, above);
    QCOMPARE(text::digitsAbove(digits, high), above);
}

// A field that takes a whole number of a range: digits only, both ends included.
void TestTextRules::digitsWithin_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<qint64>("low");
    QTest::addColumn<qint64>("high");
    QTest::addColumn<bool>("within");
    // Zero lies in this range, but an empty field must not be taken for it.
    QTest::newRow("empty") << "" << qint64(0) << qint64(10) << false;
    QTest::newRow("low end") << "1" << qint64(1) << qint64(10) << true;
    QTest::newRow("below the low end") << "0" << qint64(1) << qint64(10) << false;
    QTest::newRow("zeros below the low end") << "000" << qint64(1) << qint64(10) << false;
    // Leading zeros are allowed and do not change the value: 010 is ten, exactly the high end.
    QTest::newRow("high end, leading zero") << "010" << qint64(1) << qint64(10) << true;
    QTest::newRow("above the high end") << "11" << qint64(1) << qint64(10) << false;
    QTest::newRow("only zero allowed") << "00" << qint64(0) << qint64(0) << true;
    QTest::newRow("a sign") << "+5" << qint64(0) << qint64(10) << false;
    QTest::newRow("blanks around") << " 5" << qint64(0) << qint64(10) << false;
    // The length must not wrap the value back into the range.
    QTest::newRow("longer than any number") << QString(400, u'9') << qint64(1) << qint64(999999) << false;
}

void TestTextRules::digitsWithin()
{
    QFETCH(QString, digits);
    QFETCH(qint64, low);
    QFETCH(qint64, high);
    QFETCH(bool, within);
    QCOMPARE(text::digitsWithin(digits, low, high), within);
}

// Which texts are a number as a whole, with and without an exponent.
void TestTextRules::isNumberText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<bool>("withExponent");
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("blanks only") << " \t " << false << false;
    QTest::newRow("digits") << "42" << true << true;
    // Blanks are allowed around the number, line breaks included, but not within it, as the row
    // "blank inside" shows.
    QTest::newRow("blanks around") << " \t-7\r\n" << true << true;
    QTest::newRow("plus") << "+3" << true << true;
    QTest::newRow("sign alone") << "-" << false << false;
    QTest::newRow("fraction") << "2.5" << true << true;
    // A digit on one side of the point is enough: "5." and "-.5" are numbers, the point alone is
    // not.
    QTest::newRow("point last") << "5." << true << true;
    QTest::newRow("point first") << "-.5" << true << true;
    QTest::newRow("point alone") << "." << false << false;
    QTest::newRow("two points") << "1.2.3" << false << false;
    QTest::newRow("exponent") << "1.5E3" << false << true;
    QTest::newRow("small e, signed") << "2e-4" << false << true;
    // Refused even where exponents are allowed, although val reads the same text as 1. The text
    // has to be a number to its end.
    QTest::newRow("exponent without digits") << "1E" << false << false;
    QTest::newRow("exponent sign only") << "1e+" << false << false;
    QTest::newRow("exponent alone") << "E5" << false << false;
    QTest::newRow("blank inside") << "1 2" << false << false;
    QTest::newRow("word after") << "12abc" << false << false;
    // The radix prefix is known to val only, which reads this as 16. As a typed number it is
    // refused in both modes.
    QTest::newRow("radix prefix") << "&H10" << false << false;
    QTest::newRow("two signs") << "+-1" << false << false;
    // Digits of other scripts are no number here: val would read them as 0.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << false << false;
    QTest::newRow("fullwidth digit after") << QStringLiteral("1\uFF12") << false << false;
}

void TestTextRules::isNumberText()
{
    QFETCH(QString, text);
    QFETCH(bool, plain);
    QFETCH(bool, withExponent);
    QCOMPARE(text::isNumberText(text, text::Exponent::Refused), plain);
    QCOMPARE(text::isNumberText(text, text::Exponent::Allowed), withExponent);
}

// The characters a one-byte link or file cannot take, each once, and how a box names them.
void TestTextRules::beyondLatin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("beyond");
    QTest::addColumn<QString>("named");
    QTest::newRow("ASCII") << "C_APWsecret" << "" << "";
    // Everything up to U+00FF fits into one byte, controls such as TAB included. Those are left to
    // notCarriedByLink.
    QTest::newRow("Latin-1 letters and controls") << QStringLiteral("\u00C4\u00F6\u00FF\u0080 \t") << "" << "";
    // The digits fit and drop out. The others are listed in the order in which they first appear.
    QTest::newRow("Cyrillic password") << QStringLiteral("\u043F\u0430\u0440\u043E\u043B\u044C12")
                                       << QStringLiteral("\u043F\u0430\u0440\u043E\u043B\u044C")
                                       << QStringLiteral("\u043F (U+043F), \u0430 (U+0430), \u0440 (U+0440), "
                                                         "\u043E (U+043E), \u043B (U+043B), \u044C (U+044C)");
    QTest::newRow("one character repeated") << QStringLiteral("\u0436\u0436\u0436\u0436") << QStringLiteral("\u0436")
                                            << QStringLiteral("\u0436 (U+0436)");
    QTest::newRow("group name") << QStringLiteral("Kasse \u20AC5 \u6F22\u5B57") << QStringLiteral("\u20AC\u6F22\u5B57")
                                << QStringLiteral("\u20AC (U+20AC), \u6F22 (U+6F22), \u5B57 (U+5B57)");
    // The emoji is a pair of surrogates and must stay together, named by its code point U+1F600
    // and not by its two halves. It appears twice and is listed once.
    QTest::newRow("outside the BMP, whole") << QStringLiteral("a\U0001F600b\U0001F600") << QStringLiteral("\U0001F600")
                                            << QStringLiteral("\U0001F600 (U+1F600)");
    // A surrogate without its partner is no full character but must still be reported, under its
    // own code.
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xD800))
                                      << QString(QChar(0xD800)) + QStringLiteral(" (U+D800)");
    // The list names eight characters and only counts the rest: ten different letters leave 10 - 8
    // = 2.
    QTest::newRow("past eight named")
        << QStringLiteral("\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439")
        << QStringLiteral("\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u0439")
        << QStringLiteral("\u0430 (U+0430), \u0431 (U+0431), \u0432 (U+0432), \u0433 (U+0433), \u0434 (U+0434), "
                          "\u0435 (U+0435), \u0436 (U+0436), \u0437 (U+0437) and 2 more");
}

// What a typed field may not put into a command line: the characters beyondLatin1 names and the
// control characters, each named so a box shows it (a control character by its short name).
void TestTextRules::notCarriedByLink_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    // U+0080 passes here although markControlCharacters replaces controls of that range. The
    // refused controls are those below U+0020 and U+007F.
    QTest::newRow("printable Latin-1") << QStringLiteral("C_SIM11,0049 \u00E9\u00FF\u0080") << "";
    QTest::newRow("a pasted TAB") << QStringLiteral("0049\t") << "TAB (U+0009)";
    // The order is that of first appearance, with controls and characters beyond Latin-1 in one
    // list. The second CR at the end adds no entry, and the NUL in the middle must not end the
    // scan.
    QTest::newRow("every kind once, in order")
        << QStringLiteral("\r\n1\u0000\u001F\u007F\u0416\r")
        << QStringLiteral("CR (U+000D), LF (U+000A), NUL (U+0000), US (U+001F), DEL (U+007F), \u0416 (U+0416)");
    QTest::newRow("an escape and a sign") << QStringLiteral("\u001B[2J\u20AC") << "ESC (U+001B), \u20AC (U+20AC)";
}

// The rows compare the named form because raw control characters would be hard to read in a
// failure message. A fault in characterNames therefore shows up here as well.
void TestTextRules::notCarriedByLink()
{
    QFETCH(QString, text);
    QFETCH(QString, named);
    QCOMPARE(text::characterNames(text::notCarriedByLink(text)), named);
}

// The names are made from the expected characters in the table, so the second comparison tests
// characterNames on its own.
void TestTextRules::beyondLatin1()
{
    QFETCH(QString, text);
    QFETCH(QString, beyond);
    QFETCH(QString, named);
    QCOMPARE(text::beyondLatin1(text), beyond);
    QCOMPARE(text::characterNames(beyond), named);
}

// Runs the tests with a QCoreApplication, which is enough as they touch no window and need no
// display.
QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
