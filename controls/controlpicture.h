// ControlPicture: a picture given to a drawn control: a bitmap (or JPEG) image, or an icon, which
// some controls treat apart (an icon is drawn as it is, never keyed or used as an outline).
#pragma once

#include <QImage>
#include <QMetaType>

namespace halvane {

struct ControlPicture {
    QImage image;
    bool icon = false;

    ControlPicture() = default;
    ControlPicture(const QImage &img, bool isIcon = false) : image(img), icon(isIcon) {}

    bool isNull() const { return image.isNull(); }
    int width() const { return image.width(); }
    int height() const { return image.height(); }
    bool operator==(const ControlPicture &o) const { return icon == o.icon && image == o.image; }
};

} // namespace halvane

Q_DECLARE_METATYPE(halvane::ControlPicture)
