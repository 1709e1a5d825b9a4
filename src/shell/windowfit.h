#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where and how large a fixed-size window lies on a screen. Qt gives a
// screen's available area and a window's frame in logical pixels, rounded
// from the screen's own (device) pixels; the fit works in device pixels,
// taking every rounded figure at its least favourable reading, so that the
// window with its frame lies inside the available area on the screen itself.
struct WindowFit {
    // The window's client area in logical pixels, for QWidget::setGeometry.
    QRect geometry;
    bool scrollsVertically = false;
    bool scrollsHorizontally = false;
};

struct ScreenScale {
    double factor = 1.0; // device pixels per logical pixel
    QPoint origin; // the screen's top-left corner, the same in both units
};

struct WindowFitRequest {
    QRect available; // the screen's available area, logical
    ScreenScale scale;
    QMargins frame; // the window manager's frame, logical; none yet: zero
    QSize client; // the client area's own fixed size, logical
    int scrollBar = 0; // a scroll bar's width, logical
};

// At the window's first showing: the client area at its own size where the
// area holds it with its frame, else at the largest size that fits with
// scroll bars where it is cut; the frame centred in the area.
WindowFit fitCentred(const WindowFitRequest& request);

// On another screen or a changed area: sized by the same rule, and moved
// from `current` (the client area's geometry now) only as far as the frame
// must to lie inside the area.
WindowFit fitKeepingPlace(const WindowFitRequest& request, const QRect& current);
