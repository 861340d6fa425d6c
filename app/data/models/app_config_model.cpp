#include "data/models/app_config_model.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace kelvra {

namespace {

[[noreturn]] void wrongKind(const char *record, std::string_view key, const char *expected)
{
    throw std::invalid_argument(std::string(record) + ": \"" + std::string(key) + "\" is not " +
                                expected);
}

const Json &valueAt(const Json &object, std::string_view key)
{
    return json::member(object, key);
}

std::optional<QString> optionalText(const Json &object, std::string_view key, const char *record)
{
    const Json &value = valueAt(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongKind(record, key, "text");
    return QString::fromStdString(value.get<std::string>());
}

bool boolOr(const Json &object, std::string_view key, bool fallback, const char *record)
{
    const Json &value = valueAt(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_boolean())
        wrongKind(record, key, "a boolean");
    return value.get<bool>();
}

// Any JSON number; a fraction is cut toward zero.
int countOr(const Json &object, std::string_view key, int fallback, const char *record)
{
    const Json &value = valueAt(object, key);
    if (value.is_null())
        return fallback;
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            wrongKind(record, key, "a count in range");
        return static_cast<int>(n);
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            wrongKind(record, key, "a count in range");
        return static_cast<int>(n);
    }
    if (value.is_number_float()) {
        const double whole = std::trunc(value.get<double>());
        if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
            wrongKind(record, key, "a count in range");
        return static_cast<int>(whole);
    }
    wrongKind(record, key, "a number");
}

Json optionalToJson(const std::optional<QString> &value)
{
    return value ? json::fromQString(*value) : Json(nullptr);
}

QString textOrNullWord(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("null");
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

template<typename T> QString optionalRecord(const std::optional<T> &value)
{
    return value ? value->toString() : QStringLiteral("null");
}

const Json *nestedObject(const Json &object, std::string_view key)
{
    const Json &value = valueAt(object, key);
    if (value.is_null())
        return nullptr;
    if (!value.is_object())
        wrongKind("AppConfigResponse", key, "an object");
    return &value;
}

// Digits only; anything else (signs, letters, empty) is not a whole number.
std::optional<int> wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString toString(UpdateSeverity severity)
{
    switch (severity) {
    case UpdateSeverity::optional:
        return QStringLiteral("UpdateSeverity.optional");
    case UpdateSeverity::recommended:
        return QStringLiteral("UpdateSeverity.recommended");
    case UpdateSeverity::required:
        return QStringLiteral("UpdateSeverity.required");
    case UpdateSeverity::critical:
        return QStringLiteral("UpdateSeverity.critical");
    }
    return {};
}

QString toString(UpdateAction action)
{
    switch (action) {
    case UpdateAction::none:
        return QStringLiteral("UpdateAction.none");
    case UpdateAction::updateAvailable:
        return QStringLiteral("UpdateAction.updateAvailable");
    case UpdateAction::suggestUpdate:
        return QStringLiteral("UpdateAction.suggestUpdate");
    case UpdateAction::promptUpdate:
        return QStringLiteral("UpdateAction.promptUpdate");
    case UpdateAction::forceUpdate:
        return QStringLiteral("UpdateAction.forceUpdate");
    }
    return {};
}

// ---- AppVersionInfo

UpdateSeverity AppVersionInfo::updateSeverity() const
{
    const QString word = severity.value_or(QString()).toLower();
    if (word == QLatin1String("critical"))
        return UpdateSeverity::critical;
    if (word == QLatin1String("required"))
        return UpdateSeverity::required;
    if (word == QLatin1String("recommended"))
        return UpdateSeverity::recommended;
    return UpdateSeverity::optional;
}

std::optional<QString> AppVersionInfo::updateUrlFor(const QString &platform) const
{
    if (!updateUrl)
        return std::nullopt;
    for (const auto &[name, url] : *updateUrl) {
        if (name == platform)
            return url;
    }
    return std::nullopt;
}

AppVersionInfo AppVersionInfo::fromJson(const Json &json)
{
    static constexpr const char *record = "AppVersionInfo";
    AppVersionInfo info;
    info.serverVersion = optionalText(json, "current", record);
    info.minimumVersion = optionalText(json, "minimum", record);
    info.latestVersion = optionalText(json, "latest", record);
    info.severity = optionalText(json, "severity", record);
    const Json &urls = valueAt(json, "update_url");
    if (!urls.is_null()) {
        if (!urls.is_object())
            wrongKind(record, "update_url", "an object");
        UpdateUrls map;
        for (const auto &[platform, url] : urls.items()) {
            if (!url.is_string())
                wrongKind(record, "update_url", "a map of texts");
            map.append(
                {QString::fromStdString(platform), QString::fromStdString(url.get<std::string>())});
        }
        info.updateUrl = std::move(map);
    }
    info.releaseNotes = optionalText(json, "release_notes", record);
    info.releaseDate = optionalText(json, "release_date", record);
    return info;
}

Json AppVersionInfo::toJson() const
{
    Json urls = nullptr;
    if (updateUrl) {
        urls = Json::object();
        for (const auto &[platform, url] : *updateUrl)
            urls[platform.toStdString()] = url.toStdString();
    }
    return Json{{"current", optionalToJson(serverVersion)},
                {"minimum", optionalToJson(minimumVersion)},
                {"latest", optionalToJson(latestVersion)},
                {"severity", optionalToJson(severity)},
                {"update_url", urls},
                {"release_notes", optionalToJson(releaseNotes)},
                {"release_date", optionalToJson(releaseDate)}};
}

QString AppVersionInfo::toString() const
{
    QString urls = QStringLiteral("null");
    if (updateUrl) {
        QStringList entries;
        for (const auto &[platform, url] : *updateUrl)
            entries.append(platform + QStringLiteral(": ") + url);
        urls = QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return QStringLiteral("AppVersionInfo(serverVersion: %1, minimumVersion: %2, latestVersion: "
                          "%3, severity: %4, updateUrl: %5, releaseNotes: %6, releaseDate: %7)")
        .arg(textOrNullWord(serverVersion), textOrNullWord(minimumVersion),
             textOrNullWord(latestVersion), textOrNullWord(severity), urls,
             textOrNullWord(releaseNotes), textOrNullWord(releaseDate));
}

// ---- AppFeatureFlags

#define KELVRA_FEATURE_FLAGS(X)                                                                    \
    X(offlineMode, "offline_mode")                                                                 \
    X(customerDisplay, "customer_display")                                                         \
    X(stripeTerminal, "stripe_terminal")                                                           \
    X(giftCards, "gift_cards")                                                                     \
    X(storeCredit, "store_credit")                                                                 \
    X(priceOverride, "price_override")                                                             \
    X(manualDiscounts, "manual_discounts")                                                         \
    X(holdOrders, "hold_orders")                                                                   \
    X(tips, "tips")                                                                                \
    X(advancedReports, "advanced_reports")                                                         \
    X(multiLocation, "multi_location")

AppFeatureFlags AppFeatureFlags::fromJson(const Json &json)
{
    const AppFeatureFlags defaults;
    AppFeatureFlags flags;
#define KELVRA_READ_FLAG(field, key)                                                               \
    flags.field = boolOr(json, key, defaults.field, "AppFeatureFlags");
    KELVRA_FEATURE_FLAGS(KELVRA_READ_FLAG)
#undef KELVRA_READ_FLAG
    return flags;
}

Json AppFeatureFlags::toJson() const
{
    Json out = Json::object();
#define KELVRA_WRITE_FLAG(field, key) out[key] = field;
    KELVRA_FEATURE_FLAGS(KELVRA_WRITE_FLAG)
#undef KELVRA_WRITE_FLAG
    return out;
}

QString AppFeatureFlags::toString() const
{
    QStringList parts;
#define KELVRA_FLAG_TEXT(field, key) parts.append(QStringLiteral(#field ": ") + boolText(field));
    KELVRA_FEATURE_FLAGS(KELVRA_FLAG_TEXT)
#undef KELVRA_FLAG_TEXT
    return QStringLiteral("AppFeatureFlags(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

#undef KELVRA_FEATURE_FLAGS

// ---- AppRemoteConfig

AppRemoteConfig AppRemoteConfig::fromJson(const Json &json)
{
    static constexpr const char *record = "AppRemoteConfig";
    const AppRemoteConfig defaults;
    AppRemoteConfig config;
    config.syncIntervalMinutes =
        countOr(json, "sync_interval_minutes", defaults.syncIntervalMinutes, record);
    config.sessionTimeoutMinutes =
        countOr(json, "session_timeout_minutes", defaults.sessionTimeoutMinutes, record);
    config.idleLockMinutes = countOr(json, "idle_lock_minutes", defaults.idleLockMinutes, record);
    config.maxOfflineOrders =
        countOr(json, "max_offline_orders", defaults.maxOfflineOrders, record);
    const Json &methods = valueAt(json, "allowed_payment_methods");
    if (!methods.is_null()) {
        if (!methods.is_array())
            wrongKind(record, "allowed_payment_methods", "a list");
        QStringList list;
        for (const Json &method : methods) {
            if (!method.is_string())
                wrongKind(record, "allowed_payment_methods", "a list of texts");
            list.append(QString::fromStdString(method.get<std::string>()));
        }
        config.allowedPaymentMethods = std::move(list);
    }
    config.defaultTaxBehavior =
        optionalText(json, "default_tax_behavior", record).value_or(defaults.defaultTaxBehavior);
    config.requireCustomer = boolOr(json, "require_customer", defaults.requireCustomer, record);
    config.autoPrintReceipt = boolOr(json, "auto_print_receipt", defaults.autoPrintReceipt, record);
    return config;
}

Json AppRemoteConfig::toJson() const
{
    Json methods = Json::array();
    for (const QString &method : allowedPaymentMethods)
        methods.push_back(method.toStdString());
    return Json{{"sync_interval_minutes", syncIntervalMinutes},
                {"session_timeout_minutes", sessionTimeoutMinutes},
                {"idle_lock_minutes", idleLockMinutes},
                {"max_offline_orders", maxOfflineOrders},
                {"allowed_payment_methods", methods},
                {"default_tax_behavior", defaultTaxBehavior.toStdString()},
                {"require_customer", requireCustomer},
                {"auto_print_receipt", autoPrintReceipt}};
}

QString AppRemoteConfig::toString() const
{
    return QStringLiteral("AppRemoteConfig(syncIntervalMinutes: %1, sessionTimeoutMinutes: %2, "
                          "idleLockMinutes: %3, maxOfflineOrders: %4, allowedPaymentMethods: "
                          "[%5], defaultTaxBehavior: %6, requireCustomer: %7, "
                          "autoPrintReceipt: %8)")
        .arg(QString::number(syncIntervalMinutes), QString::number(sessionTimeoutMinutes),
             QString::number(idleLockMinutes), QString::number(maxOfflineOrders),
             allowedPaymentMethods.join(QStringLiteral(", ")), defaultTaxBehavior,
             boolText(requireCustomer), boolText(autoPrintReceipt));
}

// ---- AppMaintenanceInfo

AppMaintenanceInfo AppMaintenanceInfo::fromJson(const Json &json)
{
    static constexpr const char *record = "AppMaintenanceInfo";
    AppMaintenanceInfo info;
    info.enabled = boolOr(json, "enabled", false, record);
    info.message = optionalText(json, "message", record);
    info.estimatedEnd = optionalText(json, "estimated_end", record);
    return info;
}

Json AppMaintenanceInfo::toJson() const
{
    return Json{{"enabled", enabled},
                {"message", optionalToJson(message)},
                {"estimated_end", optionalToJson(estimatedEnd)}};
}

QString AppMaintenanceInfo::toString() const
{
    return QStringLiteral("AppMaintenanceInfo(enabled: %1, message: %2, estimatedEnd: %3)")
        .arg(boolText(enabled), textOrNullWord(message), textOrNullWord(estimatedEnd));
}

// ---- AppConfigResponse

AppConfigResponse AppConfigResponse::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("AppConfigResponse: the document is not an object");
    AppConfigResponse response;
    if (const Json *v = nestedObject(json, "version"))
        response.version = AppVersionInfo::fromJson(*v);
    if (const Json *v = nestedObject(json, "features"))
        response.features = AppFeatureFlags::fromJson(*v);
    if (const Json *v = nestedObject(json, "config"))
        response.config = AppRemoteConfig::fromJson(*v);
    if (const Json *v = nestedObject(json, "maintenance"))
        response.maintenance = AppMaintenanceInfo::fromJson(*v);
    return response;
}

Json AppConfigResponse::toJson() const
{
    return Json{{"version", version ? version->toJson() : Json(nullptr)},
                {"features", features ? features->toJson() : Json(nullptr)},
                {"config", config ? config->toJson() : Json(nullptr)},
                {"maintenance", maintenance ? maintenance->toJson() : Json(nullptr)}};
}

QString AppConfigResponse::toString() const
{
    return QStringLiteral("AppConfigResponse(version: %1, features: %2, config: %3, "
                          "maintenance: %4)")
        .arg(optionalRecord(version), optionalRecord(features), optionalRecord(config),
             optionalRecord(maintenance));
}

// ---- AppConfigState

UpdateAction AppConfigState::updateAction() const
{
    if (updateRequired) {
        switch (severity) {
        case UpdateSeverity::critical:
            return UpdateAction::forceUpdate;
        case UpdateSeverity::required:
            return UpdateAction::promptUpdate;
        case UpdateSeverity::optional:
        case UpdateSeverity::recommended:
            return UpdateAction::suggestUpdate;
        }
    }
    if (updateAvailable)
        return UpdateAction::updateAvailable;
    return UpdateAction::none;
}

QString AppConfigState::toString() const
{
    const QString fetched =
        lastFetched ? lastFetched->toString(Qt::ISODateWithMs) : QStringLiteral("null");
    return QStringLiteral("AppConfigState(currentVersion: %1, latestVersion: %2, "
                          "minimumVersion: %3, severity: %4, releaseNotes: %5, downloadUrl: %6, "
                          "downloadChecksum: %7, releaseDate: %8, updateAvailable: %9, ")
               .arg(textOrNullWord(currentVersion), textOrNullWord(latestVersion),
                    textOrNullWord(minimumVersion), kelvra::toString(severity),
                    textOrNullWord(releaseNotes), textOrNullWord(downloadUrl),
                    textOrNullWord(downloadChecksum), textOrNullWord(releaseDate),
                    boolText(updateAvailable)) +
           QStringLiteral("updateRequired: %1, features: %2, config: %3, maintenanceMode: %4, "
                          "maintenanceMessage: %5, maintenanceEndTime: %6, isLoading: %7, "
                          "errorMessage: %8, lastFetched: %9)")
               .arg(boolText(updateRequired), features.toString(), config.toString(),
                    boolText(maintenanceMode), textOrNullWord(maintenanceMessage),
                    textOrNullWord(maintenanceEndTime), boolText(isLoading),
                    textOrNullWord(errorMessage), fetched);
}

// ---- SemanticVersion

// 1. One leading lower-case "v" goes ("V" stays and spoils the major part).
// 2. Before the first "+" is the core; the piece after it, when a whole number, is the build.
// 3. The core's first three "."-pieces are major, minor, patch; missing or non-numeric is 0.
SemanticVersion SemanticVersion::parse(const QString &text)
{
    QString rest = text;
    if (rest.startsWith(QLatin1Char('v')))
        rest.remove(0, 1);
    const QStringList plusPieces = rest.split(QLatin1Char('+'));
    std::optional<int> build;
    if (plusPieces.size() >= 2)
        build = wholeNumber(plusPieces.at(1));
    const QStringList core = plusPieces.at(0).split(QLatin1Char('.'));
    auto piece = [&core](int index) {
        return index < core.size() ? wholeNumber(core.at(index)).value_or(0) : 0;
    };
    return SemanticVersion(piece(0), piece(1), piece(2), build);
}

int SemanticVersion::compareTo(const SemanticVersion &other) const
{
    if (m_major != other.m_major)
        return m_major < other.m_major ? -1 : 1;
    if (m_minor != other.m_minor)
        return m_minor < other.m_minor ? -1 : 1;
    if (m_patch != other.m_patch)
        return m_patch < other.m_patch ? -1 : 1;
    if (!m_build && !other.m_build)
        return 0;
    if (!m_build)
        return -1;
    if (!other.m_build)
        return 1;
    if (*m_build == *other.m_build)
        return 0;
    return *m_build < *other.m_build ? -1 : 1;
}

QString SemanticVersion::toString() const
{
    QString text = QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
    if (m_build)
        text += QLatin1Char('+') + QString::number(*m_build);
    return text;
}

size_t qHash(const SemanticVersion &version, size_t seed)
{
    return qHashMulti(seed, version.major(), version.minor(), version.patch(),
                      version.build().has_value(), version.build().value_or(0));
}

size_t qHash(const AppVersionInfo &value, size_t seed)
{
    return qHash(value.toString(), seed);
}
size_t qHash(const AppFeatureFlags &value, size_t seed)
{
    return qHash(value.toString(), seed);
}
size_t qHash(const AppRemoteConfig &value, size_t seed)
{
    return qHash(value.toString(), seed);
}
size_t qHash(const AppMaintenanceInfo &value, size_t seed)
{
    return qHash(value.toString(), seed);
}
size_t qHash(const AppConfigResponse &value, size_t seed)
{
    return qHash(value.toString(), seed);
}
size_t qHash(const AppConfigState &value, size_t seed)
{
    return qHash(value.toString(), seed);
}

} // namespace kelvra
