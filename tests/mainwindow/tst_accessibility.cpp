// What a screen reader finds: every control a person can focus in the main window (all its pages,
// the group editor among them), the connection dialog (each mode) and the "Select Group" window
// has a name, read through QAccessible as the Linux accessibility bridge reads it. A combo box
// counts as named only through a label that names it (on Linux its name is its current text), and
// tree nodes say what they are and whether they are marked. The SMS window of a port, too.
#include "controls/ui/uctoolbar.h"
#include "link/consolecore.h"
#include "link/ui/frmconnectionselect.h"
#include "link/consolecore.h"
#include "mainwindow/grouptrees.h"
#include "link/consolecore.h"
#include "mainwindow/ui/frmprigroups.h"
#include "mainwindow/backupwizard.h"
#include "mainwindow/ui/frmbackup.h"
#include "mainwindow/ui/frmfileload.h"
#include "mainwindow/ui/frmpsw.h"
#include "mainwindow/ui/frmselectgroup.h"
#include "mainwindow/ui/groupeditorpage.h"
#include "mainwindow/ui/grouptreeview.h"
#include "mainwindow/ui/pages_groups.h"
#include "mainwindow/ui/pages_ports.h"
#include "model/gatewaydata.h"
#include "model/groups.h"
#include "model/grouptree.h"
#include "monitor/dtmf.h"
#include "monitor/monitorform.h"
#include "monitor/ui/dialler.h"
#include "monitor/ui/frmcolors.h"
#include "monitor/ui/frmsimstatus.h"
#include "monitor/ui/frmstatics.h"
#include "monitor/ui/timetablechart.h"
#include "records/callrecords.h"
#include "records/ui/frmsms.h"
#include "support/faketransport.h"
#include "support/manualtimer.h"
#include "support/programstate.h"
#include "support/scriptedprompt.h"
#include "support/temphome.h"
#include "support/windowrig.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QAccessible>
#include <QComboBox>
#include <QtTest>

using namespace halvane;
using namespace halvane::test;

namespace {

QString describe(const QWidget *w)
{
    QStringList chain;
    for (const QWidget *p = w; p && chain.size() < 4; p = p->parentWidget())
        chain << QString::fromLatin1(p->metaObject()->className()) + u'#' + p->objectName();
    return chain.join(QStringLiteral(" < "));
}

// The name a screen reader announces for the control, or an empty text.
QString announcedName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    if (!iface)
        return {};
    QString label;
    for (const auto &[other, relation] : iface->relations(QAccessible::Label)) {
        if (other && !other->text(QAccessible::Name).trimmed().isEmpty())
            label = other->text(QAccessible::Name).trimmed();
    }
    // A combo box's name on Linux is its current text: only a label names it.
    if (iface->role() == QAccessible::ComboBox)
        return label;
    const QString name = iface->text(QAccessible::Name).trimmed();
    return name.isEmpty() ? label : name;
}

// Every control of the window (shown or not: hidden pages, frames of other modes) that a person
// can focus, without a name.
QStringList unnamedControls(QWidget *window)
{
    QStringList missing;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // Buttons count whether or not they take the focus (a toolbar's do not).
        const bool control = w->focusPolicy() != Qt::NoFocus || qobject_cast<QAbstractButton *>(w);
        if (w->window() != window || !control || w->focusProxy())
            continue;
        // A spin box's own text field is announced as the spin box.
        if (w->objectName() == QLatin1String("qt_spinbox_lineedit"))
            continue;
        if (announcedName(w).isEmpty())
            missing << describe(w);
    }
    return missing;
}

// The combo boxes of the window given an accessible name that no label carries: on Linux that
// name is never read (a screen reader would announce a frame's title, or nothing, instead).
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
            gaps << describe(c) + QStringLiteral(" \"") + wanted + u'"';
    }
    return gaps;
}

enum ComboNames { AnyName, CombosByLabel };

// The controls of the window without a name, one line each; with CombosByLabel also the combo
// boxes that no label names.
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
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
