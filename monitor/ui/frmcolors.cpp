/*
 * Builds a fixed-size modal dialog with one named swatch button per colour role and leaves each
 * colour decision to the ColourLegend it owns. A click goes to the legend first, and the swatches
 * are then repainted from what the legend holds, so the buttons keep no colour of their own. Save
 * and Cancel end the dialog, while Default only repaints and leaves it open. The dialog lives for
 * a single showing.
 */
#include "monitor/ui/frmcolors.h"

#include "controls/ui/screenfit.h"
#include "controls/ui/shownvalue.h"
#include "monitor/monitorform.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace halvane {

namespace {

// Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0xFF8000 gives
// rgb(0,128,255). Bits above the low 24 are ignored.
QString cssColour(std::uint32_t c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

} // namespace

FrmColors::FrmColors(MonitorForm &monitor, QWidget *parent) : QDialog(parent), legend_(monitor)
{
    setObjectName(QStringLiteral("frmColors"));
    setWindowTitle(QStringLiteral("Color Legend"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // Null when no window of the application is active; the dialog then keeps its default icon.
    if (QWidget *main = QApplication::activeWindow())
        setWindowIcon(main->windowIcon());
    // The legend alone is white: the colour dialog it opens is its child and keeps its own look.
    setStyleSheet(QStringLiteral("QDialog#frmColors { background: white; }"));

    auto *column = new QVBoxLayout(this);
    auto *hint = new QLabel(ColourLegend::hint(), this);
    column->addWidget(hint);
    auto *rows = new QGridLayout;
    // The index i ties a row together: its label, its button, its entry in swatches_ and the role
    // handed to the legend.
    for (int i = 0; i < CellColours::kRoles; ++i) {
        auto *name = new QLabel(ColourLegend::rowName(i), this);
        name->setObjectName(QStringLiteral("lblName%1").arg(i));
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("lblColor%1").arg(i));
        b->setAccessibleName(ColourLegend::rowName(i) + QStringLiteral(" colour"));
        b->setFixedSize(60, 20);
        name->setBuddy(b);
        // Queued, so the button's click has finished before the legend handles it. The repaint
        // follows in the same slot because the choice may have changed the colour.
        connect(b, &QPushButton::clicked, this, [this, i] {
            legend_.lblColor_Click(i);
            syncSwatches();
        }, Qt::QueuedConnection);
        rows->addWidget(name, i, 0);
        rows->addWidget(b, i, 1);
        swatches_[std::size_t(i)] = b;
    }
    column->addLayout(rows);

    auto *buttons = new QHBoxLayout;
    cmdSave_ = new QPushButton(QStringLiteral("Save"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdDefault_ = new QPushButton(QStringLiteral("Default"), this);
    cmdDefault_->setObjectName(QStringLiteral("cmdDefault"));
    cmdClose_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdDefault_);
    buttons->addWidget(cmdClose_);
    column->addLayout(buttons);

    // The legend saves before accept() ends the modal loop, after which showLegend destroys both.
    connect(cmdSave_, &QPushButton::clicked, this, [this] {
        legend_.cmdSave_Click();
        accept();
    }, Qt::QueuedConnection);
    connect(cmdDefault_, &QPushButton::clicked, this, [this] {
        legend_.cmdDefault_Click();
        syncSwatches();
    });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);

    // Needs every entry of swatches_ filled, as syncSwatches dereferences them all unchecked.
    syncSwatches();
    // Measured last, once the layouts hold all their widgets; larger fonts can widen the dialog
    // beyond 226 x 242 but never shrink it below.
    setFixedSize(sizeHint().expandedTo(QSize(226, 242)));
}

void FrmColors::syncSwatches()
{
    for (int i = 0; i < CellColours::kRoles; ++i) {
        swatches_[std::size_t(i)]->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid black; }"
                                                                "QPushButton:focus { border: 2px dotted black; }")
                                                     .arg(cssColour(legend_.swatch(i))));
        // The colour a swatch shows is told in words too.
        changeAccessibleDescription(swatches_[std::size_t(i)], colourWords(legend_.swatch(i)));
    }
}

void FrmColors::showLegend(MonitorForm &monitor, QWidget *parent)
{
    FrmColors d(monitor, parent);
    // Over its owner, kept inside the screen's available area.
    if (parent)
        placeOnScreen(&d, parent->screen(), parent->frameGeometry().center());
    d.exec();
}

} // namespace halvane
