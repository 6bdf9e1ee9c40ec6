// Page 0 (toolbar key "main"): the port and group tree with the port and SIM settings frames.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>
#include <cstdint>
#include <vector>

namespace halvane {

class PortsPage : public MainPageBase {
    Q_OBJECT
public:
    explicit PortsPage(QWidget *parent = nullptr);

    // Start-up: the default tree of the 32 ports (BuildGroupTree without a group list).
    void buildDefaultTree() {}
    // Start-up: the SIM frame's BCCH option handler for option index (2: "Auto BCCH Lock").
    void selectBcchOption(int index) {}
    // Start-up: the RSSI list cmbBcchRssi, first entry selected.
    void fillBcchRssi(const QStringList &entries) {}
    // Start-up: the first node of the ports tree selected and shown (tvGroups_Click).
    void selectFirstNode() {}
    // Fills the port ("MOD") or SIM ("SIM") frame from GatewayData.
    void ShowData(const QString &sKey, const std::vector<std::int16_t> &andx) {}
};

} // namespace halvane
