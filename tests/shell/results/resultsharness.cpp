/*
 * Builds a small window whose two page stacks stand in for the main window's, plus a data page
 * with one text box and one spin box. The constructor wires ResultsView to these through hooks.
 * The hooks count their calls, copy the boxes into the document and throw on request, so tests can
 * drive and break the store and fill steps. The helpers read page position and action states and
 * click list rows. PrintableCandidateTest goes further: it attaches a report, calculates a 120 kW
 * project and opens the first candidate.
 */
#include "resultsharness.h"

#include "translation.h"

#include <QListView>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

// Members initialize in declaration order, so settingsDir and catalogue exist before document uses
// them.
ResultsViewTest::ResultsViewTest()
    : catalogue(QStringLiteral(TENVIK_SHIPPED_CATALOGUE))
    , document(&catalogue, &dialogs,
          std::make_unique<QSettings>(settingsDir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat))
{
    // Reset both here and in the destructor, so a test that switches English on cannot leak it
    // into the next test.
    Translation::setEnglishInForce(false);
    window.resize(994, 757);
    auto* layout = new QVBoxLayout(&window);
    Pages.MainTabControl = new QStackedWidget(&window);
    layout->addWidget(Pages.MainTabControl);
    Pages.DataTab = new QWidget;
    auto* dataLayout = new QVBoxLayout(Pages.DataTab);
    BusinessNameEdit = new QLineEdit(Pages.DataTab);
    MaximumPowerEdit = new QSpinBox(Pages.DataTab);
    MaximumPowerEdit->setRange(0, 1000000);
    // The value follows the text only when the box is left.
    MaximumPowerEdit->setKeyboardTracking(false);
    dataLayout->addWidget(BusinessNameEdit);
    dataLayout->addWidget(MaximumPowerEdit);
    Pages.ResultData = new QWidget;
    auto* resultLayout = new QVBoxLayout(Pages.ResultData);
    Pages.ResultTabControl = new QStackedWidget(Pages.ResultData);
    resultLayout->addWidget(Pages.ResultTabControl);
    Pages.BatteryTabItem = new QWidget;
    Pages.BatteryDetailTabItem = new QWidget;
    Pages.ResultTabControl->addWidget(Pages.BatteryTabItem);
    Pages.ResultTabControl->addWidget(Pages.BatteryDetailTabItem);
    Pages.MainTabControl->addWidget(Pages.DataTab);
    Pages.MainTabControl->addWidget(Pages.ResultData);

    ResultsView::DataPageHooks hooks;
    // The counters go up before any throw, so a failed store is still counted.
    hooks.StoreCustomerData = [this] {
        ++customerStores;
        document.setBusinessName(BusinessNameEdit->text());
    };
    hooks.StoreProjectData = [this] {
        ++projectStores;
        // Throws before the document is touched, so a failed store leaves the document unchanged.
        if (failStore)
            throw std::runtime_error("storage failed");
        document.setBusinessName(BusinessNameEdit->text());
        document.setMaximumPower(MaximumPowerEdit->value());
    };
    hooks.contractedPowerInputs = [this] {
        if (failResultsFill)
            throw std::runtime_error("results fill failed");
        // Reads the text, not value(): with keyboard tracking off, value() lags the typed text
        // until the box is left.
        return ResultsPage::DataPageInputs { MaximumPowerEdit->text(), false, QString() };
    };
    // Created last, once Pages and every hook are in place.
    view = std::make_unique<ResultsView>(document, dialogs, Pages, hooks);
    window.show();
}

ResultsViewTest::~ResultsViewTest()
{
    Translation::setEnglishInForce(false);
}

void ResultsViewTest::contractedPowerProject(int kw)
{
    document.setBatteryType(TBatteryType::battery);
    document.setCalculationType(TCalculationType::contracted_power);
    document.setVoltage(TVoltage::v400);
    // Only the box is set; the power reaches the document through StoreProjectData.
    MaximumPowerEdit->setValue(kw);
}

bool ResultsViewTest::onListPage() const
{
    return Pages.MainTabControl->currentWidget() == Pages.ResultData
        && Pages.ResultTabControl->currentWidget() == Pages.BatteryTabItem;
}

ResultsViewTest::ActionStates ResultsViewTest::states()
{
    QAction calculate, back, print;
    // Fresh actions, so the enabled state and text come only from the view's update methods.
    view->FindBatteryActionUpdate(calculate);
    view->BackActionUpdate(back);
    view->PrintActionUpdate(print);
    return { calculate.isEnabled(), back.isEnabled(), print.isEnabled(), calculate.text() };
}

void ResultsViewTest::clickCandidate(int row)
{
    QListView* list = view->resultsPage()->BatteryListView;
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

PrintableCandidateTest::PrintableCandidateTest()
{
    // The report and its texts are set before the calculation, so the shown candidate has a report
    // for Print.
    texts = LangTextReport(document, layout.frxReport());
    view->setReport(&layout, texts);
    BusinessNameEdit->setText(QStringLiteral("Talleres Ibarra S.A."));
    contractedPowerProject(120);
    view->FindBatteryActionExecute();
    clickCandidate(0);
}
