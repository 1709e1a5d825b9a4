#include "numberbox.h"

#include "numberformat.h"
#include "rounding.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {

// The locale a box writes its value in: its own, never with a group
// separator.
QLocale writing(const QLocale& locale)
{
    QLocale result = locale;
    result.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return result;
}

// The number a box takes when what is typed in it is committed: an emptied
// box holds its minimum; a text that is no number gives back the value the
// box held when the typing began; a number beyond a limit becomes that
// limit. (Qt would take the first two as 0, then the limit.)
long double committedNumber(const QString& text, const std::optional<long double>& typed, long double held,
    long double minimum, long double maximum)
{
    if (TypedNumber::isBlank(text))
        return minimum;
    if (!typed)
        return held;
    return std::clamp(*typed, minimum, maximum);
}

// A box's validation of what is typed: a keystroke after which no digit
// could follow is refused, a blank that no digit may follow is dropped.
// What reads as a number within the limits is acceptable; anything else
// kept (a decimal or a grouped figure in a whole-number box, a number
// beyond a limit, one not yet complete) is taken while typing and made the
// box's value when the box is committed, so that typing on still counts.
template <typename Acceptable>
QValidator::State validateTyped(
    const TypedNumber::Reader& reader, TypedNumber::Reader::Form form, QString& input, int& pos, Acceptable acceptable)
{
    const std::optional<QString> kept = reader.whileTyping(input, pos, form);
    if (!kept)
        return QValidator::Invalid;
    input = *kept;
    pos = std::min(pos, static_cast<int>(input.size()));
    return acceptable(input) ? QValidator::Acceptable : QValidator::Intermediate;
}

// Whether `box` steps its figure by the wheel: only while the user is in it.
// A page that scrolls (a larger desktop font, a small screen) is scrolled by
// the wheel turned over its boxes; were the box under the pointer to take
// it, the figure would change unseen while the user scrolls. The box is not
// given the focus by the wheel either (Qt's spin boxes are).
bool takesWheel(QAbstractSpinBox& box, QWheelEvent* event)
{
    if (box.hasFocus())
        return true;
    event->ignore();
    return false;
}

} // namespace

const TypedNumber::Reader& BoxReader::of(const QLocale& locale)
{
    if (!m_reader || m_locale != locale) {
        m_reader.emplace(locale);
        m_locale = locale;
    }
    return *m_reader;
}

NumberBox::NumberBox(const char* name, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The value stays the one the box held until what is typed is committed,
    // so that a text that is no number can give it back.
    setKeyboardTracking(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusPolicy(Qt::StrongFocus); // see takesWheel
    connect(lineEdit(), &QLineEdit::textEdited, this, &NumberBox::userEdited);
}

QValidator::State NumberBox::validate(QString& input, int& pos) const
{
    const TypedNumber::Reader& reader = m_reader.of(locale());
    return validateTyped(reader, TypedNumber::Reader::Form::WholeNumber, input, pos, [&](const QString& text) {
        const std::optional<long double> typed = reader.wholeNumber(text);
        return typed && *typed >= minimum() && *typed <= maximum()
            && text.trimmed() == textFromValue(valueFromText(text));
    });
}

int NumberBox::valueFromText(const QString& text) const
{
    // The nearest whole number, a half to the even neighbour.
    const long double number
        = committedNumber(text, m_reader.of(locale()).wholeNumber(text), value(), minimum(), maximum());
    return roundToInt32(number).value_or(minimum());
}

void NumberBox::fixup(QString& input) const
{
    input = textFromValue(valueFromText(input));
}

void NumberBox::stepBy(int steps)
{
    const int before = value();
    // Qt steps only a text it takes as written: a figure typed grouped or
    // with a decimal ("46.500", "46,4") is committed first, so that the step
    // counts from it as from "46500", rather than being dropped.
    const std::optional<long double> typed = m_reader.of(locale()).wholeNumber(lineEdit()->displayText());
    if (typed && *typed >= minimum() && *typed <= maximum())
        interpretText();
    QSpinBox::stepBy(steps);
    if (value() != before)
        emit userEdited();
}

void NumberBox::wheelEvent(QWheelEvent* event)
{
    if (takesWheel(*this, event))
        QSpinBox::wheelEvent(event);
}

DecimalBox::DecimalBox(const char* name, double minimum, double maximum, QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setObjectName(QLatin1String(name));
    // Qt rounds the held value to decimals(); keep as many as a double holds.
    setDecimals(15);
    setRange(minimum, maximum);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setKeyboardTracking(false); // as a NumberBox
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusPolicy(Qt::StrongFocus); // see takesWheel
    connect(lineEdit(), &QLineEdit::textEdited, this, &DecimalBox::userEdited);
}

QString DecimalBox::textFromValue(double value) const
{
    return NumberFormat::twoDecimals(value, locale());
}

double DecimalBox::valueFromText(const QString& text) const
{
    // The shown text of the held value stands for that value, not for its
    // two-decimal rounding: committing an untouched box keeps every decimal.
    if (text.trimmed() == textFromValue(value()))
        return value();
    return static_cast<double>(
        committedNumber(text, m_reader.of(locale()).decimal(text), value(), minimum(), maximum()));
}

QValidator::State DecimalBox::validate(QString& input, int& pos) const
{
    const TypedNumber::Reader& reader = m_reader.of(locale());
    return validateTyped(reader, TypedNumber::Reader::Form::Decimal, input, pos, [&](const QString& text) {
        const std::optional<long double> typed = reader.decimal(text);
        return typed && *typed >= minimum() && *typed <= maximum();
    });
}

void DecimalBox::fixup(QString& input) const
{
    // Written with every decimal it has, so that the commit reads it back
    // exactly.
    input = writing(locale()).toString(valueFromText(input), 'g', QLocale::FloatingPointShortest);
}

void DecimalBox::stepBy(int steps)
{
    const double before = value();
    QDoubleSpinBox::stepBy(steps);
    if (value() != before)
        emit userEdited();
}

void DecimalBox::wheelEvent(QWheelEvent* event)
{
    if (takesWheel(*this, event))
        QDoubleSpinBox::wheelEvent(event);
}

void commitTypedNumber(QWidget* window)
{
    // The window's own focus stands in while the window is not active, as
    // the focus it gets back when it is.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !window->isAncestorOf(focus))
        focus = window->focusWidget();
    for (; focus && focus != window; focus = focus->parentWidget()) {
        if (auto* box = qobject_cast<QAbstractSpinBox*>(focus)) {
            box->interpretText();
            return;
        }
    }
}
