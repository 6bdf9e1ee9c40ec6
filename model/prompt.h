// Every message box and file, folder, colour and font dialog of the console goes through this one
// interface. The windows use the Qt implementation (mainwindow/ui/qtprompt.h); tests install a
// scripted double (tests/support/scriptedprompt.h) that records what was asked and answers from
// a list.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

namespace halvane {

class Prompt {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    // One bit per button, so a set of buttons is an OR of them.
    enum Button : std::uint32_t {
        NoButton = 0,
        Ok = 1u << 0,
        Cancel = 1u << 1,
        Abort = 1u << 2,
        Retry = 1u << 3,
        Ignore = 1u << 4,
        Yes = 1u << 5,
        No = 1u << 6,
    };
    using Buttons = std::uint32_t;
    static constexpr Buttons OkOnly = Ok;
    static constexpr Buttons OkCancel = Ok | Cancel;
    static constexpr Buttons AbortRetryIgnore = Abort | Retry | Ignore;
    static constexpr Buttons YesNo = Yes | No;
    static constexpr Buttons YesNoCancel = Yes | No | Cancel;
    static constexpr Buttons RetryCancel = Retry | Cancel;

    struct Message {
        QString text;
        QString title;            // empty: the application's own title
        Icon icon = Icon::None;
        Buttons buttons = OkOnly;
        Button defaultButton = NoButton; // NoButton: the first button of the set
    };

    struct FileDialog {
        QString title;
        QString directory;        // starting folder
        QString fileName;         // proposed name (save) or starting selection
        QString filter;           // Qt filter text, e.g. "Text files (*.txt);;All files (*)"
        QString defaultSuffix;    // added by the save dialog when the name has none
    };

    struct FontChoice {
        QString name;
        double size = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
    };

    // A window boxes can open over, as the prompt that shows them knows it (the Qt prompt: a
    // guarded pointer to the window). Code without widgets only keeps it and hands it back.
    class Window {
    public:
        virtual ~Window() = default;
    };
    using Owner = std::shared_ptr<const Window>;

    virtual ~Prompt() = default;

    // The window a box raised now would open over; null when the prompt names no windows.
    virtual Owner ownerNow() { return nullptr; }

    // Shows a message box and returns the button chosen. Closing the box counts as Cancel when
    // the box has one, else as its only (or default) button.
    virtual Button message(const Message &m) = 0;

    // File dialogs return the chosen path, or nullopt when the operator cancels.
    virtual std::optional<QString> openFile(const FileDialog &d) = 0;
    virtual std::optional<QString> saveFile(const FileDialog &d) = 0;
    virtual std::optional<QString> folder(const QString &title, const QString &startFolder) = 0;

    // Colours are 24-bit values with red in the low byte (red + 256 * green + 65536 * blue).
    virtual std::optional<std::uint32_t> colour(std::uint32_t initial) = 0;
    virtual std::optional<FontChoice> font(const FontChoice &initial) = 0;

    // Convenience: a box with only an OK button.
    void info(const QString &text, const QString &title = QString(), Icon icon = Icon::None)
    {
        message({text, title, icon, OkOnly, Ok});
    }
};

// The prompt in use. Until one is installed, a silent prompt answers every box with its default
// button and cancels every dialog (so code run without windows never blocks).
Prompt &prompts();
// Installs p (not owned; nullptr restores the silent prompt). Returns the previous one.
Prompt *setPrompts(Prompt *p);

// The title a box without a title of its own shows.
QString applicationTitle();

// How many boxes or dialogs are open right now. Qt's modal boxes spin a nested event loop, so a
// timer tick can arrive while one is open: tick handlers that must not run then check this.
int modalDepth();

// While one lives, the boxes and dialogs raised under it open over owner, a window recorded
// earlier (the one that started a queued write), and that window is in front again when they
// close. Only boxes raised at the depth the scope was opened at belong to it: a box that opens
// inside another box's nested event loop is not the owner's. A null owner, or a window that has
// gone or is hidden by then, leaves the box to the prompt's own choice.
class BoxesOver {
public:
    explicit BoxesOver(Prompt::Owner owner);
    ~BoxesOver();
    BoxesOver(const BoxesOver &) = delete;
    BoxesOver &operator=(const BoxesOver &) = delete;

private:
    Prompt::Owner previous_;
    int previousDepth_;
};

// The owner of the innermost BoxesOver when a box raised now belongs to it, else null.
Prompt::Owner scopedOwner();

// Every Prompt implementation holds one of these while a box or dialog is open.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope &) = delete;
    ModalScope &operator=(const ModalScope &) = delete;
};

} // namespace halvane
