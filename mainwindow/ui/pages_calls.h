// Page 3 (toolbar key "call"): the calls report.
#pragma once

#include "mainwindow/startup.h"
#include "mainwindow/ui/pages.h"

namespace halvane {

class CallsPage : public MainPageBase {
    Q_OBJECT
public:
    explicit CallsPage(QWidget *parent = nullptr);

    // Start-up: the call-record settings read from Setting.xml.
    void showCdrSettings(const startup::CdrPageValues &values) {}
    // The "call" key: lsvCallReport filled from the gateway's database when not loaded yet.
    void loadCallsReport() {}
    // The list refilled (a download ended); the count goes to lblCDRTotal.
    void refreshCallsReport() {}
};

} // namespace halvane
