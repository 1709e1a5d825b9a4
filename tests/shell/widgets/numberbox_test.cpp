// The number boxes on every desktop format Qt knows: what a box shows, and
// the number as Qt writes it for the desktop, read back as the same value.

#include "widgets/numberbox.h"

#include "../typing.h"
#include "desktoplocale.h"
#include "testutils.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

// The boxes of the data page and the billing editor, by their limits. A
// box's locale is the default one when it is built, as on a desktop.
struct Boxes {
    QWidget window;
    NumberBox* hours = new NumberBox("hours", 0, 744, &window);
    NumberBox* field = new NumberBox("field", 0, NumberBox::FieldMaximum, &window);
    NumberBox* year = new NumberBox("year", 2000, 2050, &window);
    DecimalBox* factor = new DecimalBox("factor", 0.0, 1.0, &window);
};

// Types `text` over everything the box shows, then commits it as Calculate
// and Save do. False when a keystroke was refused.
bool retype(QAbstractSpinBox& box, const QString& text)
{
    QLineEdit* line = box.findChild<QLineEdit*>();
    line->selectAll();
    testutils::typeKeys(line, text);
    const bool typed = line->text() == text;
    box.interpretText();
    return typed;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// Figures as a person types them, one key at a time, into the field box of
// a desktop: blanks and second separators group, whatever the desktop calls
// its own group separator, and every digit typed stays in the box's text.
TEST(NumberBoxTest, groupedFiguresTypedKeyByKeyKeepEveryDigit)
{
    const struct {
        const char* desktop;
        QString typed;
        int value;
    } cases[] = {
        // The space bar, or a pasted no-break space, between the groups.
        { "en_US", QStringLiteral("46 500"), 46500 },
        { "es_ES", QStringLiteral("46 500"), 46500 },
        { "de_DE", QStringLiteral("46 500"), 46500 },
        { "th_TH", QStringLiteral("46 500"), 46500 },
        { "ja_JP", QStringLiteral("46 500"), 46500 },
        { "ur_PK", QStringLiteral("46 500"), 46500 },
        { "my_MM", QStringLiteral("46 500"), 46500 },
        { "ne_NP", QStringLiteral("46 500"), 46500 },
        { "tr_TR", QStringLiteral("46 500"), 46500 },
        { "es_ES", QStringLiteral("46\u00A0500"), 46500 },
        { "en_US", QStringLiteral("1 000 000"), 1000000 },
        // A second "." or "," starts a group, even where it is the
        // desktop's decimal separator.
        { "en_US", QStringLiteral("1.000.000"), 1000000 },
        { "fr_FR", QStringLiteral("1.000.000"), 1000000 },
        { "de_AT", QStringLiteral("1.000.000"), 1000000 },
        { "es_ES", QStringLiteral("1,000,000"), 1000000 },
        { "de_DE", QStringLiteral("1,000,000"), 1000000 },
        // A bill's "." where the desktop groups with a space.
        { "de_AT", QStringLiteral("46.500"), 46500 },
        { "fr_FR", QStringLiteral("46.500"), 46500 },
        { "sv_SE", QStringLiteral("46.500"), 46500 },
        { "nb_NO", QStringLiteral("46.500"), 46500 },
        { "fi_FI", QStringLiteral("46.500"), 46500 },
        { "pt_PT", QStringLiteral("46.500"), 46500 },
        { "cs_CZ", QStringLiteral("46.500"), 46500 },
        { "pl_PL", QStringLiteral("46.500"), 46500 },
        { "ru_RU", QStringLiteral("46.500"), 46500 },
        { "es_ES", QStringLiteral("46,500"), 46500 },
        { "en_US", QStringLiteral("46.500"), 46500 },
        { "de_CH", QStringLiteral("46.500"), 46500 },
        { "en_US", QStringLiteral("46'500"), 46500 },
        { "es_ES", QStringLiteral("46\u2019500"), 46500 },
        // An Indian lakh and crore, on any desktop.
        { "en_US", QStringLiteral("1,00,000"), 100000 },
        { "en_GB", QStringLiteral("12,34,567"), 1234567 },
        { "es_ES", QStringLiteral("1,00,00,000"), 10000000 },
        { "en_US", QStringLiteral("2,50,000.75"), 250001 },
        // Two kinds of separator: the last one is the decimal separator.
        { "es_ES", QStringLiteral("1.234,567"), 1235 },
        { "en_US", QStringLiteral("1.234,567"), 1235 },
        { "de_AT", QStringLiteral("1,234.567"), 1235 },
        { "es_ES", QStringLiteral("1.000,5"), 1000 },
        // A separator that does not group is a decimal one.
        { "en_US", QStringLiteral("46,5"), 46 },
        { "es_ES", QStringLiteral("46.50"), 46 },
        { "es_ES", QStringLiteral("0.500"), 0 },
        // An exponent never groups.
        { "es_ES", QStringLiteral("46.500e3"), 46500 },
        // Digits of another script than the desktop's.
        { "ps_AF", QStringLiteral("٤٦٥٠٠"), 46500 },
        { "es_ES", QStringLiteral("٤٦.٥٠٠"), 46500 },
        { "ar_EG", QStringLiteral("۴۶۵۰۰"), 46500 },
        { "en_US", QStringLiteral("४६५००"), 46500 },
    };
    std::vector<std::string> faults;
    for (const auto& c : cases) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QString::fromLatin1(c.desktop)) };
        Boxes boxes;
        boxes.field->setValue(7);
        QLineEdit* line = boxes.field->findChild<QLineEdit*>();
        line->selectAll();
        testutils::typeKeys(line, c.typed);
        const QString kept = line->text();
        boxes.field->interpretText();
        if (kept != c.typed || boxes.field->value() != c.value)
            faults.push_back(std::string(c.desktop) + " \"" + utf8(c.typed) + "\" left \"" + utf8(kept) + "\" and read "
                + std::to_string(boxes.field->value()));
    }

    // A figure pasted from a bill, with the no-break space a bill's text
    // carries between its groups, or blanks around it.
    for (const QString& pasted : { QStringLiteral("46\u00A0500"), QStringLiteral(" 46500 \n") }) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QLocale::English, QLocale::UnitedStates) };
        Boxes boxes;
        boxes.field->setValue(7);
        QLineEdit* line = boxes.field->findChild<QLineEdit*>();
        QGuiApplication::clipboard()->setText(pasted);
        line->selectAll();
        line->paste();
        boxes.field->interpretText();
        if (boxes.field->value() != 46500)
            faults.push_back("en_US pasted \"" + utf8(pasted) + "\" read " + std::to_string(boxes.field->value()));
    }

    // A keystroke after which no digit could follow is refused, so that the
    // digits after it still count: a second blank, a blank after a whole
    // figure.
    for (const auto& [typed, kept] : { std::pair { QStringLiteral("46  500"), QStringLiteral("46 500") },
             std::pair { QStringLiteral("46500 "), QStringLiteral("46500") },
             std::pair { QStringLiteral("1.000,5.5"), QStringLiteral("1.000,55") } }) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QLocale::Spanish, QLocale::Spain) };
        Boxes boxes;
        QLineEdit* line = boxes.field->findChild<QLineEdit*>();
        line->selectAll();
        testutils::typeKeys(line, typed);
        if (line->text() != kept)
            faults.push_back("es_ES \"" + utf8(typed) + "\" left \"" + utf8(line->text()) + "\"");
    }

    // The hours box takes a thousands figure to its limit, never as 46.
    for (const char* name : { "es_ES", "en_US", "de_AT", "fr_FR" }) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QString::fromLatin1(name)) };
        Boxes boxes;
        boxes.hours->setValue(7);
        if (!retype(*boxes.hours, QStringLiteral("46.500")) || boxes.hours->value() != 744)
            faults.push_back(std::string(name) + " hours \"46.500\" read " + std::to_string(boxes.hours->value()));
    }

    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

// Editing inside a grouped figure, as a person corrects one: a group
// selected and typed over, a digit taken out with Backspace or Delete and
// another typed in its place. Each step leaves a text that a digit typed at
// the cursor makes a number again, so none is refused.
TEST(NumberBoxTest, editingInsideAGroupedFigureKeepsEveryKeystroke)
{
    enum class Edit { TypeOverSelection, Backspace, Delete };
    const struct {
        const char* desktop;
        QString shown;
        int from; // the selection's start, or the cursor
        int length; // the selection's length
        Edit edit;
        QString typed;
        QString kept;
        int value;
    } cases[] = {
        { "es_ES", QStringLiteral("1.000.000"), 2, 3, Edit::TypeOverSelection, QStringLiteral("500"),
            QStringLiteral("1.500.000"), 1500000 },
        { "en_US", QStringLiteral("1,000,000"), 2, 3, Edit::TypeOverSelection, QStringLiteral("250"),
            QStringLiteral("1,250,000"), 1250000 },
        { "fr_FR", QStringLiteral("46 500"), 3, 3, Edit::TypeOverSelection, QStringLiteral("750"),
            QStringLiteral("46 750"), 46750 },
        { "es_ES", QStringLiteral("12.345.678"), 4, 0, Edit::Backspace, QStringLiteral("9"),
            QStringLiteral("12.945.678"), 12945678 },
        { "de_AT", QStringLiteral("12.345.678"), 4, 0, Edit::Delete, QStringLiteral("9"),
            QStringLiteral("12.395.678"), 12395678 },
        { "en_IN", QStringLiteral("12,34,567"), 5, 0, Edit::Backspace, QStringLiteral("8"),
            QStringLiteral("12,38,567"), 1238567 },
    };
    std::vector<std::string> faults;
    for (const auto& c : cases) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QString::fromLatin1(c.desktop)) };
        Boxes boxes;
        boxes.field->setValue(7);
        QLineEdit* line = boxes.field->findChild<QLineEdit*>();
        line->selectAll();
        testutils::typeKeys(line, c.shown);
        if (c.length > 0)
            line->setSelection(c.from, c.length);
        else
            line->setCursorPosition(c.from);
        if (c.edit == Edit::Backspace)
            QTest::keyClick(line, Qt::Key_Backspace);
        else if (c.edit == Edit::Delete)
            QTest::keyClick(line, Qt::Key_Delete);
        testutils::typeKeys(line, c.typed);
        const QString kept = line->text();
        boxes.field->interpretText();
        if (kept != c.kept || boxes.field->value() != c.value)
            faults.push_back(std::string(c.desktop) + " \"" + utf8(c.shown) + "\" edited left \"" + utf8(kept)
                + "\" and read " + std::to_string(boxes.field->value()));
    }
    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

// A step key, arrow or the wheel right after a figure is typed counts from
// that figure, grouped or not: "46.500" and Up is 46501 as "46500" and Up
// is, never the typed figure without its step.
TEST(NumberBoxTest, aStepAfterATypedFigureCountsFromIt)
{
    const struct {
        const char* desktop;
        const char* box;
        QString typed;
        Qt::Key key;
        int value;
    } cases[] = {
        { "es_ES", "field", QStringLiteral("46500"), Qt::Key_Up, 46501 },
        { "es_ES", "field", QStringLiteral("46.500"), Qt::Key_Up, 46501 },
        { "es_ES", "field", QStringLiteral("46,500"), Qt::Key_PageUp, 46510 },
        { "en_US", "field", QStringLiteral("1,000,000"), Qt::Key_Down, 999999 },
        { "de_AT", "field", QStringLiteral("46 500"), Qt::Key_PageDown, 46490 },
        { "es_ES", "field", QStringLiteral("46,4"), Qt::Key_Up, 47 },
        { "es_ES", "year", QStringLiteral("2.030"), Qt::Key_Up, 2031 },
        { "en_US", "year", QStringLiteral("2,030"), Qt::Key_PageDown, 2020 },
        { "es_ES", "hours", QStringLiteral("1.0"), Qt::Key_Up, 2 },
    };
    std::vector<std::string> faults;
    for (const auto& c : cases) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QString::fromLatin1(c.desktop)) };
        Boxes boxes;
        NumberBox* box = boxes.window.findChild<NumberBox*>(QLatin1String(c.box));
        box->setValue(box->minimum() + 7);
        QLineEdit* line = box->findChild<QLineEdit*>();
        line->selectAll();
        testutils::typeKeys(line, c.typed);
        QTest::keyClick(box, c.key);
        if (box->value() != c.value)
            faults.push_back(std::string(c.desktop) + " " + c.box + " \"" + utf8(c.typed) + "\" then a step key read "
                + std::to_string(box->value()) + ", not " + std::to_string(c.value));
    }
    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

// Another keyboard's figure on any desktop: an East Asian input method in
// full-width mode gives "１２．５", a Persian or Arabic keyboard "۱۲٫۵" and
// "۴۶٬۵۰۰". Their separators and signs read as their digits do, so no digit
// joins the ones before a separator the box refused.
TEST(NumberBoxTest, figuresOfAnotherKeyboardRead)
{
    const struct {
        const char* desktop;
        const char* box;
        QString typed;
        double value;
    } cases[] = {
        { "ja_JP", "factor", QStringLiteral("０．９５"), 0.95 },
        { "zh_CN", "factor", QStringLiteral("０，９５"), 0.95 },
        { "ja_JP", "hours", QStringLiteral("１２．５"), 12 },
        { "ko_KR", "hours", QStringLiteral("７，５"), 8 },
        { "ja_JP", "field", QStringLiteral("４６，５００"), 46500 },
        { "zh_TW", "field", QStringLiteral("１．０００．０００"), 1000000 },
        { "ja_JP", "field", QStringLiteral("４６\u3000５００"), 46500 },
        { "ja_JP", "field", QStringLiteral("１．５ｅ３"), 1500 },
        { "ja_JP", "year", QStringLiteral("２０２６"), 2026 },
        { "en_US", "factor", QStringLiteral("۰٫۹۵"), 0.95 },
        { "es_ES", "hours", QStringLiteral("۷٫۴"), 7 },
        { "de_AT", "field", QStringLiteral("٤٦٬٥٠٠٫٥"), 46500 },
        { "fr_FR", "field", QStringLiteral("۱٬۰۰۰٬۰۰۰"), 1000000 },
        { "en_US", "field", QStringLiteral("۱٫۲۵۰"), 1 },
    };
    std::vector<std::string> faults;
    for (const auto& c : cases) {
        const testutils::ScopedDefaultLocale desktop { QLocale(QString::fromLatin1(c.desktop)) };
        Boxes boxes;
        QAbstractSpinBox* box = boxes.window.findChild<QAbstractSpinBox*>(QString::fromLatin1(c.box));
        const bool typed = retype(*box, c.typed);
        const double value = box == boxes.factor ? boxes.factor->value() : static_cast<NumberBox*>(box)->value();
        if (!typed || value != c.value)
            faults.push_back(std::string(c.desktop) + " " + c.box + " \"" + utf8(c.typed) + "\" "
                + (typed ? "" : "lost a keystroke and ") + "read " + std::to_string(value));
    }
    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

TEST(NumberBoxTest, everyDesktopFormatReadsBackWhatItShowsAndWhatQtWrites)
{
    const QList<QLocale> formats
        = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QSet<QString> names;
    std::vector<std::string> faults;
    const auto fault = [&faults](const QLocale& locale, const std::string& box, const std::string& what) {
        faults.push_back(utf8(locale.name()) + " " + box + ": " + what);
    };

    for (const QLocale& locale : formats) {
        names.insert(locale.name());
        const testutils::ScopedDefaultLocale desktop(locale);
        Boxes boxes;
        for (NumberBox* box : { boxes.hours, boxes.field, boxes.year }) {
            const std::string name = utf8(box->objectName());
            std::vector<int> values = { box->minimum(), box->maximum() };
            for (const int value : { 7, 744, 46500, std::numeric_limits<int>::max() })
                if (value >= box->minimum() && value <= box->maximum())
                    values.push_back(value);
            for (const int value : values) {
                const int other = value == box->minimum() ? box->maximum() : box->minimum();
                box->setValue(value);
                box->interpretText();
                if (box->value() != value)
                    fault(locale, name,
                        "committed untouched " + std::to_string(value) + " became " + std::to_string(box->value()));

                const QString shown = box->text();
                box->setValue(other);
                if (!retype(*box, shown))
                    fault(locale, name, "a keystroke of \"" + utf8(shown) + "\" was refused");
                if (box->value() != value)
                    fault(locale, name, "retyped \"" + utf8(shown) + "\" read " + std::to_string(box->value()));

                const QString grouped = locale.toString(value);
                box->setValue(other);
                if (!retype(*box, grouped))
                    fault(locale, name, "a keystroke of \"" + utf8(grouped) + "\" was refused");
                if (box->value() != value)
                    fault(locale, name, "\"" + utf8(grouped) + "\" read " + std::to_string(box->value()));
            }
        }

        // Figures as bills and other desktops write them: grouped in threes
        // with any separator, two kinds of separator, other scripts' digits.
        const struct {
            QString typed;
            int value;
        } figures[] = {
            { QStringLiteral("46 500"), 46500 }, { QStringLiteral("46.500"), 46500 },
            { QStringLiteral("46,500"), 46500 }, { QStringLiteral("46'500"), 46500 },
            { QStringLiteral("46’500"), 46500 }, { QStringLiteral("1.000.000"), 1000000 },
            { QStringLiteral("1,000,000"), 1000000 }, { QStringLiteral("1 000 000"), 1000000 },
            { QStringLiteral("1.234,567"), 1235 }, { QStringLiteral("1,234.567"), 1235 },
            { QStringLiteral("٤٦٥٠٠"), 46500 }, // Arabic-Indic
            { QStringLiteral("۴۶۵۰۰"), 46500 }, // extended Arabic-Indic
            { QStringLiteral("४६५००"), 46500 }, // Devanagari
            { QStringLiteral("๔๖๕๐๐"), 46500 }, // Thai
            { QStringLiteral("၄၆၅၀၀"), 46500 }, // Myanmar
        };
        for (const auto& figure : figures) {
            boxes.field->setValue(7);
            if (!retype(*boxes.field, figure.typed))
                fault(locale, "field", "a keystroke of \"" + utf8(figure.typed) + "\" was refused");
            if (boxes.field->value() != figure.value)
                fault(locale, "field", "\"" + utf8(figure.typed) + "\" read " + std::to_string(boxes.field->value()));
        }
        boxes.hours->setValue(7);
        retype(*boxes.hours, QStringLiteral("46.500"));
        if (boxes.hours->value() != 744)
            fault(locale, "hours", "\"46.500\" read " + std::to_string(boxes.hours->value()));

        // A text that is no number gives back the value held before the
        // typing; an emptied box holds its minimum.
        for (QAbstractSpinBox* box : { static_cast<QAbstractSpinBox*>(boxes.hours),
                 static_cast<QAbstractSpinBox*>(boxes.year), static_cast<QAbstractSpinBox*>(boxes.factor) }) {
            for (const char* typed : { "1e", "1e-", "-", ",", "" }) {
                auto* whole = qobject_cast<NumberBox*>(box);
                const double held = whole ? whole->maximum() : 0.95;
                const double expected = *typed ? held : (whole ? whole->minimum() : 0.0);
                if (whole)
                    whole->setValue(static_cast<int>(held));
                else
                    boxes.factor->setValue(held);
                QLineEdit* line = box->findChild<QLineEdit*>();
                line->selectAll();
                line->del();
                retype(*box, QString::fromLatin1(typed));
                const double read = whole ? whole->value() : boxes.factor->value();
                if (read != expected)
                    fault(locale, utf8(box->objectName()),
                        "\"" + std::string(typed) + "\" over " + std::to_string(held) + " read "
                            + std::to_string(read));
            }
        }

        DecimalBox& factor = *boxes.factor;
        for (const double value : { 0.0, 1.0, 0.95 }) {
            const double other = value == 0.0 ? 1.0 : 0.0;
            factor.setValue(value);
            factor.interpretText();
            if (factor.value() != value)
                fault(locale, "factor",
                    "committed untouched " + std::to_string(value) + " became " + std::to_string(factor.value()));
            for (const QString& typed : { factor.text(), locale.toString(value), QString::number(value),
                     QString::number(value).replace(QLatin1Char('.'), QLatin1Char(',')) }) {
                factor.setValue(other);
                if (!retype(factor, typed))
                    fault(locale, "factor", "a keystroke of \"" + utf8(typed) + "\" was refused");
                if (factor.value() != value)
                    fault(locale, "factor", "\"" + utf8(typed) + "\" read " + std::to_string(factor.value()));
            }
        }
    }

    // Every format Qt knows, not a handful.
    EXPECT_GT(names.size(), 500);
    std::cout << "[ formats  ] " << names.size() << " distinct format names\n";
    EXPECT_TRUE(faults.empty()) << testutils::listedFaults(faults);
}

// On a page that scrolls (a larger desktop font, a small screen), the wheel
// turned over a box the user is not in scrolls the page and leaves the
// box's figure as it was; in the box, it steps the figure as the user's own
// change.
TEST(NumberBoxTest, wheelOverABoxNotInUseScrollsThePage)
{
    QScrollArea area;
    area.resize(240, 120);
    auto* page = new QWidget;
    page->setFixedSize(220, 800);
    auto* other = new QLineEdit(page);
    other->setGeometry(10, 10, 150, 30);
    auto* whole = new NumberBox("whole", 0, 744, page);
    whole->setGeometry(10, 50, 150, 30);
    whole->setValue(10);
    auto* decimal = new DecimalBox("decimal", 0.0, 100.0, page);
    decimal->setGeometry(10, 90, 150, 30);
    decimal->setValue(50.0);
    area.setWidget(page);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));

    // As from the desktop (and as QTest sends keys): Qt passes a wheel event
    // on to what holds the box, and gives the focus by the wheel, only for
    // the desktop's own events.
    const auto turnWheelOver = [](QAbstractSpinBox* box) {
        const QPointF at = QRectF(box->rect()).center();
        QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(box, &wheel);
    };
    QScrollBar* bar = area.verticalScrollBar();
    for (QAbstractSpinBox* box : { static_cast<QAbstractSpinBox*>(whole), static_cast<QAbstractSpinBox*>(decimal) }) {
        const std::string name = box->objectName().toStdString();
        QSignalSpy edited(box, SIGNAL(userEdited()));
        other->setFocus();
        bar->setValue(0);
        const QString shown = box->text();
        turnWheelOver(box);
        EXPECT_EQ(box->text().toStdString(), shown.toStdString()) << name;
        EXPECT_GT(bar->value(), 0) << name << ": the page did not scroll";
        EXPECT_TRUE(other->hasFocus()) << name;
        EXPECT_EQ(edited.count(), 0) << name;

        box->setFocus();
        ASSERT_TRUE(box->hasFocus()) << name;
        const int scrolled = bar->value();
        turnWheelOver(box);
        EXPECT_NE(box->text().toStdString(), shown.toStdString()) << name;
        EXPECT_EQ(bar->value(), scrolled) << name;
        EXPECT_EQ(edited.count(), 1) << name;
    }
}
