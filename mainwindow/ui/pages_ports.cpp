#include "mainwindow/ui/pages_ports.h"

#include "mainwindow/ui/grouptreeview.h"
#include "model/gatewaydata.h"
#include "mainwindow/grouptrees.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// The tree's width on the page: room for "Ports(32)" two levels down and the port list.
constexpr int kTreeWidth = 230;
constexpr int kIconSize = 32;

QLabel *centredLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

ShownNode describeShownNode(const QString &sKey, const std::vector<std::int16_t> &andx, const QString &groupCaption)
{
    if (andx.size() < 2)
        return {};
    const int a = andx[0];
    const int b = andx[1];
    const int c = andx.size() > 2 ? andx[2] : 0;

    const bool port = sKey == u"MOD" || sKey == u"CDM" || sKey == u"ERR" || sKey == u"SIM";
    if (port) {
        if (a < 1 || a > kCards || b < 1 || b > kModulesPerCard)
            return {};
        const QString where = QStringLiteral("card %1, module %2").arg(a).arg(b);
        const QString name = QStringLiteral("Port ") + QString::number((a - 1) * kModulesPerCard + b);
        if (sKey == u"MOD")
            return {name, QStringLiteral("GSM module: ") + where};
        if (sKey == u"CDM")
            return {name, QStringLiteral("CDMA module: ") + where};
        if (sKey == u"ERR")
            return {name, QStringLiteral("No module: ") + where};
        if (c < 1 || c > kSimsPerModule)
            return {};
        return {name + QStringLiteral(", SIM ") + QString::number(c),
                QStringLiteral("SIM card: ") + where + QStringLiteral(", SIM ") + QString::number(c)};
    }

    // Group nodes carry the group number in their first two digits.
    const int group = a * 10 + b;
    if (group < 1 || group > nodekey::kMaxGroups)
        return {};
    const QString name = groupCaption.isEmpty() ? QStringLiteral("Group ") + QString::number(group) : groupCaption;
    if (sKey == u"SMM") {
        if (c < 1 || c > kSimsPerModule)
            return {};
        return {name, QStringLiteral("SIM %1 of every port in the group").arg(c)};
    }
    if (sKey == u"MDD")
        return {name, QStringLiteral("Port settings of every port in the group")};
    return {};
}

PortsPage::PortsPage(GroupTrees &trees, QWidget *parent)
    : MainPageBase(0, tr("Ports and SIMs"),
                   tr("The tree of ports, SIMs and groups, with the settings of the selected port or SIM."),
                   parent),
      trees_(trees)
{
    removePlaceholder();
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    body()->addLayout(row, 1);

    // The tree column: the backup wizard's button above the tree.
    auto *treeColumn = new QVBoxLayout;
    treeColumn->setSpacing(6);
    cmdBackup_ = new QPushButton(QStringLiteral("Backup \\ Restore"), this);
    cmdBackup_->setObjectName(QStringLiteral("cmdBackup"));
    cmdBackup_->setFixedWidth(kTreeWidth);
    cmdBackup_->setEnabled(false);
    treeColumn->addWidget(cmdBackup_);
    panel_ = new PortTreePanel(trees, this);
    panel_->setFixedWidth(kTreeWidth);
    treeColumn->addWidget(panel_, 1);
    row->addLayout(treeColumn);

    // The place of the port and SIM settings frames.
    settings_ = new QFrame(this);
    settings_->setObjectName(QStringLiteral("framPortSettings"));
    settings_->setFrameShape(QFrame::StyledPanel);
    settings_->setFrameShadow(QFrame::Sunken);
    auto *column = new QVBoxLayout(settings_);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    column->addStretch(2);
    auto *icon = centredLabel(settings_, "imgShownNode");
    column->addWidget(icon);
    title_ = centredLabel(settings_, "lblShownNode");
    {
        QFont f = title_->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        title_->setFont(f);
    }
    column->addWidget(title_);
    detail_ = centredLabel(settings_, "lblShownDetail");
    column->addWidget(detail_);
    column->addSpacing(14);
    auto *note = centredLabel(settings_, "placeholderNote");
    note->setText(tr("The port and SIM settings are not available in this version."));
    note->setEnabled(false); // drawn in the muted text colour
    column->addWidget(note);
    column->addStretch(3);
    row->addWidget(settings_, 1);

    icon_ = icon;
}

void PortsPage::fillPortChooser(const QStringList &names)
{
    panel_->fillPortChooser(names);
}

void PortsPage::ShowData(const QString &sKey, const std::vector<std::int16_t> &andx)
{
    QString caption;
    if ((sKey == u"SMM" || sKey == u"MDD") && andx.size() >= 2)
        caption = trees_.tree(0).textOf(QStringLiteral("GRP") + twoDigits(andx[0] * 10 + andx[1]));
    const ShownNode shown = describeShownNode(sKey, andx, caption);
    title_->setText(shown.title);
    detail_->setText(shown.detail);
    const QIcon icon = shown.title.isEmpty() ? QIcon() : treeIcon(sKey);
    icon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
}

QString PortsPage::shownTitle() const
{
    return title_->text();
}

QString PortsPage::shownDetail() const
{
    return detail_->text();
}

} // namespace halvane
