/*
 * Tests that drive DataPage only through its child widgets, found by object name, checking how it
 * shows a project, how it stores the widgets back into a project, and how it treats typed, clicked
 * and out-of-range input. A fixture owns a project and a page resized to a fixed window; helpers
 * find controls, bring a box's panel to the front before typing into it, and fill a project with
 * values that all differ from the reset state. Most tests load with LoadProjectData, act with
 * QTest mouse and key events, then read either the widgets or a fresh project filled by
 * StoreProjectData or StoreCustomerData. commitTypedNumber stands in for Save and Calculate. The
 * last test builds its own page under each desktop locale.
 */
#include "datapage.h"

#include "project.h"
#include "widgets/numberbox.h"
#include "widgets/toggleswitch.h"

#include "desktoplocale.h"
#include "typing.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <QLocale>

#include <limits>
#include <vector>

namespace {

// A figure as the desktop the tests run under shows it: "1.00" reads "1,00"
// on a Spanish one.
QString shown(const char* figure)
{
    // Only the decimal point is swapped and no group separator is added, so it fits figures below
    // one thousand; it follows the default locale, not a locale set on the page itself.
    return QString::fromLatin1(figure).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Searches all descendants, not only direct children. Throwing instead of returning null makes a
// renamed or missing control fail the test with its name rather than crash on a null pointer.
template <typename W> W* child(QWidget& page, const char* name)
{
    W* found = page.findChild<W*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

class DataPageTest : public ::testing::Test {
protected:
    DataPageTest()
        : project(nullptr)
    {
        page.resize(978, 590);
    }

    QRadioButton* radio(const char* name) { return child<QRadioButton>(page, name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(page, name); }
    // Object name of the page the "TabControlConsumption" stack currently shows; tests compare it
    // with the "_tab" names of the two calculation types.
    QString shownPanel() { return child<QStackedWidget>(page, "TabControlConsumption")->currentWidget()->objectName(); }

    // Types `text` over whatever the box shows, leaving the focus in it.
    void typeInto(QAbstractSpinBox& box, const char* text)
    {
        // Assumes the box sits directly on a page of the stack. A box on a hidden page cannot take
        // the focus, so the keystrokes would go nowhere.
        child<QStackedWidget>(page, "TabControlConsumption")->setCurrentWidget(box.parentWidget());
        box.setFocus();
        // The spin box's inner line edit receives the keys; selecting all first makes the typed
        // text replace the old value instead of adding to it.
        QLineEdit* line = box.findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(line, QString::fromLatin1(text));
    }
    // Moving the focus to a text field makes the number box lose focus, which is where the tests
    // expect it to commit what was typed.
    void leaveBox() { edit("BusinessNameEdit")->setFocus(); }

    TCProyect project;
    DataPage page;
};

// The surcharge and the two costs get fixed values; none of them appears among the grid's six
// columns. The list takes the period by unique_ptr, so it owns it afterwards.
void addPeriod(TCProyect& project, const char* name, int year, int kwht, int kvarh, int peak, int transformer)
{
    auto period = std::make_unique<TConsumption>();
    period->setPeriod(QString::fromUtf8(name));
    period->setYear(year);
    period->setKwht(kwht);
    period->setKvarh(kvarh);
    period->setPeakDemand(peak);
    period->setInputTransformer(transformer);
    period->setReactiveSurcharge(11);
    period->setCostPowerTerm(22);
    period->setCostActiveTerm(33);
    project.ConsumptionList().Add(std::move(period));
}

// A project whose every value differs from the reset state.
void fillProject(TCProyect& project)
{
    // Non-ASCII letters test that text passes through unchanged; the trailing space in the address
    // tests that nothing is trimmed.
    project.setBusinessName(QStringLiteral("Talleres Ñandú, S.L."));
    project.setUserName(QStringLiteral("Ana Pérez"));
    project.setAddress(QStringLiteral("Calle Mayor 1 "));
    project.setState(QStringLiteral("Cádiz"));
    project.setPlace(QStringLiteral("Jerez"));
    project.setTelephone(QStringLiteral("+34 956 000 000"));
    project.setDistribution(QStringLiteral("Distribuidora Sur"));
    project.setCalculationType(TCalculationType::contracted_power);
    project.setBatteryType(TBatteryType::battery);
    project.setTemperature(TTemperature::greater_than_35);
    project.setVoltage(TVoltage::v230);
    project.setFrequency(TFrequency::f60Hz);
    project.setHarmonics(true);
    // The largest 32-bit value, to show the power box holds the top of the int range.
    project.setMaximumPower(std::numeric_limits<std::int32_t>::max());
    project.setHasInputTransformer(true);
    project.setInputTransformer(630);
    project.ConsumptionList().setPeriodType(TPeriodType::bimonthly);
    project.ConsumptionList().setWorkHours(744);
    // Three decimals, so the box shows "0.99" while the stored value must stay 0.987.
    project.ConsumptionList().setPowerfactor(0.987f);
}

} // namespace

TEST_F(DataPageTest, resetProjectShowsTheDefaults)
{
    // A project straight from its constructor, so each expectation below is one of the reset
    // defaults.
    page.LoadProjectData(project);
    EXPECT_TRUE(radio("BatteryType_ferimont")->isChecked());
    EXPECT_TRUE(radio("Temperature_less_than_35")->isChecked());
    EXPECT_TRUE(radio("Voltage_400")->isChecked());
    EXPECT_TRUE(radio("Frequency_50hz")->isChecked());
    EXPECT_FALSE(child<ToggleSwitch>(page, "harmonics")->isChecked());
    EXPECT_TRUE(radio("CalculationType_consumption")->isChecked());
    EXPECT_EQ(shownPanel(), "CalculationType_consumption_tab");
    EXPECT_TRUE(radio("ConsumptionList_PeriodType_monthly")->isChecked());
    EXPECT_EQ(child<NumberBox>(page, "ConsumptionList_WorkHours")->value(), 300);
    EXPECT_EQ(child<DecimalBox>(page, "ConsumptionList_Powerfactor")->text(), shown("1.00"));
    EXPECT_EQ(child<QTableWidget>(page, "ConsumptionListGrid")->rowCount(), 0);
    // Disabled because the default battery type is not "battery"; the installation-options test
    // shows these controls are usable only for that line.
    EXPECT_FALSE(child<QGroupBox>(page, "TemperatureGroupBox")->isEnabled());
}

TEST_F(DataPageTest, everyValueSurvivesALoadAndStoreRoundTrip)
{
    fillProject(project);
    page.LoadProjectData(project);
    EXPECT_EQ(shownPanel(), "CalculationType_contracted_power_tab");
    EXPECT_EQ(child<DecimalBox>(page, "ConsumptionList_Powerfactor")->text(), shown("0.99"));

    // A fresh project, so every value compared afterwards can only have come from the page.
    TCProyect stored(nullptr);
    page.StoreProjectData(stored);
    EXPECT_EQ(stored.BusinessName(), project.BusinessName());
    EXPECT_EQ(stored.UserName(), project.UserName());
    EXPECT_EQ(stored.Address(), project.Address());
    EXPECT_EQ(stored.State(), project.State());
    EXPECT_EQ(stored.Place(), project.Place());
    EXPECT_EQ(stored.Telephone(), project.Telephone());
    EXPECT_EQ(stored.Distribution(), project.Distribution());
    EXPECT_EQ(stored.CalculationType(), TCalculationType::contracted_power);
    EXPECT_EQ(stored.BatteryType(), TBatteryType::battery);
    EXPECT_EQ(stored.Temperature(), TTemperature::greater_than_35);
    EXPECT_EQ(stored.Voltage(), TVoltage::v230);
    EXPECT_EQ(stored.Frequency(), TFrequency::f60Hz);
    EXPECT_TRUE(stored.Harmonics());
    EXPECT_EQ(stored.MaximumPower(), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(stored.HasInputTransformer());
    EXPECT_EQ(stored.InputTransformer(), 630);
    // The billing panel is hidden in contracted-power mode and still stored.
    EXPECT_EQ(stored.ConsumptionList().PeriodType(), TPeriodType::bimonthly);
    EXPECT_EQ(stored.ConsumptionList().WorkHours(), 744);
    // Exact float comparison: the page must keep the loaded value, not read back the two-decimal
    // text it shows.
    EXPECT_EQ(stored.ConsumptionList().Powerfactor(), 0.987f); // shown "0.99", kept whole
}

TEST_F(DataPageTest, customerTextsOfAnyLengthSurviveALoadAndStoreRoundTrip)
{
    // Longer than a line edit's own default limit of 32767 characters.
    const QString longText = QString(40000, QLatin1Char('a')) + QStringLiteral("Z");
    // The trailing "Z" sits past the 32767th character, so a field cut at that limit would lose it
    // and both the size and the content check would fail.
    project.setBusinessName(longText);
    project.setUserName(longText);
    project.setAddress(longText);
    project.setState(longText);
    project.setPlace(longText);
    project.setTelephone(longText);
    project.setDistribution(longText);
    page.LoadProjectData(project);
    TCProyect stored(nullptr);
    // Only the customer texts are stored here, which is all this test compares.
    page.StoreCustomerData(stored);
    for (const QString& text : { stored.BusinessName(), stored.UserName(), stored.Address(), stored.State(),
             stored.Place(), stored.Telephone(), stored.Distribution() })
        EXPECT_EQ(text.size(), longText.size());
    EXPECT_EQ(stored.Distribution(), longText);
}

TEST_F(DataPageTest, eachEnumerationValueSelectsItsButtonAndStoresBack)
{
    struct Case {
        const char* button;
        std::function<void(TCProyect&)> set;
        std::function<bool(const TCProyect&)> check;
    };
    // Each case picks a value that fillProject does not set, so a button can only be checked if
    // loading followed the project, not an earlier state.
    const Case cases[] = {
        { "BatteryType_ferimont", [](TCProyect& p) { p.setBatteryType(TBatteryType::ferimont); },
            [](const TCProyect& p) { return p.BatteryType() == TBatteryType::ferimont; } },
        { "BatteryType_lumarest", [](TCProyect& p) { p.setBatteryType(TBatteryType::lumarest); },
            [](const TCProyect& p) { return p.BatteryType() == TBatteryType::lumarest; } },
        { "Voltage_480", [](TCProyect& p) { p.setVoltage(TVoltage::v480); },
            [](const TCProyect& p) { return p.Voltage() == TVoltage::v480; } },
        { "Voltage_400", [](TCProyect& p) { p.setVoltage(TVoltage::v400); },
            [](const TCProyect& p) { return p.Voltage() == TVoltage::v400; } },
        { "Temperature_less_than_35", [](TCProyect& p) { p.setTemperature(TTemperature::less_than_35); },
            [](const TCProyect& p) { return p.Temperature() == TTemperature::less_than_35; } },
        { "Frequency_50hz", [](TCProyect& p) { p.setFrequency(TFrequency::f50Hz); },
            [](const TCProyect& p) { return p.Frequency() == TFrequency::f50Hz; } },
        { "CalculationType_consumption", [](TCProyect& p) { p.setCalculationType(TCalculationType::consumption); },
            [](const TCProyect& p) { return p.CalculationType() == TCalculationType::consumption; } },
        { "ConsumptionList_PeriodType_monthly",
            [](TCProyect& p) { p.ConsumptionList().setPeriodType(TPeriodType::monthly); },
            [](const TCProyect& p) { return p.ConsumptionList().PeriodType() == TPeriodType::monthly; } },
    };
    for (const Case& c : cases) {
        // Refilled every pass so each case starts from the same differing values, independent of
        // the cases before it.
        fillProject(project);
        c.set(project);
        page.LoadProjectData(project);
        EXPECT_TRUE(radio(c.button)->isChecked()) << c.button;
        TCProyect stored(nullptr);
        page.StoreProjectData(stored);
        EXPECT_TRUE(c.check(stored)) << c.button;
    }
}

TEST_F(DataPageTest, aValueOutsideItsEnumerationKeepsTheGroupsSelection)
{
    fillProject(project);
    // The first load checks Voltage_230 and BatteryType_battery from fillProject; the second load,
    // with values 7 and 9 that no button matches, must leave those checked rather than clear the
    // groups.
    page.LoadProjectData(project);
    project.setVoltage(static_cast<TVoltage>(7));
    project.setBatteryType(static_cast<TBatteryType>(9));
    page.LoadProjectData(project);
    EXPECT_TRUE(radio("Voltage_230")->isChecked());
    EXPECT_TRUE(radio("BatteryType_battery")->isChecked());
}

TEST_F(DataPageTest, installationOptionsAreUsableOnlyForTheCapacitorBankLine)
{
    // Twelve controls: the three group boxes, their seven buttons, and the harmonics label and
    // switch; enabledCount counts how many are enabled.
    const char* options[] = { "TemperatureGroupBox", "Temperature_less_than_35", "Temperature_more_than_35",
        "VoltageGroupBox", "Voltage_400", "Voltage_480", "Voltage_230", "FrequencyGroupBox", "Frequency_50hz",
        "Frequency_60hz", "harmonicsLabel", "harmonics" };
    auto enabledCount = [&] {
        int count = 0;
        for (const char* name : options)
            count += child<QWidget>(page, name)->isEnabled() ? 1 : 0;
        return count;
    };
    // Shown so the mouse clicks reach real widgets.
    page.show();
    page.LoadProjectData(project);
    EXPECT_EQ(enabledCount(), 0);
    QTest::mouseClick(radio("BatteryType_battery"), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), 12);
    QTest::mouseClick(radio("Voltage_480"), Qt::LeftButton);
    // Leaving "battery" disables all twelve again, but the choice made meanwhile (480 V) is kept,
    // as checked just below.
    QTest::mouseClick(radio("BatteryType_lumarest"), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), 0);
    EXPECT_TRUE(radio("Voltage_480")->isChecked()); // selections stay
    QTest::mouseClick(radio("BatteryType_battery"), Qt::LeftButton);
    // Passing through "battery" on the way does not leave the options enabled once another type is
    // chosen.
    QTest::mouseClick(radio("BatteryType_ferimont"), Qt::LeftButton);
    EXPECT_EQ(enabledCount(), 0);

    project.setBatteryType(TBatteryType::battery);
    // Loading applies the same rule as clicking: a loaded "battery" project enables all twelve.
    page.LoadProjectData(project);
    EXPECT_EQ(enabledCount(), 12);
}

TEST_F(DataPageTest, userActionsAnnounceWhichFlagTheyClearAndLoadingAnnouncesNothing)
{
    page.show();
    QSignalSpy saveSpy(&page, &DataPage::customerTextEdited);
    QSignalSpy calculationSpy(&page, &DataPage::calculationInputChanged);
    project.setBatteryType(TBatteryType::battery);
    page.LoadProjectData(project);
    fillProject(project);
    // The second load changes every control, since fillProject differs from the first project;
    // neither signal may fire from loading.
    page.LoadProjectData(project);
    EXPECT_EQ(saveSpy.count(), 0);
    EXPECT_EQ(calculationSpy.count(), 0);

    for (const char* name : { "BusinessNameEdit", "UserNameEdit", "AddressEdit", "StateEdit", "PlaceEdit",
             "DistributionEdit", "TelephoneEdit" }) {
        saveSpy.clear();
        // One keystroke in each customer field must emit customerTextEdited exactly once and leave
        // the calculation signal alone.
        QTest::keyClicks(edit(name), QStringLiteral("x"));
        EXPECT_EQ(saveSpy.count(), 1) << name;
        EXPECT_EQ(calculationSpy.count(), 0) << name;
    }
    saveSpy.clear();

    // Every radio button, also the one already selected, and both switches.
    child<QStackedWidget>(page, "TabControlConsumption")->setCurrentIndex(0);
    // "BatteryType_battery" appears twice: the second click is on an already checked button and
    // must still emit once.
    for (const char* name : { "BatteryType_battery", "BatteryType_battery", "Temperature_less_than_35",
             "Temperature_more_than_35", "Frequency_50hz", "Frequency_60hz", "Voltage_400", "Voltage_480",
             "Voltage_230", "ConsumptionList_PeriodType_monthly", "ConsumptionList_PeriodType_bimonthly",
             "BatteryType_ferimont", "BatteryType_lumarest", "CalculationType_consumption" }) {
        calculationSpy.clear();
        QTest::mouseClick(radio(name), Qt::LeftButton);
        EXPECT_EQ(calculationSpy.count(), 1) << name;
    }
    // The loop ended on a non-"battery" type, which disabled the harmonics switch; choosing
    // "battery" again makes it clickable.
    QTest::mouseClick(radio("BatteryType_battery"), Qt::LeftButton);
    calculationSpy.clear();
    QTest::mouseClick(child<ToggleSwitch>(page, "harmonics"), Qt::LeftButton);
    EXPECT_EQ(calculationSpy.count(), 1);

    // Typing in the number boxes of the billing panel...
    for (const char* name : { "ConsumptionList_WorkHours", "ConsumptionList_Powerfactor" }) {
        calculationSpy.clear();
        auto* box = child<QAbstractSpinBox>(page, name);
        QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("0"));
        // At least once rather than exactly once, since the number of emissions per keystroke in
        // these boxes is not fixed here.
        EXPECT_GE(calculationSpy.count(), 1) << name;
    }
    // ...and of the contracted-power panel.
    QTest::mouseClick(radio("CalculationType_contracted_power"), Qt::LeftButton);
    EXPECT_EQ(shownPanel(), "CalculationType_contracted_power_tab");
    calculationSpy.clear();
    QTest::mouseClick(child<ToggleSwitch>(page, "HasInputTransformer"), Qt::LeftButton);
    EXPECT_EQ(calculationSpy.count(), 1);
    for (const char* name : { "MaximumPowerEdit", "InputTransformerEdit" }) {
        calculationSpy.clear();
        QLineEdit* line = child<NumberBox>(page, name)->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("5"));
        EXPECT_EQ(calculationSpy.count(), 1) << name;
    }
    EXPECT_EQ(saveSpy.count(), 0); // calculation inputs leave the saved flag alone
}

TEST_F(DataPageTest, aTypedPowerFactorKeepsAllItsDecimals)
{
    page.show();
    page.activateWindow();
    // The window must really be active, or setFocus does not give focus and no focus-out commit
    // happens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.LoadProjectData(project);
    auto* box = child<DecimalBox>(page, "ConsumptionList_Powerfactor");
    QLineEdit* line = box->findChild<QLineEdit*>();
    box->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("0.9871"));
    edit("BusinessNameEdit")->setFocus(); // leaving the box shows two decimals
    EXPECT_EQ(box->text(), shown("0.99"));
    // Entering and leaving again without typing must not replace 0.9871 with the 0.99 now shown.
    box->setFocus(); // coming back and leaving again must not round it
    edit("BusinessNameEdit")->setFocus();
    page.StoreProjectData(project);
    EXPECT_EQ(project.ConsumptionList().Powerfactor(), 0.9871f);

    // Save and Calculate commit the focused box before reading it: a box
    // that shows "0.99" but was not typed in keeps its whole value.
    box->setFocus();
    // Committing a focused box that was not typed in keeps the whole value, not its two-decimal
    // text.
    commitTypedNumber(&page);
    page.StoreProjectData(project);
    EXPECT_EQ(project.ConsumptionList().Powerfactor(), 0.9871f);

    project.ConsumptionList().setPowerfactor(0.955f);
    // A loaded 0.955 is shown rounded; committing it untouched must still store 0.955.
    page.LoadProjectData(project);
    commitTypedNumber(&page);
    page.StoreProjectData(project);
    EXPECT_EQ(project.ConsumptionList().Powerfactor(), 0.955f);
}

TEST_F(DataPageTest, aTypedNumberOutsideItsBoxTakesTheNearerLimit)
{
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.LoadProjectData(project);
    struct Case {
        const char* typed;
        float stored;
    };
    // The power factor box stops at 1: "1.5" and "7" store 1.0, while "0.5" is within range and
    // stored as typed.
    const Case cases[] = { { "1.5", 1.0f }, { "7", 1.0f }, { "0.5", 0.5f } };
    auto* box = child<DecimalBox>(page, "ConsumptionList_Powerfactor");
    for (const Case& c : cases) {
        typeInto(*box, c.typed);
        leaveBox();
        page.StoreProjectData(project);
        EXPECT_EQ(project.ConsumptionList().Powerfactor(), c.stored) << c.typed;
        // Committed by Save while still typing, too.
        typeInto(*box, c.typed);
        commitTypedNumber(&page);
        page.StoreProjectData(project);
        EXPECT_EQ(project.ConsumptionList().Powerfactor(), c.stored) << c.typed << " committed";
    }

    struct WholeCase {
        const char* box;
        const char* typed;
        int shown;
    };
    // Work hours stop at 744, so "800" gives 744. "2147483648" is one past the int maximum and
    // "10000000000" far beyond it; both give the maximum, as does the maximum itself.
    const WholeCase wholeCases[] = {
        { "ConsumptionList_WorkHours", "800", 744 },
        { "ConsumptionList_WorkHours", "744", 744 },
        { "MaximumPowerEdit", "10000000000", std::numeric_limits<int>::max() },
        { "InputTransformerEdit", "2147483648", std::numeric_limits<int>::max() },
        { "InputTransformerEdit", "2147483647", std::numeric_limits<int>::max() },
    };
    for (const WholeCase& c : wholeCases) {
        auto* whole = child<NumberBox>(page, c.box);
        typeInto(*whole, c.typed);
        commitTypedNumber(&page);
        EXPECT_EQ(whole->value(), c.shown) << c.box << " " << c.typed;
    }
}

// Whatever the locale, both "," and "." are taken as the decimal separator
// (the keypad's decimal key gives one or the other); a whole-number box also
// takes the locale's thousands separator between groups of three digits,
// as bills print amounts. Each box then shows the value it holds.
TEST_F(DataPageTest, eitherDecimalSeparatorIsTakenInEveryLocale)
{
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    const QLocale locales[] = { QLocale(QLocale::Spanish, QLocale::Spain), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale::c() };
    for (const QLocale& locale : locales) {
        // The locale is set on the page, not as the default, so shown() would not follow it;
        // inLocale below swaps in this locale's separator instead.
        page.setLocale(locale);
        page.LoadProjectData(project);
        const std::string where = locale.name().toStdString();
        const auto inLocale = [&locale](const char* figure) {
            return QString::fromLatin1(figure).replace(QLatin1Char('.'), locale.decimalPoint());
        };

        struct Case {
            const char* typed;
            float stored;
            const char* shown; // with "." for the locale's decimal separator
        };
        // ",5" reads as 0.5 and shows "0.50"; "1.5" is taken to the limit and shows "1.00". 0.955f
        // is slightly below 0.955 as a float, yet it must show "0.96".
        const Case decimals[] = {
            { "0.95", 0.95f, "0.95" }, { "0,95", 0.95f, "0.95" }, { ",5", 0.5f, "0.50" }, { "1.5", 1.0f, "1.00" },
            { "0,9871", 0.9871f, "0.99" },
            // Shown by the rule of every other figure: an exact-looking half
            // goes up, as 0.955 does everywhere else in the program.
            { "0.955", 0.955f, "0.96" }, { "0,125", 0.125f, "0.13" },
        };
        auto* factor = child<DecimalBox>(page, "ConsumptionList_Powerfactor");
        for (const Case& c : decimals) {
            typeInto(*factor, c.typed);
            leaveBox();
            page.StoreProjectData(project);
            EXPECT_EQ(project.ConsumptionList().Powerfactor(), c.stored) << where << " " << c.typed;
            EXPECT_EQ(factor->text(), inLocale(c.shown)) << where << " " << c.typed;
        }
        // Two separators make no number: the second keystroke is refused.
        typeInto(*factor, "0,9.5");
        EXPECT_EQ(factor->findChild<QLineEdit*>()->text(), QStringLiteral("0,95")) << where;

        // A whole-number box rounds what was typed to the nearest whole
        // number when it is committed, a half to the even neighbour, and
        // brings a number beyond a limit to that limit.
        struct WholeCase {
            const char* box;
            const char* typed;
            int stored;
        };
        // Halves go to the even neighbour: 300.5 gives 300 and 301.5 gives 302, while 299.51 gives
        // 300. "800,2" is taken down to 744, "-5" up to 0, and "630," with a trailing separator
        // reads as 630.
        std::vector<WholeCase> wholes = {
            { "ConsumptionList_WorkHours", "300,5", 300 },
            { "ConsumptionList_WorkHours", "300.5", 300 },
            { "ConsumptionList_WorkHours", "301,5", 302 },
            { "ConsumptionList_WorkHours", "299.51", 300 },
            { "ConsumptionList_WorkHours", "743,6", 744 },
            { "ConsumptionList_WorkHours", "800,2", 744 },
            { "ConsumptionList_WorkHours", "0,4", 0 },
            { "ConsumptionList_WorkHours", "-5", 0 },
            { "MaximumPowerEdit", "-5", 0 },
            { "MaximumPowerEdit", "-46500,7", 0 },
            { "MaximumPowerEdit", "46500,7", 46501 },
            { "MaximumPowerEdit", "46500.7", 46501 },
            { "MaximumPowerEdit", "46.5", 46 },
            { "MaximumPowerEdit", "2147483647,4", std::numeric_limits<int>::max() },
            { "InputTransformerEdit", "10000000000.5", std::numeric_limits<int>::max() },
            { "InputTransformerEdit", "630,", 630 },
        };
        // Either separator standing in threes groups, on both desktops; with
        // both, the last one is the decimal separator.
        for (const char* grouped : { "46.500", "46,500" })
            wholes.push_back({ "MaximumPowerEdit", grouped, 46500 });
        for (const char* grouped : { "1.000.000", "1,000,000" })
            wholes.push_back({ "MaximumPowerEdit", grouped, 1000000 });
        // With both separators the last is the decimal one: 46500.7 rounds to 46501.
        for (const char* grouped : { "46.500,7", "46,500.7" })
            wholes.push_back({ "MaximumPowerEdit", grouped, 46501 });
        for (const WholeCase& c : wholes) {
            auto* whole = child<NumberBox>(page, c.box);
            for (const bool byLeaving : { true, false }) {
                // Starting each attempt from 7 means a box that failed to commit would show 7, not
                // the previous case's result.
                whole->setValue(7);
                typeInto(*whole, c.typed);
                if (byLeaving)
                    leaveBox();
                else
                    commitTypedNumber(&page); // Save and Calculate
                EXPECT_EQ(whole->value(), c.stored) << where << " " << c.box << " " << c.typed;
                // QString::number adds no group separator, so the box must show its value without
                // grouping on every desktop.
                EXPECT_EQ(whole->text(), QString::number(c.stored)) << where << " " << c.typed;
            }
        }
    }
}

TEST_F(DataPageTest, gridShowsSixColumnsOfEveryPeriodInListOrder)
{
    addPeriod(project, "Enero", 1999, 12000, -80, 95, 630);
    addPeriod(project, "Febrero", 2024, 2147483647, 0, 0, 0);
    page.LoadProjectData(project);
    auto* grid = child<QTableWidget>(page, "ConsumptionListGrid");
    const QStringList headers { "Mes/Bimestre", "Año", "kWh totales", "kVArh totales", "Máxima demanda (kW)",
        "Transformador de entrada (kVA)" };
    const QStringList names { "PeriodColumn", "YearColumn", "kwhtColumn", "kvarhColumn", "PeakDemandColumn",
        "InputTransformerColumn" };
    // Widths are checked only for the first five columns.
    const int widths[] = { 129, 103, 151, 135, 151 };
    ASSERT_EQ(grid->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headers[c]);
        EXPECT_EQ(grid->horizontalHeaderItem(c)->data(Qt::UserRole).toString(), names[c]);
        if (c < 5) {
            EXPECT_EQ(grid->columnWidth(c), widths[c]);
        }
    }
    // One row per period in the list's order; the figures appear as plain integers, including a
    // negative and the int maximum.
    ASSERT_EQ(grid->rowCount(), 2);
    const QStringList first { "Enero", "1999", "12000", "-80", "95", "630" };
    const QStringList second { "Febrero", "2024", "2147483647", "0", "0", "0" };
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(grid->item(0, c)->text(), first[c]);
        EXPECT_EQ(grid->item(1, c)->text(), second[c]);
    }
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(grid->alternatingRowColors());
    // -1 while no row is selected; after selectRow(1) the page reports that row.
    EXPECT_EQ(page.selectedConsumptionRow(), -1);
    grid->selectRow(1);
    EXPECT_EQ(page.selectedConsumptionRow(), 1);
}

// What the user types reads as the desktop writes numbers: its digits, its
// separators and its grouping; a text that is no number puts the box back
// to the value it held, an emptied box holds its minimum. Each page is built
// under its desktop's format.
TEST(DataPageNumbersTest, eachDesktopReadsItsOwnDigitsSeparatorsAndGrouping)
{
    struct Case {
        const char* box;
        const char* typed; // nullptr: committed untouched
        double read;
    };
    struct Desktop {
        QLocale locale;
        std::vector<Case> cases;
    };
    constexpr const char* power = "MaximumPowerEdit";
    constexpr const char* hours = "ConsumptionList_WorkHours";
    constexpr const char* factor = "ConsumptionList_Powerfactor";
    // Whole-number boxes start at 7 and the power factor at 0.95 before
    // each case.
    const std::vector<Case> notNumbers = {
        { power, "1e", 7 }, { power, "-", 7 }, { power, ",", 7 }, { power, "", 0 }, { hours, "1e-", 7 },
        { hours, "", 0 }, { factor, "1e", 0.95 }, { factor, "1e-", 0.95 }, { factor, "-", 0.95 },
        { factor, ",", 0.95 }, { factor, "", 0 }, { power, nullptr, 7 }, { factor, nullptr, 0.95 },
    };
    // Each desktop adds its own digits and group separators: Indian grouping of twos after the
    // first three, along with plain threes; French spaces, including the no-break and thin kinds;
    // the Swiss apostrophe in two forms; and Arabic-Indic digits with their own separators. A
    // leading letter mark before a minus still reads as a negative, taken up to 0.
    std::vector<Desktop> desktops = {
        { QLocale(QLocale::Spanish, QLocale::Spain),
            { { power, "46.500", 46500 }, { power, "1.000.000", 1000000 }, { power, "1000.000", 1000000 },
                { factor, "0,9", 0.9 }, { factor, "0.9", 0.9 } } },
        { QLocale(QLocale::English, QLocale::UnitedStates),
            { { power, "46,500", 46500 }, { power, "1,000,000", 1000000 }, { factor, "0.9", 0.9 } } },
        { QLocale(QLocale::English, QLocale::India),
            { { power, "1,25,00,000", 12500000 }, { power, "12,34,567", 1234567 }, { power, "46,500", 46500 },
                { power, "12,500,000", 12500000 } } },
        { QLocale(QLocale::French, QLocale::France),
            { { power, "46 500", 46500 }, { power, "46\u00A0500", 46500 }, { power, "46\u202F500", 46500 },
                { power, "46\u2009500", 46500 }, { power, "1 000 000", 1000000 }, { factor, "0,9", 0.9 } } },
        { QLocale(QLocale::German, QLocale::Switzerland),
            { { power, "46\u2019500", 46500 }, { power, "46'500", 46500 }, { power, "1'000'000", 1000000 },
                { factor, "0.9", 0.9 } } },
        { QLocale(QLocale::Arabic, QLocale::Egypt),
            { { power, "٤٦٥٠٠", 46500 }, { power, "٤٦٬٥٠٠", 46500 }, { hours, "٧٤٤", 744 },
                { power, "\u061C-٥", 0 }, { factor, "٠٫٩", 0.9 }, { factor, "0٫5", 0.5 } } },
    };
    for (Desktop& desktop : desktops) {
        desktop.cases.insert(desktop.cases.end(), notNumbers.begin(), notNumbers.end());
        // Sets the default locale for this scope only; the page is built after it so that it takes
        // this desktop's number format from the start.
        const testutils::ScopedDefaultLocale desktopFormat(desktop.locale);
        TCProyect project(nullptr);
        // A new page for each desktop, since the format is picked up when the page is built.
        DataPage page;
        page.resize(978, 590);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        page.LoadProjectData(project);
        auto* elsewhere = child<QLineEdit>(page, "BusinessNameEdit");
        for (const Case& c : desktop.cases) {
            auto* box = child<QAbstractSpinBox>(page, c.box);
            for (const bool byLeaving : { true, false }) {
                SCOPED_TRACE(desktop.locale.name().toStdString() + " " + c.box + " \"" + (c.typed ? c.typed : "untouched")
                    + (byLeaving ? "\" left" : "\" committed"));
                // Resetting before each attempt makes an uncommitted or refused entry show up as 7
                // or 0.95.
                if (auto* whole = qobject_cast<NumberBox*>(box))
                    whole->setValue(7);
                else
                    qobject_cast<DecimalBox*>(box)->setValue(0.95);
                child<QStackedWidget>(page, "TabControlConsumption")->setCurrentWidget(box->parentWidget());
                box->setFocus();
                QLineEdit* line = box->findChild<QLineEdit*>();
                if (c.typed) {
                    line->selectAll();
                    // Typing an empty string sends no keys, so Backspace clears the selected text
                    // instead.
                    if (!*c.typed)
                        QTest::keyClick(line, Qt::Key_Backspace);
                    testutils::typeKeys(line, QString::fromUtf8(c.typed));
                    // Checks that no keystroke was refused, so the result comes from reading the
                    // text on commit, not from input filtering.
                    EXPECT_EQ(line->text(), QString::fromUtf8(c.typed)); // every keystroke taken
                }
                if (byLeaving)
                    elsewhere->setFocus();
                else
                    commitTypedNumber(&page); // Calculate, Save
                if (auto* whole = qobject_cast<NumberBox*>(box))
                    EXPECT_EQ(whole->value(), static_cast<int>(c.read));
                else
                    EXPECT_DOUBLE_EQ(qobject_cast<DecimalBox*>(box)->value(), c.read);
            }
        }
    }
}
