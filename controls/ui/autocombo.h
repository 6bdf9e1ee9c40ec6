// AutoCombo: a one-line text box with a small list button and a drop list of the last six texts
// entered in it, kept in its own section of Data.xml (see controls/historylist.h for the rules).
//
//     auto *host = new AutoCombo(this);
//     host->INIT("IPSave");                 // loads the history, shows the newest in an empty box
//     connect(host, &AutoCombo::Enter, ...); // an entry was taken from the list with Return
//     ...
//     host->WriteToReg();                   // the text used goes to the front of the history
//
// While the operator types, the list offers the stored entries that begin with the typed text
// (letter case ignored); the button offers them all. Down moves into the list; Return or a
// double-click takes a row; Backspace in the list takes it for editing. The list floats over the
// window below the box (above it when there is no room below).
#pragma once

#include "controls/historylist.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace halvane {

class AutoCombo : public QWidget {
    Q_OBJECT
public:
    // history: a history owned elsewhere (the connection form's); nullptr: the box owns its own.
    explicit AutoCombo(QWidget *parent = nullptr, HistoryList *history = nullptr);
    ~AutoCombo() override;

    // Names the history (the section of Data.xml) and loads it; false when the store failed.
    bool INIT(const QString &sNameID);
    // Stores the box's text at the front of its history.
    void WriteToReg();
    // Adds an entry in memory only.
    void AddItem(const QString &strItem);

    // The text in the box.
    QString Text() const;
    // Puts a text into the box (as if typed, without opening the list).
    void setText(const QString &text);

    // Names the box for assistive technology (its text box, list button and drop list): a label
    // beside the box cannot name the text box inside it.
    void setAccessibleLabel(const QString &label);

    // True: the box (white) and its button are enabled; false: both disabled, the box light grey
    // (red, green and blue 224).
    void ucEnable(bool bFlg);
    bool ucEnabled() const { return m_enabled; }

    HistoryList &history() { return *m_history; }
    // The parts, for hosts that set focus or tests that drive them.
    QLineEdit *textBox() const { return m_edit; }
    QToolButton *listButton() const { return m_button; }
    QListWidget *dropList() const { return m_list; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The list closed (Back) or opened (Front); Enter: an entry was taken from the list.
    void Back();
    void Front();
    void Enter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncList();
    void applyFocusRequest();
    void placeList();
    void placeButton();
    void paintEnabled();

    QPointer<HistoryList> m_history;
    HistoryList *m_ownHistory = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    QPointer<QListWidget> m_list;
    bool m_enabled = true;
    bool m_syncing = false;
};

} // namespace halvane
