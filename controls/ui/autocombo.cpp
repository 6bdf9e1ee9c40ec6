/*
 * Joins a text box, a small button inside it and a floating drop list into one control, and leaves
 * the list's state to a HistoryList. User actions copy the current text or row into the
 * HistoryList first and then report the key, click or focus change to it. Its signals come back to
 * update the widgets, with syncList() redrawing the list and applyFocusRequest() moving the focus.
 * The drop list becomes a child of the window when it opens, so the box has to place, hide and
 * delete it itself.
 */
#include "controls/ui/autocombo.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace halvane {

namespace {

const QColor kDisabledBackground(224, 224, 224);
const QColor kEnabledBackground(255, 255, 255);

} // namespace

AutoCombo::AutoCombo(QWidget *parent, HistoryList *history)
    : QWidget(parent)
{
    // A HistoryList passed in is not reparented here, so its lifetime stays with the caller; one
    // made here is a child of the box and goes with it.
    if (!history) {
        m_ownHistory = new HistoryList(this);
        history = m_ownHistory;
    }
    m_history = history;

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("txt_ToComplete"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    setSizePolicy(m_edit->sizePolicy());

    // The list button sits inside the right end of the text box.
    m_button = new QToolButton(m_edit);
    m_button->setObjectName(QStringLiteral("cmdShowList"));
    m_button->setText(m_history->buttonCaption());
    m_button->setAutoRaise(true);
    // Without a focus policy a click on the button leaves the focus in the text box, so opening
    // the list does not first run the focus-out handling.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    QFont bold = m_button->font();
    bold.setBold(true);
    m_button->setFont(bold);

    // The drop list floats over the window; it is moved to the window when it first opens.
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstCompleted"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::Box);
    m_list->setUniformItemSizes(true);
    m_list->hide();
    setAccessibleLabel(QStringLiteral("Text"));

    m_edit->installEventFilter(this);
    m_list->installEventFilter(this);

    // QLineEdit emits textEdited for user edits only, not for setText(), so code that sets the
    // text must update the HistoryList itself.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &t) { m_history->setText(t); });
    connect(m_button, &QToolButton::clicked, this, [this] {
        m_history->setText(m_edit->text());
        m_history->buttonClicked();
        applyFocusRequest();
    });
    // This signal also fires when syncList() fills the list or moves the row; m_syncing keeps
    // those changes from being written back as the user's choice.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_syncing)
            m_history->setSelectedRow(row);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_history->setSelectedRow(m_list->row(item));
        m_history->listDoubleClicked();
        applyFocusRequest();
    });

    connect(m_history, &HistoryList::textChanged, this, [this](const QString &t) {
        // Text that already matches is not set again, but the cursor goes to the end either way.
        if (m_edit->text() != t)
            m_edit->setText(t);
        m_edit->setCursorPosition(int(t.size()));
    });
    connect(m_history, &HistoryList::listChanged, this, &AutoCombo::syncList);
    connect(m_history, &HistoryList::back, this, &AutoCombo::Back);
    connect(m_history, &HistoryList::front, this, &AutoCombo::Front);
    connect(m_history, &HistoryList::enter, this, [this] {
        applyFocusRequest(); // the text box first, so the host may move the focus on
        emit Enter();
    });

    // A HistoryList passed in may already hold text from before the connections above, so it is
    // copied once by hand.
    if (!m_history->text().isEmpty())
        m_edit->setText(m_history->text());
    paintEnabled();
    placeButton();
}

AutoCombo::~AutoCombo()
{
    // The list may live in the window by now; it goes with the box. Its last events are no longer
    // the box's business (the box is half gone).
    QListWidget *list = m_list;
    // Clearing the member first makes the null checks in the event handlers skip the list while it
    // is being deleted.
    m_list = nullptr;
    if (list) {
        list->removeEventFilter(this);
        delete list;
    }
}

// Trailing colons and spaces are dropped, so "Number :" names the text box "Number", the button
// "Show the entries of Number" and the list "Number entries".
void AutoCombo::setAccessibleLabel(const QString &label)
{
    QString name = label.trimmed();
    while (name.endsWith(u':'))
        name = name.chopped(1).trimmed();
    m_edit->setAccessibleName(name);
    m_button->setAccessibleName(QStringLiteral("Show the entries of ") + name);
    if (m_list)
        m_list->setAccessibleName(name + QStringLiteral(" entries"));
}

bool AutoCombo::INIT(const QString &sNameID)
{
    // Brings the HistoryList up to date with the text box before it initialises, as its copy of
    // the text may be behind.
    m_history->setText(m_edit->text());
    return m_history->init(sNameID);
}

void AutoCombo::WriteToReg()
{
    m_history->setText(m_edit->text());
    m_history->writeToReg();
}

void AutoCombo::AddItem(const QString &strItem)
{
    m_history->addItem(strItem);
}

QString AutoCombo::Text() const
{
    return m_edit->text();
}

void AutoCombo::setText(const QString &text)
{
    // The text box is set first, so a textChanged answer from the HistoryList finds the same text
    // and only moves the cursor.
    m_edit->setText(text);
    m_history->setText(text);
}

void AutoCombo::ucEnable(bool bFlg)
{
    m_enabled = bFlg;
    m_edit->setEnabled(bFlg);
    m_button->setEnabled(bFlg);
    paintEnabled();
}

void AutoCombo::paintEnabled()
{
    QPalette pal = m_edit->palette();
    const QColor base = m_enabled ? kEnabledBackground : kDisabledBackground;
    // The background is set for all three palette groups, so it follows m_enabled and not the
    // style's own colour for a disabled field.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, base);
    m_edit->setPalette(pal);
}

QSize AutoCombo::sizeHint() const
{
    return m_edit->sizeHint();
}

QSize AutoCombo::minimumSizeHint() const
{
    return m_edit->minimumSizeHint();
}

void AutoCombo::placeButton()
{
    const int frame = m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    // With a text box 200 wide and 24 high and a frame of 1, h is 20. If "<" is 8 wide, w is also
    // 20 and the button starts at x = 178. The text margin of w below keeps typed text from
    // running under it.
    const int h = qMax(1, m_edit->height() - 2 * frame - 2);
    const int w = qMax(h, m_button->fontMetrics().horizontalAdvance(QStringLiteral("<")) + 12);
    m_button->setGeometry(m_edit->width() - frame - 1 - w, frame + 1, w, h);
    m_edit->setTextMargins(0, 0, w, 0);
}

void AutoCombo::placeList()
{
    QWidget *win = window();
    // A box that is its own window has no surrounding window to float the list over.
    if (!win || win == this)
        return;
    if (m_list->parentWidget() != win) {
        // setParent() hides the widget, so syncList() has to call show() after placing it.
        m_list->setParent(win);
        m_list->installEventFilter(this);
    }
    const int rows = m_list->count();
    const int rowHeight = rows > 0 ? qMax(m_list->sizeHintForRow(0), fontMetrics().height() + 2)
                                   : fontMetrics().height() + 2;
    // The scroll bars are off, so the height must cover all rows: 5 rows of 20 with a frame of 1
    // make 102.
    const int height = rows * rowHeight + 2 * m_list->frameWidth();
    const QPoint below = m_edit->mapTo(win, QPoint(0, m_edit->height()));
    QPoint at = below;
    // In a window 300 high, a 102 high list below a text box ending at 250 would reach 352. If the
    // box starts at 226, the list goes above it, at 124. When there is no room above either, it
    // stays below.
    if (below.y() + height > win->height()) {
        const QPoint above = m_edit->mapTo(win, QPoint(0, -height));
        if (above.y() >= 0)
            at = above;
    }
    m_list->setGeometry(at.x(), at.y(), m_edit->width(), height);
    m_list->raise();
}

void AutoCombo::syncList()
{
    m_syncing = true;
    const QStringList rows = m_history->rows();
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown.append(m_list->item(i)->text());
    // Rows are rebuilt only when their texts differ, so a mere change of selection or visibility
    // leaves the items in place.
    if (shown != rows) {
        m_list->clear();
        m_list->addItems(rows);
    }
    if (m_list->currentRow() != m_history->selectedRow())
        m_list->setCurrentRow(m_history->selectedRow());
    m_button->setText(m_history->buttonCaption());
    // The HistoryList may call its list visible while the box itself is hidden; the list is then
    // not shown.
    const bool visible = m_history->listVisible() && isVisible();
    if (visible) {
        placeList();
        m_list->show();
        m_list->raise();
    } else if (m_list->isVisible()) {
        m_list->hide();
    }
    m_syncing = false;
}

void AutoCombo::applyFocusRequest()
{
    switch (m_history->takeFocusRequest()) {
    case HistoryList::Focus::TextBox:
        m_edit->setFocus(Qt::OtherFocusReason);
        break;
    case HistoryList::Focus::List:
        // A hidden widget does not accept the focus until it is shown, so a request for a closed
        // list is dropped.
        if (m_list->isVisible())
            m_list->setFocus(Qt::OtherFocusReason);
        break;
    case HistoryList::Focus::Unchanged:
        break;
    }
}

bool AutoCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_history || !m_list)
        return QWidget::eventFilter(watched, event);
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            // By the time a key is released, its press has already changed the text, so the
            // HistoryList gets the new text before the key.
            m_history->setText(m_edit->text());
            m_history->textKeyReleased(key->key());
            applyFocusRequest();
            break;
        }
        case QEvent::FocusOut: {
            // Leaving the box for another control closes an open list, as leaving the list does.
            QWidget *next = QApplication::focusWidget();
            // Qt has already set the new focus widget when FocusOut arrives. Moving to the list or
            // the button keeps the list open; a null next, with no focus widget in the
            // application, closes it.
            if (m_history->listVisible() && next != m_list && next != m_button && next != m_edit) {
                m_history->listFocusOut();
            }
            break;
        }
        case QEvent::Resize:
            placeButton();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_history->listFocusIn();
            break;
        case QEvent::FocusOut:
            if (m_history->listVisible() || m_list->isVisible())
                m_history->listFocusOut();
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Backspace) {
                m_history->setText(m_edit->text());
                // The HistoryList handles the Backspace before the focus moves, because setFocus()
                // can bring the list's own FocusOut back into this filter.
                m_history->listBackspace();
                m_edit->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The highlighted row is stored before Return is reported, so the HistoryList acts
                // on the row the user sees.
                m_history->setSelectedRow(m_list->currentRow());
                m_history->listReturnPressed();
                applyFocusRequest();
                return true; // not the dialog's default button
            }
            if (key->key() == Qt::Key_Escape) {
                // Back to the text box; the list closes as it loses the focus.
                m_edit->setFocus(Qt::OtherFocusReason);
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AutoCombo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButton();
    if (m_list && m_list->isVisible())
        placeList();
}

void AutoCombo::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The list is a child of the window, not of the box, so it does not move along by itself.
    if (m_list && m_list->isVisible())
        placeList();
}

void AutoCombo::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hiding the box does not hide a list that belongs to the window. The HistoryList is told
    // first, so its state matches the closed list, and then the widget is hidden in any case.
    if (m_history && m_history->listVisible())
        m_history->listFocusOut();
    if (m_list)
        m_list->hide();
}

void AutoCombo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The button's width comes from the font and its offset from the style's frame width, so
    // either change calls for a new placement.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeButton();
}

} // namespace halvane
