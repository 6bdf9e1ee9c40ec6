// ToolbarModel: the main window's toolbar without its widgets: the buttons in order with their keys,
// captions, tooltips and pictures, the page buttons that form one pressed-button group, and the
// key of the page button pressed last.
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

private:
    ToolbarButton *find(const QString &key);

    std::vector<ToolbarButton> m_buttons;
    QString m_pressed;
};

} // namespace halvane
