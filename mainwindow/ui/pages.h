// The eight page frames of the main window (framMenu 0 to 7). Each page is its own small class, in
// its own pages_<name> file, so a page grows without touching the window. Until a page is built it
// shows its title and what it will hold; the window's start-up and toolbar calls into a page that
// is not built yet do nothing.
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace halvane {

class MainPageBase : public QWidget {
    Q_OBJECT
public:
    MainPageBase(int index, const QString &title, const QString &summary, QWidget *parent = nullptr);

    // framMenu index, 0 to 7.
    int pageIndex() const { return index_; }
    QString title() const { return title_; }
    // True while the page shows only its placeholder (it is not built yet).
    bool isPlaceholder() const { return placeholder_ != nullptr; }

    // Start-up step: every combo box of the page that holds entries is set to its first entry.
    virtual void selectFirstEntries() {}

protected:
    // The body below the page's title; a built page removes the placeholder and fills this.
    QVBoxLayout *body() const { return body_; }
    void removePlaceholder();

private:
    int index_;
    QString title_;
    QVBoxLayout *body_ = nullptr;
    QWidget *placeholder_ = nullptr;
};

} // namespace halvane
