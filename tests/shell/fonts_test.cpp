// The pages and the billing editor under the desktop's font: each case runs
// alone (see CMakeLists.txt) with a font pinned as the desktop's, through a
// fontconfig file of its own (taller scripts: Thai, Arabic, Myanmar) or
// through the application font a desktop sets (two points larger). No
// control overlaps another, none is cut by what holds it, and no box, label
// or button is narrower or lower than its own text; the window keeps its
// size and a page that needs more room scrolls inside it.
#include "consumption.h"
#include "entryform.h"
#include "mainformfixture.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <ostream>

namespace {

std::string describe(const QWidget* w)
{
    return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

std::string describe(const QRect& r)
{
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+"
        + std::to_string(r.y());
}

bool isControl(const QWidget* w)
{
    // The parts of a spin box and the button of a box are judged with it.
    if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        return false;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// Whether `w` lies under a scroll area's viewport: there a page may be cut,
// since it scrolls.
bool scrolled(const QWidget* w, const QWidget* top)
{
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget())
            && static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
            return true;
    }
    return false;
}

// The room a line edit or spin box gives its text.
QRect textRoom(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    room = room.marginsRemoved(edit->textMargins());
    return room.adjusted(2, 1, -2, -1); // QLineEdit's own margins
}

// Every visible control of `top` whole, apart from the others and as large
// as its own text.
void expectLaidOut(QWidget* top, const std::string& where)
{
    QList<QWidget*> controls;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isVisibleTo(top) && w->isVisible() && isControl(w))
            controls << w;
    }
    ASSERT_GT(controls.size(), 5) << where;
    for (QWidget* w : controls) {
        const std::string what = where + ": " + describe(w) + " " + describe(w->rect());
        const QFontMetrics metrics = w->fontMetrics();
        // Not cut by what holds it.
        if (!scrolled(w, top)) {
            for (QWidget* p = w->parentWidget(); p && p != top->parentWidget(); p = p->parentWidget()) {
                const QRect inParent(w->mapTo(p, QPoint()), w->size());
                if (qobject_cast<QAbstractScrollArea*>(p)
                    || (p->parentWidget() && qobject_cast<QAbstractScrollArea*>(p->parentWidget())))
                    break;
                EXPECT_TRUE(p->rect().contains(inParent)) << what << " cut by " << describe(p);
            }
        }
        // As large as its own text.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            const QRect room = label->contentsRect();
            if (label->wordWrap()) {
                EXPECT_GE(room.height(), label->heightForWidth(label->width()) - label->height() + room.height())
                    << what;
            } else {
                EXPECT_GE(room.width(), metrics.horizontalAdvance(label->text())) << what;
                EXPECT_GE(room.height(), metrics.height()) << what;
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            const QRect room = textRoom(edit);
            EXPECT_GE(room.height(), metrics.height()) << what;
            if (!edit->text().isEmpty()) {
                EXPECT_GE(room.width(), metrics.horizontalAdvance(edit->text()))
                    << what << " " << edit->text().toStdString();
            }
        } else if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
            EXPECT_GE(box->height(), box->minimumSizeHint().height()) << what;
            EXPECT_GE(box->width(), metrics.horizontalAdvance(box->text())) << what;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
            const QSize wanted = button->minimumSizeHint();
            if (qobject_cast<QToolButton*>(button)
                && static_cast<QToolButton*>(button)->toolButtonStyle() != Qt::ToolButtonTextOnly
                && !static_cast<QToolButton*>(button)->icon().isNull()) {
                // The tool bar's and bottom bar's buttons keep the Part's sizes.
                EXPECT_GE(button->height(), metrics.height()) << what;
            } else {
                EXPECT_GE(button->width(), std::min(wanted.width(), metrics.horizontalAdvance(button->text()) + 4))
                    << what;
                EXPECT_GE(button->height(), metrics.height()) << what;
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            EXPECT_GE(group->width(), metrics.horizontalAdvance(group->title())) << what;
            EXPECT_GE(group->height(), group->minimumSizeHint().height()) << what;
        }
    }
    // A page that needs more room than the window gives it scrolls.
    for (auto* scroll : top->findChildren<QAbstractScrollArea*>()) {
        if (!scroll->objectName().endsWith(QLatin1String("PageScroll")) || !scroll->isVisible())
            continue;
        const auto* area = static_cast<QScrollArea*>(scroll);
        const bool cut = area->widget()->height() > area->viewport()->height();
        EXPECT_EQ(area->verticalScrollBar()->isVisible(), cut) << where;
    }
    // No two controls overlap, unless one holds the other.
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapToGlobal(QPoint()), a->size());
            const QRect rb(b->mapToGlobal(QPoint()), b->size());
            EXPECT_FALSE(ra.intersects(rb)) << where << ": " << describe(a) << " " << describe(ra) << " overlaps "
                                            << describe(b) << " " << describe(rb);
        }
    }
}

class FontTest : public MainFormFixture {
protected:
    void SetUp() override
    {
        const QByteArray family = qgetenv("TENVIK_TEST_FONT_FAMILY");
        const int points = qEnvironmentVariableIntValue("TENVIK_TEST_FONT_POINTS");
        ASSERT_FALSE(family.isEmpty()) << "TENVIK_TEST_FONT_FAMILY names the desktop's font";
        if (points > 0)
            QApplication::setFont(QFont(QString::fromUtf8(family), points));
        // The desktop's font is the one the case pins, not a fallback.
        ASSERT_EQ(QFontInfo(QApplication::font()).family().toStdString(), family.toStdString());
    }
    void TearDown() override { QApplication::setFont(QFont()); }

    TMainForm& showWindow()
    {
        TMainForm& w = create(QStringLiteral("es"), QStringLiteral(TENVIK_SHIPPED_CATALOGUE));
        for (int month = 0; month < 12; ++month) {
            auto period = std::make_unique<TConsumption>();
            period->setPeriod(QStringLiteral("Septiembre"));
            period->setYear(2025);
            period->setKwht(412500 + month);
            period->setKvarh(301200);
            period->setPeakDemand(1800);
            period->setInputTransformer(630);
            project().ConsumptionList().Add(std::move(period));
        }
        project().setBatteryType(TBatteryType::battery);
        w.LoadProjectData();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        return w;
    }
};

} // namespace

TEST_F(FontTest, pagesKeepEveryControlWholeAndApart)
{
    TMainForm& w = showWindow();
    EXPECT_EQ(w.size(), QSize(994, 757));
    expectLaidOut(w.Pages.DataTab, "billing data");
    QTest::mouseClick(w.findChild<QRadioButton*>(QStringLiteral("CalculationType_contracted_power")), Qt::LeftButton);
    QApplication::processEvents();
    expectLaidOut(w.Pages.DataTab, "contracted power");

    project().setCalculationType(TCalculationType::consumption);
    w.LoadProjectData();
    w.FindBatteryAction->trigger();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    QApplication::processEvents();
    expectLaidOut(w.Pages.BatteryTabItem, "results");

    showFirstCandidateDetail(w);
    QApplication::processEvents();
    expectLaidOut(w.Pages.BatteryDetailTabItem, "detail");
    EXPECT_EQ(w.size(), QSize(994, 757));
    project().setIsSaved(true);
}

TEST_F(FontTest, billingEditorKeepsEveryBoxWholeAndApart)
{
    TConsumption period;
    period.setPeriod(QStringLiteral("Septiembre"));
    period.setYear(2025);
    period.setKwht(1234567890);
    period.setKvarh(1234567890);
    period.setPeakDemand(1234567);
    period.setInputTransformer(1234567);
    TEntryForm form(period);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    expectLaidOut(&form, "billing editor");
}
