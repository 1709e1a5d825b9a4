#include "pagescroll.h"

#include <QApplication>
#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Holds a page for the scroll area. A scroll area that resizes its widget
// asks it for its height at the view's width; a page of wrapped notes
// answers with its preferred height, which would scroll a page that fits.
// The holder answers with the least height the page's layout can take at
// that width.
class PageHolder : public QWidget {
public:
    explicit PageHolder(QWidget* page)
        : m_page(page)
    {
        setObjectName(page->objectName() + QStringLiteral("Holder"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
    }

    int heightForWidth(int width) const override
    {
        if (QLayout* own = m_page->layout())
            return own->totalMinimumHeightForWidth(width);
        return QWidget::heightForWidth(width);
    }

private:
    QWidget* m_page;
};

} // namespace

QScrollArea* scrollingPage(QWidget* page, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new PageHolder(page));
    // Qt's scroll area shows a control that Tab reaches from another of the
    // page, but not one that the focus comes to from outside it (Tab or
    // Shift+Tab from the bottom bar, the program's own focus). A click
    // gives the focus to what the user sees already: the page stays put
    // under the mouse, so that the button pressed is the one released.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget()->isAncestorOf(now) && QApplication::mouseButtons() == Qt::NoButton)
            scroll->ensureWidgetVisible(now, 0, 0);
    });
    return scroll;
}
