// clsTransForm: window shaping. ShapeMe gives a window the outline of its own pixels that are not
// the transparent colour (or loads that outline from a region file, or saves it to one);
// DragForm lets the user move a window by dragging its body.
//
//     clsTransForm objTrans;
//     objTrans.ShapeMe(picCellInfo, 0xFFFFFF, false, QString());    // holes where it is white
//     ...
//     clsTransForm().DragForm(framSubMNU, button);                 // from a mouse-down handler
#pragma once

#include "controls/windowshape.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <optional>

namespace halvane {

class clsTransForm {
public:
    // Shapes Name. A button (QAbstractButton) loses its caption, turns white and keeps a
    // two-pixel edge off its outline; other widgets are scanned as they draw themselves, without
    // the controls they hold (those make no holes in the outline). With a
    // file name, Load true reads the region from the file instead of scanning and Load false
    // saves the scanned region to it. A failure leaves the window rectangular, says why in a box
    // and returns false (lastError() keeps it).
    bool ShapeMe(QWidget *Name, colour::Ole Color, bool Load, const QString &FileName);

    // With intButton 1 (left button) the window starts following the pointer until the button is
    // released; any other button does nothing.
    static void DragForm(QWidget *hwnd, int intButton);

    QRegion region() const { return region_; }
    QWidget *target() const { return target_; }
    std::optional<ControlError> lastError() const { return error_; }

    // The source named by region-file read errors.
    static QString loadErrorSource();
    // Gives a widget a window region; an empty region hides all of it.
    static void applyRegion(QWidget *w, const QRegion &r);

private:
    QRegion region_;
    QPointer<QWidget> target_;
    std::optional<ControlError> error_;
};

} // namespace halvane
