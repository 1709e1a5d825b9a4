// The main window on screens of several sizes, each under an X server of its
// own (see CMakeLists.txt: every case runs alone, on the screen its name
// says, with or without a window manager that frames it, on one monitor or
// two). On a screen too small for the window it lies inside the available
// area with its contents scrolled; on a screen that holds it, it is the
// fixed window of always. Where it lies is read from the X server itself,
// in the screen's own pixels.
#include "mainformfixture.h"

#include "datapage.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <ostream>

// Sizes and rectangles in failure messages.
void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.width() << " x " << rect.height() << " at " << rect.x() << ", " << rect.y();
}
void PrintTo(const QMargins& margins, std::ostream* out)
{
    *out << margins.left() << ", " << margins.top() << ", " << margins.right() << ", " << margins.bottom();
}

namespace {

QString outputPath(const QString& name)
{
    return QDir(testutils::testOutputFolder()).filePath(name);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed");
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int field(const QString& text, const char* name)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)")).match(text);
    if (!match.hasMatch())
        throw std::runtime_error(std::string("no ") + name);
    return match.captured(1).toInt();
}

// The window as the X server holds it, in the screen's own pixels: its
// client area and the frame the window manager drew around it (none
// without a window manager).
struct Placement {
    QRect client;
    QMargins frame;
    QRect framed() const { return client.marginsAdded(frame); }
};

Placement placementOf(const QWidget& w)
{
    const QString id = QString::number(w.winId());
    const QString info = run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id });
    Placement placement;
    placement.client = QRect(field(info, "Absolute upper-left X"), field(info, "Absolute upper-left Y"),
                             field(info, "Width"), field(info, "Height"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QString extents
        = run(QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS") });
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    if (match.hasMatch())
        placement.frame = QMargins(match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(),
                                   match.captured(4).toInt());
    return placement;
}

// The window's placement once the X server and the window manager are done
// with it: two readings a tenth of a second apart agree.
Placement settled(const QWidget& w)
{
    Placement last = placementOf(w);
    for (int attempt = 0; attempt < 30; ++attempt) {
        QTest::qWait(100);
        const Placement now = placementOf(w);
        if (now.client == last.client && now.frame == last.frame)
            return now;
        last = now;
    }
    return last;
}

// The controls a user acts on, as shown now.
QList<QWidget*> shownControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        const bool spinBoxPart = qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr;
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)
            || (qobject_cast<QLineEdit*>(widget) && !spinBoxPart))
            controls << widget;
    }
    return controls;
}

class SmallScreenTest : public MainFormFixture {
protected:
    // A window over the shipped catalogue with a capacitor bank for 120 kW
    // contracted power to calculate, shown on the test's screen.
    TMainForm& showWindow()
    {
        TMainForm& w = create(QStringLiteral("es"), QStringLiteral(TENVIK_SHIPPED_CATALOGUE));
        project().setBatteryType(TBatteryType::battery);
        project().setVoltage(TVoltage::v400);
        project().setMaximumPower(120);
        w.LoadProjectData();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        return w;
    }

    static QScrollArea* scrollArea(TMainForm& w)
    {
        return w.findChild<QScrollArea*>(QStringLiteral("ClientScrollArea"));
    }

    static void expectFixedAt(TMainForm& w, QSize size)
    {
        EXPECT_EQ(w.size(), size);
        EXPECT_EQ(w.minimumSize(), size);
        EXPECT_EQ(w.maximumSize(), size);
        ASSERT_NE(w.windowHandle(), nullptr);
        EXPECT_EQ(w.windowHandle()->minimumSize(), size);
        EXPECT_EQ(w.windowHandle()->maximumSize(), size);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    // Every control shown can be scrolled into view, whole, on the screen.
    static void expectEveryControlReachable(TMainForm& w, const char* page)
    {
        QScrollArea* scroll = scrollArea(w);
        ASSERT_NE(scroll, nullptr);
        const QRect area = w.screen()->availableGeometry();
        const QList<QWidget*> controls = shownControls(w);
        ASSERT_GT(controls.size(), 5) << page;
        for (QWidget* control : controls) {
            // The whole control, as a user scrolls to it (ensureWidgetVisible
            // would show a text box's cursor only).
            const QRect inClient(control->mapTo(scroll->widget(), QPoint()), control->size());
            const QPoint middle = inClient.topLeft() + QPoint(inClient.width() / 2, inClient.height() / 2);
            const QSize margins = (inClient.size() - inClient.size() / 2).boundedTo(scroll->viewport()->size() / 2);
            scroll->ensureVisible(middle.x(), middle.y(), margins.width(), margins.height());
            QApplication::processEvents();
            // A control wider than the view (a customer text on a narrow
            // screen) shows as much of itself as the view holds.
            const QRect view = scroll->viewport()->rect();
            const QRect shown = QRect(control->mapTo(scroll->viewport(), QPoint()), control->size()) & view;
            const std::string what = std::string(page) + " " + control->objectName().toStdString() + " "
                + control->metaObject()->className();
            EXPECT_EQ(shown.size(), control->size().boundedTo(view.size())) << what;
            const QRect onScreen(scroll->viewport()->mapToGlobal(shown.topLeft()), shown.size());
            EXPECT_TRUE(area.contains(onScreen)) << what;
        }
    }

    // The screen as it shows the window now.
    static void takeScreenshot(TMainForm& w, const QString& name)
    {
        QApplication::processEvents();
        const QPixmap screen = w.screen()->grabWindow(0);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen.save(outputPath(QStringLiteral("smallscreen_%1.png").arg(name))));
    }

    // The window's frame lies inside `deviceArea` (the available area in the
    // screen's own pixels), centred there where `centred`.
    static Placement expectInside(const QWidget& w, const QRect& deviceArea, bool centred)
    {
        const Placement placement = settled(w);
        const QRect framed = placement.framed();
        EXPECT_TRUE(deviceArea.contains(framed)) << ::testing::PrintToString(framed) << " in "
                                                 << ::testing::PrintToString(deviceArea);
        if (centred) {
            // Even gaps, but for the rounding of a logical place.
            EXPECT_NEAR(framed.left() - deviceArea.left(), deviceArea.right() - framed.right(), 2)
                << ::testing::PrintToString(framed);
            EXPECT_NEAR(framed.top() - deviceArea.top(), deviceArea.bottom() - framed.bottom(), 2)
                << ::testing::PrintToString(framed);
        }
        return placement;
    }

    // The whole round on a small screen: the window with its frame inside
    // the available area (`deviceArea` in the screen's own pixels), centred,
    // at `expected` (a height of 0: the area's, less the frame's; none: the
    // size the window was given, which it keeps), every
    // control reachable on both data panels, and Calculate scrolled into
    // view and pressed.
    void checkSmallScreen(const QString& name, QSize available, const QRect& deviceArea, QSize expected)
    {
        TMainForm& w = showWindow();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QRect area = w.screen()->availableGeometry();
        ASSERT_EQ(area.size(), available) << "the test's screen";
        const Placement placement = expectInside(w, deviceArea, true);
        EXPECT_TRUE(area.contains(w.frameGeometry())) << "frame";
        if (!expected.isValid())
            expected = w.minimumSize(); // whatever the frame leaves, but kept
        else if (expected.height() == 0)
            expected.setHeight(available.height() - placement.frame.top() - placement.frame.bottom());
        expectFixedAt(w, expected);
        const bool cutsWidth = expected.width() < 994;
        QScrollArea* scroll = scrollArea(w);
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), cutsWidth);
        takeScreenshot(w, name + QStringLiteral("_top"));

        expectEveryControlReachable(w, "billing data");
        project().setCalculationType(TCalculationType::contracted_power);
        w.LoadProjectData();
        QApplication::processEvents();
        expectEveryControlReachable(w, "contracted power");

        // The keyboard brings what it reaches into view.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        scroll->verticalScrollBar()->setValue(0);
        scroll->horizontalScrollBar()->setValue(0);
        w.findChild<QWidget*>(QStringLiteral("InputTransformerEdit"))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.FindBatteryButton);
        EXPECT_TRUE(area.contains(QRect(w.FindBatteryButton->mapToGlobal(QPoint()), w.FindBatteryButton->size())));

        scroll->verticalScrollBar()->setValue(0);
        scroll->horizontalScrollBar()->setValue(0);
        scroll->ensureWidgetVisible(w.FindBatteryButton, 0, 0);
        QApplication::processEvents();
        takeScreenshot(w, name + QStringLiteral("_calculate"));
        EXPECT_TRUE(area.contains(QRect(w.FindBatteryButton->mapToGlobal(QPoint()), w.FindBatteryButton->size())));
        QTest::mouseClick(w.FindBatteryButton, Qt::LeftButton);
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
        EXPECT_EQ(w.Pages.MainTabControl->currentWidget(), w.Pages.ResultData);
        takeScreenshot(w, name + QStringLiteral("_results"));
        expectEveryControlReachable(w, "results");
        project().setIsSaved(true);
    }
};

} // namespace

int scrollBar()
{
    return QScrollBar(Qt::Vertical).sizeHint().width();
}

// 1366 × 768 at a scale of 1.25: 1093 × 614 logical pixels, which may be 767
// or 768 of the screen's: the window takes the lesser, 613 (766).
TEST_F(SmallScreenTest, laptopScreenAtAScaleOfOneAndAQuarter)
{
    checkSmallScreen(QStringLiteral("scaled"), QSize(1093, 614), QRect(0, 0, 1366, 768), QSize(994 + scrollBar(), 613));
}

// 1366 × 768 with a 48-pixel panel at the bottom.
TEST_F(SmallScreenTest, laptopScreenWithAPanel)
{
    checkSmallScreen(QStringLiteral("panel"), QSize(1366, 720), QRect(0, 0, 1366, 720), QSize(994 + scrollBar(), 0));
}

// The same under a window manager that frames the window.
TEST_F(SmallScreenTest, laptopScreenWithAPanelUnderAWindowManager)
{
    checkSmallScreen(
        QStringLiteral("panel_framed"), QSize(1366, 720), QRect(0, 0, 1366, 720), QSize(994 + scrollBar(), 0));
}

// 1280 × 1024 at a scale of 1.5: too narrow and too low. 853 × 683 logical
// pixels would be 1280 × 1025 of the screen's; the window is 852 × 681
// (1278 × 1022: Qt asks a window manager to resize it in steps of 2).
TEST_F(SmallScreenTest, squareScreenAtAScaleOfOneAndAHalf)
{
    checkSmallScreen(QStringLiteral("square"), QSize(853, 683), QRect(0, 0, 1280, 1024), QSize(852, 681));
}

// The same under a window manager that frames the window and keeps to the
// resize steps Qt asks for: the window is the size it was given.
TEST_F(SmallScreenTest, squareScreenAtAScaleOfOneAndAHalfUnderAWindowManager)
{
    checkSmallScreen(QStringLiteral("square_framed"), QSize(853, 683), QRect(0, 0, 1280, 1024), QSize());
}

// 2880 × 1800 at a scale of 2.5 with panels of 24 pixels at the top and the
// bottom, under a window manager: its frame's one-pixel sides read as none
// at this scale, yet lie inside the area too.
TEST_F(SmallScreenTest, panelsAtAScaleOfTwoAndAHalfUnderAWindowManager)
{
    checkSmallScreen(QStringLiteral("panels_framed"), QSize(1152, 701), QRect(0, 24, 2880, 1752), QSize());
}

// 1280 × 780 under a window manager: the window with its frame just fits,
// unscrolled, centred, the bottom bar whole on the screen.
TEST_F(SmallScreenTest, screenJustTallEnoughUnderAWindowManager)
{
    TMainForm& w = showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const Placement placement = expectInside(w, QRect(0, 0, 1280, 780), true);
    EXPECT_FALSE(placement.frame.isNull()) << "openbox frames the window";
    expectFixedAt(w, QSize(994, 757));
    QScrollArea* scroll = scrollArea(w);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    project().setIsSaved(true);
}

// 1280 × 1024 under a window manager: the frame centred, not the client
// area alone.
TEST_F(SmallScreenTest, largeScreenUnderAWindowManager)
{
    TMainForm& w = showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const Placement placement = expectInside(w, QRect(0, 0, 1280, 1024), true);
    EXPECT_FALSE(placement.frame.isNull()) << "openbox frames the window";
    EXPECT_EQ(placement.client.size(), QSize(994, 757));
    project().setIsSaved(true);
}

// A panel that appears while the window is shown (no window manager): the
// window is fitted again and moved only as far as it must.
TEST_F(SmallScreenTest, aPanelThatAppearsFitsTheWindowAgain)
{
    TMainForm& w = showWindow();
    const Placement before = expectInside(w, QRect(0, 0, 1366, 768), true);
    EXPECT_EQ(before.client.size(), QSize(994, 757));
    run(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                   QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"),
                                   QStringLiteral("0, 0, 1366, 720") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.screen()->availableGeometry() == QRect(0, 0, 1366, 720); }, 5000)) << "w.screen()->availableGeometry()";
    const Placement after = expectInside(w, QRect(0, 0, 1366, 720), false);
    EXPECT_EQ(after.client, QRect(before.client.x(), 0, 994 + scrollBar(), 720));
    EXPECT_TRUE(scrollArea(w)->verticalScrollBar()->isVisible());
    project().setIsSaved(true);
}

// Two monitors of one screen under a window manager: 1366 × 768 at the left
// (lower) and 1920 × 1080 at the right. The window fits whichever it is on,
// and moves only as far as its frame must to lie inside.
TEST_F(SmallScreenTest, movesBetweenMonitorsOfTwoSizes)
{
    TMainForm& w = showWindow();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the test's monitors";
    const QRect small(0, 312, 1366, 768);
    const QRect large(1366, 0, 1920, 1080);
    ASSERT_EQ(w.screen()->geometry(), small) << "shown on the first monitor";
    const Placement first = expectInside(w, small, true);
    EXPECT_EQ(first.client.height(), 768 - first.frame.top() - first.frame.bottom());
    EXPECT_TRUE(scrollArea(w)->verticalScrollBar()->isVisible());

    // Onto the large monitor: the fixed window of always, where it was put.
    w.windowHandle()->setFramePosition(QPoint(1366 + 200, 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.screen()->geometry() == large; }, 5000)) << "w.screen()->geometry()";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() == QSize(994, 757); }, 5000)) << "w.size()";
    // Qt hands a frame's place to openbox as the client area's.
    const auto wherePut = [](const Placement& placement, QPoint corner) {
        return placement.framed().topLeft() == corner || placement.client.topLeft() == corner;
    };
    const Placement onLarge = expectInside(w, large, false);
    EXPECT_TRUE(wherePut(onLarge, QPoint(1366 + 200, 100))) << ::testing::PrintToString(onLarge.framed());
    EXPECT_EQ(onLarge.client.size(), QSize(994, 757));
    EXPECT_FALSE(scrollArea(w)->verticalScrollBar()->isVisible());

    // Back, its bottom put below the small monitor's: fitted again and
    // moved up into it, not centred.
    w.windowHandle()->setFramePosition(QPoint(100, 400));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.screen()->geometry() == small; }, 5000)) << "w.screen()->geometry()";
    const Placement back = expectInside(w, small, false);
    EXPECT_TRUE(wherePut(back, QPoint(100, back.framed().top())) || wherePut(back, QPoint(100, back.client.top())))
        << ::testing::PrintToString(back.framed());
    EXPECT_EQ(back.framed().top(), 312);
    EXPECT_EQ(back.framed().height(), 768);
    EXPECT_EQ(back.client.width(), 994 + scrollBar());
    EXPECT_TRUE(scrollArea(w)->verticalScrollBar()->isVisible());
    project().setIsSaved(true);
}

// 1280 × 1024 at a scale of 1 holds the window: fixed, centred, unscrolled.
TEST_F(SmallScreenTest, largeScreenShowsTheWindowAsAlways)
{
    TMainForm& w = showWindow();
    ASSERT_EQ(w.screen()->availableGeometry(), QRect(0, 0, 1280, 1024)) << "the test's screen";
    expectFixedAt(w, QSize(994, 757));
    EXPECT_EQ(w.geometry(), QRect(143, 133, 994, 757));
    EXPECT_EQ(w.centralWidget()->geometry(), QRect(0, 0, 994, 757));
    QWidget* client = w.findChild<QWidget*>(QStringLiteral("ClientArea"));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->mapTo(&w, QPoint()), QPoint(0, 0));
    EXPECT_EQ(client->size(), QSize(994, 757));
    EXPECT_EQ(QRect(w.FindBatteryButton->mapTo(&w, QPoint()), w.FindBatteryButton->size()), QRect(850, 693, 140, 64));
    if (QScrollArea* scroll = scrollArea(w)) {
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    }
    project().setIsSaved(true);
}
