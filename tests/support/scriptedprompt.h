// ScriptedPrompt: a Prompt for tests. It records every box and dialog that the code under test
// opens and answers each from a queue of scripted answers, in order.
//
//     ScriptedPrompt prompt;                       // installed until it goes out of scope
//     prompt.answer(Prompt::Retry).answer(Prompt::Cancel);
//     runTheWrite();
//     QCOMPARE(prompt.count(), 2);
//     QCOMPARE(prompt.at(0).title, QStringLiteral("Port 1"));
//     QVERIFY(prompt.allAnswered());
//
// A box or dialog for which no fitting answer is queued is an unexpected prompt: it is recorded
// in unexpected(), answered as the silent prompt would (the box's default button, a cancelled
// dialog) and, while strict (the default), fails the running test through QTest::qFail. An
// answer that does not fit the request (a button for a file dialog, a button the box does not
// show) is unexpected as well and stays queued.
#pragma once

#include "model/prompt.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace halvane::test {

class ScriptedPrompt : public Prompt {
public:
    enum class Kind { Message, OpenFile, SaveFile, Folder, Colour, Font };

    // One box or dialog as the code under test asked for it, and what it got.
    struct Request {
        Kind kind = Kind::Message;
        // Message boxes: the values as given (title empty when the caller gave none).
        QString text;
        QString title;              // also the title of file and folder dialogs
        Icon icon = Icon::None;
        Buttons buttons = NoButton;
        Button defaultButton = NoButton;
        // File dialogs (folder: directory is the start folder).
        QString directory;
        QString fileName;
        QString filter;
        QString defaultSuffix;
        // Colour and font dialogs: the initial choice.
        std::uint32_t colour = 0;
        FontChoice font;
        // modalDepth() while the box was open (1 unless boxes are nested).
        int depth = 0;
        // The window the box opened over: the one a BoxesOver scope names, else the active one.
        QString window;
        // The answer given.
        Button answeredButton = NoButton;
        bool cancelled = false;     // a dialog that got no value
        bool unexpected = false;

        // The title the box showed: its own or the application's.
        QString shownTitle() const;
    };

    using WhileOpen = std::function<void(const Request &)>;

    // Installs itself as the prompt in use; the destructor puts back the previous one.
    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt &) = delete;
    ScriptedPrompt &operator=(const ScriptedPrompt &) = delete;

    // Queue answers. whileOpen (optional) runs while that box is open, inside its ModalScope,
    // before the answer is returned: fire timers or feed lines there to prove re-entry guards.
    ScriptedPrompt &answer(Button button, WhileOpen whileOpen = {});
    // A file, save or folder dialog: a path, or nullopt for Cancel.
    ScriptedPrompt &answerPath(std::optional<QString> path, WhileOpen whileOpen = {});
    ScriptedPrompt &answerColour(std::optional<std::uint32_t> colour, WhileOpen whileOpen = {});
    ScriptedPrompt &answerFont(std::optional<FontChoice> font, WhileOpen whileOpen = {});
    // Cancels the next dialog of any kind (not a message box).
    ScriptedPrompt &cancelDialog(WhileOpen whileOpen = {});

    // Runs for every box while it is open, before the answer's own whileOpen.
    void setWhileOpen(WhileOpen hook);

    // The window that is active now, by a name the test gives it ("main" at first): ownerNow()
    // names it, and a box outside any BoxesOver scope opens over it.
    void setActiveWindow(const QString &name) { m_activeWindow = name; }
    Owner ownerNow() override;

    // Strict (default): an unexpected prompt fails the running test. Not strict: it is only
    // recorded, for tests that let boxes through or check unexpected() themselves.
    void setStrict(bool strict);

    const std::vector<Request> &requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    const Request &at(int i) const { return m_requests.at(std::size_t(i)); }
    const Request &last() const { return m_requests.back(); }
    // The texts of the message boxes, in order.
    QStringList texts() const;
    // One line per unexpected prompt, saying what was asked and why it did not fit.
    QStringList unexpected() const { return m_unexpected; }
    int pending() const { return int(m_answers.size()); }
    bool allAnswered() const { return m_answers.empty(); }
    // Forgets the requests and unexpected prompts (the queued answers stay).
    void clearRecord();

    Button message(const Message &m) override;
    std::optional<QString> openFile(const FileDialog &d) override;
    std::optional<QString> saveFile(const FileDialog &d) override;
    std::optional<QString> folder(const QString &title, const QString &startFolder) override;
    std::optional<std::uint32_t> colour(std::uint32_t initial) override;
    std::optional<FontChoice> font(const FontChoice &initial) override;

    static QString kindName(Kind kind);

private:
    std::optional<QString> fileDialog(Kind kind, const FileDialog &d);
    enum class AnswerKind { Button, Path, Colour, Font, CancelDialog };
    struct Answer {
        AnswerKind kind = AnswerKind::Button;
        Button button = NoButton;
        std::optional<QString> path;
        std::optional<std::uint32_t> colour;
        std::optional<FontChoice> font;
        WhileOpen whileOpen;
    };

    // Records r, takes the fitting answer (or reports the unexpected prompt), runs the hooks
    // inside a ModalScope and returns the answer (nullopt: answer as the silent prompt would).
    std::optional<Answer> take(Request r);
    // Queues a scripted answer with its while-open hook.
    ScriptedPrompt &queue(Answer a, WhileOpen whileOpen);
    bool fits(const Request &r, const Answer &a, QString *why) const;
    void reportUnexpected(Request &r, const QString &why);
    static QString describe(const Request &r);

    std::deque<Answer> m_answers;
    std::vector<Request> m_requests;
    QStringList m_unexpected;
    WhileOpen m_whileOpen;
    QString m_activeWindow = QStringLiteral("main");
    Prompt *m_previous = nullptr;
    bool m_strict = true;
};

} // namespace halvane::test
