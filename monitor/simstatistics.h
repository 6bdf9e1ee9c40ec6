// SimStatistics: one "A_STR" reply (the call statistics of one SIM) read once for every place that
// shows it: the monitor's statistics grid and its message frame, and the statistics window's list.
// The figures are worked out in whole numbers only.
//
// Fields of the reply: 0 the port key, 1 the SIM number, 2 the talk time ("minutes, separator,
// two-digit seconds"), 3 dialled calls, 4 successful calls, 5 balance, 6 SIM identifier, 7 IMSI.
// When field 1 is not a SIM number 1 to 4 the reply has no SIM field and the others stand one
// place lower (talk time in field 1, IMSI in field 6).
//
//     const SimStatistics s = SimStatistics::of(arrData);
//     s.port();                  // 1 for key "11", nullopt for a key that names no port
//     s.asr(); s.acd();          // "70 %", "17 Minutes 52 Seconds "
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace halvane {

struct SimStatistics {
    QString key;         // field 0
    QString field1;      // field 1 as received (the SIM number, or the talk time without one)
    bool hasSim = false; // field 1 is a SIM number from 1 to 4
    QString talk;        // the talk time as received
    QString dialledText; // the counts as numbers ("007" reads "7")
    QString successText;
    std::int64_t dialled = 0;
    std::int64_t successful = 0;
    QString balance;
    QString simId;
    QString imsi;

    static SimStatistics of(const QStringList &arrData);

    // The port 1 to 32 of the key ("11" to "84"); nullopt when its first two characters name no
    // card 1 to 8 and module 1 to 4.
    std::optional<int> port() const;
    QString asr() const { return asrText(successful, dialled); }
    QString acd() const { return acdText(talk, successful); }

    // A count as the figures take it: the numeric value to the nearest whole number (half to
    // even), held to +-10^12 so that no product below overflows.
    static std::int64_t countOf(const QString &s);
    // The talk time in seconds; a time of fewer than three characters counts as 0.
    static std::int64_t talkSeconds(const QString &talkTime);
    // ASR: successful / dialled rounded to four decimals (half to even), cut to two, as a whole
    // percentage ("57 %" for 57 of 100); "0 %" when nothing was dialled.
    static QString asrText(std::int64_t successful, std::int64_t dialled);
    // ACD: the talk seconds per successful call (half to even) as "mm Minutes ss Seconds " (minutes
    // at least two digits); "0 Minutes " for 0 s, "0 Minutes" when no call succeeded.
    static QString acdText(const QString &talkTime, std::int64_t successful);
};

} // namespace halvane
