/*
 * Builds small reports in code, prepares them and checks the prepared sheets: where bands land,
 * when a sheet break happens, how values and expressions are turned into text, and how errors end
 * preparation. The helpers build pages of known geometry, so every expected position can be worked
 * out by hand from paper height, margins and band heights. PrepareReport must run before
 * prepared() is read, and Export replays the prepared sheets through a recording filter to check
 * the order of calls and how errors unwind.
 */
#include "desktoplocale.h"
#include "exportfilter.h"
#include "report.h"
#include "valueformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace report;

namespace {

// A page of 100 mm paper with 10 mm margins, a 10 mm page header and a
// 10 mm page footer: 60 mm are left for the other bands on every sheet.
ReportPage& smallPage(Report& report, const QString& name = QStringLiteral("Page1"))
{
    ReportPage& page = report.addPage(name);
    page.setPaperSize(100, 100);
    // The page header is placed at the top margin, so the first band on every sheet starts 10 + 10
    // = 20 below the paper's edge.
    Band& header = page.addBand(name + QStringLiteral("Header"), BandKind::PageHeader, mm(10));
    header.add<MemoView>(name + QStringLiteral("Title")).setText(QStringLiteral("Title"));
    Band& footer = page.addBand(name + QStringLiteral("Footer"), BandKind::PageFooter, mm(10));
    MemoView& number = footer.add<MemoView>(name + QStringLiteral("Number"));
    number.setText(QStringLiteral("[Page#]"));
    // Without allowing expressions, the [Page#] text would print literally instead of the sheet
    // number.
    number.setAllowExpressions(true);
    return page;
}

// A master-data band printing `rows` rows, with one view unless empty.
Band& dataBand(ReportPage& page, const QString& name, double heightMm, int rows, bool empty = false)
{
    Band& band = page.addBand(name, BandKind::MasterData, mm(heightMm));
    // With no data set, the row count alone decides how many copies of the band print.
    band.setRowCount(rows);
    // A band with no views counts as having nothing to print, which is what lets preparation drop
    // it when it does not fit.
    if (!empty)
        band.add<MemoView>(name + QStringLiteral("Text")).setText(name);
    return band;
}

// Searches only the sheet's top-level objects, not their children, and returns the first match, or
// null if there is none.
const PreparedObject* findBand(const PreparedPage& sheet, const QString& name)
{
    for (const PreparedObject& object : sheet.objects) {
        if (object.name == name)
            return &object;
    }
    return nullptr;
}

int countBands(const PreparedPage& sheet, const QString& name)
{
    int count = 0;
    // Each printed row of a band is its own top-level object, so this counts rows.
    for (const PreparedObject& object : sheet.objects)
        count += object.name == name;
    return count;
}

// Serves `rows` records; throws from the value callback at `failAt`.
struct CountingData {
    UserDataSet set { QStringLiteral("Data") };
    int rows = 0;
    int failAt = -1;
    std::vector<QString> requested;

    explicit CountingData(int rowCount)
        : rows(rowCount)
    {
        // The tag serves as the record cursor: onFirst sets it to 0, and onNext and onPrior move
        // it by one.
        set.onFirst = [](UserDataSet& s) { s.setTag(0); };
        set.onNext = [](UserDataSet& s) { s.setTag(s.tag() + 1); };
        set.onPrior = [](UserDataSet& s) { s.setTag(s.tag() - 1); };
        // End of data is reached once the tag passes rows - 1, so records 0 to rows - 1 are
        // served, and a row count of 0 is at its end from the start.
        set.onCheckEOF = [this](UserDataSet& s, bool& eof) { eof = s.tag() > rows - 1; };
        // Every request is logged before the failure check, so even the column that throws is
        // recorded.
        set.onGetValue = [this](const QString& column, QVariant& value) {
            requested.push_back(column);
            if (set.tag() == failAt)
                throw std::runtime_error("no such record");
            if (column == QLatin1String("Row"))
                value = set.tag() + 1;
            else if (column == QLatin1String("Factor"))
                value = set.tag() == 1 ? std::nan("") : 0.856 + set.tag();
        };
    }
};

} // namespace

struct FitCase {
    const char* what;
    // The heights and empty flags are parallel lists of the same length, and sheets is the
    // expected number of sheets.
    std::vector<double> heights; // master-data bands, one row each
    std::vector<bool> empty;
    int sheets;
};

class BandFitting : public ::testing::TestWithParam<FitCase> { };

TEST_P(BandFitting, StartsASheetOnlyForABandWithSomethingToPrint)
{
    const FitCase& tc = GetParam();
    Report report;
    ReportPage& page = smallPage(report);
    for (std::size_t i = 0; i < tc.heights.size(); ++i)
        dataBand(page, QStringLiteral("Band%1").arg(i), tc.heights[i], 1, tc.empty[i]);
    report.PrepareReport();
    const auto& sheets = report.prepared().pages;
    ASSERT_EQ(static_cast<int>(sheets.size()), tc.sheets) << tc.what;
    // Every sheet has its background, its page header first and its footer
    // last, the footer at the bottom margin.
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const PreparedPage& sheet = sheets[s];
        ASSERT_GE(sheet.objects.size(), 3u);
        // Object 0 is the sheet's background, which has no page of its own.
        EXPECT_FALSE(sheet.objects[0].hasPage);
        EXPECT_EQ(sheet.objects[1].name, QStringLiteral("Page1Header"));
        const PreparedObject& footer = sheet.objects.back();
        EXPECT_EQ(footer.name, QStringLiteral("Page1Footer"));
        // The footer's top is at 100 - 10 - 10 = 80, paper height minus the bottom margin minus
        // the footer height, on every sheet, however full.
        EXPECT_NEAR(footer.absTop, mm(80), 1e-9);
        // The footer's memo shows the 1-based sheet number.
        EXPECT_EQ(footer.children.at(0).text, QString::number(s + 1));
    }
}

// Sixty is left per sheet, so 30 + 30 fits and 30 + 31 breaks. In the third case, after 30 + 25
// only 5 is left and the empty 6 is dropped. In the fourth case the empty 5 fits and is kept. In
// the fifth case the 5 with content still fits after the dropped band. A band of 90 exceeds 60 and
// moves to a sheet of its own, and an empty list still yields one sheet.
INSTANTIATE_TEST_SUITE_P(Cases, BandFitting,
    ::testing::Values(FitCase { "fills the sheet exactly", { 30, 30 }, { false, false }, 1 },
        FitCase { "one millimetre too many", { 30, 31 }, { false, false }, 2 },
        FitCase { "an empty band that does not fit is dropped", { 30, 25, 6 }, { false, false, true }, 1 },
        FitCase { "an empty band that fits is kept", { 30, 25, 5 }, { false, false, true }, 1 },
        FitCase { "a band with content after a dropped one", { 30, 25, 6, 5 }, { false, false, true, false }, 1 },
        FitCase { "a band taller than a sheet prints on a sheet of its own", { 10, 90 }, { false, false }, 2 },
        FitCase { "nothing to print still gives the page its sheet", {}, {}, 1 }),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Preparation, DropsTheEmptyBandAndKeepsItsPlaceFree)
{
    Report report;
    ReportPage& page = smallPage(report);
    // Big takes 55 of the 60, leaving 5, too little for the empty 6 Spacer, which is dropped, and
    // Small's 5 then fits.
    dataBand(page, QStringLiteral("Big"), 55, 1);
    dataBand(page, QStringLiteral("Spacer"), 6, 1, true);
    dataBand(page, QStringLiteral("Small"), 5, 1);
    report.PrepareReport();
    ASSERT_EQ(report.prepared().pages.size(), 1u);
    const PreparedPage& sheet = report.prepared().pages[0];
    EXPECT_EQ(findBand(sheet, QStringLiteral("Spacer")), nullptr);
    const PreparedObject* small = findBand(sheet, QStringLiteral("Small"));
    ASSERT_NE(small, nullptr);
    // Small sits at margin 10 + header 10 + Big 55, right where Big ends, since the dropped Spacer
    // took no room.
    EXPECT_NEAR(small->absTop, mm(10 + 10 + 55), 1e-9);
}

TEST(Preparation, PrintsTheHeaderOnceWithTheFirstRowAndNotWithoutRows)
{
    for (int rows : { 0, 1, 3, 15 }) {
        SCOPED_TRACE(rows);
        Report report;
        ReportPage& page = smallPage(report);
        Band& header = page.addBand(QStringLiteral("Head"), BandKind::Header, mm(10));
        header.add<MemoView>(QStringLiteral("HeadText")).setText(QStringLiteral("Columns"));
        Band& data = dataBand(page, QStringLiteral("Row"), 5, rows);
        data.setHeader(&header);
        report.PrepareReport();

        // 10 mm of header, then 5 mm rows: 10 rows on the first sheet, 12
        // on each further one; the header never repeats.
        const auto& sheets = report.prepared().pages;
        // The first sheet holds 10 + 10 × 5 = 60, and a further sheet holds 60 / 5 = 12 rows, so
        // 15 rows need two sheets and 10 need one.
        ASSERT_EQ(sheets.size(), rows > 10 ? 2u : 1u);
        int headers = 0, printed = 0;
        for (const PreparedPage& sheet : sheets) {
            headers += countBands(sheet, QStringLiteral("Head"));
            printed += countBands(sheet, QStringLiteral("Row"));
        }
        // With no rows the header is left out entirely, rather than printed above nothing.
        EXPECT_EQ(headers, rows > 0 ? 1 : 0);
        EXPECT_EQ(printed, rows);
        if (rows > 0) {
            const PreparedObject* head = findBand(sheets[0], QStringLiteral("Head"));
            const PreparedObject* first = findBand(sheets[0], QStringLiteral("Row"));
            ASSERT_TRUE(head && first);
            EXPECT_NEAR(first->absTop, head->absTop + head->height, 1e-9);
        }
        if (rows > 10) {
            // On the second sheet, rows start right after the page header, at 10 + 10, since no
            // column header repeats.
            EXPECT_NEAR(findBand(sheets[1], QStringLiteral("Row"))->absTop, mm(20), 1e-9);
        }
    }
}

TEST(Preparation, WalksTheDataSetAndFormatsItsValues)
{
    Report report;
    ReportPage& page = smallPage(report);
    CountingData data(3);
    report.addDataSet(&data.set);
    Band& band = page.addBand(QStringLiteral("Rows"), BandKind::MasterData, mm(5));
    band.setDataSet(&data.set);
    band.add<MemoView>(QStringLiteral("RowCell")).setDataField(&data.set, QStringLiteral("Row"));
    MemoView& factor = band.add<MemoView>(QStringLiteral("FactorCell"));
    factor.setDataField(&data.set, QStringLiteral("Factor"));
    // The writer receives the number and the locale in effect and returns the text to print.
    factor.setDisplayFormat({ [](double value, const QLocale& locale) { return locale.toString(value, 'f', 2); } });
    MemoView& unknown = band.add<MemoView>(QStringLiteral("UnknownCell"));
    // "row" in lowercase is not the "Row" column, and the placeholder text must not survive as the
    // cell's text.
    unknown.setDataField(&data.set, QStringLiteral("row"));
    unknown.setText(QStringLiteral("placeholder"));
    // The band is bound to a data set, so its three records decide the row count and 99 is
    // ignored.
    band.setRowCount(99); // a data set decides the rows, not RowCount

    {
        // The scope restores the previous default locale, and only PrepareReport runs under
        // Spanish, which is when the values are formatted.
        const testutils::ScopedDefaultLocale spanish(QLocale(QLocale::Spanish, QLocale::Spain));
        report.PrepareReport();
    }

    const PreparedPage& sheet = report.prepared().pages.at(0);
    std::vector<QStringList> cells;
    for (const PreparedObject& object : sheet.objects) {
        if (object.name != QLatin1String("Rows"))
            continue;
        QStringList row;
        for (const PreparedObject& child : object.children)
            row << child.text;
        cells.push_back(row);
    }
    // Integers plain; two decimals with the locale's comma; a power factor
    // that is not a number prints as nothing; a column the set does not
    // know (names are case-sensitive) prints empty, not the placeholder.
    ASSERT_EQ(cells.size(), 3u);
    // In record 0, 0.856 rounds to "0,86"; in record 1, the NaN factor prints as empty; and the
    // unknown column is empty in every row.
    EXPECT_EQ(cells[0], (QStringList { "1", "0,86", "" }));
    EXPECT_EQ(cells[1], (QStringList { "2", "", "" }));
    EXPECT_EQ(cells[2], (QStringList { "3", "2,86", "" }));
}

TEST(Preparation, AWriterWritesEveryNumber)
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    DisplayFormat format;
    format.writer = [](double value, const QLocale& locale) {
        return QStringLiteral("%1 for %2").arg(value).arg(locale.decimalPoint());
    };
    // QString::arg writes the double with a dot regardless of locale, while the locale's decimal
    // point reaches the writer as ','; an integer also goes through the writer.
    EXPECT_EQ(formatValue(0.125, format, spanish), QStringLiteral("0.125 for ,"));
    EXPECT_EQ(formatValue(3, format, spanish), QStringLiteral("3 for ,"));
    // What is no figure stays as it was.
    EXPECT_EQ(formatValue(std::nan(""), format, spanish), QString());
    EXPECT_EQ(formatValue(QStringLiteral("Enero"), format, spanish), QStringLiteral("Enero"));
    EXPECT_EQ(formatValue(QVariant(), format, spanish), QString());
}

// Without a writer a whole number prints plain with the report's minus
// sign, never by the C library's locale the program runs under; a
// floating-point number has no default form: its field must have a writer.
TEST(Preparation, WholeNumbersWithoutAWriterDependOnTheReportsLocaleAlone)
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden); // its minus sign is U+2212
    const struct {
        QVariant value;
        const char* c;
        const char* swedishText;
    } cases[] = {
        { QVariant(-7), "-7", "\u22127" },
        { QVariant(qlonglong(1234567)), "1234567", "1234567" }, // no group separator
        { QVariant(0u), "0", "0" },
        { QVariant(short(-32768)), "-32768", "\u221232768" },
    };
    // Each C locale the desktop may run under is set in turn, and the output must not change with
    // it.
    for (const char* desktop : testutils::DesktopCLocales) {
        const testutils::ScopedCLocale running(desktop);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(desktop) + " " + c.c);
            EXPECT_EQ(formatValue(c.value, DisplayFormat(), QLocale::c()), QString::fromLatin1(c.c));
            EXPECT_EQ(formatValue(c.value, DisplayFormat(), spanish), QString::fromLatin1(c.c));
            // Only the report's locale changes the minus sign, here to Swedish's U+2212, and no
            // locale adds group separators.
            EXPECT_EQ(formatValue(c.value, DisplayFormat(), swedish), QString::fromUtf8(c.swedishText));
        }
    }
    // A double, a float and NaN without a writer all throw std::logic_error, since there is no
    // default form for floating-point numbers.
    for (const QVariant& floating : { QVariant(154.11), QVariant(2.5f), QVariant(std::nan("")) })
        EXPECT_THROW(formatValue(floating, DisplayFormat(), spanish), std::logic_error);
}

TEST(Preparation, ReplacesDateAndPageNumberOnlyWhereAllowed)
{
    Report report;
    report.setReportDate(QDate(2026, 3, 7));
    ReportPage& page = smallPage(report);
    Band& band = dataBand(page, QStringLiteral("Body"), 5, 1, true);
    MemoView& stamp = band.add<MemoView>(QStringLiteral("Stamp"));
    stamp.setText(QStringLiteral("[Date] - [Page#]"));
    // Only this memo allows expressions, so only it has [Date] and [Page#] replaced.
    stamp.setAllowExpressions(true);
    band.add<MemoView>(QStringLiteral("Customer")).setText(QStringLiteral("ACME [Date]"));
    // A second page adds a second sheet, whose footer tests numbering across pages.
    smallPage(report, QStringLiteral("Page2"));

    report.PrepareReport();
    const auto& sheets = report.prepared().pages;
    ASSERT_EQ(sheets.size(), 2u);
    const PreparedObject* body = findBand(sheets[0], QStringLiteral("Body"));
    ASSERT_NE(body, nullptr);
    // The date prints day first with slashes, followed by the sheet number 1.
    EXPECT_EQ(body->children[0].text, QStringLiteral("07/03/2026 - 1"));
    // The Customer memo does not allow expressions, so its [Date] stays literal.
    EXPECT_EQ(body->children[1].text, QStringLiteral("ACME [Date]"));
    // Sheets are numbered through the whole report.
    EXPECT_EQ(sheets[1].objects.back().children[0].text, QStringLiteral("2"));
}

TEST(Preparation, SnapshotsCarryAbsolutePositionsAndEveryViewProperty)
{
    Report report;
    ReportPage& page = report.addPage(QStringLiteral("A4"));
    page.addBand(QStringLiteral("Top"), BandKind::PageHeader, mm(25));
    Band& band = page.addBand(QStringLiteral("Body"), BandKind::MasterData, mm(20));
    MemoView& memo = band.add<MemoView>(QStringLiteral("Memo"));
    // The geometry is relative to the band: left 5 and top 2 become 10 + 5 = 15 and 35 + 2 = 37 on
    // the sheet.
    memo.setGeometry(mm(5), mm(2), mm(50), mm(5));
    memo.setText(QStringLiteral("Texto"));
    memo.setFontSize(8);
    memo.setBold(true);
    memo.setHAlign(HAlign::Right);
    memo.setVAlign(VAlign::Center);
    memo.setWordWrap(false);
    memo.setFrame({ false, true, false, false });
    memo.setTag(300);
    ShapeView& shape = band.add<ShapeView>(QStringLiteral("Shape"));
    shape.setColor(ColorSilver);
    shape.setVisible(false);
    PictureView& picture = band.add<PictureView>(QStringLiteral("Picture"));
    picture.setPicture(QImage(4, 2, QImage::Format_ARGB32));
    picture.setKeepAspectRatio(false);
    picture.setCenter(true);

    report.PrepareReport();
    const PreparedPage& sheet = report.prepared().pages.at(0);
    // The sheet size is in whole pixels, the default paper at 96 pixels per inch, rounded.
    EXPECT_EQ(sheet.width, 794);
    EXPECT_EQ(sheet.height, 1123);
    const PreparedObject& background = sheet.objects.at(0);
    EXPECT_EQ(background.kind, ObjectKind::Picture);
    EXPECT_FALSE(background.hasPage);
    EXPECT_EQ(background.height, 1123);

    const PreparedObject* body = findBand(sheet, QStringLiteral("Body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->kind, ObjectKind::Band);
    EXPECT_NEAR(body->absLeft, mm(10), 1e-9);
    // The band starts at margin 10 + the page header's 25 = 35, and spans 190 between the side
    // margins.
    EXPECT_NEAR(body->absTop, mm(35), 1e-9);
    EXPECT_NEAR(body->width, mm(190), 1e-9);
    // The children follow the order in which the views were added.
    ASSERT_EQ(body->children.size(), 3u);

    const PreparedObject& m = body->children[0];
    EXPECT_EQ(m.kind, ObjectKind::Memo);
    EXPECT_NEAR(m.absLeft, mm(15), 1e-9);
    EXPECT_NEAR(m.absTop, mm(37), 1e-9);
    EXPECT_NEAR(m.width, mm(50), 1e-9);
    // Views inside bands are marked as having a page and carry its height, unlike the background.
    EXPECT_TRUE(m.hasPage);
    EXPECT_EQ(m.pageHeight, 1123);
    EXPECT_EQ(m.text, QStringLiteral("Texto"));
    EXPECT_EQ(m.fontSize, 8.0f);
    EXPECT_TRUE(m.bold);
    EXPECT_FALSE(m.italic);
    EXPECT_EQ(m.hAlign, HAlign::Right);
    EXPECT_EQ(m.vAlign, VAlign::Center);
    EXPECT_FALSE(m.wordWrap);
    EXPECT_TRUE(m.frame.bottom);
    EXPECT_FALSE(m.frame.top);

    // Invisible views are kept, marked, for the renderer and filters to skip.
    const PreparedObject& s = body->children[1];
    EXPECT_EQ(s.kind, ObjectKind::Shape);
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.color, ColorSilver);

    const PreparedObject& p = body->children[2];
    EXPECT_EQ(p.kind, ObjectKind::Picture);
    EXPECT_EQ(p.picture.size(), QSize(4, 2));
    EXPECT_FALSE(p.keepAspectRatio);
    EXPECT_TRUE(p.center);
}

TEST(Preparation, FindsComponentsByExactNameInOrder)
{
    Report report;
    ReportPage& page = smallPage(report);
    dataBand(page, QStringLiteral("Body"), 5, 1);
    QStringList names;
    // components() lists in creation order: the page, then each band followed by its views.
    for (Component* component : report.components())
        names << component->name();
    EXPECT_EQ(names,
        (QStringList { "Page1", "Page1Header", "Page1Title", "Page1Footer", "Page1Number", "Body", "BodyText" }));
    EXPECT_NE(report.find<MemoView>(QStringLiteral("BodyText")), nullptr);
    // find matches names case-sensitively and also requires the type, so a memo's name looked up
    // as a picture gives null.
    EXPECT_EQ(report.find<MemoView>(QStringLiteral("bodytext")), nullptr);
    EXPECT_EQ(report.find<PictureView>(QStringLiteral("BodyText")), nullptr);
    EXPECT_NE(report.find<Band>(QStringLiteral("Body")), nullptr);
}

TEST(Preparation, CallsTheHookForEveryObjectItPlaces)
{
    Report report;
    ReportPage& page = smallPage(report);
    dataBand(page, QStringLiteral("Body"), 5, 2);
    QStringList seen;
    // The hook runs before each object is placed and may change the component, which is then what
    // is snapshotted.
    report.onBeforePrint = [&](Component& component) {
        seen << component.name();
        if (component.name() == QLatin1String("BodyText"))
            static_cast<MemoView&>(component).setText(QStringLiteral("changed"));
    };
    report.PrepareReport();
    // The footer and its views come last, after the two body rows, although the footer band was
    // added before Body.
    EXPECT_EQ(seen,
        (QStringList {
            "Page1Header", "Page1Title", "Body", "BodyText", "Body", "BodyText", "Page1Footer", "Page1Number" }));
    // What the hook changes is what prints.
    EXPECT_EQ(
        findBand(report.prepared().pages[0], QStringLiteral("Body"))->children[0].text, QStringLiteral("changed"));
}

TEST(Preparation, AnErrorEndsPreparationAndReachesTheCaller)
{
    Report report;
    ReportPage& page = smallPage(report);
    dataBand(page, QStringLiteral("Body"), 5, 1);
    // A first successful run fills prepared(), so the later checks show that a failure clears
    // earlier results.
    report.PrepareReport();
    ASSERT_EQ(report.prepared().pages.size(), 1u);

    report.onBeforePrint = [](Component& component) {
        if (component.name() == QLatin1String("BodyText"))
            throw std::runtime_error("hook failed");
    };
    EXPECT_THROW(report.PrepareReport(), std::runtime_error);
    // The exception from the hook propagates to the caller, and no partial sheets remain.
    EXPECT_TRUE(report.prepared().pages.empty());

    // Clearing the hook leaves the data set as the only source of failure in the next run.
    report.onBeforePrint = nullptr;
    CountingData data(3);
    // Record 1, the second row, throws when its Row value is requested.
    data.failAt = 1;
    Band& rows = page.addBand(QStringLiteral("Rows"), BandKind::MasterData, mm(5));
    rows.setDataSet(&data.set);
    rows.add<MemoView>(QStringLiteral("Cell")).setDataField(&data.set, QStringLiteral("Row"));
    EXPECT_THROW(report.PrepareReport(), std::runtime_error);
    EXPECT_TRUE(report.prepared().pages.empty());
}

namespace {

// Records the calls an export makes; answers and failures set per test.
class RecordingFilter : public ExportFilter {
public:
    ModalResult answer = ModalResult::Ok;
    bool startResult = true;
    QString failOn;
    QStringList calls;

    QString description() const override { return QStringLiteral("test"); }
    ModalResult ShowModal() override
    {
        calls << QStringLiteral("ShowModal");
        return answer;
    }
    bool Start() override
    {
        calls << QStringLiteral("Start");
        return startResult;
    }
    void StartPage(const PreparedPage&, int index) override
    {
        calls << QStringLiteral("StartPage %1").arg(index);
        // Comparing the recorded text lets failOn name a particular sheet start such as "StartPage
        // 1".
        if (calls.back() == failOn)
            throw std::runtime_error("no page");
    }
    void ExportObject(const PreparedObject& object) override
    {
        // Objects with empty names are logged as "-" so that they still show up in the call order.
        calls << (object.name.isEmpty() ? QStringLiteral("-") : object.name);
        if (object.name == failOn)
            throw std::runtime_error("export failed");
    }
    void FinishPage(const PreparedPage&, int index) override { calls << QStringLiteral("FinishPage %1").arg(index); }
    void Finish() override { calls << QStringLiteral("Finish"); }
};

} // namespace

TEST(Export, DrivesTheFilterSheetBySheetAndFinishesOnError)
{
    Report report;
    ReportPage& page = report.addPage(QStringLiteral("P"));
    Band& band = page.addBand(QStringLiteral("B"), BandKind::MasterData, mm(5));
    band.add<MemoView>(QStringLiteral("M"));
    band.add<LineView>(QStringLiteral("L"));
    report.addPage(QStringLiteral("Q"));
    report.PrepareReport();

    RecordingFilter full;
    report.Export(full);
    // The background is exported under the page's name, then each band followed by its children,
    // with the sheets numbered from 0.
    EXPECT_EQ(full.calls,
        (QStringList { "ShowModal", "Start", "StartPage 0", "P", "B", "M", "L", "FinishPage 0", "StartPage 1", "Q",
            "FinishPage 1", "Finish" }));

    RecordingFilter cancelled;
    cancelled.answer = ModalResult::Cancel;
    report.Export(cancelled);
    // Cancel in ShowModal stops the export before Start, and nothing is written.
    EXPECT_EQ(cancelled.calls, QStringList { "ShowModal" });

    RecordingFilter refused;
    refused.startResult = false;
    report.Export(refused);
    // When Start returns false, export ends without any page calls and without Finish.
    EXPECT_EQ(refused.calls, (QStringList { "ShowModal", "Start" }));

    RecordingFilter failing;
    failing.failOn = QStringLiteral("M");
    EXPECT_THROW(report.Export(failing), std::runtime_error);
    EXPECT_EQ(
        failing.calls, (QStringList { "ShowModal", "Start", "StartPage 0", "P", "B", "M", "FinishPage 0", "Finish" }));

    // A sheet that cannot even be started is finished all the same.
    RecordingFilter noSecondPage;
    noSecondPage.failOn = QStringLiteral("StartPage 1");
    EXPECT_THROW(report.Export(noSecondPage), std::runtime_error);
    // When StartPage 1 throws, sheet 1's objects are skipped, but FinishPage 1 and Finish are
    // still called.
    EXPECT_EQ(noSecondPage.calls,
        (QStringList { "ShowModal", "Start", "StartPage 0", "P", "B", "M", "L", "FinishPage 0", "StartPage 1",
            "FinishPage 1", "Finish" }));
}
