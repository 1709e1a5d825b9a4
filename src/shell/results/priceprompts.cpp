/*
 * Lets the user correct one of three prices or the cable length through a text prompt. ask fills
 * the prompt with the value from valueText, then queryClose passes the answer to storeAnswer.
 * storeAnswer parses the answer by the locale and writes it into the battery, its conductor or the
 * selection's transformer. A failed store shows an error message. Each step returns false when
 * nothing was stored, so a caller can refresh only on true.
 */
#include "priceprompts.h"

#include "dialogservice.h"
#include "equipment.h"
#include "money.h"
#include "numberformat.h"
#include "selection.h"
#include "translation.h"
#include "typednumber.h"

#include <cmath>
#include <limits>
#include <optional>

namespace PricePrompts {

QString promptLine(PriceField field)
{
    switch (field) {
    case PriceField::BatteryPrice:
        return QStringLiteral("Actualizar precio del equipo a instalar (€)");
    case PriceField::TransformerPrice:
        return QStringLiteral("Actualizar precio del transformador a instalar (€)");
    case PriceField::ConductorPrice:
        return QStringLiteral("Actualizar precio del conductor (€/m)");
    case PriceField::ConductorLength:
        return QStringLiteral("Actualizar la longitud del conductor (m)");
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer.
    return QString();
}

QString valueText(PriceField field, const TBattery& battery, const TSelection& selection, const QLocale& locale)
{
    switch (field) {
    case PriceField::BatteryPrice:
        return NumberFormat::money(battery.Price(), locale);
    case PriceField::TransformerPrice:
        if (const TTransformer* transformer = selection.Transformer())
            return NumberFormat::money(transformer->Price(), locale);
        return QString();
    case PriceField::ConductorPrice:
        if (const TConductor* conductor = battery.Conductor())
            return NumberFormat::money(conductor->Price(), locale);
        return QString();
    case PriceField::ConductorLength:
        if (const TConductor* conductor = battery.Conductor())
            return NumberFormat::twoDecimals(conductor->Length(), locale);
        return QString();
    }
    return QString();
}

bool storeAnswer(PriceField field, TBattery& battery, TSelection& selection, const QString& answer,
                 const QLocale& locale)
{
    // A parse failure returns before anything is touched, so a bad answer leaves every field as it
    // was.
    const std::optional<long double> value = TypedNumber::Reader(locale).amount(answer);
    if (!value)
        return false;

    if (field == PriceField::ConductorLength) {
        TConductor* conductor = battery.Conductor();
        // The length is kept as a float, so a magnitude beyond the largest float is refused here
        // rather than cast. A battery without a conductor has no length to set.
        if (!conductor || std::fabs(*value) > std::numeric_limits<float>::max())
            return false;
        conductor->setLength(static_cast<float>(*value));
        return true;
    }

    // Money::fromDecimal gives nothing for an amount it cannot hold, which counts as a failed
    // store.
    const std::optional<Money> money = Money::fromDecimal(*value);
    if (!money)
        return false;
    switch (field) {
    case PriceField::BatteryPrice:
        battery.setPrice(*money);
        return true;
    case PriceField::TransformerPrice:
        if (TTransformer* transformer = selection.Transformer()) {
            transformer->setPrice(*money);
            return true;
        }
        return false;
    case PriceField::ConductorPrice:
        if (TConductor* conductor = battery.Conductor()) {
            conductor->setPrice(*money);
            return true;
        }
        return false;
    // Already handled before the money conversion. It is listed so that the switch names every
    // field.
    case PriceField::ConductorLength:
        break;
    }
    return false;
}

bool queryClose(PriceField field, TBattery& battery, TSelection& selection, bool accepted, const QString& answer,
                IDialogService& dialogs, const QLocale& locale)
{
    // A cancelled prompt stores nothing and shows no message.
    if (!accepted)
        return false;
    if (storeAnswer(field, battery, selection, answer, locale))
        return true;
    dialogs.showMessage(IDialogService::MessageKind::Plain,
                        TranslateText(QStringLiteral("El valor entrado no es válido.")));
    return false;
}

bool ask(PriceField field, TBattery& battery, TSelection& selection, IDialogService& dialogs, const QLocale& locale)
{
    const QString value = valueText(field, battery, selection, locale);
    const std::optional<QString> answer = dialogs.inputQuery(TranslateText(QStringLiteral("Cambiar valor")),
                                                             TranslateText(promptLine(field)), value);
    // A cancelled prompt arrives as an empty optional. The empty string passed in its place is
    // never parsed, because accepted is then false.
    return queryClose(field, battery, selection, answer.has_value(), answer.value_or(QString()), dialogs, locale);
}

} // namespace PricePrompts
