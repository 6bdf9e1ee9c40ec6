// FrmPRIGroups: the console's one working window.
#pragma once

#include <QMainWindow>

namespace halvane {

class FrmPRIGroups : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmPRIGroups(QWidget *parent = nullptr);

    // The caption the window takes when it loads.
    static QString loadedCaption();
};

} // namespace halvane
