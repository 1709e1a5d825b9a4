// The program's own report of a customer who writes in Japanese, Chinese,
// Greek and Russian, and of a Pashto desktop, exported to PDF and read back
// character by character. The fonts are the tests' own (see
// tests/platform/pdf/CMakeLists.txt): Liberation Sans as Arial and
// installed fonts that have what it lacks.
#include "consumptionchart.h"
#include "dskproject.h"
#include "equipment.h"
#include "exporthelpers.h"
#include "poppler.h"
#include "reportfilling.h"
#include "reportlayout.h"
#include "selection.h"
#include "testutils.h"
#include "texttrace.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using texttrace::DrawnCharacter;

namespace {

// The texts a report draws from the customer, in whatever script the test chooses.
struct Customer {
    QString businessName;
    QString userName;
    QString address;
    QString place;
    QString state;
    QString distribution;
    // The tests pass twelve names. Each becomes one period in the report.
    QStringList periodNames; // one a month
};

// The report of a year of monthly periods with one candidate, filled for
// printing as the print action fills it, under the desktop's locale.
class CustomerReport {
public:
    // The settings live in the report's own temporary folder. m_folder is declared first, so it
    // exists when its path is taken here.
    explicit CustomerReport(const Customer& customer)
        : m_project(nullptr, &m_dialogs,
            std::make_unique<QSettings>(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat))
    {
        m_project.setBatteryType(TBatteryType::battery);
        m_project.setCalculationType(TCalculationType::consumption);
        m_project.setBusinessName(customer.businessName);
        m_project.setUserName(customer.userName);
        m_project.setAddress(customer.address);
        m_project.setPlace(customer.place);
        m_project.setState(customer.state);
        m_project.setDistribution(customer.distribution);
        m_project.setTelephone(QStringLiteral("+81 3 1234 5678"));
        TConsumptionList& periods = m_project.ConsumptionList();
        periods.setPowerfactor(0.95f);
        for (int i = 0; i < customer.periodNames.size(); ++i) {
            auto period = std::make_unique<TConsumption>();
            period->setPeriod(customer.periodNames[i]);
            period->setYear(2026);
            // Each period's figures grow with its index: the fourth (i = 3) has 10750 kWh, 7360
            // kvarh and a peak demand of 93.
            period->setKwht(10000 + 250 * i);
            period->setKvarh(7000 + 120 * i);
            period->setPeakDemand(90 + i);
            period->setInputTransformer(400);
            period->setReactiveSurcharge(100 + i);
            period->setCostPowerTerm(900);
            period->setCostActiveTerm(1500);
            periods.Add(std::move(period));
        }
        // The preliminary calculation runs on the filled periods before the candidate battery is
        // added to the selection.
        m_project.Selection().CalculatePreliminar();
        auto candidate = std::make_unique<TBattery>(&m_project.Selection());
        candidate->setCount(1);
        // The Pashto test expects this price to print as 1250٫50.
        candidate->setPrice(Money::fromTicks(12505000));
        candidate->setConductor(std::make_unique<TConductor>());
        // The list owns the candidate. The report keeps only this pointer to it.
        m_battery = &m_project.Selection().BatteryList().Add(std::move(candidate));

        // The chart and layout read the periods through pointers, so m_project must outlive them.
        m_chart.Fill(periods);
        m_layout.setConsumptionList(&periods);
        m_layout.setChart(&m_chart);
        // The texts are built before MakeReport, which fills the report with them. PrepareReport
        // comes last, so prepared() reflects the filled report.
        const TReportTexts texts = LangTextReport(m_project, m_layout.frxReport());
        MakeReport(m_project, m_layout.frxReport(), m_battery, texts);
        m_layout.frxReport().PrepareReport();
    }

    const report::PreparedReport& prepared() { return m_layout.frxReport().prepared(); }

private:
    QTemporaryDir m_folder;
    testutils::ScriptedDialogs m_dialogs;
    TDskProject m_project;
    ConsumptionChart m_chart;
    ReportLayout m_layout;
    TBattery* m_battery = nullptr;
};

// Strips whitespace and Other_Format characters before comparison. For example, "Οδός Ερμού 12"
// becomes "ΟδόςΕρμού12", so line breaks and spacing in the PDF's text do not matter.
QString withoutBlanks(const QString& text)
{
    QString result;
    for (QChar c : text) {
        // Blanks, and the invisible direction marks, which are not drawn.
        if (!c.isSpace() && c.category() != QChar::Other_Format)
            result.append(c);
    }
    return result;
}

// Exports the report and checks what the issue names: every character of
// every text drawn with a glyph of its own (none with .notdef), the texts
// in order in their pages, every font embedded.
std::vector<DrawnCharacter> exportAndCheck(const report::PreparedReport& prepared, const QString& pngName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("informe.pdf"));
    exporthelpers::exportTo(prepared, file);
    const std::vector<DrawnCharacter> drawn = texttrace::read(file);

    // Glyph 0 is .notdef, the empty box a font draws for a character it lacks.
    for (const DrawnCharacter& character : drawn) {
        EXPECT_NE(character.glyph, 0) << QString::fromUcs4(&character.character, 1).toStdString() << " in "
                                      << character.font.toStdString() << " on page " << character.page;
    }
    // Drawn characters number pages from 1, prepared pages from 0, hence page - 1 below.
    for (int page = 1; page <= static_cast<int>(prepared.pages.size()); ++page) {
        std::vector<DrawnCharacter> onPage;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(onPage),
            [&](const DrawnCharacter& d) { return d.page == page; });
        const QString pageText = withoutBlanks(texttrace::text(onPage));
        for (const report::PreparedObject& band : prepared.pages[static_cast<std::size_t>(page - 1)].objects) {
            for (const report::PreparedObject& object : band.children) {
                // Only visible, printable memo objects are checked. Other kinds draw no text of
                // their own.
                if (object.kind != report::ObjectKind::Memo || !object.visible || !object.printable)
                    continue;
                // Containment, not equality, because a page's text also includes every other
                // object on it.
                EXPECT_TRUE(pageText.contains(withoutBlanks(object.text)))
                    << object.name.toStdString() << ": " << object.text.toStdString() << " on page " << page;
            }
        }
    }
    for (const poppler::Font& font : poppler::fonts(file))
        EXPECT_TRUE(font.embedded) << font.name.toStdString();

    // Renders pages 1 and 2 into the test output folder. Each name's %1 becomes the page number.
    for (int page : { 1, 2 }) {
        const QString png = QDir(testutils::testOutputFolder()).filePath(pngName.arg(page));
        poppler::renderPage(file, page, 80, png);
        EXPECT_FALSE(QImage(png).isNull());
    }
    return drawn;
}

// Collects each font used for any of the given characters. The order and repetition of
// `characters` do not matter.
std::set<QString> fontsDrawing(const std::vector<DrawnCharacter>& drawn, const QString& characters)
{
    std::set<QString> fonts;
    for (const DrawnCharacter& d : drawn) {
        if (characters.contains(QString::fromUcs4(&d.character, 1)))
            fonts.insert(d.font);
    }
    return fonts;
}

class DesktopLocale {
public:
    explicit DesktopLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DesktopLocale() { QLocale::setDefault(m_saved); }
    DesktopLocale(const DesktopLocale&) = delete;
    DesktopLocale& operator=(const DesktopLocale&) = delete;

private:
    // Default-constructed before the constructor body runs, so it holds the locale that was the
    // default before this object changed it.
    QLocale m_saved;
};

} // namespace

TEST(PdfExportOfOtherScripts, JapaneseChineseGreekAndRussianNames)
{
    // A Spanish default locale, so only the customer's texts bring in other scripts.
    const DesktopLocale spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    const Customer customer {
        QStringLiteral("株式会社山田製作所"),
        QStringLiteral("张伟 (华东区)"),
        QStringLiteral("Οδός Ερμού 12, Αθήνα"),
        QStringLiteral("Москва"),
        QStringLiteral("Αττική"),
        QStringLiteral("東京電力"),
        { QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("Март"), QStringLiteral("Απρίλιος"),
            QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("Июль"), QStringLiteral("八月"),
            QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月") },
    };
    CustomerReport report(customer);
    const std::vector<DrawnCharacter> drawn
        = exportAndCheck(report.prepared(), QStringLiteral("pdfexport-cjk-page%1.png"));

    // The Japanese and Chinese characters come from the fonts that have
    // them, the rest stays in Liberation Sans.
    EXPECT_EQ(fontsDrawing(drawn, QStringLiteral("株式会社山田製作所東京電力")),
        std::set<QString> { QStringLiteral("IPAGothic") });
    EXPECT_EQ(fontsDrawing(drawn, QStringLiteral("华")), std::set<QString> { QStringLiteral("DroidSansFallback") });
    // Latin, Greek and Cyrillic, including the report's own label text, must stay in a Liberation
    // Sans face. Bold and other variants also start with that name.
    for (const QString& font : fontsDrawing(drawn, QStringLiteral("ΟδόςΕρμούМоскваEmpresa")))
        EXPECT_TRUE(font.startsWith(QLatin1String("LiberationSans"))) << font.toStdString();
}

TEST(PdfExportOfOtherScripts, APashtoDesktopsFigures)
{
    // Twelve plain Latin period names leave the decimal separator as the only Arabic-script
    // character under test.
    const DesktopLocale pashto(QLocale(QLocale::Pashto, QLocale::Afghanistan));
    Customer customer { QStringLiteral("Kabul Steel"), QStringLiteral("Ahmad"), QString(), QString(), QString(),
        QString(), {} };
    for (int month = 1; month <= 12; ++month)
        customer.periodNames << QStringLiteral("M%1").arg(month);
    CustomerReport report(customer);
    const std::vector<DrawnCharacter> drawn
        = exportAndCheck(report.prepared(), QStringLiteral("pdfexport-pashto-page%1.png"));

    // The price (1250٫50) and the power factors carry the desktop's decimal
    // separator, drawn from a font that has it.
    const QString all = texttrace::text(drawn);
    EXPECT_TRUE(all.contains(QStringLiteral("1250٫50"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("0٫95"))) << all.toStdString();
    // The separator must come from one font only.
    EXPECT_EQ(fontsDrawing(drawn, QStringLiteral("٫")), std::set<QString> { QStringLiteral("NotoSansArabic-Regular") });
}

TEST(PdfExportOfOtherScripts, ACharacterNoFontHasShowsTheReportFontsBox)
{
    const DesktopLocale spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    // A private-use character, as a customer's own logo font might map.
    Customer customer { QStringLiteral("Talleres \uE000 東京"), QStringLiteral("Ana"), QString(), QString(), QString(),
        QString(), {} };
    // This test skips exportAndCheck, whose .notdef check would fail on the private-use character
    // on purpose.
    for (int month = 1; month <= 12; ++month)
        customer.periodNames << QStringLiteral("Mes %1").arg(month);
    CustomerReport report(customer);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("informe.pdf"));
    exporthelpers::exportTo(report.prepared(), file);
    const std::vector<DrawnCharacter> drawn = texttrace::read(file);
    const QString text = texttrace::text(drawn);
    // Text positions index `drawn` directly. This holds while every character up to the name fits
    // in one UTF-16 unit, as the Spanish labels and this name do.
    const qsizetype at = text.indexOf(customer.businessName);
    ASSERT_GE(at, 0) << text.toStdString();
    // Counting from T at 0, "Talleres" takes 0 to 7, the space 8, the private-use character 9, the
    // next space 10 and 東 11.
    const DrawnCharacter& box = drawn[static_cast<std::size_t>(at + 9)];
    EXPECT_EQ(box.character, U'\uE000');
    EXPECT_EQ(box.glyph, 0);
    // No font has the character, so it stays in the report's own font and shows that font's box.
    EXPECT_EQ(box.font, QStringLiteral("LiberationSans"));
    // The character after it still switches to the font that has it.
    EXPECT_EQ(drawn[static_cast<std::size_t>(at + 11)].font, QStringLiteral("IPAGothic"));
    EXPECT_NE(drawn[static_cast<std::size_t>(at + 11)].glyph, 0);
}
