// ucToolBar: the main window's toolbar: Connect, the eight page buttons (one of them shows pressed
// at a time), Monitor and Exit, each with a caption under its picture. It reports every click by
// the button's key (BtnClick) and remembers the page button pressed last (getKetPressed); the main
// window decides what each key does.
//
// The keyboard reaches it as one stop of the window's Tab chain: Tab lands on the button that had
// the focus last (at first the first enabled one), the arrow keys (and Home, End) move along the
// buttons, Enter or Space presses the focused one.
//
//     auto *bar = new ucToolBar(this);
//     addToolBar(Qt::TopToolBarArea, bar);
//     connect(bar, &ucToolBar::BtnClick, this, &FrmPRIGroups::onToolbarKey);
//     bar->setButtonCaption("connect", "Disconnect");
#pragma once

#include "controls/toolbarmodel.h"

#include <QIcon>
#include <QToolBar>

#include <map>

class QAction;
class QActionGroup;
class QToolButton;

namespace halvane {

class ucToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit ucToolBar(QWidget *parent = nullptr);

    // Sets the caption of the button with this key; false (nothing changes) for an unknown key.
    bool setButtonCaption(const QString &sKey, const QString &sCaption);
    // Enables or disables the button with this key; false (nothing changes) for an unknown key.
    bool setButtonEnable(const QString &sKey, bool fEnable);
    // The tooltip (and the description assistive technology reads) of the button with this key;
    // false (nothing changes) for an unknown key.
    bool setButtonToolTip(const QString &sKey, const QString &sToolTip);
    // The key of the page button pressed last; "main" when only other buttons were pressed;
    // empty before the first press.
    QString getKetPressed() const { return m_model.getKetPressed(); }

    // Shows the page button of this key pressed (and releases the others) without a click: for the
    // page the window shows at start. Nothing is remembered and nothing is raised.
    void showPressed(const QString &sKey);

    // A click on the button with this key, as the operator makes it (ignored when the button is
    // disabled or unknown).
    void click(const QString &sKey);

    // The button's action (caption, enabled state, checked state), or nullptr.
    QAction *buttonAction(const QString &sKey) const;
    // The button's widget, or nullptr.
    QToolButton *buttonWidget(const QString &sKey) const;
    const ToolbarModel &model() const { return m_model; }

    // The toolbar's pictures, drawn at any size: "connect", "main", "isdn", "system", "call",
    // "groups", "hst", "tsl", "dbg", "sim", "exit". Usable by other windows (tray, about box).
    static QIcon buttonIcon(const QString &pictureKey);

signals:
    // Raised on every click, after the remembered page key was updated.
    void BtnClick(const QString &sKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTriggered(const QString &key);
    // Only the model's Tab stop takes Tab; the others are reached with the arrow keys.
    void applyTabStop();
    void focusButton(const QString &key);

    ToolbarModel m_model;
    QActionGroup *m_pages = nullptr;
    std::map<QString, QAction *> m_actions;
};

} // namespace halvane
