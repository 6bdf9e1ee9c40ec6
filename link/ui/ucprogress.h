// UcProgressWidget: the status bar along the bottom of the main window. It draws a StatusProgress
// (four panels with the progress bar over the fourth, the two lamps, the stop and pause pictures)
// and hands the clicks on the two pictures back to it. It owns nothing but its pictures; every
// state it shows is read from the logic object, whose changed() makes it repaint.
//
// The layout is fixed, in twips (15 twips to a pixel); resizing the widget moves nothing.
#pragma once

#include "link/statusprogress.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace halvane {

class UcProgressWidget : public QWidget {
    Q_OBJECT
public:
    explicit UcProgressWidget(StatusProgress &logic, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Geometry in pixels (for hosts and tests).
    QRect statusBarRect() const;
    QRect panelRect(int index) const;       // 0 "connect" .. 3 "progres"
    QRect progressBarRect() const;          // prStatus, over panel 4
    QRect lampRect(int which) const;        // 0 imOK, 1 imWorking
    QRect stopRect() const;                 // cmdEndProgress
    QRect pauseRect() const;                // cmdPauseProgress
    // The tooltip shown at a point (empty where there is none).
    QString toolTipAt(const QPoint &pos) const;

    // The pictures, drawn in code at the given device pixel ratio.
    static QPixmap lampPicture(StatusProgress::Lamp lamp, qreal dpr = 1.0);
    static QPixmap animationPicture(int frame, qreal dpr = 1.0);      // imgAnimate(0..3)
    static QPixmap panelPicture(StatusProgress::PanelPicture p, qreal dpr = 1.0);
    static QPixmap stopPicture(bool hot, qreal dpr = 1.0);
    static QPixmap pausePicture(bool paused, bool hot, qreal dpr = 1.0);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Hit { None, Stop, Pause };
    Hit hitAt(const QPoint &pos) const;
    void setHot(Hit h);
    void drawPanel(QPainter &p, int index) const;
    bool pausedNow() const;
    void syncAccessibleText();

    QPointer<StatusProgress> logic_;
    Hit hot_ = Hit::None;
    Hit pressed_ = Hit::None;
};

} // namespace halvane
