#include "pagescroll.h"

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
    return scroll;
}
