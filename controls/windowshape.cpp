/*
 * Makes window regions from images and stores them as region data. scan() cuts the pixels of one
 * colour out of a rectangle. regionData() and fromRegionData() convert between a region and a byte
 * layout of a 32 byte header followed by 16 bytes per rectangle, all in little-endian 32-bit
 * fields. save() and load() put that layout in a file and turn each failure into a ControlError,
 * if the caller passed a place for one. Rectangles are stored with exclusive right and bottom
 * edges, whereas QRect's are inclusive, hence the + 1 on writing.
 */
#include "controls/windowshape.h"

#include "controls/regionruns.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace halvane {

QRegion RegionShaper::scan(const QImage &img, const QRect &base, colour::Rgb transparent)
{
    if (base.isEmpty())
        return {};
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    // The top byte is masked off here and for each pixel, so only red, green and blue are
    // compared.
    const QRgb key = colour::toQRgb(transparent) & 0xFFFFFF;
    const int W = rgb.width(), H = rgb.height();
    std::vector<RowRuns> rows(std::size_t(std::max(H, 0)));
    for (int y = 0; y < H; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        RunCollector runs(rows[std::size_t(y)]);
        for (int x = 0; x < W; ++x)
            runs.pixel(x, (line[x] & 0xFFFFFF) == key);
        // A run that touches the right edge has no later pixel to end it, so the row's width
        // closes it.
        runs.end(W);
    }
    // Only matching pixels are removed, so any part of base beyond the image stays in the region.
    // A 10 x 10 base with a 4 x 4 image entirely in the key colour keeps 84 pixels.
    return QRegion(base) - regionFromRuns(rows);
}

namespace {

void put32(QByteArray &out, qint32 v)
{
    char b[4];
    qToLittleEndian<qint32>(v, b);
    out.append(b, 4);
}

qint32 get32(const char *p) { return qFromLittleEndian<qint32>(p); }

} // namespace

// Returns an empty array when the region cannot be expressed, while an empty region gives a bare
// 32 byte header, so callers can tell the two apart by size. One rectangle of 75 x 25 at the
// origin gives 48 bytes: 32, 1, 1, 16, then 0, 0, 75, 25 as the bounds and the same four again as
// the rectangle.
QByteArray RegionShaper::regionData(const QRegion &r)
{
    // Edges are taken as left / top and right() + 1 / bottom() + 1 in 64 bits: a region can hold a
    // rectangle (or a bounding box) whose exclusive edge or size no 32-bit field holds, and such a
    // region has no region data.
    auto fits = [](const QRect &q) {
        const qint64 right = qint64(q.right()) + 1, bottom = qint64(q.bottom()) + 1;
        return right <= kMaxCoordinate && bottom <= kMaxCoordinate && right - q.left() <= kMaxCoordinate &&
               bottom - q.top() <= kMaxCoordinate;
    };
    auto putRect = [](QByteArray &out, const QRect &q) {
        put32(out, q.left());
        put32(out, q.top());
        put32(out, qint32(qint64(q.right()) + 1));
        put32(out, qint32(qint64(q.bottom()) + 1));
    };
    const qsizetype n = r.rectCount();
    // Tested in 64 bits before the count and the byte total are narrowed to 32-bit fields below.
    if (16 * qint64(n) > kMaxCoordinate)
        return {};
    const QRect b = r.boundingRect();
    if (!r.isEmpty() && !fits(b))
        return {};
    for (const QRect &rect : r) {
        if (!fits(rect))
            return {};
    }
    QByteArray out;
    out.reserve(32 + 16 * n);
    put32(out, 32);
    put32(out, 1);
    put32(out, qint32(n));
    put32(out, qint32(16 * n));
    if (r.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            put32(out, 0);
    } else {
        putRect(out, b);
    }
    for (const QRect &rect : r)
        putRect(out, rect);
    return out;
}

std::optional<QRegion> RegionShaper::fromRegionData(const QByteArray &bytes)
{
    if (bytes.size() < 32)
        return std::nullopt;
    const char *p = bytes.constData();
    const qint32 headerSize = get32(p), type = get32(p + 4), count = get32(p + 8), rectBytes = get32(p + 12);
    // The count must account for the length exactly: 2 rectangles need 64 bytes, no more and no
    // less. The byte total may be 0 or must agree with the count. The bounds stored in the header
    // are not read; the box is worked out again from the rectangles.
    if (headerSize != 32 || type != 1 || count < 0 || qint64(count) * 16 != qint64(bytes.size()) - 32 ||
        (rectBytes != 0 && qint64(rectBytes) != qint64(count) * 16))
        return std::nullopt;
    std::vector<QRect> rects;
    // Comes after the length check, so the count cannot reserve more than the bytes at hand
    // justify.
    rects.reserve(std::size_t(count));
    // The bounding box of what was read, to refuse a region no rectangle could enclose.
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    for (qint32 i = 0; i < count; ++i) {
        const char *q = p + 32 + 16 * qsizetype(i);
        const qint32 l = get32(q), t = get32(q + 4), r = get32(q + 8), b = get32(q + 12);
        // Sizes in 64 bits: a rectangle from -2147483648 to 2147483647 is wider than an int holds.
        const qint64 width = qint64(r) - l, height = qint64(b) - t;
        if (width <= 0 || height <= 0 || width > kMaxCoordinate || height > kMaxCoordinate)
            return std::nullopt;
        if (rects.empty()) {
            left = l, top = t, right = r, bottom = b;
        } else {
            left = std::min<qint64>(left, l), top = std::min<qint64>(top, t);
            right = std::max<qint64>(right, r), bottom = std::max<qint64>(bottom, b);
            if (right - left > kMaxCoordinate || bottom - top > kMaxCoordinate)
                return std::nullopt;
        }
        const QRect rect(l, t, int(width), int(height));
        if (!rects.empty()) {
            // Region data lists its rectangles in bands, top to bottom and left to right within a
            // band; anything else is not region data (and would make building it costly).
            const QRect &prev = rects.back();
            const bool sameBand = rect.top() == prev.top() && rect.bottom() == prev.bottom();
            // After a rectangle from (0, 0) to the exclusive corner (10, 5), one in the same band
            // must start at x 10 or later, and one in a new band at y 5 or later. Overlaps are
            // refused this way too.
            if (sameBand ? rect.left() <= prev.right() : rect.top() <= prev.bottom())
                return std::nullopt;
        }
        rects.push_back(rect);
    }
    // A count of 0 is valid and gives an empty region, not a failure.
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), int(rects.size()));
    return region;
}

bool RegionShaper::save(const QRegion &r, const QString &fileName, ControlError *error)
{
    auto fail = [&](std::uint32_t number, const QString &text) {
        if (error)
            *error = {number, text, QStringLiteral("TransForm")};
        return false;
    };
    const QByteArray data = regionData(r);
    if (data.size() < 32)
        return fail(kNoRegionSize, QStringLiteral("Unable to determine size of region in SaveRegionDataToFile"));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(kFileAccess, QStringLiteral("Path/File access error"));
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return fail(kFileAccess, QStringLiteral("Path/File access error"));
    }
    if (!file.commit())
        return fail(kFileAccess, QStringLiteral("Path/File access error"));
    return true;
}

std::optional<QRegion> RegionShaper::load(const QString &fileName, const QString &errorSource, ControlError *error)
{
    auto fail = [&](std::uint32_t number, const QString &text) -> std::optional<QRegion> {
        if (error)
            *error = {number, text, errorSource};
        return std::nullopt;
    };
    QFile file(fileName);
    // Asked before opening, so that a missing file is reported as such and not as an access error.
    if (!QFileInfo::exists(fileName))
        return fail(kFileNotFound, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        return fail(kFileAccess, QStringLiteral("Path/File access error"));
    if (file.size() > kMaxFileSize)
        return fail(kBadFormat, QStringLiteral("Invalid file format"));
    // The read has its own limit, so a file that grows after the size check still cannot bring in
    // more than one byte over the maximum.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    file.close();
    const auto region = fromRegionData(bytes);
    if (!region)
        return fail(kBadFormat, QStringLiteral("Invalid file format"));
    return region;
}

} // namespace halvane
