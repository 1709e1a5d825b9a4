// A page held in its scroll area, as the pages are under a larger desktop
// font: a control the keyboard reaches is scrolled into view, however the
// focus came to it.

#include "widgets/pagescroll.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

// A window of a short page area over a tall page, with a button below the
// area, as the window's bottom bar lies below its pages.
struct Window {
    QWidget window;
    QWidget* page = new QWidget;
    QPushButton* top = new QPushButton(QStringLiteral("Arriba"), page);
    QPushButton* bottom = new QPushButton(QStringLiteral("Abajo"), page);
    QPushButton* outside = new QPushButton(QStringLiteral("Fuera"), &window);
    QScrollArea* area = nullptr;

    Window()
    {
        page->setObjectName(QStringLiteral("Page"));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(top);
        pageLayout->addSpacing(600);
        pageLayout->addWidget(bottom);
        area = scrollingPage(page, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(area);
        layout->addWidget(outside);
        window.resize(300, 200);
    }

    // Whether `control` lies wholly in the scroll area's view.
    bool inView(QWidget* control) const
    {
        return area->viewport()->rect().contains(QRect(control->mapTo(area->viewport(), QPoint()), control->size()));
    }
};

} // namespace

TEST(PageScrollTest, theFocusedControlIsScrolledIntoView)
{
    Window w;
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    ASSERT_GT(w.area->verticalScrollBar()->maximum(), 0);
    ASSERT_FALSE(w.inView(w.bottom));

    const struct {
        const char* how;
        QWidget* from;
        Qt::Key key;
        QWidget* to;
        int startAt; // where the page is scrolled to first
    } cases[] = {
        // Within the page: Qt's own scroll area does this.
        { "Tab within the page", w.top, Qt::Key_Tab, w.bottom, 0 },
        // Into the page from a control outside it.
        { "Shift+Tab from below the page", w.outside, Qt::Key_Backtab, w.bottom, 0 },
        { "Tab from below the page", w.outside, Qt::Key_Tab, w.top, -1 },
    };
    for (const auto& c : cases) {
        QScrollBar* bar = w.area->verticalScrollBar();
        bar->setValue(c.startAt < 0 ? bar->maximum() : c.startAt);
        c.from->setFocus();
        ASSERT_TRUE(c.from->hasFocus()) << c.how;
        QTest::keyClick(c.from, c.key);
        ASSERT_TRUE(c.to->hasFocus()) << c.how;
        EXPECT_TRUE(w.inView(c.to)) << c.how;
    }
}

// A click on a control the view shows in part leaves the page where it is,
// so that the button pressed is the one released.
TEST(PageScrollTest, aClickDoesNotScrollThePage)
{
    Window w;
    w.window.show();
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.top->setFocus();
    QScrollBar* bar = w.area->verticalScrollBar();
    // The bottom button's upper half in view.
    const int bottomInView = w.bottom->mapTo(w.area->widget(), QPoint()).y() + w.bottom->height() / 2;
    bar->setValue(bottomInView - w.area->viewport()->height());
    const int scrolled = bar->value();
    ASSERT_FALSE(w.inView(w.bottom));

    bool clicked = false;
    QObject::connect(w.bottom, &QPushButton::clicked, [&clicked] { clicked = true; });
    // Through the window, as the desktop's own click comes.
    QTest::mouseClick(
        w.window.windowHandle(), Qt::LeftButton, {}, w.bottom->mapTo(&w.window, QPoint(w.bottom->width() / 2, 2)));
    EXPECT_TRUE(w.bottom->hasFocus());
    EXPECT_TRUE(clicked);
    EXPECT_EQ(bar->value(), scrolled);
}
