#pragma once
// Readable failure output for records (by their text form), money and date-times. Texts and
// text lists print through data/local/qt_printers.h.

#include "data/models/money.h"

#include <QtCore/QDateTime>
#include <ostream>

namespace kelvra {

template<class T>
requires requires(const T &value)
{
    value.toString().toStdString();
}
void PrintTo(const T &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}

inline void PrintTo(const Money &value, std::ostream *out)
{
    *out << value.toText().toStdString();
}

} // namespace kelvra

inline void PrintTo(const QDateTime &value, std::ostream *out)
{
    *out << value.toString(Qt::ISODateWithMs).toStdString();
}
