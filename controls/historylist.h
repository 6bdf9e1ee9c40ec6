// HistoryList: the behaviour of the history combo (AutoCombo) without its widgets.
//
// A history of the six texts entered last, kept in its own section of Data.xml in the home folder
// under the keys "ip0" (newest) to "ip5" (oldest), plus the state of the combo's drop list: which
// rows it shows, whether it is open, the caption of its button and the Backspace marker. The widget
// feeds the user's actions in (button, key releases, list actions) and paints what it reads back.
//
//     HistoryList history;
//     history.init("IPSave");          // loads ip0..ip5, writes "index", shows ip0 in an empty box
//     history.setText("10.0.0.5");     // the operator typed
//     history.writeToReg();            // "10.0.0.5" becomes ip0 in Data.xml
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace halvane {

class HistoryList : public QObject {
    Q_OBJECT
public:
    static constexpr int kEntries = 6;

    // Where the text box's focus should go after an action (the widget moves it and resets this).
    enum class Focus { Unchanged, TextBox, List };

    // dataFile: the history file; empty means Data.xml in the home folder.
    explicit HistoryList(QObject *parent = nullptr, const QString &dataFile = QString());

    // --- The stored history --------------------------------------------------------------------
    // Names the history (the section of Data.xml) and loads it: keys "ip0".."ip5" in that order
    // into the entries and the list, stopping after the first empty one (which is still added),
    // then stores how many were read before it as key "index". An empty box takes entry 0.
    // Neither the list nor the entries are cleared first. False when the settings store failed.
    bool init(const QString &nameId);

    // Stores the box's text at the front of the history in Data.xml. A stored entry equal to it
    // (letter case ignored) trades places with "ip0" ("ip0" takes the text as typed); otherwise
    // the entries move one key down, the oldest is lost and "ip0" takes the text. An empty text
    // stores nothing. Failures are passed over. The entries in memory and the list do not change.
    void writeToReg();

    // Adds an entry in memory (never stored) when it is not empty and the list holds fewer than
    // six rows: it becomes entry number <row count> and is appended to the list.
    void addItem(const QString &item);

    QString historyId() const { return m_historyId; }
    QString entry(int i) const { return (i >= 0 && i < kEntries) ? m_entries[std::size_t(i)] : QString(); }
    QString dataFile() const;

    // --- The text box ----------------------------------------------------------------------------
    QString text() const { return m_text; }
    // The box's content as typed or set by the host. No signal: textChanged is kept for the
    // changes the history itself makes (a row taken from the list, entry 0 shown by init).
    void setText(const QString &text) { m_text = text; }

    // --- The drop list ---------------------------------------------------------------------------
    QStringList rows() const { return m_rows; }
    bool listVisible() const { return m_listVisible; }
    int selectedRow() const { return m_selected; }
    void setSelectedRow(int row);
    QString buttonCaption() const { return m_caption; }
    bool backspaceMarker() const { return m_backspaceMarker; }

    // Focus request left by the last action; the widget takes it.
    Focus takeFocusRequest();

    // The entries whose first characters equal the text, letter case ignored (an empty entry
    // never matches): what the list offers while the operator types.
    QStringList matching(const QString &typed) const;

    // --- The operator's actions ------------------------------------------------------------------
    void buttonClicked();
    // A key was released in the text box (the text already holds its effect). Tab, Return,
    // Escape and the modifier keys are passed over.
    void textKeyReleased(int qtKey);
    // The list: a row double-clicked; Return on the selected row (as a double-click, then Enter);
    // the list got or lost the focus; Backspace pressed in the list.
    void listDoubleClicked();
    void listReturnPressed();
    void listFocusIn();
    void listFocusOut();
    void listBackspace();

signals:
    // The list closed (Back) or opened (Front); Enter: an entry was taken from the list with Return.
    void back();
    void front();
    void enter();
    // The box's text was changed by the list; the widget shows it with the caret at the end.
    void textChanged(const QString &text);
    // Rows, visibility, selection or caption changed; the widget repaints.
    void listChanged();

private:
    void clearList();
    void showList();
    void hideList();
    void takeSelectedRow();
    // While the Backspace marker is set: each entry equal to the text closes the list again.
    void checkBackspaceMarker();

    QString m_dataFile;
    QString m_historyId;
    std::array<QString, kEntries> m_entries;
    QString m_text;
    QStringList m_rows;
    bool m_listVisible = false;
    int m_selected = -1;
    QString m_caption = QStringLiteral(">");
    bool m_backspaceMarker = false;
    Focus m_focus = Focus::Unchanged;
};

} // namespace halvane
