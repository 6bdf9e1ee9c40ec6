/*
 * Keeps two copies of a history: the entries in memory, which feed the drop list and the prefix
 * search, and the keys in the data file, which writeToReg reorders on its own. init loads the file
 * into memory and supplies the section name writeToReg stores under, so it has to run first. The
 * button and the typing handler rebuild m_rows from the entries, and the selection is an index
 * into those rows, not into the entries. The small list helpers change state silently; the
 * handlers that call them emit the signals, and leave focus moves in m_focus for takeFocusRequest.
 */
#include "controls/historylist.h"

#include "model/homefolder.h"
#include "model/settingsfile.h"
#include "model/textrules.h"

namespace halvane {

namespace {

QString keyName(int i)
{
    return QStringLiteral("ip") + QString::number(i);
}

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

} // namespace

HistoryList::HistoryList(QObject *parent, const QString &dataFile)
    : QObject(parent), m_dataFile(dataFile)
{
}

QString HistoryList::dataFile() const
{
    return m_dataFile.isEmpty() ? home::resolve(QStringLiteral("Data.xml")) : m_dataFile;
}

bool HistoryList::init(const QString &nameId)
{
    SettingsFile store(dataFile());
    m_historyId = nameId;

    // The break skips the increment, so the blank entry is listed but not counted: with ip0 and
    // ip1 filled and ip2 empty, three rows are appended and read stays 2, which is the value
    // stored as "index".
    int read = 0;
    for (; read < kEntries; ++read) {
        const QString value = store.get(nameId, keyName(read));
        m_entries[std::size_t(read)] = value;
        m_rows.append(value);
        if (value.isEmpty())
            break;
    }
    // The file is replaced only when the count changed: the console names its histories at every
    // start, and a rewrite (each one synced to the disk) would gain nothing.
    // (A missing key, or a store that fails, answers with a value no count has.)
    const QString index = QString::number(read);
    if (store.get(nameId, QStringLiteral("index"), QStringLiteral("-")) != index)
        store.save(nameId, QStringLiteral("index"), index);

    // A box holding only blanks counts as empty. The second test keeps textChanged quiet when the
    // box already equals entry 0, as when both are empty.
    if (text::trimBlanks(m_text).isEmpty() && m_text != m_entries[0]) {
        m_text = m_entries[0];
        emit textChanged(m_text);
    }
    emit listChanged();
    return store.isOpen() && store.lastError().isEmpty();
}

// Works on the file alone, through a store of its own. With A, B, C stored and "c" in the box, ip2
// receives A, ip0 receives "c" and ip1 keeps B.
void HistoryList::writeToReg()
{
    SettingsFile store(dataFile());
    const QString text = m_text;
    if (text.isEmpty())
        return;

    for (int i = 0; i < kEntries; ++i) {
        if (sameIgnoringCase(store.get(m_historyId, keyName(i)), text)) {
            // The old ip0 has to be copied out before the next line overwrites it. When the match
            // is ip0 itself, this writes it back unchanged and only its letter case may then
            // change.
            store.save(m_historyId, keyName(i), store.get(m_historyId, keyName(0)));
            store.save(m_historyId, keyName(0), text);
            return;
        }
    }
    // Runs from the oldest key down to 1 so that each value is read before it is overwritten;
    // counting upwards would copy ip0 into every key.
    for (int i = kEntries - 1; i >= 1; --i)
        store.save(m_historyId, keyName(i), store.get(m_historyId, keyName(i - 1)));
    store.save(m_historyId, keyName(0), text);
}

void HistoryList::addItem(const QString &item)
{
    if (item.isEmpty() || m_rows.size() >= kEntries)
        return;
    // The row count serves as the entry index, so the limit tested above also keeps it inside the
    // array.
    m_entries[std::size_t(m_rows.size())] = item;
    m_rows.append(item);
    emit listChanged();
}

void HistoryList::setSelectedRow(int row)
{
    // A row outside the list becomes -1, meaning no selection, and setting the row already
    // selected emits nothing.
    const int wanted = (row >= 0 && row < m_rows.size()) ? row : -1;
    if (wanted != m_selected) {
        m_selected = wanted;
        emit listChanged();
    }
}

HistoryList::Focus HistoryList::takeFocusRequest()
{
    const Focus f = m_focus;
    // Reading clears the request, so one action moves the focus at most once.
    m_focus = Focus::Unchanged;
    return f;
}

QStringList HistoryList::matching(const QString &typed) const
{
    QStringList found;
    const qsizetype length = typed.size();
    const QString wanted = typed.toUpper();
    for (const QString &entry : m_entries) {
        if (!entry.isEmpty() && entry.left(length).toUpper() == wanted)
            found.append(entry);
    }
    return found;
}

void HistoryList::clearList()
{
    m_rows.clear();
    // The selection goes with the rows, as its index would otherwise point into a list that no
    // longer exists. Visibility is left to the caller.
    m_selected = -1;
}

void HistoryList::showList()
{
    m_listVisible = true;
}

void HistoryList::hideList()
{
    m_listVisible = false;
}

// listBackspace sets the marker after moving a row into the box. The next opening that comes
// through here is undone if the text still equals an entry, and the marker is dropped whether or
// not one matched.
void HistoryList::checkBackspaceMarker()
{
    if (!m_backspaceMarker)
        return;
    for (const QString &entry : m_entries) {
        if (sameIgnoringCase(entry, m_text)) {
            hideList();
            emit back();
        }
    }
    m_backspaceMarker = false;
}

void HistoryList::buttonClicked()
{
    // When no entry has visible text, the opening attempt falls through to the closing steps
    // below, which turn the caption back to ">" and send the focus to the box.
    if (!m_listVisible) {
        m_caption = QStringLiteral("<");
        clearList();
        for (const QString &entry : m_entries) {
            if (!text::trimBlanks(entry).isEmpty())
                m_rows.append(entry);
        }
        if (!m_rows.isEmpty()) {
            emit front();
            showList();
            checkBackspaceMarker();
            emit listChanged();
            return;
        }
    }
    m_caption = QStringLiteral(">");
    m_focus = Focus::TextBox;
    clearList();
    hideList();
    emit listChanged();
}

void HistoryList::textKeyReleased(int qtKey)
{
    switch (qtKey) {
    // Keys that move the focus, answer the window or only modify another key change nothing in
    // the box and leave the list alone (Tab arrives here when it brings the focus in).
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return;
    case Qt::Key_Backspace:
        if (m_text.isEmpty() && m_listVisible) {
            clearList();
            hideList();
            m_caption = QStringLiteral(">");
            m_focus = Focus::TextBox;
            emit listChanged();
            emit back();
        } else if (!m_text.isEmpty() && m_selected >= 0) {
            // Deleting narrows the list again only while a row is selected; the selection is
            // tested first because clearList resets it.
            emit front();
            clearList();
            m_rows = matching(m_text);
            if (!m_rows.isEmpty())
                showList();
            emit listChanged();
        }
        return;
    case Qt::Key_Space:
        clearList();
        hideList();
        emit listChanged();
        emit back();
        return;
    case Qt::Key_Down:
        emit front();
        // The focus can move into the list only while it is open; listFocusIn then selects its
        // first row.
        if (m_listVisible)
            m_focus = Focus::List;
        return;
    default:
        if (m_text.isEmpty())
            return;
        clearList();
        m_rows = matching(m_text);
        if (!m_rows.isEmpty()) {
            emit front();
            showList();
            checkBackspaceMarker();
        } else {
            hideList();
        }
        emit listChanged();
        return;
    }
}

// Has to run while the rows and the selection are still intact, so callers use it before anything
// that clears the list.
void HistoryList::takeSelectedRow()
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return; // nothing chosen: the typed text stays
    m_text = m_rows.at(m_selected);
    emit textChanged(m_text);
}

void HistoryList::listDoubleClicked()
{
    takeSelectedRow();
    hideList();
    m_caption = QStringLiteral(">");
    m_focus = Focus::TextBox;
    emit listChanged();
}

void HistoryList::listReturnPressed()
{
    // Worked out beforehand because slots run by the signals of listDoubleClicked may change the
    // selection. Enter follows last, when the box already holds the chosen text.
    const bool chosen = m_selected >= 0 && m_selected < m_rows.size();
    listDoubleClicked();
    if (chosen)
        emit enter();
}

void HistoryList::listFocusIn()
{
    emit front();
    // Entering the list puts the selection on the first row, and the second test avoids a needless
    // repaint when it is there already.
    if (!m_rows.isEmpty() && m_selected != 0) {
        m_selected = 0;
        emit listChanged();
    }
}

void HistoryList::listFocusOut()
{
    hideList();
    emit listChanged();
    emit back();
}

void HistoryList::listBackspace()
{
    // The row's text goes into the box first, so that the marker set next is later compared with
    // that text.
    takeSelectedRow();
    m_backspaceMarker = true;
    emit back();
    hideList();
    emit listChanged();
}

} // namespace halvane
