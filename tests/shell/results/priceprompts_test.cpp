/*
 * Tests PricePrompts, the four prompts that correct the first battery's price, the selection's
 * transformer price, a conductor's price per metre and its length. Most tests queue scripted
 * answers in ScriptedDialogs, pass a chosen QLocale, then read back the stored Money ticks (ten
 * thousand per unit: 1234.56 is 12345600) or the float length. Later tests type into Qt's real
 * input dialog under a default locale, or call storeAnswer over every locale Qt knows. They check
 * that ',' or '.' reads as a decimal except where it would group thousands. Faults are gathered
 * and reported once, so one run lists every failing case.
 */
#include "priceprompts.h"

#include "../modalhelper.h"
#include "../typing.h"
#include "desktoplocale.h"
#include "equipment.h"
#include "qtdialogservice.h"
#include "resultsfixture.h"
#include "selection.h"
#include "translation.h"

#include <QInputDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Spanish writes decimals with ',' and groups thousands with '.'; the C locale uses '.' and no
// grouping.
const QLocale commaLocale(QLocale::Spanish, QLocale::Spain);
const QLocale pointLocale = QLocale::c();

class PricePromptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Spanish prompts, so the captions and messages below compare against the Spanish text.
        Translation::setEnglishInForce(false);
        // Two plain banks with cables, and the current transformer.
        fixture.fill({{0, 3, 0}, {1, 1, 1}}, true);
    }
    // English is switched on by one test; resetting it here keeps that from leaking into the next.
    void TearDown() override { Translation::setEnglishInForce(false); }

    TBattery& first() { return fixture.selection().BatteryList()[0]; }
    TBattery& second() { return fixture.selection().BatteryList()[1]; }

    // Queues one answer (nullopt is Cancel) and asks about the first battery; true when a value
    // was stored.
    bool ask(PriceField field, std::optional<QString> answer, const QLocale& locale = pointLocale)
    {
        dialogs.inputAnswers.push_back(std::move(answer));
        return PricePrompts::ask(field, first(), fixture.selection(), dialogs, locale);
    }

    resultsfixture::Fixture fixture;
    testutils::ScriptedDialogs dialogs;
};

TEST_F(PricePromptTest, OpensWithCaptionLineAndTwoDecimalValue)
{
    struct Row {
        PriceField field;
        const char* line;
        const char* value;
    };
    // Length 7 makes the length prompt's default read "7,00"; the other defaults are the fixture's
    // catalogue prices.
    first().Conductor()->setLength(7.0f);
    const Row rows[] = {
        {PriceField::BatteryPrice, "Actualizar precio del equipo a instalar (€)", "1234,56"},
        {PriceField::TransformerPrice, "Actualizar precio del transformador a instalar (€)", "45,30"},
        {PriceField::ConductorPrice, "Actualizar precio del conductor (€/m)", "12,50"},
        {PriceField::ConductorLength, "Actualizar la longitud del conductor (m)", "7,00"},
    };
    for (const Row& row : rows) {
        ask(row.field, std::nullopt, commaLocale);
        ASSERT_FALSE(dialogs.prompts.empty());
        EXPECT_EQ(dialogs.prompts.back().caption, QStringLiteral("Cambiar valor"));
        EXPECT_EQ(dialogs.prompts.back().prompt, QString::fromUtf8(row.line));
        EXPECT_EQ(dialogs.prompts.back().value, QString::fromUtf8(row.value));
    }
}

TEST_F(PricePromptTest, HalfCentDefaultsRoundAwayFromZero)
{
    // 26750 ticks is 2.675, shown "2,68"; 10150 is 1.015, "1,02"; 1250 is 0.125, "0,13"; 136.125
    // is exact in a float and shows "136,13": each half goes up.
    first().setPrice(Money::fromTicks(26750));
    fixture.selection().Transformer()->setPrice(Money::fromTicks(10150));
    first().Conductor()->setPrice(Money::fromTicks(1250));
    first().Conductor()->setLength(136.125f);
    const std::pair<PriceField, const char*> rows[] = {
        {PriceField::BatteryPrice, "2,68"},
        {PriceField::TransformerPrice, "1,02"},
        {PriceField::ConductorPrice, "0,13"},
        {PriceField::ConductorLength, "136,13"},
    };
    for (const auto& [field, value] : rows) {
        ask(field, std::nullopt, commaLocale);
        ASSERT_FALSE(dialogs.prompts.empty());
        EXPECT_EQ(dialogs.prompts.back().value, QString::fromUtf8(value));
    }
}

TEST_F(PricePromptTest, CancelChangesNothing)
{
    const Money before = first().Price();
    for (PriceField field : {PriceField::BatteryPrice, PriceField::TransformerPrice, PriceField::ConductorPrice,
                             PriceField::ConductorLength})
        EXPECT_FALSE(ask(field, std::nullopt));
    EXPECT_EQ(first().Price(), before);
    EXPECT_EQ(fixture.selection().Transformer()->Price(), Money::fromCatalogueFloat(45.3f));
    EXPECT_EQ(first().Conductor()->Price(), Money::fromCatalogueFloat(12.5f));
    // The fixture's cable starts with length 0, so an unchanged length still reads 0.
    EXPECT_EQ(first().Conductor()->Length(), 0.0f);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PricePromptTest, OkOnTheDefaultBringsThePriceToTwoDecimals)
{
    // The catalogue's 1234.56 is held as 1234.5601.
    ASSERT_EQ(first().Price().ticks(), 12345601);
    // Answering with the shown default drops the catalogue's stray ten-thousandth.
    EXPECT_TRUE(ask(PriceField::BatteryPrice, QStringLiteral("1234.56")));
    EXPECT_EQ(first().Price().ticks(), 12345600);
}

TEST_F(PricePromptTest, StoresEachFieldInItsRecord)
{
    struct Row {
        PriceField field;
        const char* answer;
        const QLocale* locale;
    };
    // Surrounding blanks are accepted; 1500.123456 is 15001234.56 ticks, kept as 15001235.
    const Row rows[] = {
        {PriceField::BatteryPrice, " 1500,123456 ", &commaLocale},
        {PriceField::TransformerPrice, "-20", &pointLocale},
        {PriceField::ConductorPrice, "0", &pointLocale},
        {PriceField::ConductorLength, "12,5", &commaLocale},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(ask(row.field, QString::fromUtf8(row.answer), *row.locale)) << row.answer;

    // More than four decimals: rounded to four, shown with two.
    EXPECT_EQ(first().Price().ticks(), 15001235);
    EXPECT_EQ(PricePrompts::valueText(PriceField::BatteryPrice, first(), fixture.selection(), commaLocale),
              QStringLiteral("1500,12"));
    // No range check: negative and zero answers are kept.
    EXPECT_EQ(fixture.selection().Transformer()->Price().ticks(), -200000);
    EXPECT_EQ(first().Conductor()->Price().ticks(), 0);
    EXPECT_EQ(first().Conductor()->Length(), 12.5f);
    EXPECT_TRUE(dialogs.messages.empty());

    // The other candidate keeps its own price and cable; the transformer is
    // the selection's, so its new price holds for both.
    EXPECT_EQ(second().Price(), Money::fromCatalogueFloat(1500.0f));
    EXPECT_EQ(second().Conductor()->Price(), Money::fromCatalogueFloat(0.85f));
    EXPECT_EQ(second().Conductor()->Length(), 0.0f);
    EXPECT_EQ(PricePrompts::valueText(PriceField::TransformerPrice, second(), fixture.selection(), pointLocale),
              QStringLiteral("-20.00"));
}

TEST_F(PricePromptTest, MoneyAnswerExactlyHalfwayGoesToTheEvenTenThousandth)
{
    struct Row {
        PriceField field;
        const char* answer;
        std::int64_t ticks;
    };
    // Halves go to the even tick: 2.00005 is 20000.5 ticks, kept 20000; 2.00015 is 20001.5, kept
    // 20002; 0.00015 is 1.5, kept 2; 1234.56785 is 12345678.5, kept 12345678; the negative case
    // goes to -20000.
    const Row rows[] = {
        {PriceField::BatteryPrice, "2.00005", 20000},     {PriceField::BatteryPrice, "2.00015", 20002},
        {PriceField::ConductorPrice, "-2.00005", -20000}, {PriceField::ConductorPrice, "0.00015", 2},
        {PriceField::TransformerPrice, "1234.56785", 12345678},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(ask(row.field, QString::fromUtf8(row.answer))) << row.answer;
        // Reads back the record the row's field writes to.
        const Money stored = row.field == PriceField::BatteryPrice       ? first().Price()
                             : row.field == PriceField::ConductorPrice   ? first().Conductor()->Price()
                                                                         : fixture.selection().Transformer()->Price();
        EXPECT_EQ(stored.ticks(), row.ticks) << row.answer;
    }
}

// The prompts read a typed decimal as the decimal box does: "," or "." in
// any locale, so the keypad's decimal key works on every desktop.
TEST_F(PricePromptTest, EitherDecimalSeparatorIsTakenInEveryLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Spanish uses ',', C and US English '.', so each answer is the non-native separator in at
    // least one of them.
    for (const QLocale* locale : { &commaLocale, &pointLocale, &english }) {
        for (const char* answer : { "12.5", "12,5" }) {
            SCOPED_TRACE(locale->name().toStdString() + " " + answer);
            // Cleared each pass so the empty-message check covers this answer alone.
            dialogs.messages.clear();
            EXPECT_TRUE(ask(PriceField::ConductorLength, QString::fromUtf8(answer), *locale));
            EXPECT_EQ(first().Conductor()->Length(), 12.5f);
            EXPECT_TRUE(ask(PriceField::BatteryPrice, QString::fromUtf8(answer), *locale));
            // 12.5 is 125000 ticks in every locale.
            EXPECT_EQ(first().Price().ticks(), 125000);
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

TEST_F(PricePromptTest, LengthIsTheNearestFloat)
{
    // 0.1 has no exact float; the stored length equals 0.1f and still shows as "0.10".
    EXPECT_TRUE(ask(PriceField::ConductorLength, QStringLiteral("0.1")));
    EXPECT_EQ(first().Conductor()->Length(), 0.1f);
    EXPECT_EQ(PricePrompts::valueText(PriceField::ConductorLength, first(), fixture.selection(), pointLocale),
              QStringLiteral("0.10"));
}

TEST_F(PricePromptTest, RefusedAnswerShowsTheMessageAndStoresNothing)
{
    struct Row {
        PriceField field;
        const char* answer;
    };
    const Row rows[] = {
        {PriceField::BatteryPrice, "1,2.5"},           // two separators
        {PriceField::BatteryPrice, "1.234,50"},        // a group and a decimal separator
        {PriceField::BatteryPrice, ""},
        {PriceField::ConductorPrice, "1,000.00"},      // group separator
        {PriceField::TransformerPrice, "1e16"},        // beyond the money range
        {PriceField::ConductorLength, "1e39"},         // beyond single precision
    };
    for (const Row& row : rows) {
        dialogs.messages.clear();
        EXPECT_FALSE(ask(row.field, QString::fromUtf8(row.answer))) << row.answer;
        ASSERT_EQ(dialogs.messages.size(), 1u) << row.answer;
        EXPECT_EQ(dialogs.messages[0].kind, IDialogService::MessageKind::Plain);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("El valor entrado no es válido."));
    }
    // Every record keeps its catalogue value after all the refusals.
    EXPECT_EQ(first().Price(), Money::fromCatalogueFloat(1234.56f));
    EXPECT_EQ(first().Conductor()->Price(), Money::fromCatalogueFloat(12.5f));
    EXPECT_EQ(fixture.selection().Transformer()->Price(), Money::fromCatalogueFloat(45.3f));
    EXPECT_EQ(first().Conductor()->Length(), 0.0f);
    // One prompt per click: a refused answer does not open it again.
    EXPECT_EQ(dialogs.prompts.size(), std::size(rows));
}

TEST_F(PricePromptTest, EnglishCaptionLineAndMessage)
{
    Translation::setEnglishInForce(true);
    EXPECT_FALSE(ask(PriceField::BatteryPrice, QStringLiteral("x")));
    ASSERT_EQ(dialogs.prompts.size(), 1u);
    EXPECT_EQ(dialogs.prompts[0].caption, QStringLiteral("Change value"));
    // The English prompt line is the translation of the Spanish one; the next check makes sure a
    // translation exists.
    EXPECT_EQ(dialogs.prompts[0].prompt, TranslateText(QStringLiteral("Actualizar precio del equipo a instalar (€)")));
    EXPECT_NE(dialogs.prompts[0].prompt, QStringLiteral("Actualizar precio del equipo a instalar (€)"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("The value entered is not valid."));
}

// A price or length typed with a separator other than the desktop's decimal
// one where it groups thousands (as the desktop groups them too: Spanish
// writes 1234567 as "1234.567") means a thousands figure to some users and a
// decimal to others: refused. The desktop's own digits, separators and signs
// read.
TEST_F(PricePromptTest, DesktopGroupedThousandsAreRefusedAndItsOwnSymbolsRead)
{
    struct Row {
        const char* answer;
        std::optional<double> read; // none: refused
    };
    struct Desktop {
        QLocale locale;
        std::vector<Row> rows;
    };
    // Each row is read or refused under that desktop, e.g. Spanish "1.250" is refused while
    // "1,250" reads 1.25; Swiss German groups with an apostrophe and its Unicode minus is refused;
    // Egyptian Arabic reads its own digits and decimal sign but refuses its group sign.
    const Desktop desktops[] = {
        {QLocale(QLocale::Spanish, QLocale::Spain),
         {{"1.250", std::nullopt}, {"2.125", std::nullopt}, {"1.250,50", std::nullopt}, {"-1.250", std::nullopt},
          {"12.5", 12.5}, {"12,5", 12.5}, {"1250,50", 1250.5}, {"1250.50", 1250.5}, {"0.125", 0.125},
          {"0,125", 0.125}, {"1,250", 1.25}, {"12.50", 12.5}, {"1234.567", std::nullopt}, {"1234,567", 1234.567}}},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {{"1,250", std::nullopt}, {"1,250.50", std::nullopt}, {"1.250", 1.25}, {"0,125", 0.125},
          {"1250.50", 1250.5}}},
        {QLocale(QLocale::English, QLocale::India), {{"1,250", std::nullopt}, {"1,25,000", std::nullopt}, {"1.250", 1.25}}},
        {QLocale(QLocale::French, QLocale::France),
         {{"1\u202F250", std::nullopt}, {"1 250", std::nullopt}, {"1.250", std::nullopt}, {"1,250", 1.25}}},
        {QLocale(QLocale::German, QLocale::Switzerland),
         {{"1\u2019250", std::nullopt}, {"1'250", std::nullopt}, {"1.250", 1.25}, {"-3.5", -3.5}, {"\u2212" "3.5", std::nullopt}}},
        {QLocale(QLocale::Arabic, QLocale::Egypt),
         {{"١٢٥٠٫٥٠", 1250.5}, {"١٢٥٠", 1250}, {"\u061C-١٢٫٥", -12.5}, {"١٬٢٥٠", std::nullopt}, {"1٫5", 1.5}}},
    };
    for (const Desktop& desktop : desktops) {
        for (const Row& row : desktop.rows) {
            for (const PriceField field : {PriceField::BatteryPrice, PriceField::ConductorLength}) {
                SCOPED_TRACE(desktop.locale.name().toStdString() + " \"" + row.answer + "\"");
                dialogs.messages.clear();
                // Reset before each answer so a refusal is seen as 70000 ticks (7.00) and length
                // 7.0 left unchanged.
                first().setPrice(Money::fromTicks(70000));
                first().Conductor()->setLength(7.0f);
                const bool stored = ask(field, QString::fromUtf8(row.answer), desktop.locale);
                EXPECT_EQ(stored, row.read.has_value());
                EXPECT_EQ(dialogs.messages.size(), row.read ? 0u : 1u);
                if (field == PriceField::BatteryPrice)
                    EXPECT_EQ(first().Price().ticks(), row.read ? std::llround(*row.read * 10000) : 70000);
                else
                    EXPECT_EQ(first().Conductor()->Length(), row.read ? static_cast<float>(*row.read) : 7.0f);
            }
        }
    }
}

// The program's prompt (Qt's input dialog), typed into one key at a time
// and confirmed with Enter; its messages are only recorded.
class TypedPrompts : public QtDialogService {
public:
    // Messages are recorded instead of shown, while input still goes through the real Qt dialog.
    void showMessage(MessageKind /*kind*/, const QString& text) override { messages.push_back(text); }
    std::vector<QString> messages;
};

// All four prompts as a person answers them on a desktop: a separator that
// is not the desktop's decimal one, standing where it groups thousands, is
// refused with the prompt's message, as is any blank or apostrophe; the
// desktop's decimal separator reads, and "," or "." that cannot group.
TEST_F(PricePromptTest, AnswersTypedKeyByKeyIntoEachPrompt)
{
    // Desktops whose decimal separator is ','.
    const QStringList commaDesktops = { QStringLiteral("es_ES"), QStringLiteral("de_AT"), QStringLiteral("fr_FR"),
        QStringLiteral("sv_SE"), QStringLiteral("nb_NO"), QStringLiteral("fi_FI"), QStringLiteral("pt_PT"),
        QStringLiteral("cs_CZ"), QStringLiteral("pl_PL"), QStringLiteral("ru_RU"), QStringLiteral("de_DE") };
    struct Row {
        QStringList desktops;
        QString answer;
        std::optional<double> read; // none: refused
    };
    const Row rows[] = {
        { commaDesktops, QStringLiteral("1.250"), std::nullopt },
        { commaDesktops, QStringLiteral("12.500"), std::nullopt },
        { commaDesktops, QStringLiteral("-1.250"), std::nullopt },
        { commaDesktops, QStringLiteral("1.250e3"), std::nullopt },
        { commaDesktops, QStringLiteral("1,250"), 1.25 },
        { commaDesktops, QStringLiteral("1250.50"), 1250.5 },
        { commaDesktops, QStringLiteral("0.125"), 0.125 },
        { { QStringLiteral("en_US"), QStringLiteral("de_CH"), QStringLiteral("ja_JP") }, QStringLiteral("1,250"),
            std::nullopt },
        { { QStringLiteral("en_US"), QStringLiteral("de_CH") }, QStringLiteral("12,500e-3"), std::nullopt },
        { { QStringLiteral("en_US"), QStringLiteral("de_CH") }, QStringLiteral("1.250"), 1.25 },
        { { QStringLiteral("en_US"), QStringLiteral("de_CH") }, QStringLiteral("1250,50"), 1250.5 },
        { { QStringLiteral("en_US"), QStringLiteral("es_ES"), QStringLiteral("fr_FR") }, QStringLiteral("1 250"),
            std::nullopt },
        { { QStringLiteral("en_US"), QStringLiteral("es_ES") }, QStringLiteral("1'250"), std::nullopt },
        { { QStringLiteral("ps_AF"), QStringLiteral("ar_EG") }, QStringLiteral("\u0661\u0662\u066B\u0665"), 12.5 },
        { { QStringLiteral("ps_AF") }, QStringLiteral("\u0661\u066C\u0662\u0665\u0660"), std::nullopt },
        { { QStringLiteral("es_ES") }, QStringLiteral("\u0967\u0968,\u096B"), 12.5 },
    };
    const PriceField fields[] = { PriceField::BatteryPrice, PriceField::TransformerPrice, PriceField::ConductorPrice,
        PriceField::ConductorLength };
    std::vector<std::string> faults;
    for (const Row& row : rows) {
        for (const QString& name : row.desktops) {
            // The prompt below gets no locale, so the desktop is set as the process's default
            // locale for this pass.
            const testutils::ScopedDefaultLocale desktop { QLocale(name) };
            for (const PriceField field : fields) {
                // Every record starts at 7 (70000 ticks), the value a refused answer must leave,
                // matching value_or(7.0).
                first().setPrice(Money::fromTicks(70000));
                fixture.selection().Transformer()->setPrice(Money::fromTicks(70000));
                first().Conductor()->setPrice(Money::fromTicks(70000));
                first().Conductor()->setLength(7.0f);
                TypedPrompts prompts;
                QString typed;
                // Runs in the opened dialog: selecting all makes the typing replace the default,
                // `typed` shows whether the line edit took every key, and Enter accepts.
                ModalScript script([&row, &typed](QWidget* dialog) {
                    auto* line = dialog->findChild<QLineEdit*>();
                    line->selectAll();
                    testutils::typeKeys(line, row.answer);
                    typed = line->text();
                    QTest::keyClick(line, Qt::Key_Return);
                });
                const bool stored = PricePrompts::ask(field, first(), fixture.selection(), prompts);
                // Money is compared as a double within 1e-6, so prices and lengths share one
                // check.
                const double held = field == PriceField::BatteryPrice ? first().Price().toDouble()
                    : field == PriceField::TransformerPrice           ? fixture.selection().Transformer()->Price().toDouble()
                    : field == PriceField::ConductorPrice             ? first().Conductor()->Price().toDouble()
                                                                      : first().Conductor()->Length();
                const double expected = row.read.value_or(7.0);
                // script.ran() proves the dialog opened at all; a refused answer must bring
                // exactly one message.
                const bool right = script.ran() && typed == row.answer && stored == row.read.has_value()
                    && prompts.messages.size() == (row.read ? 0u : 1u)
                    && std::fabs(held - expected) < 1e-6;
                if (!right)
                    faults.push_back(name.toStdString() + " field " + std::to_string(static_cast<int>(field)) + " \""
                        + row.answer.toStdString() + "\" " + (stored ? "stored " : "refused, holds ")
                        + std::to_string(held) + (prompts.messages.empty() ? "" : " with the message"));
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

// The same over every format Qt knows.
TEST_F(PricePromptTest, EveryDesktopFormatReadsItsDigitsAndRefusesItsGroupedThousands)
{
    std::vector<std::string> faults;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // ASCII digits written in the desktop's own.
        const auto digits = [&locale](const char* ascii) {
            // Each ASCII digit is added to the locale's zero code point, so digits("7") gives that
            // script's seven.
            const char32_t zero = locale.zeroDigit().toUcs4().front();
            std::u32string text;
            for (const char* c = ascii; *c; ++c)
                text += static_cast<char32_t>(zero + static_cast<char32_t>(*c - '0'));
            return QString::fromStdU32String(text);
        };
        QLocale plain = locale;
        // Group separators are omitted, so toString gives the locale's own digits, decimal sign
        // and minus without grouping.
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        struct Row {
            QString answer;
            std::optional<std::int64_t> ticks;
        };
        std::vector<Row> rows = {
            {digits("1250") + locale.decimalPoint() + digits("50"), 12505000},
            {digits("1") + locale.decimalPoint() + digits("250"), 12500},
            {plain.toString(1250.5, 'f', 2), 12505000},
            {plain.toString(-12.25, 'f', 2), -122500},
            {digits("7"), 70000},
            {digits("1") + locale.groupSeparator() + digits("250"), std::nullopt},
            {digits("2") + locale.groupSeparator() + digits("125"), std::nullopt},
            {digits("1") + locale.groupSeparator() + digits("250") + locale.decimalPoint() + digits("50"), std::nullopt},
            {QStringLiteral("1 250"), std::nullopt},
            {QStringLiteral("1\u00A0250"), std::nullopt},
            {QStringLiteral("1'250"), std::nullopt},
            {QStringLiteral("1\u2019250"), std::nullopt},
            {QStringLiteral("1250,50"), 12505000},
            {QStringLiteral("1250.50"), 12505000},
            {QStringLiteral("0,125"), 1250},
            {QStringLiteral("0.125"), 1250},
            {QStringLiteral("12,5"), 125000},
            {QStringLiteral("12.5"), 125000},
            {QStringLiteral("\u0661\u0662\u0665\u0660.\u0665"), 12505000},
            {QStringLiteral("\u06F1\u06F2,\u06F5"), 125000},
        };
        // "." and "," standing where they group thousands are refused where
        // they are not the desktop's decimal separator, exponent or not.
        for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
            // The grouped forms read only where the separator is the locale's decimal point:
            // "1.250" as 1.25 (12500 ticks), "12.500" as 12.5, "-1.250" as -1.25, "1.250e3" as
            // 1250 (12500000).
            const bool decimal = locale.decimalPoint() == separator;
            for (const char* form : {"1_250", "12_500", "-1_250", "1_250e3"}) {
                const QString answer = QString::fromLatin1(form).replace(QLatin1Char('_'), separator);
                const std::int64_t ticks = answer.startsWith(QLatin1String("12"))              ? 125000
                                           : answer.startsWith(QLatin1Char('-'))            ? -12500
                                           : answer.endsWith(QLatin1String("e3"))           ? 12500000
                                                                                            : 12500;
                rows.push_back({answer, decimal ? std::optional<std::int64_t>(ticks) : std::nullopt});
            }
        }
        for (const auto& row : rows) {
            // One tick is a price no row stores, so any write shows.
            first().setPrice(Money::fromTicks(1));
            const bool stored = PricePrompts::storeAnswer(PriceField::BatteryPrice, first(), fixture.selection(),
                                                          row.answer, locale);
            if (stored != row.ticks.has_value() || (row.ticks && first().Price().ticks() != *row.ticks))
                faults.push_back(locale.name().toStdString() + " \"" + row.answer.toStdString() + "\" "
                                 + (stored ? "stored " + std::to_string(first().Price().ticks()) : "refused"));
        }
    }
    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

TEST_F(PricePromptTest, NoTransformerMeansNothingToCorrect)
{
    // Filling without a transformer leaves nothing to show or store for the transformer's price.
    fixture.fill({{0, 1, 0}}, false);
    EXPECT_EQ(PricePrompts::valueText(PriceField::TransformerPrice, first(), fixture.selection()), QString());
    EXPECT_FALSE(PricePrompts::storeAnswer(PriceField::TransformerPrice, first(), fixture.selection(),
                                           QStringLiteral("10")));
}

} // namespace
