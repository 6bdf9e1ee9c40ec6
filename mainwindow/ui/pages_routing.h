// Page 7 (toolbar key "tsl"): the routing tables (B-channel and port allocation, prefixes, access
// lists).
#pragma once

#include "mainwindow/ui/pages.h"

namespace halvane {

class RoutingPage : public MainPageBase {
    Q_OBJECT
public:
    explicit RoutingPage(QWidget *parent = nullptr);

    // Start-up: the routing grids shaped (InitTslGrids).
    void initGrids() {}
    // Start-up: the B-channel and port rows laid out (LayoutTslTab).
    void layoutRows() {}
    // The selected tab, counted from 1.
    int tabIndex() const { return 1; }
    // The refresh of tab index + 1 (cmdTslGetData_Click).
    void getData(int index) {}
    // Fills the page from GatewayData.
    void ShowTslSettings() {}
};

} // namespace halvane
