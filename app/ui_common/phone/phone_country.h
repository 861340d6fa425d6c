#pragma once
// The phone numbering plan as the sign-in and registration screens use it: each country's
// calling code and the shortest and longest national number it allows, from the public
// numbering-plan data that libphonenumber carries.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct PhoneCountry {
    QString isoCode;     // ISO 3166 alpha-2, "MV"
    QString callingCode; // digits only, "960"
    QString name;        // English name, "Maldives"
    QString flag;        // regional-indicator pair, shown as a flag where the font has them
    int minLength = 0;   // national number, in characters
    int maxLength = 0;

    bool operator==(const PhoneCountry &) const = default;
};

// Every country with a calling code, in one fixed order: by calling code, the code's main
// country before the others that share it, then by ISO code.
const QList<PhoneCountry> &phoneCountries();
std::optional<PhoneCountry> phoneCountryByIso(const QString &isoCode);
// The Maldives, the preselected and pinned country.
const PhoneCountry &defaultPhoneCountry();
QString flagSymbol(const QString &isoCode);

// `fullNumber` is "+", calling code and national number. Valid when it holds only plus signs
// and digits, the first table entry whose calling code begins it (after the leading plus) is
// found, and `nationalNumber`'s length lies within that country's bounds.
bool isValidPhoneNumber(const QString &fullNumber, const QString &nationalNumber);

} // namespace kelvra
