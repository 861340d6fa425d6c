#include "features/admin_settings/state/settings_form_model.h"

#include "features/admin_settings/state/admin_settings_view_model.h"
#include "foundation/utils/format/field_rules.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {
// A generic settings number: as many places as any rate or amount the settings hold, and
// whole numbers up to what a 64-bit id or count can be.
constexpr int kSettingsTypedDecimals = 9;
constexpr qint64 kSettingsMaxTypedWhole = 999'999'999'999'999'999;

SettingsSelectOptions
settingsPlainOptions(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    SettingsSelectOptions out;
    for (const auto &[value, label] : pairs)
        out.append({QString::fromUtf8(value), QString::fromUtf8(label), std::nullopt});
    return out;
}

// The text form of a value: a text as is, null and absent empty, anything else as JSON.
QString settingsValueText(const Json &value)
{
    if (value.is_null())
        return QString();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

Json settingsMember(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

// Runs of anything outside `kept` become one `joiner`; joiners at either end go.
QString settingsJoinedWords(const QString &value, const QRegularExpression &outside, QChar joiner)
{
    QString text = value.trimmed().toLower();
    text.replace(outside, QString(joiner));
    const QString twice = QString(joiner) + joiner;
    while (text.contains(twice))
        text.replace(twice, QString(joiner));
    if (text.startsWith(joiner))
        text.remove(0, 1);
    if (text.endsWith(joiner))
        text.chop(1);
    return text;
}

} // namespace

QString SettingsSelectOption::searchText() const
{
    return (value + u' ' + label + u' ' + subtitle.value_or(QString())).toLower();
}

const SettingsSelectOptions &settingsCountryOptions()
{
    static const SettingsSelectOptions options = settingsPlainOptions({
        {"MV", "Maldives"},
        {"US", "United States"},
        {"GB", "United Kingdom"},
        {"CA", "Canada"},
        {"AU", "Australia"},
        {"IN", "India"},
        {"LK", "Sri Lanka"},
        {"SG", "Singapore"},
        {"AE", "United Arab Emirates"},
    });
    return options;
}

const SettingsSelectOptions &settingsCurrencyOptions()
{
    static const SettingsSelectOptions options = settingsPlainOptions({
        {"MVR", "MVR - Maldivian Rufiyaa"},
        {"USD", "USD - US Dollar"},
        {"EUR", "EUR - Euro"},
        {"GBP", "GBP - British Pound"},
        {"AED", "AED - UAE Dirham"},
        {"INR", "INR - Indian Rupee"},
        {"LKR", "LKR - Sri Lankan Rupee"},
        {"SGD", "SGD - Singapore Dollar"},
        {"MYR", "MYR - Malaysian Ringgit"},
        {"THB", "THB - Thai Baht"},
        {"CNY", "CNY - Chinese Yuan"},
        {"JPY", "JPY - Japanese Yen"},
        {"AUD", "AUD - Australian Dollar"},
        {"CAD", "CAD - Canadian Dollar"},
        {"CHF", "CHF - Swiss Franc"},
        {"SAR", "SAR - Saudi Riyal"},
        {"QAR", "QAR - Qatari Riyal"},
        {"KWD", "KWD - Kuwaiti Dinar"},
        {"BHD", "BHD - Bahraini Dinar"},
        {"OMR", "OMR - Omani Rial"},
        {"PKR", "PKR - Pakistani Rupee"},
        {"BDT", "BDT - Bangladeshi Taka"},
        {"IDR", "IDR - Indonesian Rupiah"},
        {"PHP", "PHP - Philippine Peso"},
        {"HKD", "HKD - Hong Kong Dollar"},
        {"NZD", "NZD - New Zealand Dollar"},
        {"ZAR", "ZAR - South African Rand"},
    });
    return options;
}

const SettingsSelectOptions &settingsTimeZoneOptions()
{
    struct Zone {
        const char *value;
        const char *label;
        const char *country;
    };
    static const SettingsSelectOptions options = [] {
        const Zone zones[] = {
            {"Indian/Maldives", nullptr, "Maldives"},
            {"UTC", nullptr, nullptr},
            {"Asia/Dubai", nullptr, "United Arab Emirates"},
            {"Asia/Kolkata", nullptr, "India"},
            {"Asia/Colombo", nullptr, "Sri Lanka"},
            {"Asia/Karachi", nullptr, "Pakistan"},
            {"Asia/Dhaka", nullptr, "Bangladesh"},
            {"Asia/Singapore", nullptr, "Singapore"},
            {"Asia/Kuala_Lumpur", "Asia/Kuala Lumpur", "Malaysia"},
            {"Asia/Bangkok", nullptr, "Thailand"},
            {"Asia/Jakarta", nullptr, "Indonesia"},
            {"Asia/Manila", nullptr, "Philippines"},
            {"Asia/Hong_Kong", "Asia/Hong Kong", nullptr},
            {"Asia/Shanghai", nullptr, "China"},
            {"Asia/Tokyo", nullptr, "Japan"},
            {"Asia/Seoul", nullptr, "South Korea"},
            {"Asia/Riyadh", nullptr, "Saudi Arabia"},
            {"Asia/Qatar", nullptr, nullptr},
            {"Asia/Kuwait", nullptr, nullptr},
            {"Asia/Bahrain", nullptr, nullptr},
            {"Asia/Muscat", nullptr, "Oman"},
            {"Europe/London", nullptr, nullptr},
            {"Europe/Paris", nullptr, nullptr},
            {"Europe/Berlin", nullptr, nullptr},
            {"Europe/Rome", nullptr, nullptr},
            {"Europe/Madrid", nullptr, nullptr},
            {"America/New_York", "America/New York", nullptr},
            {"America/Chicago", nullptr, nullptr},
            {"America/Denver", nullptr, nullptr},
            {"America/Los_Angeles", "America/Los Angeles", nullptr},
            {"America/Toronto", nullptr, nullptr},
            {"Australia/Sydney", nullptr, nullptr},
            {"Australia/Melbourne", nullptr, nullptr},
            {"Pacific/Auckland", nullptr, nullptr},
            {"Africa/Johannesburg", nullptr, nullptr},
        };
        SettingsSelectOptions out;
        for (const Zone &zone : zones) {
            const QString value = QString::fromUtf8(zone.value);
            out.append({value, zone.label ? QString::fromUtf8(zone.label) : value,
                        zone.country ? std::optional<QString>(QString::fromUtf8(zone.country))
                                     : std::nullopt});
        }
        return out;
    }();
    return options;
}

std::optional<SettingsSelectOptions> settingsSelectOptionsForPath(const QString &path)
{
    static const SettingsSelectOptions all = settingsPlainOptions(
        {{"required", "Required"}, {"optional", "Optional"}, {"hidden", "Hidden"}});
    static const SettingsSelectOptions requiredOrHidden =
        settingsPlainOptions({{"required", "Required"}, {"hidden", "Hidden"}});
    static const SettingsSelectOptions requiredOrOptional =
        settingsPlainOptions({{"required", "Required"}, {"optional", "Optional"}});
    if (path == u"checkout_fields.email"_s || path == u"checkout_fields.first_name"_s ||
        path == u"checkout_fields.last_name"_s || path == u"checkout_fields.phone"_s)
        return all;
    if (path == u"checkout_fields.country"_s)
        return requiredOrHidden;
    if (path == u"checkout_fields.address"_s)
        return requiredOrOptional;
    if (path == u"checkout_fields.default_country"_s)
        return settingsCountryOptions();
    return std::nullopt;
}

std::optional<SettingsSelectOption> settingsOptionForValue(const QString &value,
                                                           const SettingsSelectOptions &options)
{
    for (const SettingsSelectOption &option : options) {
        if (option.value == value)
            return option;
    }
    return std::nullopt;
}

SettingsSelectOptions settingsWithCurrentOption(const QString &value,
                                                const SettingsSelectOptions &options)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty() || settingsOptionForValue(trimmed, options))
        return options;
    SettingsSelectOptions out{{trimmed, trimmed, u"Current value"_s}};
    out.append(options);
    return out;
}

SettingsSelectOptions settingsFilterOptions(const SettingsSelectOptions &options,
                                            const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return options;
    SettingsSelectOptions out;
    for (const SettingsSelectOption &option : options) {
        if (option.searchText().contains(wanted))
            out.append(option);
    }
    return out;
}

QString settingsSelectShownText(const QString &label, const QString &value,
                                const SettingsSelectOptions &options)
{
    if (const std::optional<SettingsSelectOption> option = settingsOptionForValue(value, options))
        return option->label;
    if (!value.isEmpty())
        return value;
    return u"Select "_s + label;
}

std::optional<QString> settingsHelperText(const QString &keyOrPath)
{
    static const QHash<QString, QString> texts{
        {u"legal_name"_s, u"The legally registered business name."_s},
        {u"country_code"_s, u"Disclosed to cardholders during checkout."_s},
        {u"support_phone"_s, u"Include the country dialling code, e.g. +960."_s},
        {u"checkout_fields.default_country"_s, u"Used as the default checkout country."_s},
        {u"show_order_note"_s,
         u"Let online-store customers add optional preparation or delivery instructions to their cart."_s},
        {u"order_note_label"_s, u"The label shown to customers for the optional order note."_s},
    };
    if (const auto found = texts.constFind(keyOrPath); found != texts.constEnd())
        return *found;
    return std::nullopt;
}

QString settingsDisplayValue(const Json &value)
{
    if (value.is_null())
        return u"None"_s;
    if (value.is_array()) {
        QStringList items;
        for (const Json &item : value)
            items << settingsDisplayValue(item);
        return items.join(u", "_s);
    }
    if (value.is_object()) {
        QStringList entries;
        for (const auto &[key, entry] : value.items())
            entries << settingsKeyLabel(QString::fromStdString(key)) + u": "_s +
                           settingsDisplayValue(entry);
        return entries.join(u", "_s);
    }
    if (value.is_boolean())
        return value.get<bool>() ? u"Yes"_s : u"No"_s;
    const QString text = settingsValueText(value).trimmed();
    return text.isEmpty() ? u"None"_s : text;
}

QStringList settingsOrderedKeys(const Json &values)
{
    QStringList keys;
    if (!values.is_object())
        return keys;
    if (values.contains("is_active"))
        keys << u"is_active"_s;
    for (const auto &[key, value] : values.items()) {
        if (key != "is_active")
            keys << QString::fromStdString(key);
    }
    return keys;
}

QString settingsFieldPath(const QString &prefix, const QString &key)
{
    return prefix.isEmpty() ? key : prefix + u'.' + key;
}

SettingsFieldRule settingsFieldRule(const QString &key, const Json &value, const QString &path)
{
    SettingsFieldRule rule;
    rule.label = settingsKeyLabel(key);
    const std::optional<QString> help = [&] {
        std::optional<QString> byPath = settingsHelperText(path);
        return byPath ? byPath : settingsHelperText(key);
    }();
    const auto select = [&](const SettingsSelectOptions &options, std::optional<QString> helper) {
        rule.kind = SettingsFieldKind::select;
        rule.options = settingsWithCurrentOption(settingsValueText(value), options);
        rule.helperText = std::move(helper);
        return rule;
    };
    if (key == u"is_active"_s && value.is_boolean()) {
        rule.kind = SettingsFieldKind::status;
        return rule;
    }
    if (key == u"is_active"_s || key == u"usage"_s || key == u"options"_s) {
        rule.kind = SettingsFieldKind::readOnly;
        return rule;
    }
    if (const std::optional<SettingsSelectOptions> options = settingsSelectOptionsForPath(path))
        return select(*options, help);
    if (key == u"country_code"_s || key == u"tax_country_code"_s ||
        key == u"default_country_code"_s || key == u"default_country"_s)
        return select(settingsCountryOptions(), settingsHelperText(key));
    if (key == u"currency"_s)
        return select(settingsCurrencyOptions(), std::nullopt);
    if (key == u"timezone"_s)
        return select(settingsTimeZoneOptions(), std::nullopt);
    rule.helperText = help;
    if (value.is_boolean()) {
        rule.kind = SettingsFieldKind::toggle;
    } else if (value.is_object()) {
        rule.kind = SettingsFieldKind::group;
        rule.expanded = value.size() <= 8;
    } else if (value.is_array()) {
        if (path == u"order_custom_fields"_s)
            rule.kind = SettingsFieldKind::orderCustomFields;
        else if (path == u"customer_custom_fields"_s)
            rule.kind = SettingsFieldKind::customerCustomFields;
        else
            rule.kind = SettingsFieldKind::list;
    }
    return rule;
}

QString settingsScalarText(const Json &value)
{
    return settingsValueText(value);
}

bool settingsIsNumericField(const QString &path, const Json &value)
{
    if (value.is_number())
        return true;
    for (const char *word : {"amount", "rate", "delay", "limit", "days"}) {
        if (path.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool settingsIsLongField(const QString &path, const QString &text)
{
    if (text.size() > 80)
        return true;
    for (const char *word : {"description", "notes", "policy", "robots"}) {
        if (path.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

SettingsScalarEdit settingsScalarEdit(const Json &value, const QString &text,
                                      const std::optional<QString> &requiredLabel)
{
    if (requiredLabel) {
        if (const std::optional<QString> blank = requiredTextError(text, *requiredLabel))
            return {std::nullopt, blank};
    }
    if (value.is_number_integer()) {
        // A whole number or nothing: "1.5" is not silently sent as 0.
        const TypedDecimal whole = readTypedDecimal(
            text, {.decimals = 0, .allowNegative = true, .maxWhole = kSettingsMaxTypedWhole});
        if (!whole.scaled)
            return {std::nullopt, u"Enter a whole number."_s};
        return {Json(static_cast<std::int64_t>(*whole.scaled)), std::nullopt};
    }
    if (value.is_number_float()) {
        // Nor is a decimal that does not read.
        const TypedDecimal real =
            readTypedDecimal(text, {.decimals = kSettingsTypedDecimals, .allowNegative = true});
        if (!real.scaled)
            return {std::nullopt, real.problem};
        return {Json(typedDecimalToReal(*real.scaled, kSettingsTypedDecimals)), std::nullopt};
    }
    if (text.isEmpty() && value.is_null())
        return {Json(), std::nullopt};
    return {Json(text.toStdString()), std::nullopt};
}

Json settingsTypedNumber(qint64 scaled, int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    if (scaled % scale == 0)
        return Json(static_cast<std::int64_t>(scaled / scale));
    return Json(typedDecimalToReal(scaled, decimals));
}

std::optional<QStringList> settingsListChips(const Json &list)
{
    QStringList chips;
    if (!list.is_array())
        return chips;
    for (const Json &item : list) {
        if (item.is_structured())
            return std::nullopt;
        chips << settingsValueText(item);
    }
    return chips;
}

QString settingsFieldKeyFromLabel(const QString &label)
{
    static const QRegularExpression outside(u"[^a-z0-9]+"_s);
    return settingsJoinedWords(label, outside, u'_');
}

QList<Json> settingsMapList(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    for (const Json &item : value) {
        if (item.is_object())
            out.append(item);
    }
    return out;
}

QString settingsCustomFieldTitle(const Json &definition)
{
    const QString label = settingsValueText(settingsMember(definition, "label"));
    return label.isEmpty() ? settingsValueText(settingsMember(definition, "key")) : label;
}

QString settingsCustomFieldSubtitle(const Json &definition)
{
    QStringList parts;
    parts << settingsValueText(settingsMember(definition, "key"));
    const Json type = settingsMember(definition, "type");
    parts << settingsKeyLabel(type.is_null() ? u"text"_s : settingsValueText(type));
    const Json required = settingsMember(definition, "required");
    if (required.is_boolean() && required.get<bool>())
        parts << u"Required"_s;
    parts.removeAll(QString());
    return parts.join(u" • "_s);
}

bool SettingsCustomFieldDraft::canSubmit() const
{
    return !key.trimmed().isEmpty() && !label.trimmed().isEmpty();
}

Json SettingsCustomFieldDraft::toJson(bool forCustomers) const
{
    Json out{{"key", key.trimmed().toStdString()},
             {"label", label.trimmed().toStdString()},
             {"type", type.toStdString()},
             {"options", options.trimmed().toStdString()},
             {"placeholder", placeholder.trimmed().toStdString()},
             {"required", required},
             {"show_on_pos", showOnPos}};
    if (!forCustomers)
        out["show_on_checkout"] = showOnCheckout;
    return out;
}

const SettingsSelectOptions &settingsCustomFieldTypes()
{
    static const SettingsSelectOptions types = settingsPlainOptions({{"text", "Text"},
                                                                     {"textarea", "Textarea"},
                                                                     {"number", "Number"},
                                                                     {"date", "Date"},
                                                                     {"email", "Email"},
                                                                     {"select", "Select"}});
    return types;
}

QString settingsCustomFieldKeyTyped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')
            out += c;
    }
    return out;
}

std::optional<QString> settingsCustomFieldKeyError(const QList<Json> &fields, const QString &key)
{
    const QString wanted = key.trimmed();
    for (const Json &field : fields) {
        if (settingsValueText(settingsMember(field, "key")).trimmed() == wanted)
            return u"A field with this key already exists."_s;
    }
    return std::nullopt;
}

QString normalizeStoreSlug(const QString &value)
{
    static const QRegularExpression outside(u"[^a-z0-9-]+"_s);
    return settingsJoinedWords(value, outside, u'-');
}

QString storeSlugTyped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
            c == u'-')
            out += c.toLower();
    }
    return out;
}

SlugAvailability SlugAvailability::fromPayload(const Json &map)
{
    SlugAvailability out;
    out.slug = settingsValueText(settingsMember(map, "slug"));
    const Json available = settingsMember(map, "available");
    out.available = available.is_boolean() && available.get<bool>();
    const Json reason = settingsMember(map, "reason");
    if (!reason.is_null())
        out.reason = settingsValueText(reason);
    return out;
}

namespace {

QString slugReasonWords(const QString &reason)
{
    return QString(reason).replace(u'_', u' ');
}

} // namespace

SlugStatus SlugState::status() const
{
    if (current.isEmpty())
        return {u"Use lowercase letters, numbers, and hyphens for the subdomain."_s,
                SlugStatusTone::muted, SlugStatusIcon::none};
    if (!changed())
        return {u"Current slug."_s, SlugStatusTone::muted, SlugStatusIcon::lock};
    if (checking)
        return {u"Checking availability..."_s, SlugStatusTone::primary, SlugStatusIcon::none};
    if (resultIsAboutCurrent()) {
        if (result->available)
            return {u"Available."_s, SlugStatusTone::success, SlugStatusIcon::check};
        if (!result->reason)
            return {u"Not available."_s, SlugStatusTone::error, SlugStatusIcon::error};
        return {u"Not available: "_s + slugReasonWords(*result->reason) + u'.',
                SlugStatusTone::error, SlugStatusIcon::error};
    }
    return {u"Availability not checked yet."_s, SlugStatusTone::muted, SlugStatusIcon::none};
}

bool SlugState::canSave() const
{
    if (!changed())
        return true;
    return !current.isEmpty() && !checking && resultIsAboutCurrent() && result->available;
}

QString SlugState::saveError() const
{
    if (canSave())
        return QString();
    if (current.isEmpty())
        return u"Store URL slug cannot be empty."_s;
    if (checking)
        return u"Wait for the slug availability check to finish."_s;
    if (!resultIsAboutCurrent())
        return u"Check slug availability before saving."_s;
    if (!result->reason)
        return u"This store URL slug is not available."_s;
    return u"This store URL slug is not available: "_s + slugReasonWords(*result->reason) + u'.';
}

std::optional<QString> paymentStoreSlug(const std::optional<QString> &storeSlug,
                                        const Json &sectionData)
{
    const QString member = settingsValueText(settingsMember(sectionData, "slug"));
    for (const std::optional<QString> &candidate : {storeSlug, std::optional<QString>(member)}) {
        if (candidate && !candidate->trimmed().isEmpty())
            return candidate->trimmed();
    }
    return std::nullopt;
}

std::optional<QString> paymentWebhookUrl(const std::optional<QString> &slug, const QString &gateway,
                                         const QString &domain)
{
    // Only a host label of our own making: anything else could point the address elsewhere.
    static const QRegularExpression label(u"^[a-z0-9-]+$"_s);
    if (!slug || domain.isEmpty())
        return std::nullopt;
    const QString trimmed = slug->trimmed();
    if (!label.match(trimmed).hasMatch())
        return std::nullopt;
    return u"https://"_s + trimmed + u'.' + domain + u"/webhooks/"_s + gateway;
}

RedirectsView redirectsView(const Json &sectionData)
{
    RedirectsView view;
    const QList<Json> redirects = settingsMapList(settingsMember(sectionData, "data"));
    const Json meta = settingsMember(sectionData, "meta");
    const Json total = settingsMember(meta, "total");
    const QString totalText =
        total.is_null() ? QString::number(redirects.size()) : settingsValueText(total);
    const Json from = settingsMember(meta, "from");
    const Json to = settingsMember(meta, "to");
    if (!from.is_null() && !to.is_null())
        view.countText =
            settingsValueText(from) + u'-' + settingsValueText(to) + u" of "_s + totalText;
    else
        view.countText = totalText + u" total"_s;
    for (const Json &redirect : redirects) {
        RedirectRow row;
        row.oldPath = settingsValueText(settingsMember(redirect, "old_path"));
        row.newPath = settingsValueText(settingsMember(redirect, "new_path"));
        const Json code = settingsMember(redirect, "http_code");
        if (!code.is_null())
            row.code = settingsValueText(code);
        else
            row.code = settingsMember(redirect, "redirect_type") == Json("temporary") ? u"302"_s
                                                                                      : u"301"_s;
        const Json hits = settingsMember(redirect, "hits");
        row.hits = (hits.is_null() ? u"0"_s : settingsValueText(hits)) + u" hits"_s;
        row.active = settingsMember(redirect, "is_active") == Json(true);
        view.rows.append(std::move(row));
    }
    return view;
}

bool RedirectDraft::canSubmit() const
{
    return !oldPath.trimmed().isEmpty() && !newPath.trimmed().isEmpty();
}

Json RedirectDraft::toJson() const
{
    return Json{{"old_path", oldPath.trimmed().toStdString()},
                {"new_path", newPath.trimmed().toStdString()},
                {"redirect_type", type.toStdString()},
                {"is_active", active}};
}

Json adminSettingsValue(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json();
    const auto found = map.find(key);
    return found == map.end() ? Json() : *found;
}

Json settingsMapOf(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

Json settingsMapAt(const Json &map, const char *key)
{
    return settingsMapOf(adminSettingsValue(map, key));
}

Json settingsListOf(const Json &value)
{
    return value.is_array() ? value : Json::array();
}

QList<Json> settingsMapsAt(const Json &map, const char *key)
{
    return settingsMapList(adminSettingsValue(map, key));
}

Json settingsWithChanges(const Json &map, const Json &changes)
{
    Json next = settingsMapOf(map);
    if (changes.is_object()) {
        for (const auto &[key, value] : changes.items())
            next[key] = value;
    }
    return next;
}

QString settingsText(const Json &map, const char *key)
{
    return settingsTextOr(map, key, QString());
}

QString settingsTextOr(const Json &map, const char *key, const QString &fallback)
{
    const Json value = adminSettingsValue(map, key);
    return value.is_null() ? fallback : settingsScalarText(value);
}

std::optional<QString> settingsOptionalText(const Json &map, const char *key)
{
    const Json value = adminSettingsValue(map, key);
    if (value.is_null())
        return std::nullopt;
    return settingsScalarText(value);
}

QString settingsTextOrNumber(const Json &map, const char *key)
{
    const Json value = adminSettingsValue(map, key);
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return QString();
}

std::optional<QString> settingsString(const Json &map, const char *key)
{
    const Json value = adminSettingsValue(map, key);
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

bool settingsHas(const Json &map, const char *key)
{
    return !adminSettingsValue(map, key).is_null();
}

bool settingsIsOn(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

bool settingsFlag(const Json &map, const char *key)
{
    return settingsIsOn(adminSettingsValue(map, key));
}

std::optional<bool> settingsBool(const Json &map, const char *key)
{
    const Json value = adminSettingsValue(map, key);
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

Json settingsListWithout(const Json &list, qsizetype index)
{
    Json next = settingsListOf(list);
    if (index >= 0 && index < static_cast<qsizetype>(next.size()))
        next.erase(next.begin() + index);
    return next;
}

Json settingsListWith(const Json &list, const QString &text)
{
    Json next = settingsListOf(list);
    next.push_back(text.toStdString());
    return next;
}

std::optional<QList<SettingsGroupEntry>> settingsGroupEntries(const Json &value)
{
    if (!value.is_object() || value.empty())
        return std::nullopt;
    QList<SettingsGroupEntry> out;
    for (const auto &[key, entry] : value.items())
        out.append({settingsKeyLabel(QString::fromStdString(key)), settingsDisplayValue(entry)});
    return out;
}

} // namespace kelvra
