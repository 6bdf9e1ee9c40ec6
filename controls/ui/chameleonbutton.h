// chameleonButton: the chameleon button as a widget (the dialler's keypad, send, store and exit
// buttons). Its behaviour and drawing live in ChameleonModel (controls/chameleonbutton.h), reached
// through model(); this widget feeds the input to it, shows its image inside its region, runs the
// 3 ms hover poll and re-raises its events.
//
//     auto *key = new chameleonButton(dialler);
//     key->model().setButtonType(3);
//     key->setCaption("5");
//     connect(key, &chameleonButton::MouseDown, this, [=](int, int, float, float) { press('5'); });
#pragma once

#include "controls/chameleonbutton.h"
#include "controls/clicktracker.h"
#include "controls/ui/controlinput.h"

#include <QWidget>

#include <memory>

namespace halvane {

class TickTimer;

class chameleonButton : public QWidget {
    Q_OBJECT
public:
    explicit chameleonButton(QWidget *parent = nullptr);
    ~chameleonButton() override;

    ChameleonModel &model() { return model_; }
    const ChameleonModel &model() const { return model_; }

    QString Caption() const { return model_.Caption(); }
    void setCaption(const QString &c) { model_.setCaption(c); }

    void readProperties(const PropertyBag &bag) { model_.ReadProperties(bag); }
    void writeProperties(PropertyBag &bag) const { model_.WriteProperties(bag); }

    // Shows the button as its window's default button.
    void setDefault(bool on) { model_.setDisplayAsDefault(on); }

    // The 3 ms hover poll (a TickTimer, so tests can drive it).
    TickTimer &overTimer() { return *overTimer_; }

    QSize sizeHint() const override { return QSize(75, 25); }

signals:
    void Click();
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void KeyPress(int KeyAscii);
    void KeyDown(int KeyCode, int Shift);
    void KeyUp(int KeyCode, int Shift);
    void MouseOver();
    void MouseOut();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void syncCaption(const QString &caption);
    void syncCursor();

    ChameleonModel model_;
    std::unique_ptr<TickTimer> overTimer_;
    ClickTracker clicks_;
    controlinput::AccessKeyShortcut accessKey_;
};

} // namespace halvane
