// Window shaping without windows: the region of a picture's pixels that are not the transparent
// colour, the region file (the region-file layout: a 32-byte header of little-endian
// 32-bit fields - header size 32, type 1, rectangle count, rectangle bytes, bounding rectangle -
// then 16 bytes per rectangle), and the arithmetic of dragging a window by its body.
//
//     const QRegion r = RegionShaper::scan(panel.grab().toImage(), QRect(0, 0, w, h), 0xFFFFFF);
//     RegionShaper::save(r, path, &error);   // replaced atomically
#pragma once

#include "controls/controlcolour.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <optional>

namespace halvane {

// An error raised to the caller: number, description and source, in the control library's error numbers.
struct ControlError {
    std::uint32_t number = 0;
    QString description;
    QString source;
};

class RegionShaper {
public:
    // Error numbers of the region file.
    static constexpr std::uint32_t kNoRegionSize = 0x800409D2;
    static constexpr std::uint32_t kNoRegionData = 0x800409D1;
    static constexpr std::uint32_t kFileNotFound = 53;
    static constexpr std::uint32_t kFileAccess = 75;
    static constexpr std::uint32_t kBadFormat = 321;
    // The largest region file read (1 048 576 rectangles).
    static constexpr qint64 kMaxFileSize = 32 + 16 * qint64(1 << 20);
    // The largest edge and size of a region: what a 32-bit field (and a QRect's width) holds.
    static constexpr qint64 kMaxCoordinate = 2147483647;

    // base less every pixel of img (inside img and base) whose colour is the transparent one.
    static QRegion scan(const QImage &img, const QRect &base, colour::Rgb transparent);

    // The region's data as the region file holds it; empty when an edge, a rectangle's size or the
    // bounding box's size does not fit a 32-bit field.
    static QByteArray regionData(const QRegion &r);
    // The region of region-file bytes; nullopt when they are not region data (wrong header, sizes
    // that do not match the length, empty or unsorted rectangles, a rectangle or a bounding box
    // wider or taller than 2147483647).
    static std::optional<QRegion> fromRegionData(const QByteArray &bytes);

    // Writes the region file, replacing any old one only once the new one is complete.
    static bool save(const QRegion &r, const QString &fileName, ControlError *error);
    // Reads a region file. errorSource names the error's source.
    static std::optional<QRegion> load(const QString &fileName, const QString &errorSource, ControlError *error);
};

// Dragging a window by its body: the window follows the pointer from where the drag began.
class DragTracker {
public:
    void start(QPoint globalPointer, QPoint windowPos)
    {
        pointer_ = globalPointer;
        window_ = windowPos;
        active_ = true;
    }
    // Where the window goes for this pointer position.
    QPoint move(QPoint globalPointer) const { return window_ + (globalPointer - pointer_); }
    void stop() { active_ = false; }
    bool active() const { return active_; }

private:
    QPoint pointer_, window_;
    bool active_ = false;
};

} // namespace halvane
