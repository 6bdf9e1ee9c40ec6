/*
 * Trades a window for a notification-area icon and back. AddTrayIcon creates the icon on first use
 * and hides the window; both menu actions go through showWindow, which brings the window back and
 * drops the icon. The menu is built once and handed to each new icon, while a null icon_ means
 * that none exists.
 */
#include "mainwindow/ui/trayicon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace halvane {

TrayIcon::TrayIcon(QWidget *window) : QObject(window), window_(window)
{
    menu_ = new QMenu(QStringLiteral("Show"), window);
    menu_->setObjectName(QStringLiteral("mnuForm"));
    QAction *show = menu_->addAction(QStringLiteral("Show"));
    show->setObjectName(QStringLiteral("mnuAction0"));
    QAction *exit = menu_->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuAction1"));
    connect(show, &QAction::triggered, this, &TrayIcon::showWindow);
    // Queued, so exitProgram runs from the event loop once the menu has finished handling the
    // click, not inside that handling.
    connect(exit, &QAction::triggered, this, &TrayIcon::exitProgram, Qt::QueuedConnection); // asks first
}

TrayIcon::~TrayIcon()
{
    RemoveTrayIcon();
}

bool TrayIcon::available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::AddTrayIcon(const QString &tip)
{
    if (!available() || !window_)
        return false;
    if (!icon_) {
        icon_ = new QSystemTrayIcon(window_->windowIcon(), this);
        icon_->setContextMenu(menu_);
    }
    icon_->setToolTip(tip);
    icon_->show();
    if (!window_->isMinimized()) {
        window_->showMinimized();
        window_->hide();
    }
    return true;
}

void TrayIcon::RemoveTrayIcon()
{
    if (icon_) {
        icon_->hide();
        // Deletion waits for the event loop because this can run from a click in the icon's own
        // menu. Clearing icon_ at once lets the next AddTrayIcon build a fresh icon.
        icon_->deleteLater();
        icon_ = nullptr;
    }
}

bool TrayIcon::isShown() const
{
    return icon_ && icon_->isVisible();
}

void TrayIcon::showWindow()
{
    if (window_ && (window_->isMinimized() || window_->isHidden())) {
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
    }
    RemoveTrayIcon();
}

void TrayIcon::exitProgram()
{
    // The exit question is asked over the window: it comes back first (and the icon goes), so
    // "No" leaves the window on screen as usual.
    showWindow();
    if (window_)
        window_->close();
}

} // namespace halvane
