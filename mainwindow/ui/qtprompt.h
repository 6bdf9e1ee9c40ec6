// QtPrompt: the Prompt the windows install, showing Qt's own message box and file, folder, colour
// and font dialogs. Every box opens over the window that raised it, chosen as the box opens: the
// active modal window, else the window a BoxesOver scope names (the window that started a queued
// write) while it is shown, else the active window, else the window the prompt was made with (the
// main window). The box is that window's child, so it is centred on it, modal to it and
// transient for it; when the box closes that window is in front again. Every box holds a
// ModalScope while it is open.
#pragma once

#include "model/prompt.h"

#include <QColor>
#include <QPointer>

class QWidget;

namespace halvane {

// Shared by every Prompt implementation (defined in model/prompt.cpp):
// the buttons a box shows (an empty set is OK alone),
Prompt::Buttons buttonSetOf(const Prompt::Message &m);
// the button it starts on: its default button when that is in the set, else the first button as
// the box shows them (OK, Abort, Retry, Ignore, Yes, No, Cancel),
Prompt::Button defaultButtonOf(const Prompt::Message &m);
// and the answer that closing the box (Escape, the title bar's close) stands for: Cancel when
// the box has it, the only button of a one-button box, else NoButton (the box cannot be closed
// without a choice).
Prompt::Button closeButtonOf(const Prompt::Message &m);

class QtPrompt : public Prompt {
public:
    explicit QtPrompt(QWidget *parent = nullptr);

    // The window boxes open over when no window of the console is active (the main window);
    // nullptr: none, the box stands alone.
    void setParentWidget(QWidget *parent);
    QWidget *parentWidget() const;
    // The window a box opened now would open over (see above).
    QWidget *ownerWindow() const;
    // The same window, held for code without widgets (a guarded pointer: a window that goes is
    // no owner any more).
    Owner ownerNow() override;

    Button message(const Message &m) override;
    std::optional<QString> openFile(const FileDialog &d) override;
    std::optional<QString> saveFile(const FileDialog &d) override;
    std::optional<QString> folder(const QString &title, const QString &startFolder) override;
    std::optional<std::uint32_t> colour(std::uint32_t initial) override;
    std::optional<FontChoice> font(const FontChoice &initial) override;

    // 24-bit colour values (red in the low byte) to and from QColor. Bits above the low 24 are
    // ignored; the alpha channel of a QColor is dropped.
    static QColor toQColor(std::uint32_t value);
    static std::uint32_t fromQColor(const QColor &colour);

    // The narrowest a box with this title may be: the title and the title bar's icon and buttons
    // at the application's font, so the title is never cut.
    static int titleBarWidth(const QString &title);

    // The text a box shows: CR LF, lone CR and lone LF all break the line.
    static QString displayText(const QString &text);

private:
    std::optional<QString> fileDialog(const FileDialog &d, bool save);

    QPointer<QWidget> m_parent;
};

} // namespace halvane
