#include "ui_common/phone/phone_country.h"

#include <QtCore/QLocale>

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <algorithm>
#include <set>
#include <string>

namespace kelvra {
namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// National numbers longer than this exist nowhere in the plan.
constexpr int kLongestProbe = 17;

// The plan keeps lengths per calling code: probe which national lengths it calls possible
// for an international number (numbers only dialable locally do not count).
std::pair<int, int> lengthBounds(const PhoneNumberUtil &util, int callingCode)
{
    int shortest = 0;
    int longest = 0;
    for (int length = 1; length <= kLongestProbe; ++length) {
        PhoneNumber number;
        number.set_country_code(callingCode);
        number.set_national_number(std::stoull(std::string(std::size_t(length), '9')));
        if (util.IsPossibleNumberWithReason(number) == PhoneNumberUtil::IS_POSSIBLE) {
            if (shortest == 0)
                shortest = length;
            longest = length;
        }
    }
    return {shortest, longest};
}

QString countryName(const QString &isoCode)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(isoCode);
    if (territory == QLocale::AnyTerritory)
        return isoCode;
    return QLocale::territoryToString(territory);
}

QList<PhoneCountry> buildTable()
{
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util.GetSupportedRegions(&regions);

    struct Row {
        int code;
        bool main;
        PhoneCountry country;
    };
    std::vector<Row> rows;
    for (const std::string &region : regions) {
        const int code = util.GetCountryCodeForRegion(region);
        if (code <= 0)
            continue;
        std::string mainRegion;
        util.GetRegionCodeForCountryCode(code, &mainRegion);
        const auto [shortest, longest] = lengthBounds(util, code);
        if (shortest == 0)
            continue;
        const QString iso = QString::fromStdString(region);
        rows.push_back({code, region == mainRegion,
                        PhoneCountry{iso, QString::number(code), countryName(iso), flagSymbol(iso),
                                     shortest, longest}});
    }
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.code != b.code)
            return a.code < b.code;
        if (a.main != b.main)
            return a.main;
        return a.country.isoCode < b.country.isoCode;
    });
    QList<PhoneCountry> table;
    table.reserve(qsizetype(rows.size()));
    for (Row &row : rows)
        table.append(std::move(row.country));
    return table;
}

} // namespace

const QList<PhoneCountry> &phoneCountries()
{
    static const QList<PhoneCountry> table = buildTable();
    return table;
}

std::optional<PhoneCountry> phoneCountryByIso(const QString &isoCode)
{
    for (const PhoneCountry &country : phoneCountries()) {
        if (country.isoCode == isoCode)
            return country;
    }
    return std::nullopt;
}

const PhoneCountry &defaultPhoneCountry()
{
    static const PhoneCountry maldives = phoneCountryByIso(QStringLiteral("MV")).value();
    return maldives;
}

QString flagSymbol(const QString &isoCode)
{
    if (isoCode.size() != 2)
        return {};
    QString flag;
    for (const QChar letter : isoCode.toUpper()) {
        if (letter < u'A' || letter > u'Z')
            return {};
        const char32_t indicator = 0x1F1E6 + (letter.unicode() - u'A');
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

bool isValidPhoneNumber(const QString &fullNumber, const QString &nationalNumber)
{
    if (fullNumber.isEmpty())
        return false;
    for (const QChar c : fullNumber) {
        if (c != u'+' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    const QString digits = fullNumber.startsWith(u'+') ? fullNumber.mid(1) : fullNumber;
    for (const PhoneCountry &country : phoneCountries()) {
        if (digits.startsWith(country.callingCode)) {
            const qsizetype length = nationalNumber.size();
            return length >= country.minLength && length <= country.maxLength;
        }
    }
    return false;
}

} // namespace kelvra
