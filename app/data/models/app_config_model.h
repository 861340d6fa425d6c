#pragma once
// The remote app configuration as records: the per-store document of the retail backend,
// the release it announces, and the one state every consumer sees. Readers throw
// std::invalid_argument on a value of the wrong kind, which makes the whole document
// unreadable.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// The order is relied upon: above recommended means required or critical.
enum class UpdateSeverity { optional, recommended, required, critical };
// "UpdateSeverity.critical"
QString toString(UpdateSeverity severity);

enum class UpdateAction { none, updateAvailable, suggestUpdate, promptUpdate, forceUpdate };
// "UpdateAction.forceUpdate"
QString toString(UpdateAction action);

// Platform name to installer address, in the document's order.
using UpdateUrls = QList<QPair<QString, QString>>;

struct AppVersionInfo {
    std::optional<QString> serverVersion;
    std::optional<QString> minimumVersion;
    std::optional<QString> latestVersion;
    std::optional<QString> severity;
    std::optional<UpdateUrls> updateUrl;
    std::optional<QString> releaseNotes; // may hold HTML
    std::optional<QString> releaseDate;  // shown as received

    // Lower-cased severity word; anything unknown, absence included, is optional.
    UpdateSeverity updateSeverity() const;
    std::optional<QString> updateUrlFor(const QString &platform) const;

    static AppVersionInfo fromJson(const Json &json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const AppVersionInfo &) const = default;
};

struct AppFeatureFlags {
    bool offlineMode = true;
    bool customerDisplay = false;
    bool stripeTerminal = false;
    bool giftCards = true;
    bool storeCredit = false;
    bool priceOverride = true;
    bool manualDiscounts = true;
    bool holdOrders = true;
    bool tips = true;
    bool advancedReports = false;
    bool multiLocation = false;

    static AppFeatureFlags fromJson(const Json &json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const AppFeatureFlags &) const = default;
};

struct AppRemoteConfig {
    int syncIntervalMinutes = 5;
    int sessionTimeoutMinutes = 480;
    int idleLockMinutes = 15;
    int maxOfflineOrders = 100;
    QStringList allowedPaymentMethods{QStringLiteral("cash"), QStringLiteral("card")};
    QString defaultTaxBehavior = QStringLiteral("inclusive");
    bool requireCustomer = false;
    bool autoPrintReceipt = true;

    static AppRemoteConfig fromJson(const Json &json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const AppRemoteConfig &) const = default;
};

struct AppMaintenanceInfo {
    bool enabled = false;
    std::optional<QString> message;
    std::optional<QString> estimatedEnd; // shown as received

    static AppMaintenanceInfo fromJson(const Json &json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const AppMaintenanceInfo &) const = default;
};

// The document under the answer's `data`; all members absent is the empty response, which
// stands for no configuration at all.
struct AppConfigResponse {
    std::optional<AppVersionInfo> version; // read, but gates nothing
    std::optional<AppFeatureFlags> features;
    std::optional<AppRemoteConfig> config;
    std::optional<AppMaintenanceInfo> maintenance;

    bool isEmpty() const { return !version && !features && !config && !maintenance; }

    static AppConfigResponse fromJson(const Json &json);
    Json toJson() const;
    QString toString() const;
    bool operator==(const AppConfigResponse &) const = default;
};

// Never read from or written to JSON. Copy and change fields to derive a new state.
struct AppConfigState {
    std::optional<QString> currentVersion; // "2.1.2+15"
    std::optional<QString> latestVersion;
    std::optional<QString> minimumVersion;
    UpdateSeverity severity = UpdateSeverity::optional;
    std::optional<QString> releaseNotes; // may hold HTML
    std::optional<QString> downloadUrl;
    std::optional<QString> downloadChecksum;
    std::optional<QString> releaseDate;
    bool updateAvailable = false;
    bool updateRequired = false;
    AppFeatureFlags features;
    AppRemoteConfig config;
    bool maintenanceMode = false;
    std::optional<QString> maintenanceMessage;
    std::optional<QString> maintenanceEndTime;
    bool isLoading = false;
    std::optional<QString> errorMessage;
    std::optional<QDateTime> lastFetched; // local time
    // Whether the last evaluation read any release information (live or a fresh cached copy);
    // without it nothing is known about newer versions.
    bool releaseChecked = false;

    UpdateAction updateAction() const;
    bool canDismissUpdate() const { return updateAction() != UpdateAction::forceUpdate; }

    QString toString() const;
    bool operator==(const AppConfigState &) const = default;
};

class SemanticVersion {
public:
    SemanticVersion() = default;
    SemanticVersion(int major, int minor, int patch, std::optional<int> build = std::nullopt)
        : m_major(major)
        , m_minor(minor)
        , m_patch(patch)
        , m_build(build)
    {}

    // Never fails: pieces that are not whole numbers read as 0 (see the .cpp for the rule).
    static SemanticVersion parse(const QString &text);

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patch() const { return m_patch; }
    const std::optional<int> &build() const { return m_build; }

    // Negative, zero or positive. Same core: no build is lower than any build.
    int compareTo(const SemanticVersion &other) const;
    bool operator<(const SemanticVersion &other) const { return compareTo(other) < 0; }
    bool operator>(const SemanticVersion &other) const { return compareTo(other) > 0; }
    // All four fields: 2.1.3 is not equal to 2.1.3+0.
    bool operator==(const SemanticVersion &) const = default;

    // "2.1.3" or "2.1.3+45"
    QString toString() const;

private:
    int m_major = 0;
    int m_minor = 0;
    int m_patch = 0;
    std::optional<int> m_build;
};

size_t qHash(const SemanticVersion &version, size_t seed = 0);
size_t qHash(const AppVersionInfo &value, size_t seed = 0);
size_t qHash(const AppFeatureFlags &value, size_t seed = 0);
size_t qHash(const AppRemoteConfig &value, size_t seed = 0);
size_t qHash(const AppMaintenanceInfo &value, size_t seed = 0);
size_t qHash(const AppConfigResponse &value, size_t seed = 0);
size_t qHash(const AppConfigState &value, size_t seed = 0);

} // namespace kelvra
