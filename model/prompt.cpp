#include "model/prompt.h"

#include <QLoggingCategory>

#include <utility>

namespace halvane {

Q_LOGGING_CATEGORY(lcPrompt, "halvane.prompt", QtWarningMsg)

// Declared for the Prompt implementations in mainwindow/ui/qtprompt.h.
Prompt::Buttons buttonSetOf(const Prompt::Message &m);
Prompt::Button defaultButtonOf(const Prompt::Message &m);
Prompt::Button closeButtonOf(const Prompt::Message &m);

namespace {

// The buttons in the order a box shows them (OK, Abort, Retry, Ignore, Yes, No, Cancel), so the
// "first button" of every standard set is the one the operator sees first: OK of OK/Cancel,
// Abort of Abort/Retry/Ignore, Yes of Yes/No(/Cancel), Retry of Retry/Cancel.
constexpr Prompt::Button kShownOrder[] = {Prompt::Ok,  Prompt::Abort, Prompt::Retry, Prompt::Ignore,
                                          Prompt::Yes, Prompt::No,    Prompt::Cancel};

constexpr Prompt::Buttons kAllButtons =
    Prompt::Ok | Prompt::Cancel | Prompt::Abort | Prompt::Retry | Prompt::Ignore | Prompt::Yes | Prompt::No;

// Answers every box with its default button and cancels every dialog; used while no other
// prompt is installed (code run without windows, tests that do not care).
class SilentPrompt final : public Prompt {
public:
    Button message(const Message &m) override
    {
        ModalScope open;
        const Button answer = defaultButtonOf(m);
        qCDebug(lcPrompt) << "silent box" << m.title << m.text << "->" << answer;
        return answer;
    }
    std::optional<QString> openFile(const FileDialog &) override { return cancelled<QString>(); }
    std::optional<QString> saveFile(const FileDialog &) override { return cancelled<QString>(); }
    std::optional<QString> folder(const QString &, const QString &) override { return cancelled<QString>(); }
    std::optional<std::uint32_t> colour(std::uint32_t) override { return cancelled<std::uint32_t>(); }
    std::optional<FontChoice> font(const FontChoice &) override { return cancelled<FontChoice>(); }

private:
    template<typename T>
    static std::optional<T> cancelled()
    {
        ModalScope open;
        return std::nullopt;
    }
};

SilentPrompt &silentPrompt()
{
    static SilentPrompt silent;
    return silent;
}

Prompt *g_installed = nullptr;
int g_modalDepth = 0;
Prompt::Owner g_scopedOwner;
int g_scopedDepth = -1;

} // namespace

// Shared by every Prompt implementation, so the silent, the Qt and the scripted prompt agree on
// which button a box starts on and which one closing it stands for.

Prompt::Buttons buttonSetOf(const Prompt::Message &m)
{
    const Prompt::Buttons set = m.buttons & kAllButtons;
    return set == 0 ? Prompt::OkOnly : set;
}

Prompt::Button defaultButtonOf(const Prompt::Message &m)
{
    const Prompt::Buttons set = buttonSetOf(m);
    if (m.defaultButton != Prompt::NoButton && (set & m.defaultButton) != 0)
        return m.defaultButton;
    for (Prompt::Button b : kShownOrder) {
        if (set & b)
            return b;
    }
    return Prompt::Ok;
}

Prompt::Button closeButtonOf(const Prompt::Message &m)
{
    const Prompt::Buttons set = buttonSetOf(m);
    if (set & Prompt::Cancel)
        return Prompt::Cancel;
    // A box of one button closes as that button. Any other box without Cancel (Yes/No,
    // Abort/Retry/Ignore) cannot be closed without a choice: closing it
    // must never stand for "Yes" or "Abort" by accident.
    for (Prompt::Button b : kShownOrder) {
        if (set == static_cast<Prompt::Buttons>(b))
            return b;
    }
    return Prompt::NoButton;
}

Prompt &prompts()
{
    return g_installed ? *g_installed : silentPrompt();
}

Prompt *setPrompts(Prompt *p)
{
    Prompt *previous = g_installed;
    g_installed = p;
    return previous;
}

QString applicationTitle()
{
    // The program's own name, not the executable's: a test binary shows the same titles as the
    // console does.
    return QStringLiteral("halvane");
}

int modalDepth()
{
    return g_modalDepth;
}

BoxesOver::BoxesOver(Prompt::Owner owner)
    : previous_(std::exchange(g_scopedOwner, std::move(owner))), previousDepth_(std::exchange(g_scopedDepth, g_modalDepth))
{
}

BoxesOver::~BoxesOver()
{
    g_scopedOwner = std::move(previous_);
    g_scopedDepth = previousDepth_;
}

Prompt::Owner scopedOwner()
{
    return g_scopedDepth == g_modalDepth ? g_scopedOwner : nullptr;
}

ModalScope::ModalScope()
{
    ++g_modalDepth;
}

ModalScope::~ModalScope()
{
    --g_modalDepth;
}

} // namespace halvane
