/*
 * Returns the program-wide records to their start-up values, partly through the reset functions of
 * their own modules and partly by plain assignment. It is static, so a test can also run it
 * between two steps.
 */
#include "support/programstate.h"

#include "link/cmdqueue.h"
#include "model/gatewaydata.h"
#include "model/gatewaypaths.h"
#include "model/groups.h"
#include "model/settingsfile.h"
#include "settings/cplexsets.h"

namespace halvane::test {

void ProgramState::reset()
{
    resetQueueState();
    ResetGatewayData();
    GroupList = CmdList();
    SavedGroupList = CmdList();
    clearGatewaySerialPaths();
    SmsSeq = 0;
    DbgFontSetting = DbgFont{};
    CdrDateFormat.clear();
    CdrDownLimit.clear();
    CdrMode = QStringLiteral("0");
    CdrMax.clear();
    CdrFormat.clear();
    CdrPath.clear();
    CdrHeader = 0;
    CdrMinuteCount = 0;
    g_History.reset();
    SettingsFile::forgetSessionValues();
}

} // namespace halvane::test
