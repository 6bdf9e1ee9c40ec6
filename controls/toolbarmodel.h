// ToolbarModel: the main window's toolbar without its widgets: the buttons in order with their keys,
// captions, tooltips and pictures, the page buttons that form one pressed-button group, the key of
// the page button pressed last, and the keyboard's way along the buttons (one of them is the
// toolbar's Tab stop; the arrow keys move from button to button).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace halvane {

struct ToolbarButton {
    enum class Style { Plain, Group, Separator };

    QString caption;
    QString key;
    Style style = Style::Plain;
    QString toolTip;
    QString picture;     // key of the button's picture
    bool enabled = true;
};

class ToolbarModel {
public:
    ToolbarModel();

    // The buttons left to right, separators included.
    const std::vector<ToolbarButton> &buttons() const { return m_buttons; }
    // The button with this key (exact comparison), or nullptr.
    const ToolbarButton *button(const QString &key) const;

    // The keys of the page buttons: "main", "isdn", "system", "call", "groups", "hst", "tsl", "dbg".
    static const QStringList &pageKeys();
    static bool isPageKey(const QString &key);

    // A button was clicked: a page key becomes the remembered page key; any other key leaves it,
    // or makes it "main" while nothing was remembered yet. Returns the key to report.
    QString click(const QString &key);

    // The remembered page key: empty before the first click, never empty after it.
    QString getKetPressed() const { return m_pressed; }

    // False (and nothing changes) when no button has the key.
    bool setButtonCaption(const QString &key, const QString &caption);
    bool setButtonEnable(const QString &key, bool enable);
    bool setButtonToolTip(const QString &key, const QString &toolTip);

    // --- The keyboard ------------------------------------------------------------------------------
    // The button Tab reaches in the toolbar: the one last given the focus while it is enabled,
    // else the first enabled button (empty when none is).
    QString tabStop() const;
    // A button took the focus; false (nothing changes) for an unknown key.
    bool setTabStop(const QString &key);
    // The enabled button step buttons away from key (1 the next, -1 the one before), going round
    // past either end and over separators and disabled buttons; key itself when it is the only one.
    QString neighbour(const QString &key, int step) const;
    // The first and the last enabled button.
    QString firstEnabled() const;
    QString lastEnabled() const;

private:
    ToolbarButton *find(const QString &key);
    // Sets one field of the button with this key; false for an unknown key.
    template <typename T>
    bool setField(const QString &key, T ToolbarButton::*field, const T &value);

    std::vector<ToolbarButton> m_buttons;
    QString m_pressed;
    QString m_tabStop;
};

} // namespace halvane
