/*
 * Answers boxes and dialogs from a queue and keeps a record of each request. The public overrides
 * copy their arguments into a Request and hand it to take(), which tries the front answer, stores
 * the request and runs the hooks; the override then turns the answer into its return value and
 * writes the outcome into the stored request. Only the front answer is ever tried, so one that
 * does not fit holds back those behind it.
 */
#include "support/scriptedprompt.h"

#include "mainwindow/ui/qtprompt.h" // defaultButtonOf, buttonSetOf

#include <QTest>

namespace halvane::test {

namespace {

// Names a button for the failure texts; a value without a case of its own, such as several flags
// combined, is given as a number.
QString buttonName(Prompt::Button b)
{
    switch (b) {
    case Prompt::NoButton: return QStringLiteral("NoButton");
    case Prompt::Ok: return QStringLiteral("Ok");
    case Prompt::Cancel: return QStringLiteral("Cancel");
    case Prompt::Abort: return QStringLiteral("Abort");
    case Prompt::Retry: return QStringLiteral("Retry");
    case Prompt::Ignore: return QStringLiteral("Ignore");
    case Prompt::Yes: return QStringLiteral("Yes");
    case Prompt::No: return QStringLiteral("No");
    }
    return QStringLiteral("button %1").arg(std::uint32_t(b));
}

// A window as the scripted prompt names it.
struct NamedWindow final : Prompt::Window {
    explicit NamedWindow(QString n) : name(std::move(n)) {}
    QString name;
};

} // namespace

Prompt::Owner ScriptedPrompt::ownerNow()
{
    // The owner holds a copy of the name, so it still names the old window after setActiveWindow()
    // has moved on.
    return std::make_shared<const NamedWindow>(m_activeWindow);
}

QString ScriptedPrompt::Request::shownTitle() const
{
    // Only a message box falls back to the application's title; an untitled dialog gives an empty
    // text.
    return title.isEmpty() && kind == Kind::Message ? applicationTitle() : title;
}

ScriptedPrompt::ScriptedPrompt()
{
    // The prompt replaced here is kept for the destructor, so scripted prompts may be nested if
    // they go in reverse order of their making.
    m_previous = setPrompts(this);
}

ScriptedPrompt::~ScriptedPrompt()
{
    setPrompts(m_previous);
    // Leftover answers only give a warning here; a test that must fail on them checks
    // allAnswered().
    if (!m_answers.empty())
        qWarning("ScriptedPrompt: %d scripted answer(s) never asked for", int(m_answers.size()));
}

ScriptedPrompt &ScriptedPrompt::queue(Answer a, WhileOpen whileOpen)
{
    a.whileOpen = std::move(whileOpen);
    m_answers.push_back(std::move(a));
    return *this;
}

ScriptedPrompt &ScriptedPrompt::answer(Button button, WhileOpen whileOpen)
{
    Answer a;
    a.kind = AnswerKind::Button;
    a.button = button;
    return queue(std::move(a), std::move(whileOpen));
}

// A nullopt path is still a Path answer and fits only file, save and folder dialogs, whereas
// cancelDialog() also fits colour and font dialogs.
ScriptedPrompt &ScriptedPrompt::answerPath(std::optional<QString> path, WhileOpen whileOpen)
{
    Answer a;
    a.kind = AnswerKind::Path;
    a.path = std::move(path);
    return queue(std::move(a), std::move(whileOpen));
}

ScriptedPrompt &ScriptedPrompt::answerColour(std::optional<std::uint32_t> colour, WhileOpen whileOpen)
{
    Answer a;
    a.kind = AnswerKind::Colour;
    a.colour = colour;
    return queue(std::move(a), std::move(whileOpen));
}

ScriptedPrompt &ScriptedPrompt::answerFont(std::optional<FontChoice> font, WhileOpen whileOpen)
{
    Answer a;
    a.kind = AnswerKind::Font;
    a.font = std::move(font);
    return queue(std::move(a), std::move(whileOpen));
}

ScriptedPrompt &ScriptedPrompt::cancelDialog(WhileOpen whileOpen)
{
    Answer a;
    a.kind = AnswerKind::CancelDialog;
    return queue(std::move(a), std::move(whileOpen));
}

// The hook stays for all later boxes until it is replaced; an empty function switches it off.
void ScriptedPrompt::setWhileOpen(WhileOpen hook)
{
    m_whileOpen = std::move(hook);
}

void ScriptedPrompt::setStrict(bool strict)
{
    m_strict = strict;
}

QStringList ScriptedPrompt::texts() const
{
    QStringList out;
    for (const Request &r : m_requests) {
        if (r.kind == Kind::Message)
            out << r.text;
    }
    return out;
}

void ScriptedPrompt::clearRecord()
{
    m_requests.clear();
    m_unexpected.clear();
}

QString ScriptedPrompt::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Message: return QStringLiteral("message box");
    case Kind::OpenFile: return QStringLiteral("open dialog");
    case Kind::SaveFile: return QStringLiteral("save dialog");
    case Kind::Folder: return QStringLiteral("folder dialog");
    case Kind::Colour: return QStringLiteral("colour dialog");
    case Kind::Font: return QStringLiteral("font dialog");
    }
    return QString();
}

QString ScriptedPrompt::describe(const Request &r)
{
    if (r.kind == Kind::Message)
        return QStringLiteral("message box \"%1\" (title \"%2\")").arg(r.text, r.title);
    return QStringLiteral("%1 \"%2\"").arg(kindName(r.kind), r.title);
}

// Compares the kinds first and, for a box, the button as well. why is written only when the result
// is false.
bool ScriptedPrompt::fits(const Request &r, const Answer &a, QString *why) const
{
    switch (r.kind) {
    case Kind::Message: {
        if (a.kind != AnswerKind::Button) {
            *why = QStringLiteral("the next scripted answer is for a dialog");
            return false;
        }
        // buttonSetOf takes a whole Message, so the recorded buttons are put into a temporary one.
        Message m;
        m.buttons = r.buttons;
        // With Retry and Cancel on the box, a scripted Ok shares no bit with the set and is
        // refused. NoButton is refused whatever the set holds.
        if ((buttonSetOf(m) & a.button) == 0 || a.button == NoButton) {
            *why = QStringLiteral("the scripted answer %1 is not a button of this box").arg(buttonName(a.button));
            return false;
        }
        return true;
    }
    case Kind::OpenFile:
    case Kind::SaveFile:
    case Kind::Folder:
        if (a.kind == AnswerKind::Path || a.kind == AnswerKind::CancelDialog)
            return true;
        break;
    case Kind::Colour:
        if (a.kind == AnswerKind::Colour || a.kind == AnswerKind::CancelDialog)
            return true;
        break;
    case Kind::Font:
        if (a.kind == AnswerKind::Font || a.kind == AnswerKind::CancelDialog)
            return true;
        break;
    }
    *why = a.kind == AnswerKind::Button ? QStringLiteral("the next scripted answer is a button")
                                        : QStringLiteral("the next scripted answer is for another kind of dialog");
    return false;
}

// r must be the stored request, not a copy, or the flag would not show in requests(). qFail marks
// the test as failed but returns, so the box still gets its fallback answer.
void ScriptedPrompt::reportUnexpected(Request &r, const QString &why)
{
    r.unexpected = true;
    const QString line = QStringLiteral("unexpected %1: %2").arg(describe(r), why);
    m_unexpected << line;
    if (m_strict)
        QTest::qFail(qPrintable(line), __FILE__, __LINE__);
}

std::optional<ScriptedPrompt::Answer> ScriptedPrompt::take(Request r)
{
    // The cast gives null when no scope names an owner or the owner is another kind of window; the
    // active window's name is used then.
    const auto *scoped = dynamic_cast<const NamedWindow *>(scopedOwner().get());
    r.window = scoped ? scoped->name : m_activeWindow;
    // Opened before the depth is read, so that the box counts itself: a lone box records 1, one
    // opened from its hook 2. The scope lasts until the return and so covers both hooks.
    ModalScope open;
    r.depth = modalDepth();

    std::optional<Answer> chosen;
    QString why;
    if (m_answers.empty())
        why = QStringLiteral("no scripted answer left");
    else if (fits(r, m_answers.front(), &why)) {
        chosen = std::move(m_answers.front());
        // Removed before the hooks run, so a box opened inside one takes the next answer: with
        // Retry and Cancel queued, the outer box gets Retry and the inner one Cancel.
        m_answers.pop_front();
    }

    // Record before the hooks run, so a box opened from inside one lands after this one.
    m_requests.push_back(r);
    const std::size_t index = m_requests.size() - 1;
    if (!chosen)
        reportUnexpected(m_requests[index], why);

    // The hooks get a copy because a nested box can make the vector reallocate and clearRecord()
    // empties it. The copy does not yet hold the outcome: answeredButton and cancelled still have
    // their initial values.
    const Request snapshot = m_requests[index];
    if (m_whileOpen)
        m_whileOpen(snapshot);
    // The general hook above also runs for an unexpected prompt; this one belongs to the answer
    // and needs one to have been taken.
    if (chosen && chosen->whileOpen)
        chosen->whileOpen(snapshot);
    return chosen;
}

Prompt::Button ScriptedPrompt::message(const Message &m)
{
    Request r;
    r.kind = Kind::Message;
    r.text = m.text;
    r.title = m.title;
    r.icon = m.icon;
    r.buttons = m.buttons;
    r.defaultButton = m.defaultButton;
    // Read before take(), this is the position at which take() will store the request; boxes
    // nested in its hooks land behind it.
    const std::size_t index = m_requests.size();
    const std::optional<Answer> a = take(r);
    const Button result = a ? a->button : defaultButtonOf(m);
    if (index < m_requests.size()) // a hook may have cleared the record
        m_requests[index].answeredButton = result;
    return result;
}

std::optional<QString> ScriptedPrompt::fileDialog(Kind kind, const FileDialog &d)
{
    Request r;
    r.kind = kind;
    r.title = d.title;
    r.directory = d.directory;
    r.fileName = d.fileName;
    r.filter = d.filter;
    r.defaultSuffix = d.defaultSuffix;
    const std::size_t index = m_requests.size();
    const std::optional<Answer> a = take(r);
    // The result is empty in three cases: no answer fitted, the path was given as nullopt, or the
    // answer came from cancelDialog(), which leaves path unset.
    std::optional<QString> result = a ? a->path : std::nullopt;
    if (index < m_requests.size())
        m_requests[index].cancelled = !result;
    return result;
}

std::optional<QString> ScriptedPrompt::openFile(const FileDialog &d)
{
    return fileDialog(Kind::OpenFile, d);
}

std::optional<QString> ScriptedPrompt::saveFile(const FileDialog &d)
{
    return fileDialog(Kind::SaveFile, d);
}

std::optional<QString> ScriptedPrompt::folder(const QString &title, const QString &startFolder)
{
    Request r;
    r.kind = Kind::Folder;
    r.title = title;
    r.directory = startFolder;
    // The same sequence as in fileDialog(): position first, then take(), then the outcome.
    const std::size_t index = m_requests.size();
    const std::optional<Answer> a = take(r);
    std::optional<QString> result = a ? a->path : std::nullopt;
    if (index < m_requests.size())
        m_requests[index].cancelled = !result;
    return result;
}

// This request has no title, so an unexpected one is reported with empty quotes after the dialog's
// kind.
std::optional<std::uint32_t> ScriptedPrompt::colour(std::uint32_t initial)
{
    Request r;
    r.kind = Kind::Colour;
    r.colour = initial;
    const std::size_t index = m_requests.size();
    const std::optional<Answer> a = take(r);
    std::optional<std::uint32_t> result = a ? a->colour : std::nullopt;
    // Tests whether a value is present, not what it is, so a chosen colour of 0 does not count as
    // cancelled.
    if (index < m_requests.size())
        m_requests[index].cancelled = !result;
    return result;
}

std::optional<Prompt::FontChoice> ScriptedPrompt::font(const FontChoice &initial)
{
    Request r;
    r.kind = Kind::Font;
    r.font = initial;
    const std::size_t index = m_requests.size();
    const std::optional<Answer> a = take(r);
    // A cancelled dialog gives nullopt, not the initial font, which is kept only in the record.
    std::optional<FontChoice> result = a ? a->font : std::nullopt;
    if (index < m_requests.size())
        m_requests[index].cancelled = !result;
    return result;
}

} // namespace halvane::test
