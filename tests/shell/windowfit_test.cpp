// The window's fit against a model of Qt's scaling: a screen of N device
// pixels reads as qRound(N / factor) logical ones, and a window of L
// logical pixels takes qRound(L × factor) device ones. Whatever device
// figures lie behind the logical ones Qt gives, the framed window lies
// inside the available area's device pixels.
#include "windowfit.h"

#include <QtMath>

#include <gtest/gtest.h>

namespace {

int logical(int device, double factor)
{
    return qRound(device / factor);
}
int device(int logical, double factor)
{
    return qRound(logical * factor);
}

// A screen as its own pixels hold it.
struct DeviceSetup {
    QPoint origin; // the monitor's corner, the same in both units
    double factor;
    QRect area; // the available area
    QMargins frame;
};

std::string describe(const DeviceSetup& setup)
{
    const QRect& a = setup.area;
    return std::to_string(a.width()) + "x" + std::to_string(a.height()) + "+" + std::to_string(a.x()) + "+"
        + std::to_string(a.y()) + " on a monitor at " + std::to_string(setup.origin.x()) + ","
        + std::to_string(setup.origin.y()) + " at " + std::to_string(setup.factor) + ", frame "
        + std::to_string(setup.frame.left()) + "," + std::to_string(setup.frame.top()) + ","
        + std::to_string(setup.frame.right()) + "," + std::to_string(setup.frame.bottom());
}

// The window fitted centred, and kept in place from anywhere, lies with its
// frame inside the area; it scrolls exactly where it is cut, and is cut
// only in the resize steps a window manager keeps to.
void expectFitsInside(const DeviceSetup& setup)
{
    const double f = setup.factor;
    const QPoint& origin = setup.origin;
    const QSize client(994, 757);
    // What Qt gives in logical pixels: places scale from the monitor's corner.
    const QPoint offset = setup.area.topLeft() - origin;
    WindowFitRequest request;
    request.available = QRect(origin + QPoint(logical(offset.x(), f), logical(offset.y(), f)),
        QSize(logical(setup.area.width(), f), logical(setup.area.height(), f)));
    request.scale = { f, origin };
    request.frame = QMargins(logical(setup.frame.left(), f), logical(setup.frame.top(), f),
        logical(setup.frame.right(), f), logical(setup.frame.bottom(), f));
    request.client = client;
    request.scrollBar = 14;
    const auto onScreen = [&](const QRect& g) {
        const QPoint corner = origin + QPoint(device(g.x() - origin.x(), f), device(g.y() - origin.y(), f));
        return QRect(corner, QSize(device(g.width(), f), device(g.height(), f))).marginsAdded(setup.frame);
    };
    const std::string what = describe(setup);

    const WindowFit fit = fitCentred(request);
    const QRect g = fit.geometry;
    ASSERT_TRUE(setup.area.contains(onScreen(g))) << what;
    // Unscrolled exactly where the area holds the window.
    const bool holds = device(client.width(), f) + setup.frame.left() + setup.frame.right() <= setup.area.width()
        && device(client.height(), f) + setup.frame.top() + setup.frame.bottom() <= setup.area.height();
    if (holds && f == 1.0) {
        EXPECT_EQ(g.size(), client) << what;
    }
    EXPECT_EQ(fit.scrollsVertically || fit.scrollsHorizontally, g.size() != client) << what;
    // A length cut to the area is one a window manager keeps to: a whole
    // number of Qt's resize steps.
    const int step = qRound(f);
    if (g.width() < client.width()) {
        EXPECT_EQ(device(g.width(), f) % step, 0) << what;
    }
    if (g.height() < client.height()) {
        EXPECT_EQ(device(g.height(), f) % step, 0) << what;
    }

    // Kept in place, from anywhere, it still lies inside.
    const QPoint beyond = setup.area.bottomRight() + QPoint(1, 1);
    for (const QPoint& from : { origin - QPoint(500, 500), beyond, origin + QPoint(37, 11) }) {
        const WindowFit kept = fitKeepingPlace(request, QRect(from, g.size()));
        ASSERT_TRUE(setup.area.contains(onScreen(kept.geometry)))
            << what << " kept from " << from.x() << "," << from.y();
    }
}

} // namespace

TEST(WindowFit, FramedWindowLiesInsideTheAvailableAreasOwnPixelsAtAnyScale)
{
    // Panels, in the screen's own pixels, that leave an area whose corner is
    // not the monitor's: its edges too are rounded in logical pixels.
    const QMargins panels[] = { QMargins(), QMargins(48, 24, 0, 24) };
    // A frame of one device pixel reads as none at a scale above 2.
    const QMargins frames[] = { QMargins(), QMargins(1, 20, 1, 1), QMargins(4, 31, 4, 4) };
    for (const QPoint& origin : { QPoint(), QPoint(1366, 312) })
        for (const double factor : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0 })
            for (const QMargins& panel : panels)
                for (const QMargins& frame : frames)
                    for (int width = 640; width <= 2600; width += 37)
                        for (int height = 480; height <= 1700; height += 29) {
                            const QRect area = QRect(origin, QSize(width, height)).marginsRemoved(panel);
                            expectFitsInside({ origin, factor, area, frame });
                            if (::testing::Test::HasFatalFailure())
                                return;
                        }
}

// Kept in place: moved only as far as the frame must, not centred.
TEST(WindowFit, KeepingPlaceMovesOnlyAsFarAsTheFrameMust)
{
    WindowFitRequest request;
    request.available = QRect(1366, 0, 1920, 1080);
    request.scale = { 1.0, QPoint(1366, 0) };
    request.frame = QMargins(1, 20, 1, 1);
    request.client = QSize(994, 757);
    request.scrollBar = 14;
    EXPECT_EQ(fitKeepingPlace(request, QRect(1567, 120, 1008, 747)).geometry, QRect(1567, 120, 994, 757));
    EXPECT_EQ(fitKeepingPlace(request, QRect(3000, 900, 1008, 747)).geometry,
        QRect(1366 + 1920 - 1 - 994, 1080 - 1 - 757, 994, 757));
    EXPECT_EQ(fitKeepingPlace(request, QRect(1000, -50, 1008, 747)).geometry, QRect(1367, 20, 994, 757));
}
