// Page 1 (toolbar key "isdn"): the ISDN line settings.
#pragma once

#include "mainwindow/ui/pages.h"

namespace halvane {

class IsdnPage : public MainPageBase {
    Q_OBJECT
public:
    explicit IsdnPage(QWidget *parent = nullptr);

    // Fills the page from GatewayData.IsdnSetting.
    void ShowIsdnSetting() {}
};

} // namespace halvane
