#include "mainwindow/ui/frmsplash.h"

#include "mainwindow/startup.h"
#include "mainwindow/ui/dialogframe.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <vector>

namespace halvane {

namespace {

constexpr int kTwipsPerPixel = 15;

QColor tileTop() { return QColor(0x3a, 0x7b, 0xc8); }
QColor tileBottom() { return QColor(0x1d, 0x4a, 0x86); }

} // namespace

QImage consoleEmblemImage(int size, qreal dpr)
{
    QImage image(QSize(size, size) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0.5, 0.5, size - 1.0, size - 1.0);
    const qreal radius = size * 0.2;
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, tileTop());
    g.setColorAt(1, tileBottom());
    p.setPen(QPen(QColor(0x15, 0x36, 0x63), qMax(1.0, size / 48.0)));
    p.setBrush(g);
    p.drawRoundedRect(tile, radius, radius);

    // The mast: a lattice tower standing on the lower edge, with a lamp on top.
    const qreal cx = size / 2.0;
    const qreal top = size * 0.34;
    const qreal foot = size * 0.85;
    const qreal spread = size * 0.17;
    QPen frame(Qt::white, qMax(1.0, size * 0.055), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    const QPointF apex(cx, top + size * 0.06);
    const QPointF leftFoot(cx - spread, foot);
    const QPointF rightFoot(cx + spread, foot);
    p.drawLine(apex, leftFoot);
    p.drawLine(apex, rightFoot);
    if (size >= 24) {
        // Bracing: one bar across and a cross below it.
        QPen brace = frame;
        brace.setWidthF(qMax(1.0, size * 0.035));
        p.setPen(brace);
        auto at = [&](qreal t, bool left) {
            const QPointF footPt = left ? leftFoot : rightFoot;
            return apex + (footPt - apex) * t;
        };
        p.drawLine(at(0.45, true), at(0.45, false));
        p.drawLine(at(0.45, true), at(1.0, false));
        p.drawLine(at(0.45, false), at(1.0, true));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(cx, top), size * 0.065, size * 0.065);

    // Waves on both sides of the lamp.
    QPen wave(QColor(255, 255, 255, 230), qMax(1.2, size * 0.055), Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) {
        const qreal r = size * (0.12 + 0.11 * i);
        const QRectF arc(cx - r, top - r, 2 * r, 2 * r);
        p.drawArc(arc, 150 * 16, 60 * 16);  // left
        p.drawArc(arc, -30 * 16, 60 * 16);  // right
    }
    return image;
}

QPixmap consoleEmblem(int size, qreal dpr)
{
    return QPixmap::fromImage(consoleEmblemImage(size, dpr));
}

namespace {

// The icon's pictures, drawn ahead by prepareConsoleIcon() until consoleIcon() takes them.
std::vector<QImage> &preparedIcon()
{
    static std::vector<QImage> pictures;
    return pictures;
}

} // namespace

void prepareConsoleIcon()
{
    std::vector<QImage> &pictures = preparedIcon();
    if (!pictures.empty())
        return;
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        pictures.push_back(consoleEmblemImage(s));
}

QIcon consoleIcon()
{
    // Drawn once for the program's life: every window shares the one icon.
    static const QIcon icon = [] {
        prepareConsoleIcon();
        QIcon i;
        for (QImage &picture : preparedIcon())
            i.addPixmap(QPixmap::fromImage(std::move(picture)));
        preparedIcon() = {};
        return i;
    }();
    return icon;
}

FrmSplash::FrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), timer_(makeTimer())
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Halvane management software"));
    // No icon: a splash has no frame and no task-bar entry to show one, and drawing the console's
    // icon in all its sizes would keep the splash from the screen a little longer.
    // 9165 x 4230 twips.
    setFixedSize(9165 / kTwipsPerPixel, 4230 / kTwipsPerPixel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(186, 64, 28, 20);
    layout->setSpacing(6);

    auto *title = new QLabel(QStringLiteral("Halvane management software"), this);
    title->setTextFormat(Qt::PlainText);
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    title->setFont(tf);
    layout->addWidget(title);

    auto *sub = new QLabel(QStringLiteral("Velmora Dododad"), this);
    sub->setTextFormat(Qt::PlainText);
    QFont sf = sub->font();
    sf.setPointSizeF(sf.pointSizeF() * 1.15);
    sub->setFont(sf);
    layout->addWidget(sub);
    layout->addStretch(1);

    auto *loading = new QLabel(QStringLiteral("Loading..."), this);
    loading->setTextFormat(Qt::PlainText);
    layout->addWidget(loading);

    version_ = new QLabel(startup::splashVersionText(), this);
    version_->setObjectName(QStringLiteral("lblVersion"));
    version_->setTextFormat(Qt::PlainText);
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(version_);

    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    loading->setStyleSheet(QStringLiteral("color: rgba(255,255,255,200);"));
    version_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,200);"));

    centreOnScreen(this, nullptr);

    timer_->setInterval(10);
    connect(timer_.get(), &TickTimer::tick, this, &FrmSplash::onTick);
    timer_->start();
}

FrmSplash::~FrmSplash() = default;

QString FrmSplash::versionText() const
{
    return version_->text();
}

void FrmSplash::onTick()
{
    if (loaded_) {
        timer_->stop();
        return;
    }
    // The main window loads once the splash is on the screen: loading it first would keep the
    // splash from ever being drawn. A splash the platform never draws waits at most kMaxWaitTicks.
    if (!painted_ && ++waitedTicks_ < kMaxWaitTicks)
        return;
    timer_->stop();
    loaded_ = true;
    emit loadMain();
}

void FrmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x21, 0x4f, 0x8f));
    g.setColorAt(1, QColor(0x12, 0x2c, 0x52));
    p.fillRect(r, g);

    // A soft light band behind the emblem.
    QRadialGradient glow(QPointF(96, r.height() / 2.0), 150);
    glow.setColorAt(0, QColor(255, 255, 255, 50));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);

    const int emblem = 128;
    if (emblem_.isNull() || emblem_.devicePixelRatio() != devicePixelRatioF())
        emblem_ = consoleEmblem(emblem, devicePixelRatioF());
    p.drawPixmap(QPointF(32, (r.height() - emblem) / 2.0), emblem_);

    p.setPen(QPen(QColor(0x0b, 0x1d, 0x38), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    painted_ = true;
}

} // namespace halvane
