// SmsRig: a console with the call records (and so the SMS side) over a fake TCP link that is up,
// in a private home folder with manual timers, a scripted prompt and a recording monitor. Tests
// feed the gateway's lines and read what the console sent and what the database holds.
//
//     SmsRig rig;
//     rig.feed("I_ALR231,19,0,\"SM\",4");
//     QCOMPARE(rig.sent(), QStringList{"R_SMS23,0,137,4"});
//     QCOMPARE(rig.logTexts(), QStringList{"7|1|SMS Message was received"});
#pragma once

#include "link/cmdqueue.h"
#include "link/consolecore.h"
#include "model/gatewaydata.h"
#include "records/callrecorddb.h"
#include "records/callrecords.h"
#include "records/smscenter.h"
#include "support/fakelinkconsole.h"
#include "support/recordingviews.h"
#include "support/scriptedprompt.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

namespace halvane::test {

struct SmsRig : FakeLinkConsole {
    ScriptedPrompt prompt;
    CallLog log;
    RecordingMonitor monitor{log};
    CallRecords records{core};
    // The clock of log rows and of messages without a time stamp.
    QDateTime clock{QDate(2024, 3, 9), QTime(14, 5, 6)};
    // Boxes and acknowledgements in order: "ack(1)", "ack(0)".
    QStringList results;

    SmsRig()
    {
        CDRDbPath = home.filePath(QStringLiteral("Data/CDRGW.db"));
        core.setMonitor(&monitor);
        records.sms().now = [this] { return clock; };
        netUp();
        QObject::connect(&core.objSpool, &CSpooling::WriteResult,
                         [this](bool ok) { results << (ok ? QStringLiteral("ack(1)") : QStringLiteral("ack(0)")); });
    }
    ~SmsRig() { core.setMonitor(nullptr); }

    SmsCenter &sms() { return records.sms(); }
    CallRecordDb &db() { return records.database(); }

    // A line received from the gateway.
    void feed(const QString &line) { core.objSpool.AnalyzeCmd(line, false); }

    // The lines the console sent since the last call.
    QStringList sent()
    {
        QStringList lines = QString::fromLatin1(fakes.client()->written()).split(u'\r');
        lines.removeAll(QString());
        fakes.client()->clearWritten();
        return lines;
    }

    // The LOG rows as "port|sim|text".
    QStringList logTexts()
    {
        QStringList out;
        for (const LogRow &r : db().logRows().value_or(std::vector<LogRow>{}))
            out << r.port + u'|' + r.sim + u'|' + r.Log;
        return out;
    }
    // The SMS rows as "port|sim|time|sender|text".
    QStringList smsTexts()
    {
        QStringList out;
        for (const SmsRow &r : db().smsRows().value_or(std::vector<SmsRow>{}))
            out << QStringList{r.port, r.sim, r.recvTime, r.resvNum, r.MSG}.join(u'|');
        return out;
    }
};

} // namespace halvane::test
