#pragma once

#include "reportobjects.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

// The text a data-set value prints as: a number through the format's
// writer, or, without one, a whole number plain with the locale's minus
// sign and no group separator. A floating-point number needs a writer
// (std::logic_error otherwise). A number that is not finite prints as
// nothing; so does a value the data set left empty.
QString formatValue(const QVariant& value, const DisplayFormat& format, const QLocale& locale = QLocale());

} // namespace report
