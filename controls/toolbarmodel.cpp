/*
 * Builds a fixed row of toolbar buttons and answers lookups, field changes and keyboard moves over
 * it without touching a widget. The constructor fills the row; later calls change fields of a
 * button but do not add, remove or reorder entries. Lookups and setters go through button(), which
 * compares keys exactly and passes over separators. The page key stored by click() and the Tab
 * stop stored by setTabStop() are separate, and neither changes the other.
 */
#include "controls/toolbarmodel.h"

namespace halvane {

namespace {

ToolbarButton make(const char *caption, const char *key, ToolbarButton::Style style, const char *tip)
{
    ToolbarButton b;
    b.caption = QString::fromLatin1(caption);
    b.key = QString::fromLatin1(key);
    b.style = style;
    b.toolTip = QString::fromLatin1(tip);
    b.picture = b.key;
    return b;
}

ToolbarButton separator()
{
    // The key stays empty and enabled stays true, so a loop that picks a button must test the
    // style as well as enabled.
    ToolbarButton b;
    b.style = ToolbarButton::Style::Separator;
    return b;
}

} // namespace

ToolbarModel::ToolbarModel()
{
    using S = ToolbarButton::Style;
    m_buttons = {
        make("Connect", "connect", S::Plain, "connect to gateway"),
        separator(),
        make("Main PRI", "main", S::Group, "main PRI setting"),
        make("ISDN", "isdn", S::Group, "setting ISDN"),
        make("System", "system", S::Group, "system setting"),
        make("Call Report", "call", S::Group, "incoming & outgoing calls report"),
        make("Groups", "groups", S::Group, "Organize custom group"),
        make("Handset", "hst", S::Group, "Test the ports by handset"),
        make("B-Ch / Port", "tsl", S::Group, "change the b-channel setting"),
        make("Debug", "dbg", S::Group, "Debug /Log"),
        separator(),
        make("Monitor", "sim", S::Plain, "Show the gatway status"),
        make("Exit", "exit", S::Plain, "Exit the program"),
    };
}

// These keys repeat the Group buttons of the constructor; a page button added there must be added
// here too, or click() will not remember it.
const QStringList &ToolbarModel::pageKeys()
{
    static const QStringList keys = {
        QStringLiteral("main"),   QStringLiteral("isdn"),   QStringLiteral("system"),
        QStringLiteral("call"),   QStringLiteral("groups"), QStringLiteral("hst"),
        QStringLiteral("tsl"),    QStringLiteral("dbg"),
    };
    return keys;
}

bool ToolbarModel::isPageKey(const QString &key)
{
    return pageKeys().contains(key, Qt::CaseSensitive);
}

const ToolbarButton *ToolbarModel::button(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    for (const ToolbarButton &b : m_buttons) {
        if (b.style != ToolbarButton::Style::Separator && b.key == key)
            return &b;
    }
    return nullptr;
}

ToolbarButton *ToolbarModel::find(const QString &key)
{
    // Reuses the const lookup; the cast only takes off the const added here, as this method runs
    // on a non-const model.
    return const_cast<ToolbarButton *>(static_cast<const ToolbarModel *>(this)->button(key));
}

QString ToolbarModel::click(const QString &key)
{
    // The key is not looked up among the buttons. With nothing remembered, clicking "exit" stores
    // "main" and still returns "exit".
    if (isPageKey(key))
        m_pressed = key;
    else if (m_pressed.isEmpty())
        m_pressed = QStringLiteral("main");
    return key;
}

template <typename T>
bool ToolbarModel::setField(const QString &key, T ToolbarButton::*field, const T &value)
{
    ToolbarButton *b = find(key);
    if (!b)
        return false;
    b->*field = value;
    return true;
}

bool ToolbarModel::setButtonCaption(const QString &key, const QString &caption)
{
    return setField(key, &ToolbarButton::caption, caption);
}

bool ToolbarModel::setButtonEnable(const QString &key, bool enable)
{
    return setField(key, &ToolbarButton::enabled, enable);
}

bool ToolbarModel::setButtonToolTip(const QString &key, const QString &toolTip)
{
    return setField(key, &ToolbarButton::toolTip, toolTip);
}

QString ToolbarModel::tabStop() const
{
    const ToolbarButton *b = button(m_tabStop);
    // A disabled Tab stop stays stored, so it counts again once its button is enabled.
    return b && b->enabled ? m_tabStop : firstEnabled();
}

bool ToolbarModel::setTabStop(const QString &key)
{
    if (!button(key))
        return false;
    m_tabStop = key;
    return true;
}

QString ToolbarModel::neighbour(const QString &key, int step) const
{
    const int n = int(m_buttons.size());
    int at = -1;
    for (int i = 0; i < n; ++i) {
        if (m_buttons[std::size_t(i)].style != ToolbarButton::Style::Separator && m_buttons[std::size_t(i)].key == key)
            at = i;
    }
    if (at < 0 || step == 0)
        return firstEnabled();
    const int dir = step > 0 ? 1 : -1;
    int remaining = step > 0 ? step : -step;
    int i = at;
    for (int walked = 0; walked < n * remaining && remaining > 0; ++walked) {
        // Adding n keeps the index from going negative: from "connect" at 0 with step -1, (0 - 1 +
        // 13) % 13 gives 12, "exit". With step 1, index 1 is a separator and does not count, so
        // the walk ends at 2, "main".
        i = (i + dir + n) % n;
        const ToolbarButton &b = m_buttons[std::size_t(i)];
        if (b.style != ToolbarButton::Style::Separator && b.enabled && --remaining == 0)
            return b.key;
    }
    return key;
}

QString ToolbarModel::firstEnabled() const
{
    for (const ToolbarButton &b : m_buttons) {
        if (b.style != ToolbarButton::Style::Separator && b.enabled)
            return b.key;
    }
    return {};
}

QString ToolbarModel::lastEnabled() const
{
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        if (it->style != ToolbarButton::Style::Separator && it->enabled)
            return it->key;
    }
    return {};
}

} // namespace halvane
