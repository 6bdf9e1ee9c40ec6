/*
 * Shows a modal box with a painted banner above a read-only text and a Close button. showAbout
 * creates the box, fills it with the text made from the system version and waits in exec until it
 * is closed. The constructor keeps the widgets below the banner strip and paintEvent draws into
 * it, so both depend on kBannerHeight.
 */
#include "mainwindow/ui/frmabout.h"

#include "mainwindow/startup.h"
#include "mainwindow/ui/dialogframe.h"
#include "mainwindow/ui/frmsplash.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace halvane {

namespace {

// With this fixed ratio the window's 6930 x 4965 twips become 462 x 331 pixels, whatever the
// screen's resolution.
constexpr int kTwipsPerPixel = 15;
constexpr int kBannerHeight = 84;
// The banner's two lines.
const char *const kBannerTitle = "Halvane";
const char *const kBannerSubtitle = "Gateway management console";

} // namespace

FrmAbout::FrmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(consoleIcon());
    setModal(true);
    // The banner is painted: its texts reach assistive technology as the window's description.
    setAccessibleDescription(QLatin1String(kBannerTitle) + QStringLiteral(". ") + QLatin1String(kBannerSubtitle));
    // 6930 x 4965 twips.
    setFixedSize(6930 / kTwipsPerPixel, 4965 / kTwipsPerPixel);

    auto *layout = new QVBoxLayout(this);
    // The top margin is 84 + 12 = 96 pixels, which keeps the text box clear of the banner.
    layout->setContentsMargins(14, kBannerHeight + 12, 14, 12);
    layout->setSpacing(10);

    txtAbout_ = new QTextEdit(this);
    txtAbout_->setObjectName(QStringLiteral("txtAbout"));
    txtAbout_->setAccessibleName(QStringLiteral("Version information"));
    txtAbout_->setReadOnly(true);
    txtAbout_->setAcceptRichText(false);
    txtAbout_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAbout_->setFrameShape(QFrame::StyledPanel);
    QFont f(QStringLiteral("Arial"), 12);
    f.setStyleHint(QFont::SansSerif);
    txtAbout_->setFont(f);
    layout->addWidget(txtAbout_, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    cmdClose_->setMinimumWidth(96);
    // Close ends the dialog through reject, just as Esc does.
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cmdClose_);
    layout->addLayout(buttons);

    // Centred on the screen, wherever the main window was moved to.
    centreOnScreen(this, parent);
}

void FrmAbout::setAboutText(const QString &text)
{
    text_ = text;
    // Only the shown copy is changed; text_ keeps the text as given. "A\r\nB\r\n" becomes "A\nB",
    // so no empty line is left at the end.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    txtAbout_->setPlainText(shown);
    // Every line centred.
    QTextCursor c(txtAbout_->document());
    // The format reaches only the paragraphs selected now, so this has to follow setPlainText,
    // which replaces them.
    c.select(QTextCursor::Document);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    bf.setTopMargin(2);
    bf.setBottomMargin(2);
    c.mergeBlockFormat(bf);
}

void FrmAbout::showAbout(QWidget *parent, const QString &systemVersion)
{
    // The pointer deletes the box when exec returns; otherwise it would live on as a child of
    // parent until that is destroyed.
    auto box = std::make_unique<FrmAbout>(parent);
    box->setAboutText(startup::aboutText(systemVersion));
    box->exec();
}

void FrmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect banner(0, 0, width(), kBannerHeight);
    QLinearGradient g(banner.topLeft(), banner.topRight());
    g.setColorAt(0, QColor(0x21, 0x4f, 0x8f));
    g.setColorAt(1, QColor(0x12, 0x2c, 0x52));
    p.fillRect(banner, g);
    const int emblem = 56;
    // The emblem stands (84 - 56) / 2 = 14 pixels from the top, and the pixel ratio is passed on
    // for scaled screens.
    p.drawPixmap(QPoint(18, (kBannerHeight - emblem) / 2), consoleEmblem(emblem, devicePixelRatioF()));
    p.setPen(Qt::white);
    QFont tf = font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.45);
    p.setFont(tf);
    // The text starts at 18 + 56 + 16 = 90 and is 462 - 106 = 356 wide, which leaves 16 pixels at
    // the right.
    const QRect textArea(18 + emblem + 16, 0, width() - emblem - 50, kBannerHeight);
    // The title sits on the bottom of a 44 pixel strip and the subtitle starts at 48, so 4 pixels
    // part them.
    p.drawText(QRect(textArea.left(), 0, textArea.width(), kBannerHeight / 2 + 2), Qt::AlignLeft | Qt::AlignBottom,
               QLatin1String(kBannerTitle));
    // A fresh copy of the dialog's font drops the title's bold and larger size.
    QFont sf = font();
    p.setFont(sf);
    p.setPen(QColor(255, 255, 255, 210));
    p.drawText(QRect(textArea.left(), kBannerHeight / 2 + 6, textArea.width(), kBannerHeight / 2 - 6),
               Qt::AlignLeft | Qt::AlignTop,
               QLatin1String(kBannerSubtitle));
}

} // namespace halvane
