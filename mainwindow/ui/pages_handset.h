// Page 6 (toolbar key "hst"): the handset test.
#pragma once

#include "mainwindow/ui/pages.h"

#include <QStringList>

namespace halvane {

class HandsetPage : public MainPageBase {
    Q_OBJECT
public:
    explicit HandsetPage(QWidget *parent = nullptr);

    // Start-up: cmbHSTPorts, "Port 1" to "Port 32" (the keys stay with the window's port-key list).
    void fillPorts(const QStringList &portNames) {}
};

} // namespace halvane
