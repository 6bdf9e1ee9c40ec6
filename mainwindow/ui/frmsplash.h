// The splash window shown while the console starts, and the console's emblem (window icon, splash
// and About pictures), drawn in code.
#pragma once

#include "controls/ticktimer.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QLabel;

namespace halvane {

// The console's emblem: a signal mast over a rounded tile, size x size device-independent pixels.
QPixmap consoleEmblem(int size, qreal dpr = 1.0);
// The same as an image: drawn on any thread.
QImage consoleEmblemImage(int size, qreal dpr = 1.0);
// The window icon, in the usual sizes (drawn once, at its first use).
QIcon consoleIcon();
// Draws the icon's pictures ahead of its first use, on any one thread that ends before that use
// (the program draws them on the thread that loads the console's module).
void prepareConsoleIcon();

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget *parent = nullptr);
    ~FrmSplash() override;

    // The version label: " version: 6.9".
    QString versionText() const;
    // tmrSplash, 10 ms. Its first tick after the splash has been drawn loads the main window (a
    // splash never drawn loads it after kMaxWaitTicks ticks).
    TickTimer &timer() { return *timer_; }
    static constexpr int kMaxWaitTicks = 50;

signals:
    // The splash timer's first tick: the main window is to load now (the timer has stopped).
    void loadMain();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onTick();

    std::unique_ptr<TickTimer> timer_;
    QLabel *version_ = nullptr;
    QPixmap emblem_;
    int waitedTicks_ = 0;
    bool painted_ = false;
    bool loaded_ = false;
};

} // namespace halvane
