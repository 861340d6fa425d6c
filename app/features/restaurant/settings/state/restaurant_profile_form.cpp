#include "features/restaurant/settings/state/restaurant_profile_form.h"

#include "foundation/errors/exceptions.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString profileMemberText(const Json &map, std::string_view key)
{
    const Json &value = json::member(map, key);
    if (value.is_null())
        return {};
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : json::textOf(value);
}

bool profileOptionText(const Json &element, std::string_view key)
{
    return json::member(element, key).is_string();
}

QList<RestaurantProfileOption> profileOptionList(const Json &source, std::string_view labelKey,
                                                 std::string_view valueKey, bool joined)
{
    if (!source.is_array() || source.empty())
        throw AppException(u"Configuration options are missing."_s);
    QList<RestaurantProfileOption> out;
    for (const Json &element : source) {
        if (!element.is_object() || !profileOptionText(element, labelKey) ||
            !profileOptionText(element, valueKey))
            throw AppException(u"Invalid configuration option."_s);
        const QString value = profileMemberText(element, valueKey);
        const QString label = profileMemberText(element, labelKey);
        out.append({joined ? value + u" - "_s + label : label, value});
    }
    return out;
}

} // namespace

RestaurantProfileOptions restaurantProfileOptionsFrom(const Json &config)
{
    const Json &data = json::member(config, "data");
    const Json &source = data.is_object() ? data : config;
    RestaurantProfileOptions options;
    options.currencies =
        profileOptionList(json::member(source, "currencies"), "name", "code", true);
    options.timezones =
        profileOptionList(json::member(source, "timezones"), "label", "value", false);
    return options;
}

bool restaurantProfileEmailValid(const QString &trimmed)
{
    const qsizetype at = trimmed.indexOf(u'@');
    if (at <= 0)
        return false;
    const QString local = trimmed.left(at);
    const QString domain = trimmed.mid(at + 1);
    auto plainRun = [](const QString &text) {
        if (text.isEmpty())
            return false;
        for (const QChar c : text) {
            if (c.isSpace() || c == u'@')
                return false;
        }
        return true;
    };
    if (!plainRun(local) || !plainRun(domain))
        return false;
    for (qsizetype i = 1; i + 1 < domain.size(); ++i) {
        if (domain.at(i) == u'.')
            return true;
    }
    return false;
}

RestaurantProfileForm RestaurantProfileForm::fromStored(const RestaurantProfileRecord &profile)
{
    RestaurantProfileForm form;
    form.name = profile.name;
    form.email = profile.email;
    form.phone = profile.phone;
    form.currency = profile.currency;
    form.timezone = profile.timezone;
    form.addressLine1 = profile.addressLine1;
    form.city = profile.city;
    form.state = profile.state;
    form.postalCode = profile.postalCode;
    return form;
}

RestaurantProfileErrors RestaurantProfileForm::errors() const
{
    RestaurantProfileErrors errors;
    if (name.trimmed().isEmpty())
        errors.name = u"Restaurant name is required."_s;
    if (const QString trimmed = email.trimmed();
        !trimmed.isEmpty() && !restaurantProfileEmailValid(trimmed))
        errors.email = u"Enter a valid email address."_s;
    if (currency.isEmpty())
        errors.currency = u"Select a currency."_s;
    if (timezone.isEmpty())
        errors.timezone = u"Select a timezone."_s;
    return errors;
}

std::optional<Json> RestaurantProfileForm::body() const
{
    if (errors().any())
        return std::nullopt;
    Json body = Json::object();
    body["name"] = name.trimmed().toStdString();
    body["email"] = email.trimmed().toStdString();
    body["phone"] = phone.trimmed().toStdString();
    body["address_line_1"] = addressLine1.trimmed().toStdString();
    body["city"] = city.trimmed().toStdString();
    body["state"] = state.trimmed().toStdString();
    body["postal_code"] = postalCode.trimmed().toStdString();
    body["currency"] = currency.toStdString();
    body["timezone"] = timezone.toStdString();
    return body;
}

} // namespace kelvra
