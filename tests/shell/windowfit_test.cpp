// The window's fit against a model of Qt's scaling: a screen of N device
// pixels reads as qRound(N / factor) logical ones, and a window of L
// logical pixels takes qRound(L × factor) device ones. Whatever device
// figures lie behind the logical ones Qt gives, the framed window lies
// inside the screen's device pixels.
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

} // namespace

TEST(WindowFit, FramedWindowLiesInsideTheScreensOwnPixelsAtAnyScale)
{
    const QSize client(994, 757);
    const int bar = 14;
    // A monitor's origin is the same in both units; places scale from it.
    for (const QPoint& origin : { QPoint(), QPoint(1366, 312) })
        for (const double factor : { 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 3.0 }) {
            for (const QMargins& deviceFrame : { QMargins(), QMargins(1, 20, 1, 1), QMargins(4, 31, 4, 4) }) {
                for (int width = 640; width <= 2600; width += 37) {
                    for (int height = 480; height <= 1700; height += 29) {
                        const QRect screen(origin, QSize(width, height));
                        WindowFitRequest request;
                        request.available = QRect(origin, QSize(logical(width, factor), logical(height, factor)));
                        request.scale = { factor, origin };
                        const auto place = [&](QPoint p) {
                            return origin
                                + QPoint(device(p.x() - origin.x(), factor), device(p.y() - origin.y(), factor));
                        };
                        request.frame
                            = QMargins(logical(deviceFrame.left(), factor), logical(deviceFrame.top(), factor),
                                logical(deviceFrame.right(), factor), logical(deviceFrame.bottom(), factor));
                        request.client = client;
                        request.scrollBar = bar;
                        const WindowFit fit = fitCentred(request);
                        const QRect g = fit.geometry;
                        const QRect onScreen(
                            place(g.topLeft()), QSize(device(g.width(), factor), device(g.height(), factor)));
                        const std::string what = std::to_string(width) + "x" + std::to_string(height) + " at "
                            + std::to_string(factor) + " frame top " + std::to_string(deviceFrame.top());
                        ASSERT_TRUE(screen.contains(onScreen.marginsAdded(deviceFrame))) << what;
                        // Unscrolled exactly where the screen holds the window.
                        const bool holds
                            = device(client.width(), factor) + deviceFrame.left() + deviceFrame.right() <= width
                            && device(client.height(), factor) + deviceFrame.top() + deviceFrame.bottom() <= height;
                        if (holds && factor == 1.0) {
                            EXPECT_EQ(g.size(), client) << what;
                        }
                        EXPECT_EQ(fit.scrollsVertically || fit.scrollsHorizontally, g.size() != client) << what;
                        // A length cut to the screen is one a window manager
                        // keeps to: a whole number of Qt's resize steps.
                        const int step = qRound(factor);
                        if (g.width() < client.width()) {
                            EXPECT_EQ(device(g.width(), factor) % step, 0) << what;
                        }
                        if (g.height() < client.height()) {
                            EXPECT_EQ(device(g.height(), factor) % step, 0) << what;
                        }

                        // Kept in place, from anywhere, it still lies inside.
                        for (const QPoint& from :
                            { origin - QPoint(500, 500), origin + QPoint(width, height), origin + QPoint(37, 11) }) {
                            const WindowFit kept = fitKeepingPlace(request, QRect(from, g.size()));
                            const QRect k = kept.geometry;
                            const QRect keptOnScreen(
                                place(k.topLeft()), QSize(device(k.width(), factor), device(k.height(), factor)));
                            ASSERT_TRUE(screen.contains(keptOnScreen.marginsAdded(deviceFrame))) << what;
                        }
                    }
                }
            }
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
