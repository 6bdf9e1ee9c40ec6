// ucButtons_H: the owner-drawn push button as a widget. Its behaviour and drawing live in
// OwnerButtonModel (controls/ownerbutton.h), reached through model(); this widget feeds the window
// system's input to it, shows its image inside its window region, runs its 50 ms hover timer and
// re-raises its events. Option-mode buttons with the same container (their parent widget, or the
// tab widget whose page they lie on) form one group.
//
//     auto *day = new ucButtons_H(tabPage);
//     day->model().setButtonStyle(2);
//     day->model().setMode(OwnerButtonModel::kOption);
//     day->setCaption("Mo");
//     connect(day, &ucButtons_H::MouseDown, this, [=](int button, int, float, float) { ... });
#pragma once

#include "controls/clicktracker.h"
#include "controls/ownerbutton.h"
#include "controls/ui/controlinput.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QMimeData;

namespace halvane {

class TickTimer;

class ucButtons_H : public QWidget {
    Q_OBJECT
public:
    explicit ucButtons_H(QWidget *parent = nullptr);
    ~ucButtons_H() override;

    OwnerButtonModel &model() { return model_; }
    const OwnerButtonModel &model() const { return model_; }

    // The members the hosts use most.
    bool Value() const { return model_.Value(); }
    void setValue(bool v) { model_.setValue(v); }
    QString Caption() const { return model_.Caption(); }
    void setCaption(const QString &c) { model_.setCaption(c); }

    // Loads and saves the button's description (see OwnerButtonModel).
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const { model_.WriteProperties(bag); }

    // Shows the button as its window's default button (the focus look follows focus otherwise).
    void setDefault(bool on);
    bool isDefault() const { return default_; }

    // The 50 ms hover timer (a TickTimer, so tests can drive it).
    TickTimer &hoverTimer() { return *hoverTimer_; }

    // The window that holds this button's option group.
    static QObject *containerOf(const QWidget *w);

    QSize sizeHint() const override { return QSize(75, 25); }

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseOnButton(bool OnButton);
    void Click();
    void DoubleClick(int Button);
    // Drag-and-drop over the button, passed on (State: 0 enter, 1 leave, 2 over).
    void OLEDragOver(const QMimeData *Data, int Effect, int Button, int Shift, float X, float Y, int State);
    void OLEDragDrop(const QMimeData *Data, int Effect, int Button, int Shift, float X, float Y);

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
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dragLeaveEvent(QDragLeaveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void syncCaption(const QString &caption);
    void syncDefaultLook();
    bool insideRegion(const QPoint &p) const;

    OwnerButtonModel model_;
    std::unique_ptr<TickTimer> hoverTimer_;
    ClickTracker clicks_;
    controlinput::AccessKeyShortcut accessKey_;
    bool default_ = false;
    bool painting_ = false;
    bool shown_ = false;
};

} // namespace halvane
