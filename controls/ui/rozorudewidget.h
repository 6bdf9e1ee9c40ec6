// RozoRudeWidget: the editable grid on screen. It shows a RozoRude (controls/rozorude.h) in a
// table view whose heading row and row-label column are the view's headers, lays the text editor
// and the column's combo over the current cell as the grid opens them, paints the check and
// button pictures, and hands every click, double click, key and scroll to the grid, which decides
// what happens and raises its events.
//
//     RozoRude grid;                              // owned by the host's logic class
//     auto *w = new RozoRudeWidget(grid, this);
//     w->setGridName("Prefix groups");
//
// Sizes follow the grid's twips (15 to a pixel). The text editor refuses the grid's refused
// characters as they are typed or pasted.
#pragma once

#include <QPointer>
#include <QWidget>

#include <map>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace halvane {

class RozoRude;

class RozoRudeWidget : public QWidget {
    Q_OBJECT
public:
    explicit RozoRudeWidget(RozoRude &grid, QWidget *parent = nullptr);
    ~RozoRudeWidget() override;

    RozoRude &grid() { return grid_; }
    // Names the control and its table (which takes the focus for it) for assistive technology.
    void setGridName(const QString &name);
    // The parts, for hosts and tests.
    QTableView *tableView() const;
    QLineEdit *textEditor() const { return editor_; }
    // The combo of column col, or nullptr when it was never opened.
    QComboBox *comboOf(int col) const;
    QFrame *progressPanel() const { return progress_; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class View;
    class Delegate;

    void syncAppearance();
    void syncCurrentCell();
    void syncEditors();
    void syncProgress();
    void placeOverCurrentCell(QWidget *w, bool fullHeight);
    QComboBox *ensureCombo(int col);
    bool editorKey(QKeyEvent *e);
    bool comboKey(int col, QKeyEvent *e);

    RozoRude &grid_;
    View *view_ = nullptr;
    QLineEdit *editor_ = nullptr;
    std::map<int, QComboBox *> combos_;
    QFrame *progress_ = nullptr;
    QLabel *progressLabel_ = nullptr;
    bool syncing_ = false;
};

} // namespace halvane
