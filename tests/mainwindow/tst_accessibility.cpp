// What a screen reader finds: every control a person can focus in the main window (all its pages,
// the group editor among them), the connection dialog (each mode) and the "Select Group" window
// has a name, read through QAccessible as the Linux accessibility bridge reads it. A combo box is
// named by the entry it shows, as Qt names it on Linux, and counts as named only with a label it
// is labelled by; tree nodes say what they are and whether they are marked. The SMS window of a
// port, too.
#include "controls/ui/uctoolbar.h"
#include "link/consolecore.h"
#include "link/coolprogressbar.h"
#include "link/statusprogress.h"
#include "link/ui/ucprogress.h"
#include "link/ui/frmconnectionselect.h"
#include "link/ui/coolprogresswidget.h"
#include "mainwindow/grouptrees.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/forwardsocket.h"
#include "mainwindow/ui/pages_debug.h"
#include "mainwindow/ui/frmbackup.h"
#include "mainwindow/ui/frmfileload.h"
#include "mainwindow/ui/frmpsw.h"
#include "mainwindow/ui/frmselectgroup.h"
#include "mainwindow/ui/groupeditorpage.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/pages_calls.h"
#include "mainwindow/ui/pages_groups.h"
#include "mainwindow/ui/pages_handset.h"
#include "mainwindow/ui/pages_isdn.h"
#include "mainwindow/ui/pages_ports.h"
#include "mainwindow/ui/pages_routing.h"
#include "mainwindow/ui/pages_system.h"
#include "mainwindow/handsetform.h"
#include "mainwindow/isdnform.h"
#include "mainwindow/routingform.h"
#include "mainwindow/systemform.h"
#include "mainwindow/toolbaractions.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/grouptree.h"
#include "monitor/dtmf.h"
#include "monitor/monitorform.h"
#include "monitor/timetablechart.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmcolors.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/frmstatics.h"
#include "monitor/ui/timetablechart.h"
#include "records/callrecords.h"
#include "records/ui/frmsms.h"
#include "mainwindow/ui/portframe.h"
#include "mainwindow/ui/simframe.h"
#include "support/accessibleevents.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"
#include "support/windowrig.h"
#include "support/windowwalk.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace halvane;
using namespace halvane::test;

namespace {

// The combo boxes of the window given an accessible name that no label carries: a combo box shows
// its entry as its name, so what it is for reaches a screen reader only through the label it is
// labelled by (visible, or a hidden caption); an accessible name of its own would go unheard.
QStringList combosNamedInVain(QWidget *window)
{
    QStringList gaps;
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        const QString wanted = c->accessibleName().trimmed();
        if (wanted.isEmpty())
            continue;
        bool carried = false;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(c);
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            carried = carried || (other && other->text(QAccessible::Name).trimmed() == wanted);
        if (!carried)
            gaps << describeWidget(c) + QStringLiteral(" \"") + wanted + u'"';
    }
    return gaps;
}

// A combo box read by its accessible name alone, with neither its entry nor a list: how a combo
// box named by its label hid its entry from a screen reader.
QAccessibleInterface *entryHidingFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("QComboBox") && object->property("hidesEntry").toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::ComboBox);
    return nullptr;
}

enum ComboNames { AnyName, CombosByLabel };

// The controls of the window without a name, one line each; with CombosByLabel also every combo
// box (focusable or not) without a label.
QStringList namingGaps(QWidget *window, ComboNames combos)
{
    QStringList gaps = unnamedControls(window);
    if (combos == CombosByLabel) {
        for (QComboBox *c : window->findChildren<QComboBox *>()) {
            if (announcedName(c).isEmpty())
                gaps << QStringLiteral("combo box ") + c->objectName();
        }
    }
    return gaps;
}

} // namespace

// Fails the test with the list of the window's naming gaps.
#define VERIFY_NAMED(window, combos)                                                               \
    do {                                                                                           \
        const QStringList gaps = namingGaps(window, combos);                                       \
        QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("\n") + gaps.join(u'\n')));           \
    } while (false)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        GatewayData = GatewayRecord{};
        GroupList.clear();
        SavedGroupList.clear();
    }

    void mainWindowAndGroupEditor()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        QVERIFY(!w.findChildren<GroupEditorPage *>().isEmpty());
        VERIFY_NAMED(&w, AnyName);
        const QStringList inVain = combosNamedInVain(&w);
        QVERIFY2(inVain.isEmpty(), qPrintable(QStringLiteral("\n") + inVain.join(u'\n')));
    }

    // Tree nodes say what their icon shows and whether they are marked.
    void treeNodesDescribeThemselves()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        GatewayData.port(1, 1).Type = QStringLiteral("GSM");
        GatewayData.port(1, 2).Type = QStringLiteral("CDM");
        auto *editorTree = w.findChild<GroupTreeView *>(QStringLiteral("tvGroups1"));
        QVERIFY(editorTree);
        BuildGroupTree(w.groupTrees(), false, 2);
        editorTree->model().setMarked(QStringLiteral("MOD11"), true);

        // The rows a screen reader walks (a tree on a page not shown yet is laid out first).
        const auto descriptions = [](GroupTreeView *tree) {
            tree->doItemsLayout();
            QHash<QString, QString> out;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(tree);
            for (int i = 0; iface && i < iface->childCount(); ++i) {
                if (QAccessibleInterface *cell = iface->child(i))
                    out.insert(cell->text(QAccessible::Name), cell->text(QAccessible::Description));
            }
            return out;
        };
        const QHash<QString, QString> ports = descriptions(w.findChild<GroupTreeView *>(QStringLiteral("tvGroups0")));
        QCOMPARE(ports.value(QStringLiteral("Port 1")), QStringLiteral("GSM module"));
        QCOMPARE(ports.value(QStringLiteral("Port 2")), QStringLiteral("CDMA module"));
        QCOMPARE(ports.value(QStringLiteral("Port 3")), QStringLiteral("No module"));
        const QHash<QString, QString> editor = descriptions(editorTree);
        QCOMPARE(editor.value(QStringLiteral("Port 1")), QStringLiteral("GSM module, marked"));
        QCOMPARE(editor.value(QStringLiteral("Port 2")), QStringLiteral("CDMA module"));

        editorTree->model().setMarked(QStringLiteral("MOD11"), false);
        QCOMPARE(descriptions(editorTree).value(QStringLiteral("Port 1")), QStringLiteral("GSM module"));
    }

    // A node reaches assistive technology complete: when the view announces its row (the model's
    // rows-inserted), it already says what it is, a port holding SIMs as much as an empty slot.
    void treeNodesArriveDescribed()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        auto *ports = w.findChild<GroupTreeView *>(QStringLiteral("tvGroups0"));
        QVERIFY(ports);
        GatewayData.port(1, 1).Type = QStringLiteral("GSM");

        QHash<QString, QString> announced;
        QAbstractItemModel *model = ports->QTreeWidget::model();
        const QMetaObject::Connection watch = connect(
            model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex &parent, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const QModelIndex i = model->index(row, 0, parent);
                    announced.insert(i.data().toString(), i.data(Qt::AccessibleDescriptionRole).toString());
                }
            });
        BuildGroupTree(w.groupTrees(), false, 2);
        disconnect(watch);
        QCOMPARE(announced.value(QStringLiteral("Port 1")), QStringLiteral("GSM module"));
        QCOMPARE(announced.value(QStringLiteral("Port 2")), QStringLiteral("No module"));
        QCOMPARE(announced.value(QStringLiteral("SIM 1")), QStringLiteral("SIM"));
    }

    // A label showing a value is read by that value; its caption goes in its description.
    void valueLabelsReadTheirValue()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        const auto read = [](QWidget *widget, QAccessible::Text t) {
            return QAccessible::queryAccessibleInterface(widget)->text(t);
        };
        QLabel *total = w.callsPage()->totalLabel();
        total->setText(QStringLiteral("42"));
        QCOMPARE(read(total, QAccessible::Name), QStringLiteral("42"));
        QCOMPARE(read(total, QAccessible::Description), QStringLiteral("Total records:"));

        auto *download = w.callsPage()->findChild<CoolProgressWidget *>(QStringLiteral("ucCDRProg"));
        QVERIFY(download);
        w.core().ucCDRProg.setText(QStringLiteral("Next check will start in 5 min"));
        QCOMPARE(read(download, QAccessible::Name), QStringLiteral("Next check will start in 5 min"));
        QCOMPARE(read(download, QAccessible::Description), QStringLiteral("CDR Downloading progres"));

        w.setUpdateStatus(QStringLiteral("Master Updating 40%"));
        auto *status = w.systemPage()->findChild<QLabel *>(QStringLiteral("lblUpdateStatus"));
        QVERIFY(status);
        QCOMPARE(read(status, QAccessible::Name), QStringLiteral("Master Updating 40%"));

        // No label of any page says something else than it shows.
        for (int page = 0; page < PageCount; ++page) {
            w.ShowMenuFrame(page);
            w.show();
            QCOMPARE(hiddenValues(&w), QStringList());
        }
    }

    // A field's value is what it shows, however the text got there: here an assistive tool sets
    // it, and the form behind the field takes it as it would take typing.
    void fieldsTakeTextsSetByAssistiveTools()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        const auto setByTool = [](QLineEdit *box, const QString &text) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
            QVERIFY(iface);
            iface->setText(QAccessible::Value, text);
            QCOMPARE(box->text(), text);
        };
        setByTool(w.systemPage()->hoursBox(), QStringLiteral("7"));
        QCOMPARE(w.systemPage()->form().hours(), QStringLiteral("7"));
        setByTool(w.systemPage()->firmwarePathBox(), QStringLiteral("firmware/gw.hex"));
        setByTool(w.handsetPage()->numberBox(), QStringLiteral("5551234"));
        QCOMPARE(w.handsetPage()->form().number(), QStringLiteral("5551234"));
        setByTool(w.isdnPage()->localNumberBox(), QStringLiteral("4412"));
        QCOMPARE(w.isdnPage()->form().values().localNumber, QStringLiteral("4412"));
        setByTool(w.routingPage()->waitTimeBox(), QStringLiteral("12"));
        QCOMPARE(w.routingPage()->form().waitTime(), QStringLiteral("12"));

        BackupWizard wizard(w.core());
        FrmBackup backup(wizard);
        setByTool(backup.backupPathBox(), QStringLiteral("backups/gateway.bak"));
        QCOMPARE(wizard.backupPath, QStringLiteral("backups/gateway.bak"));
        setByTool(backup.restorePathBox(), QStringLiteral("backups/old.bak"));
        QCOMPARE(wizard.restorePath, QStringLiteral("backups/old.bak"));
        FrmFileload loader(w.core());
        setByTool(loader.pathBox(), QStringLiteral("macros/commands.txt"));
        QCOMPARE(loader.form().path, QStringLiteral("macros/commands.txt"));

        // The calls page's column list: a whole column name set by the tool fills the value list.
        QComboBox *field = w.callsPage()->fieldList();
        setByTool(field->lineEdit(), QStringLiteral("Port"));
        QCOMPARE(w.callsPage()->valueList()->count(), 1); // the blank entry: no call stored yet
    }

    // A gain slider is read by the text of its scale under the handle, from the scale's first text
    // to its last; a value a tool sets moves the handle to the nearest text.
    void gainSlidersReadTheirScale_data()
    {
        QTest::addColumn<int>("slider"); // 0, 1: first make's TX, RX; 2, 3: second make's
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("setByTool");
        QTest::addColumn<int>("movedTo");
        QTest::addRow("first make, TX in the middle") << 0 << 3 << "0" << -3.0 << 3.0 << 1.0 << 4;
        QTest::addRow("first make, RX at its left end") << 1 << 0 << "-6" << -6.0 << 6.0 << 3.0 << 4;
        QTest::addRow("second make, TX at its right end") << 2 << 4 << "+3" << -25.0 << 3.0 << -17.0 << 2;
        QTest::addRow("second make, RX") << 3 << 1 << "-20" << -25.0 << -3.0 << -100.0 << 0;
    }
    void gainSlidersReadTheirScale()
    {
        QFETCH(int, slider);
        QFETCH(int, position);
        QFETCH(QString, shown);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, setByTool);
        QFETCH(int, movedTo);
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        QString mask = QStringLiteral("65535"); // a login with every right: the page is enabled
        w.connection().rights().applyLoginMask(mask);
        PortFrame *frame = w.portsPage()->portFrame();
        QSlider *s = std::array<QSlider *, 4>{frame->txSlider(), frame->rxSlider(), frame->txSeSlider(),
                                              frame->rxSeSlider()}[std::size_t(slider)];
        s->setValue(position);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(s);
        QCOMPARE(iface->text(QAccessible::Value), shown);
        QAccessibleValueInterface *value = iface->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble(), shown.toDouble());
        QCOMPARE(value->minimumValue().toDouble(), minimum);
        QCOMPARE(value->maximumValue().toDouble(), maximum);
        value->setCurrentValue(setByTool);
        QCOMPARE(s->value(), movedTo);
    }

    // The system page's date is read as its text (a date is no number, so no number is offered
    // for it), also through the text interface a screen reader reads a field's characters by,
    // and it is edited through the editable text interface as the keyboard edits it.
    void dateReadAsShown()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        auto *date = w.systemPage()->findChild<QDateEdit *>(QStringLiteral("dtpDate"));
        QVERIFY(date);
        date->setDate(QDate(2024, 3, 9));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(date);
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("09/03/2024"));
        QVERIFY(!iface->valueInterface());

        QString mask = QStringLiteral("65535"); // a login with every right: the page is enabled
        w.connection().rights().applyLoginMask(mask);
        date->setDate(QDate(2026, 12, 17));
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 10);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("17/12/2026"));
        QCOMPARE(text->text(3, 5), QStringLiteral("12"));
        QAccessibleEditableTextInterface *editable = iface->editableTextInterface();
        QVERIFY(editable);
        editable->replaceText(0, 2, QStringLiteral("18"));
        QCOMPARE(date->date(), QDate(2026, 12, 18));
    }

    // A combo box is read as Qt reads it on Linux: named by the entry it shows and labelled by the
    // label beside it (a screen reader says "label, entry, combo box"), its list naming its entries
    // and a new choice told. The firmware page's controller (a hidden caption: no label stands
    // beside it), the handset page's port, the calls page's filter column (editable: its text box
    // holds the entry too).
    void combosReadTheirLabelAndEntry_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("entry");
        QTest::newRow("firmware controller") << "cmbBTLMcu" << "Controller to boot-load" << 1 << "CARD: 1 ,MCU: 1";
        QTest::newRow("handset port") << "cmbHSTPorts" << "Select the port that you want to test :" << 6 << "Port 7";
        QTest::newRow("calls filter column") << "txtBundleLoading3" << "Filter column :" << 2 << "SIM";
    }
    void combosReadTheirLabelAndEntry()
    {
        QFETCH(QString, box);
        QFETCH(QString, label);
        QFETCH(int, chosen);
        QFETCH(QString, entry);
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        (void)w.systemPage(); // pages built when first reached
        (void)w.callsPage();
        auto *combo = w.findChild<QComboBox *>(box);
        QVERIFY(combo);
        combo->setCurrentIndex(chosen);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(combo);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        // Labelled by its label (and by the titled group box it sits in, as Qt reads a group's title).
        QStringList labels;
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        QVERIFY2(labels.contains(label), qPrintable(labels.join(u'|')));
        QCOMPARE(iface->text(QAccessible::Name), entry);
        if (combo->isEditable()) {
            QAccessibleInterface *edit = iface->focusChild();
            QVERIFY(edit && edit->textInterface());
            QCOMPARE(edit->textInterface()->text(0, edit->textInterface()->characterCount()), entry);
        }
        // Its list, its first child, names every entry.
        QAccessibleInterface *list = iface->child(0);
        QVERIFY(list);
        QCOMPARE(iface->indexOfChild(list), 0);
        QStringList named;
        for (int k = 0; k < list->childCount(); ++k)
            named << list->child(k)->text(QAccessible::Name);
        QStringList offered;
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        QCOMPARE(named, offered);
        // Still a combo box to assistive tools: its action opens the list.
        QAccessibleActionInterface *actions = iface->actionInterface();
        QVERIFY(actions && actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        // Another entry chosen is told, and the box is then named by it.
        AccessibleEvents events;
        combo->setCurrentIndex(0);
        QVERIFY2(events.about(combo).contains(QAccessible::ValueChanged), qPrintable(events.describe()));
        QCOMPARE(iface->text(QAccessible::Name), combo->itemText(0));
    }

    // The window walk reads a combo box as a screen reader does: a box labelled by its label and
    // named by its entry is read whole; a box whose only label is the title of its group is
    // unnamed; a box whose entry and list cannot be read is a value not as shown.
    void walkReadsComboBoxes()
    {
        QAccessible::installFactory(entryHidingFactory); // before any box is read
        auto drop = qScopeGuard([] { QAccessible::removeFactory(entryHidingFactory); });
        QWidget window;
        auto *group = new QGroupBox(QStringLiteral("Dial"), &window);
        auto *column = new QVBoxLayout(group);
        // Qt reads a box as it is made (its first entry is told), so the reading is chosen first.
        const auto combo = [group, column](const char *name, const QString &label, bool hidesEntry = false) {
            auto *c = new QComboBox(group);
            c->setObjectName(QLatin1String(name));
            c->setProperty("hidesEntry", hidesEntry);
            c->addItems({QStringLiteral("MASTER"), QStringLiteral("CARD: 1 ,MCU: 1")});
            if (!label.isEmpty()) {
                auto *l = new QLabel(label, group);
                l->setBuddy(c);
                column->addWidget(l);
            }
            column->addWidget(c);
            return c;
        };
        combo("labelled", QStringLiteral("Controller :"));
        QComboBox *unlabelled = combo("unlabelled", QString());
        QComboBox *hiding = combo("hiding", QStringLiteral("Controller :"), true);
        hiding->setAccessibleName(QStringLiteral("Controller"));
        (new QVBoxLayout(&window))->addWidget(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(unnamedControls(&window), QStringList{describeWidget(unlabelled)});
        const QStringList values = valuesNotAsShown(&window);
        QCOMPARE(values.size(), 2);
        QVERIFY2(values[0].startsWith(describeWidget(hiding)) && values[0].contains(u"\"MASTER\""), qPrintable(values[0]));
        QVERIFY2(values[1].startsWith(describeWidget(hiding)) && values[1].contains(u"CARD: 1 ,MCU: 1"), qPrintable(values[1]));
    }

    // The SIM page's time table reads as lines: each line's box, times and days say which line.
    void timeTableReadsAsLines()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        SimFrame *sim = w.portsPage()->simFrame();
        const auto name = [sim](const QString &objectName) {
            QWidget *c = sim->findChild<QWidget *>(objectName);
            return c ? announcedName(c) : QStringLiteral("no ") + objectName;
        };
        QCOMPARE(name(QStringLiteral("chkTimeIntEnable0")), QStringLiteral("Time table line 1"));
        QCOMPARE(name(QStringLiteral("chkTimeIntEnable3")), QStringLiteral("Time table line 4"));
        QCOMPARE(name(QStringLiteral("txtTimeIntFrom1")), QStringLiteral("Time table line 2, from"));
        QCOMPARE(name(QStringLiteral("txtTimeIntTo2")), QStringLiteral("Time table line 3, to"));
        QCOMPARE(name(QStringLiteral("chkSIMDayOfWk_1_5")), QStringLiteral("Time table line 1, Monday"));
        // The caption it shows stays with it.
        QCOMPARE(sim->findChild<QCheckBox *>(QStringLiteral("chkTimeIntEnable0"))->accessibleDescription(),
                 QStringLiteral("Int_1"));
    }

    // A screen reader hears a clock tick as the new second, from the top strip's clock and the
    // status bar's time; nothing that kept its text is told again.
    void clockTickTellsOnlyWhatChanged()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        w.show();
        w.connection().showClockReport({QStringLiteral("28"), QStringLiteral("12"), QStringLiteral("24"),
                                        QStringLiteral("7"), QStringLiteral("23"), QStringLiteral("58")});
        w.connection().tmrEnableCmd_Timer(2); // the clock's tick
        AccessibleEvents events;
        w.connection().tmrEnableCmd_Timer(2);
        w.connection().tmrEnableCmd_Timer(2);
        QStringList told;
        for (const AccessibleEvents::Event &e : events.all()) {
            if (e.type == QAccessible::NameChanged || e.type == QAccessible::DescriptionChanged)
                told << e.name + u'|' + e.description;
        }
        QCOMPARE(told, (QStringList{"Status bar|Disconnected; 23:58:02 - 24/12/28; Ready", "23:58:02|Gateway time",
                                    "Status bar|Disconnected; 23:58:03 - 24/12/28; Ready", "23:58:03|Gateway time"}));
    }

    // A control drawn again with the same words says nothing: Qt announces every name or
    // description set, the same or not, so only a change may reach it.
    void unchangedWordsAreNotAnnounced_data()
    {
        QTest::addColumn<QString>("control");
        for (const char *control :
             {"status bar", "loading bar", "debug lamp", "legend swatches", "chart and its swatches"})
            QTest::newRow(control) << QString::fromLatin1(control);
    }

    void unchangedWordsAreNotAnnounced()
    {
        QFETCH(QString, control);
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        w.show();
        std::function<void()> redraw;
        std::unique_ptr<FrmColors> legend;
        if (control == u"status bar") {
            StatusProgress &bar = rig.core().ucProgress;
            QVERIFY(!w.statusBarWidget()->accessibleDescription().isEmpty());
            redraw = [&bar] { bar.setPanelText(bar.getPanelText(QStringLiteral("connect"))); };
        } else if (control == u"loading bar") {
            CoolProgressBar &bar = rig.core().prgLoading;
            bar.setText(QStringLiteral("Loading Port 5"));
            redraw = [&bar] { bar.setText(bar.Text()); };
        } else if (control == u"debug lamp") {
            QVERIFY(w.debugPage()->led());
            redraw = [&w] { emit w.forwardSocket().changed(); };
        } else if (control == u"legend swatches") {
            legend = std::make_unique<FrmColors>(w.monitor());
            auto *byDefault = legend->findChild<QPushButton *>(QStringLiteral("cmdDefault"));
            QVERIFY(byDefault);
            redraw = [byDefault] { byDefault->click(); };
        } else {
            QVERIFY(w.monitorWindow()->chartPanel());
            TimeTableChart &chart = w.monitor().chart();
            redraw = [&chart] { chart.drawTimeTable(2); };
        }
        redraw();
        AccessibleEvents events;
        redraw();
        redraw();
        QStringList told;
        for (const AccessibleEvents::Event &e : events.all()) {
            if (e.type == QAccessible::NameChanged || e.type == QAccessible::DescriptionChanged)
                told << e.name + u'|' + e.description;
        }
        QVERIFY2(told.isEmpty(), qPrintable(told.join(u'\n')));
    }

    void connectionDialog()
    {
        TempHome home;
        FrmConnectionSelect d(QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")});
        // The port lists take their names from their labels, in every mode.
        VERIFY_NAMED(&d, CombosByLabel);
    }

    void diallerAndStatisticsWindow()
    {
        ProgramState state;
        TempHome home;
        ScriptedPrompt prompt;
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        SilentTonePlayer player;
        zDial dialler(core, nullptr, &player);
        VERIFY_NAMED(&dialler, CombosByLabel);

        FrmStatics statics(core);
        VERIFY_NAMED(&statics, AnyName);
        // The painted chart tells what it shows.
        auto *chart = statics.findChild<TimeTableChartView *>();
        QVERIFY(chart);
        QVERIFY(QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description).startsWith(
            QStringLiteral("X : Sim active time , Y : Port number. Monday")));
    }

    // The monitor window with every floating part shown, and its colour legend.
    void monitorWindows()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        FrmSimStatus *monitor = w.monitorWindow();
        QVERIFY(monitor);
        // The hosted dialler and chart are walked with the window.
        QVERIFY(monitor->diallerWidget() && monitor->isAncestorOf(monitor->diallerWidget()));
        QVERIFY(monitor->chartPanel() && monitor->isAncestorOf(monitor->chartPanel()));
        VERIFY_NAMED(monitor, CombosByLabel);
        // The port menu's items are named by their captions.
        for (QAction *a : monitor->buildPortMenu(1)->actions())
            QVERIFY(a->isSeparator() || !a->text().isEmpty());

        FrmColors legend(w.monitor());
        VERIFY_NAMED(&legend, AnyName);
    }

    void selectGroupWindow()
    {
        FrmSelectGroup d;
        VERIFY_NAMED(&d, AnyName);
    }

    void passwordsWindow()
    {
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        GatewayData.FeatureMask = QStringLiteral("65535");
        FrmPsw d(core);
        VERIFY_NAMED(&d, AnyName);
    }

    void fileLoaderAndBackupWindows()
    {
        TempHome home;
        ManualTimerFactory timers;
        FakeTransports fakes;
        ConsoleCore core(fakes.factory());
        FrmFileload loader(core);
        VERIFY_NAMED(&loader, AnyName);
        QVERIFY(!announcedName(loader.presetList()).isEmpty());

        BackupWizard wizard(core);
        FrmBackup backup(wizard);
        VERIFY_NAMED(&backup, AnyName);
    }

    void smsWindow()
    {
        TempHome home;
        ManualTimerFactory timers;
        ConsoleCore core;
        CallRecords records(core);
        FrmSMS w(records.sms(), 7);
        VERIFY_NAMED(&w, CombosByLabel);
    }

    // The monitor and an SMS window are windows to assistive technology (a frame, not a plain
    // area), each named by its caption, so a screen reader announces them as they open.
    void monitorAndSmsWindowsAreWindows()
    {
        WindowRig rig;
        FrmPRIGroups &w = rig.openOnFakeLink();
        FrmSimStatus *monitor = w.monitorWindow();
        QVERIFY(monitor);
        AccessibleEvents events;
        monitor->show();
        FrmSMS sms(w.callRecords().sms(), 7);
        sms.show();
        for (QWidget *window : {static_cast<QWidget *>(monitor), static_cast<QWidget *>(&sms)}) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
            QCOMPARE(iface->role(), QAccessible::Window);
            QCOMPARE(iface->text(QAccessible::Name), window->windowTitle());
            QVERIFY2(events.about(window).contains(QAccessible::ObjectShow), qPrintable(events.describe()));
        }
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
