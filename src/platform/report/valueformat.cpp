/*
 * Turns a data-set value into the text a report field prints. An invalid or null value prints as
 * nothing, and a non-number prints as its own string form. A whole number without a writer is
 * passed through NumberFormat::localise. With a writer set, every number goes to the writer.
 */
#include "valueformat.h"

#include "numberformat.h"

#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Only the built-in integer and floating types listed here count as numbers; a numeric string such
// as "12" is not one and prints exactly as written.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant& value)
{
    return isNumber(value) && value.typeId() != QMetaType::Float && value.typeId() != QMetaType::Double;
}

} // namespace

QString formatValue(const QVariant& value, const DisplayFormat& format, const QLocale& locale)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (!isNumber(value))
        return value.toString();
    if (!format.writer) {
        // A figure with decimals is written by the program's own rules
        // (NumberFormat), never by a default of the report's.
        if (!isInteger(value))
            throw std::logic_error("a report field of floating-point numbers has no writer");
        return NumberFormat::localise(QString::number(value.toLongLong()), locale);
    }
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return QString();
    return format.writer(number, locale);
}

} // namespace report
