#include "mainwindow/ui/qtprompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSpacerItem>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace halvane {

namespace {

// A message box that, when asked to, ignores Escape and the title bar's close button, so a box
// without Cancel can only end with one of its buttons.
class ChoiceBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool mustChoose = false;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (mustChoose && e->key() == Qt::Key_Escape) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent *e) override
    {
        if (mustChoose && clickedButton() == nullptr) {
            e->ignore();
            return;
        }
        QMessageBox::closeEvent(e);
    }
};

struct ButtonMap {
    Prompt::Button ours;
    QMessageBox::StandardButton qt;
};

// In the order the box lays them out for the standard sets.
constexpr ButtonMap kButtons[] = {
    {Prompt::Ok, QMessageBox::Ok},         {Prompt::Abort, QMessageBox::Abort},
    {Prompt::Retry, QMessageBox::Retry},   {Prompt::Ignore, QMessageBox::Ignore},
    {Prompt::Yes, QMessageBox::Yes},       {Prompt::No, QMessageBox::No},
    {Prompt::Cancel, QMessageBox::Cancel},
};

QMessageBox::StandardButton toQt(Prompt::Button b)
{
    for (const ButtonMap &m : kButtons) {
        if (m.ours == b)
            return m.qt;
    }
    return QMessageBox::NoButton;
}

Prompt::Button fromQt(QMessageBox::StandardButton b)
{
    for (const ButtonMap &m : kButtons) {
        if (m.qt == b)
            return m.ours;
    }
    return Prompt::NoButton;
}

QMessageBox::Icon toQt(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information: return QMessageBox::Information;
    case Prompt::Icon::Warning: return QMessageBox::Warning;
    case Prompt::Icon::Critical: return QMessageBox::Critical;
    case Prompt::Icon::Question: return QMessageBox::Question;
    case Prompt::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

// A box or dialog over its owner window, made on the heap: should the owner go while the box is
// open, the box goes with it (its exec returns) and is not destroyed a second time here.
template <class Dialog>
class OwnedDialog {
public:
    template <class... Args>
    explicit OwnedDialog(Args &&...args) : dialog_(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~OwnedDialog() { delete dialog_.data(); }
    OwnedDialog(const OwnedDialog &) = delete;
    OwnedDialog &operator=(const OwnedDialog &) = delete;

    Dialog *operator->() const { return dialog_.data(); }
    Dialog &operator*() const { return *dialog_; }
    // Still there (its owner did not take it along).
    bool alive() const { return !dialog_.isNull(); }
    // Runs the dialog; Rejected when it went while open.
    int exec() { return alive() ? dialog_->exec() : QDialog::Rejected; }

private:
    QPointer<Dialog> dialog_;
};

// Types and icons of the files a file dialog lists, named from the file name alone. Qt's own
// provider reads the start of every file it lists to name its type, and closing that descriptor
// drops every POSIX lock the process holds on the file: SQLite's locks on the open call-record
// database among them, after which another program's connection removes the database's "-wal"
// and the records stored since are lost. Nothing here opens a file.
class NameOnlyIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(Folder);
        const QMimeType type = typeOf(info);
        return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), QFileIconProvider::icon(File)));
    }

    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info); // "Folder" or "Drive", from the name alone
        const QMimeType type = typeOf(info);
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType typeOf(const QFileInfo &info) const { return mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension); }

    QMimeDatabase mimes_;
};

// Qt's own file dialog, never a desktop's: a class of its own keeps Qt from making the desktop's
// in-process dialog for it (which reads the files it lists, as above), even for the moment before
// DontUseNativeDialog is set. Made without a folder: the caller sets the folder once the icon
// provider is in place.
class ConsoleFileDialog : public QFileDialog {
    Q_OBJECT
public:
    ConsoleFileDialog(QWidget *parent, const QString &title, QAbstractFileIconProvider *icons)
        : QFileDialog(parent, title)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        // Set before the event loop runs: the folder model names the types of a folder's files
        // as its listing arrives there.
        setIconProvider(icons);
    }
};

// While a box is open: its owner window, brought to the front again when the box has closed. A
// minimised owner (a queued write's window the operator minimised meanwhile) is shown again before
// its box opens, so the box that blocks every window is never out of sight with it; a window
// that was maximised comes back maximised.
class OwnerScope {
public:
    explicit OwnerScope(QWidget *owner) : owner_(owner)
    {
        if (owner && owner->isVisible() && owner->isMinimized())
            owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
    }
    ~OwnerScope()
    {
        if (owner_ && owner_->isVisible()) {
            owner_->raise();
            owner_->activateWindow();
        }
    }
    OwnerScope(const OwnerScope &) = delete;
    OwnerScope &operator=(const OwnerScope &) = delete;
    QWidget *get() const { return owner_.data(); }

private:
    QPointer<QWidget> owner_;
};

} // namespace

QtPrompt::QtPrompt(QWidget *parent) : m_parent(parent) {}

int QtPrompt::titleBarWidth(const QString &title)
{
    // The title at the application's font, plus the title bar's icon and up to three buttons,
    // each about two lines of text wide. Qt's own allowance (50 pixels) leaves a short title
    // like "halvane" cut to "ha...ne" under most window managers.
    const QFontMetrics fm(QApplication::font());
    return fm.horizontalAdvance(title) + 8 * fm.height();
}

void QtPrompt::setParentWidget(QWidget *parent)
{
    m_parent = parent;
}

QWidget *QtPrompt::parentWidget() const
{
    return m_parent.data();
}

namespace {

// A window as the Qt prompt hands it to code without widgets.
struct WidgetWindow final : Prompt::Window {
    explicit WidgetWindow(QWidget *w) : window(w) {}
    QPointer<QWidget> window;
};

} // namespace

Prompt::Owner QtPrompt::ownerNow()
{
    QWidget *owner = ownerWindow();
    return owner ? std::make_shared<const WidgetWindow>(owner) : nullptr;
}

QWidget *QtPrompt::ownerWindow() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // A box of a run another window started (a queued write) opens over that window while it is
    // still shown, whichever window is active now.
    if (const auto *recorded = dynamic_cast<const WidgetWindow *>(scopedOwner().get())) {
        if (QWidget *w = recorded->window.data(); w && w->isVisible())
            return w;
    }
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return m_parent.data();
}

QString QtPrompt::displayText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Prompt::Button QtPrompt::message(const Message &m)
{
    // The owner is chosen before this box counts as open.
    OwnerScope owner(ownerWindow());
    ModalScope open;
    OwnedDialog<ChoiceBox> box(owner.get());
    box->setWindowTitle(titleOr(m.title));
    box->setIcon(toQt(m.icon));
    // Texts come from the gateway and from files: never let them be taken as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(m.text));

    const Buttons set = buttonSetOf(m);
    for (const ButtonMap &b : kButtons) {
        if (set & b.ours)
            box->addButton(b.qt);
    }
    box->setDefaultButton(toQt(defaultButtonOf(m)));
    // The box sizes itself to its text; a short text must not leave its title cut. A row of the
    // box's grid that holds only a spacer gives the layout that minimum width.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        grid->addItem(new QSpacerItem(titleBarWidth(box->windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    const Button onClose = closeButtonOf(m);
    if (onClose == NoButton)
        box->mustChoose = true;
    else
        box->setEscapeButton(box->button(toQt(onClose)));

    box.exec();
    const Button chosen = box.alive() ? fromQt(box->standardButton(box->clickedButton())) : NoButton;
    if (chosen != NoButton)
        return chosen;
    return onClose != NoButton ? onClose : defaultButtonOf(m);
}

std::optional<QString> QtPrompt::fileDialog(const FileDialog &d, bool save)
{
    // The owner is chosen before this box counts as open.
    OwnerScope owner(ownerWindow());
    ModalScope open;
    NameOnlyIcons icons; // outlives the dialog
    OwnedDialog<ConsoleFileDialog> dialog(owner.get(), d.title, &icons);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers ask their own "already exists" question where one is wanted.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!d.filter.isEmpty())
        dialog->setNameFilter(d.filter);
    if (!d.directory.isEmpty())
        dialog->setDirectory(d.directory);
    if (!d.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(d.defaultSuffix);
    if (!d.fileName.isEmpty()) {
        dialog->selectFile(d.directory.isEmpty() ? d.fileName : QDir(d.directory).filePath(d.fileName));
    }
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}

std::optional<QString> QtPrompt::openFile(const FileDialog &d)
{
    return fileDialog(d, false);
}

std::optional<QString> QtPrompt::saveFile(const FileDialog &d)
{
    return fileDialog(d, true);
}

std::optional<QString> QtPrompt::folder(const QString &title, const QString &startFolder)
{
    // The owner is chosen before this box counts as open.
    OwnerScope owner(ownerWindow());
    ModalScope open;
    NameOnlyIcons icons; // outlives the dialog
    OwnedDialog<ConsoleFileDialog> dialog(owner.get(), title, &icons);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (!startFolder.isEmpty())
        dialog->setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

QColor QtPrompt::toQColor(std::uint32_t value)
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

std::uint32_t QtPrompt::fromQColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) | (std::uint32_t(rgb.blue()) << 16);
}

std::optional<std::uint32_t> QtPrompt::colour(std::uint32_t initial)
{
    // The owner is chosen before this box counts as open.
    OwnerScope owner(ownerWindow());
    ModalScope open;
    OwnedDialog<QColorDialog> dialog(toQColor(initial), owner.get());
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return std::nullopt;
    const QColor chosen = dialog->selectedColor();
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

std::optional<Prompt::FontChoice> QtPrompt::font(const FontChoice &initial)
{
    // The owner is chosen before this dialog counts as open.
    OwnerScope owner(ownerWindow());
    ModalScope open;
    QFont start;
    if (!initial.name.isEmpty())
        start.setFamily(initial.name);
    if (initial.size > 0)
        start.setPointSizeF(initial.size);
    start.setBold(initial.bold);
    start.setItalic(initial.italic);
    start.setUnderline(initial.underline);
    start.setStrikeOut(initial.strikeOut);

    OwnedDialog<QFontDialog> dialog(start, owner.get());
    if (dialog.exec() != QDialog::Accepted || !dialog.alive())
        return std::nullopt;
    const QFont chosen = dialog->selectedFont();
    FontChoice result;
    result.name = chosen.family();
    result.size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : initial.size;
    result.bold = chosen.bold();
    result.italic = chosen.italic();
    result.underline = chosen.underline();
    result.strikeOut = chosen.strikeOut();
    return result;
}

} // namespace halvane

#include "qtprompt.moc"
