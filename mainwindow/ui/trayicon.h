// The main window's notification-area icon with its menu "Show" / "Exit". The icon exists only
// where the desktop offers a notification area; elsewhere adding it does nothing and the window
// stays as it is.
#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace halvane {

class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QWidget *window);
    ~TrayIcon() override;

    // Whether the desktop has a notification area.
    static bool available();

    // Puts the window into the notification area: the icon with the tip is added, then the
    // window is minimised and hidden. False (nothing changes) where there is no notification area.
    bool AddTrayIcon(const QString &tip = QStringLiteral("Halvane"));
    // Takes the icon away.
    void RemoveTrayIcon();
    bool isShown() const;

    // mnuForm with mnuAction(0) "Show" and mnuAction(1) "Exit".
    QMenu *menu() const { return menu_; }
    // "Show": a minimised or hidden window is restored and shown; then the icon goes.
    void showWindow();
    // "Exit": the window is closed, which asks the exit question.
    void exitProgram();

private:
    QPointer<QWidget> window_;
    QMenu *menu_ = nullptr;
    QSystemTrayIcon *icon_ = nullptr;
};

} // namespace halvane
