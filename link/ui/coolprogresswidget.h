// CoolProgressWidget: draws a CoolProgressBar, a skinned strip over a caption line inside a thin
// border. The four built-in skins are drawn in code (a left cap, a middle piece stretched to the
// percentage, a right cap); skin 4 shows the three custom pictures set here. It owns nothing but
// its pictures, repaints on the logic's changed() and shows or hides itself with its Visible.
//
// The layout is fixed, in twips (15 twips to a pixel); resizing the widget moves nothing.
#pragma once

#include "link/coolprogressbar.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace halvane {

class CoolProgressWidget : public QWidget {
    Q_OBJECT
public:
    enum class Piece { Left, Section, Right };

    explicit CoolProgressWidget(CoolProgressBar &logic, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The custom pictures of skin index 4 (SkinCustomLeft / Section / Right). Setting one marks
    // the bar's properties changed and applies them.
    QPixmap skinCustomLeft() const { return custom_[0]; }
    QPixmap skinCustomSection() const { return custom_[1]; }
    QPixmap skinCustomRight() const { return custom_[2]; }
    void setSkinCustomLeft(const QPixmap &p);
    void setSkinCustomSection(const QPixmap &p);
    void setSkinCustomRight(const QPixmap &p);

    // Geometry in pixels (for tests).
    QRect stripRect() const;     // picStatusContainer
    QRect captionRect() const;   // lblCaption
    // Where the three pieces are drawn now, in widget pixels (empty while the bar is empty).
    QRect pieceRect(Piece piece) const;

    // A piece of a built-in skin (0 to 3) for a strip of the given pixel height.
    static QPixmap builtInPiece(int skin, Piece piece, int height, qreal dpr = 1.0);
    // 24-bit colour, red in the low byte, as a QColor.
    static QColor fromBgr(std::uint32_t c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QPixmap drawBuiltInPiece(int skin, Piece piece, int height, qreal dpr);
    void syncVisible();
    QPixmap piece(Piece p) const;
    void setCustom(int index, const QPixmap &p);

    QPointer<CoolProgressBar> logic_;
    QPixmap custom_[3];
};

} // namespace halvane
