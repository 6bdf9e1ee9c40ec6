// IsdnForm: the ISDN settings page (page 1, toolbar key "isdn") without its widgets. It keeps what
// the page shows (IsdnPageValues), fills it from GatewayData (ShowIsdnSetting), reads the settings
// again (Refresh) and writes them ("Write ISDN Setting"). The page (mainwindow/ui/pages_isdn.h)
// draws these values and hands the operator's changes back through the setters.
//
//     IsdnForm form(core);
//     form.ShowIsdnSetting();               // after an "R_ISD" read
//     form.setChoice(IsdnList::Framing, 1); // "CRC4 extended"
//     form.CmdWriteISDN_Click();            // one "C_ISD..." item through the write queue
#pragma once

#include "model/isdncommand.h"

#include <QObject>
#include <QStringList>

namespace halvane {

class ConsoleCore;

class IsdnForm : public QObject {
    Q_OBJECT
public:
    explicit IsdnForm(ConsoleCore &core, QObject *parent = nullptr);

    const IsdnPageValues &values() const { return values_; }

    // The entries a list shows: the table's, then the kept code when the gateway reported one the
    // table does not know (shown as "<code> (not in list)").
    QStringList entriesOf(IsdnList list) const;
    // The position selected in entriesOf(list), or -1.
    int selectedPosition(IsdnList list) const;
    // The operator picks a position of entriesOf(list); a position outside it changes nothing.
    void setChoice(IsdnList list, int position);

    void setLocalNumber(const QString &text);
    void setSubAddress(const QString &text);
    void setAlertTimer(const QString &text);
    // The click rule of CmbIncomingCallsMode: the alert timer is usable only with "Imitation
    // Processing" (it is still written when disabled).
    bool alertTimerEnabled() const { return values_.alertTimerEnabled(); }

    // ShowIsdnSetting: the page from GatewayData.IsdnSetting.
    void ShowIsdnSetting();
    // cmdIsdnRefresh: one "R_ISD" read captioned "ISDN", 500 ms; its end fills the page.
    void cmdIsdnRefresh_Click();
    // CmdWriteISDN: the "C_ISD" line of the page as the one item of a write, captioned "ISDN".
    void CmdWriteISDN_Click();

    // The caption a kept code shows under.
    static QString keptEntryText(const QString &code);

signals:
    // Something the page shows changed.
    void changed();

private:
    ConsoleCore &core_;
    IsdnPageValues values_ = IsdnPageValues::startUp();
    // Per list, the code the last fill kept (offered as the extra entry until the next fill).
    std::array<QString, kIsdnListCount> offered_{};
};

} // namespace halvane
