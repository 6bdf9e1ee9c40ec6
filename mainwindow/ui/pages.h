// The eight page frames of the main window (framMenu 0 to 7). Each page is its own small class, in
// its own pages_<name> file, so a page grows without touching the window. The base draws the
// page's title over a rule and gives the page the body below it.
#pragma once

#include <QStackedWidget>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace halvane {

class MainPageBase : public QWidget {
    Q_OBJECT
public:
    MainPageBase(int index, const QString &title, QWidget *parent = nullptr);

    // framMenu index, 0 to 7.
    int pageIndex() const { return index_; }
    QString title() const { return title_; }

    // Start-up step: every combo box of the page that holds entries is set to its first entry.
    virtual void selectFirstEntries() {}

protected:
    // The body below the page's title, which the page fills.
    QVBoxLayout *body() const { return body_; }

private:
    int index_;
    QString title_;
    QVBoxLayout *body_ = nullptr;
};

// framMenu: the pages in one place. Its size hints are the shown page's: the window's size is fixed,
// and a page behind another is measured when it is first shown rather than as the window first
// appears.
class PageStack : public QStackedWidget {
    Q_OBJECT
public:
    using QStackedWidget::QStackedWidget;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace halvane
