#include "windowfit.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Qt writes a logical length or offset as the device length rounded to the
// nearest, halves up: the device lengths that read as `logical`.
int leastDevice(int logical, double factor)
{
    return static_cast<int>(std::ceil((logical - 0.5) * factor));
}
int mostDevice(int logical, double factor)
{
    return static_cast<int>(std::ceil((logical + 0.5) * factor)) - 1;
}

// The device pixels a logical length or offset takes, as Qt scales it.
int toDevice(int logical, double factor)
{
    return qRound(logical * factor);
}

// The largest logical length whose device length is at most `device`.
int largestLogicalWithin(int device, double factor)
{
    int logical = static_cast<int>(std::floor(device / factor));
    while (toDevice(logical + 1, factor) <= device)
        ++logical;
    while (logical > 0 && toDevice(logical, factor) > device)
        --logical;
    return logical;
}

// The same, for a length a window manager may step: Qt asks it to resize a
// scaled window in steps of one logical pixel's device length (the window's
// resize increment, rounded), and a manager that keeps to them (openbox
// does) would cut a length between two steps by a device pixel.
int largestSteppedLogicalWithin(int device, double factor)
{
    const int step = std::max(1, qRound(factor));
    int logical = largestLogicalWithin(device, factor);
    while (logical > 0 && toDevice(logical, factor) % step != 0)
        --logical;
    return logical;
}

// The device edges of the area, each at its innermost reading.
struct DeviceArea {
    int left, top, right, bottom; // right and bottom exclusive
};

DeviceArea innerArea(const QRect& available, const ScreenScale& scale)
{
    const double f = scale.factor;
    const QPoint offset = available.topLeft() - scale.origin;
    DeviceArea area;
    area.left = scale.origin.x() + mostDevice(offset.x(), f);
    area.top = scale.origin.y() + mostDevice(offset.y(), f);
    area.right = scale.origin.x() + leastDevice(offset.x(), f) + leastDevice(available.width(), f);
    area.bottom = scale.origin.y() + leastDevice(offset.y(), f) + leastDevice(available.height(), f);
    return area;
}

// A frame's sides at their widest reading. Above a scale of 2 a side of one
// device pixel reads as none, so a side of a frame that reads 0 may still
// take a pixel; a frame that reads 0 all round is none at all (no window
// manager frames the window, or none has yet: the fit is made again once
// one has).
QMargins widestFrame(const QMargins& frame, double factor)
{
    const bool framed = !frame.isNull();
    const auto widest = [factor, framed](int logical) { return framed ? mostDevice(logical, factor) : 0; };
    return QMargins(widest(frame.left()), widest(frame.top()), widest(frame.right()), widest(frame.bottom()));
}

// The logical coordinate nearest `device` (a device coordinate on the
// screen) that Qt places no higher than `highest` and, before all, no lower
// than `lowest`, so that a title bar stays on the screen.
int logicalPlace(int device, int lowest, int highest, int origin, double factor)
{
    int logical = origin + qRound((device - origin) / factor);
    const auto placed = [&](int l) { return origin + toDevice(l - origin, factor); };
    for (int step = 0; step < 4 && placed(logical) > highest; ++step)
        --logical;
    for (int step = 0; step < 4 && placed(logical) < lowest; ++step)
        ++logical;
    return logical;
}

struct Sized {
    QSize size;
    bool vertical = false;
    bool horizontal = false;
};

Sized sizeWithin(const WindowFitRequest& request, const DeviceArea& area, const QMargins& frame)
{
    const double f = request.scale.factor;
    const int across = std::max(0, area.right - area.left - frame.left() - frame.right());
    const int down = std::max(0, area.bottom - area.top - frame.top() - frame.bottom());
    const QSize room(largestLogicalWithin(across, f), largestLogicalWithin(down, f));
    // A scroll bar takes room from the other direction, which may then need
    // one too.
    Sized sized;
    sized.vertical = request.client.height() > room.height();
    sized.horizontal = request.client.width() + (sized.vertical ? request.scrollBar : 0) > room.width();
    sized.vertical
        = sized.vertical || (sized.horizontal && request.client.height() + request.scrollBar > room.height());
    const QSize wanted(request.client.width() + (sized.vertical ? request.scrollBar : 0),
        request.client.height() + (sized.horizontal ? request.scrollBar : 0));
    // A length cut to the room is one a window manager keeps to.
    sized.size = request.client;
    if (sized.vertical || sized.horizontal) {
        sized.size = QSize(wanted.width() > room.width() ? largestSteppedLogicalWithin(across, f) : wanted.width(),
            wanted.height() > room.height() ? largestSteppedLogicalWithin(down, f) : wanted.height());
    }
    return sized;
}

WindowFit place(const WindowFitRequest& request, const QPoint& deviceClient, const Sized& sized, const DeviceArea& area,
    const QMargins& frame)
{
    const double f = request.scale.factor;
    const QPoint origin = request.scale.origin;
    const QSize device(toDevice(sized.size.width(), f), toDevice(sized.size.height(), f));
    // The far edge gives way to the near one where the window cannot lie
    // whole inside the area.
    const int lowestX = area.left + frame.left();
    const int lowestY = area.top + frame.top();
    const int highestX = std::max(lowestX, area.right - frame.right() - device.width());
    const int highestY = std::max(lowestY, area.bottom - frame.bottom() - device.height());
    const int x = std::clamp(deviceClient.x(), lowestX, highestX);
    const int y = std::clamp(deviceClient.y(), lowestY, highestY);
    WindowFit fit;
    fit.geometry = QRect(
        QPoint(logicalPlace(x, lowestX, highestX, origin.x(), f), logicalPlace(y, lowestY, highestY, origin.y(), f)),
        sized.size);
    fit.scrollsVertically = sized.vertical;
    fit.scrollsHorizontally = sized.horizontal;
    return fit;
}

// The fit with the client area aimed at `aim(sized, area)` in device
// pixels. A logical place lands on the screen in steps of the scale factor,
// so the window may not be placeable within a fit that is exact to the
// device pixel: the area is then taken one device pixel smaller on that side
// and the window sized again.
template <typename Aim> WindowFit fitAimedAt(const WindowFitRequest& request, Aim aim)
{
    DeviceArea area = innerArea(request.available, request.scale);
    const QMargins frame = widestFrame(request.frame, request.scale.factor);
    const double f = request.scale.factor;
    const QPoint origin = request.scale.origin;
    WindowFit fit;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Sized sized = sizeWithin(request, area, frame);
        fit = place(request, aim(sized, area, frame), sized, area, frame);
        const int left = origin.x() + toDevice(fit.geometry.x() - origin.x(), f);
        const int top = origin.y() + toDevice(fit.geometry.y() - origin.y(), f);
        const bool fitsAcross = left + toDevice(fit.geometry.width(), f) + frame.right() <= area.right;
        const bool fitsDown = top + toDevice(fit.geometry.height(), f) + frame.bottom() <= area.bottom;
        if (fitsAcross && fitsDown)
            break;
        area.right -= fitsAcross ? 0 : 1;
        area.bottom -= fitsDown ? 0 : 1;
    }
    return fit;
}

} // namespace

WindowFit fitCentred(const WindowFitRequest& request)
{
    const double f = request.scale.factor;
    return fitAimedAt(request, [f](const Sized& sized, const DeviceArea& area, const QMargins& frame) {
        const int framedWidth = toDevice(sized.size.width(), f) + frame.left() + frame.right();
        const int framedHeight = toDevice(sized.size.height(), f) + frame.top() + frame.bottom();
        return QPoint(area.left + (area.right - area.left - framedWidth) / 2 + frame.left(),
            area.top + (area.bottom - area.top - framedHeight) / 2 + frame.top());
    });
}

WindowFit fitKeepingPlace(const WindowFitRequest& request, const QRect& current)
{
    const double f = request.scale.factor;
    const QPoint origin = request.scale.origin;
    const QPoint client(
        origin.x() + toDevice(current.x() - origin.x(), f), origin.y() + toDevice(current.y() - origin.y(), f));
    return fitAimedAt(request, [client](const Sized&, const DeviceArea&, const QMargins&) { return client; });
}
