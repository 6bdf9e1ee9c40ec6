// Page 5 (toolbar key "dbg"): the debug console. Its two history boxes (the filter txtDBGFilter and
// the forwarding client txtDBGNetC) are kept here from start-up, so their histories in Data.xml
// are loaded as the console starts.
#pragma once

#include "controls/historylist.h"
#include "mainwindow/ui/pages.h"

namespace halvane {

class DebugPage : public MainPageBase {
    Q_OBJECT
public:
    explicit DebugPage(QWidget *parent = nullptr);

    // The filter box txtDBGFilter and the forwarding client box txtDBGNetC.
    HistoryList &filterBox() { return filter_; }
    HistoryList &clientBox() { return client_; }

    // Start-up: the two boxes load their histories ("DBGFilter", "DBGClient"). A store failure is
    // passed over.
    void loadHistories();

private:
    HistoryList filter_;
    HistoryList client_;
};

} // namespace halvane
