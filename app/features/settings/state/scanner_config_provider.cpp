#include "features/settings/state/scanner_config_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/utils/log.h"

#include <limits>

namespace kelvra {

const QList<ScannerModeInfo> &scannerModes()
{
    static const QList<ScannerModeInfo> modes{
        {ScannerConfigurationMode::automatic, QStringLiteral("auto"), QStringLiteral("Auto Detect"),
         QStringLiteral("Automatically detect scanner type")},
        {ScannerConfigurationMode::camera, QStringLiteral("camera"), QStringLiteral("Camera"),
         QStringLiteral("Use device camera for scanning")},
        {ScannerConfigurationMode::usb, QStringLiteral("usb"), QStringLiteral("USB/Keyboard"),
         QStringLiteral("USB HID scanner (keyboard mode)")},
        {ScannerConfigurationMode::bluetooth, QStringLiteral("bluetooth"),
         QStringLiteral("Bluetooth"), QStringLiteral("Bluetooth scanner (coming soon)")},
    };
    return modes;
}

const ScannerModeInfo &scannerModeInfo(ScannerConfigurationMode mode)
{
    for (const ScannerModeInfo &info : scannerModes()) {
        if (info.mode == mode)
            return info;
    }
    return scannerModes().front();
}

ScannerConfig ScannerConfig::copyWith(const Changes &changes) const
{
    ScannerConfig copy = *this;
    changes.scannerMode.applyTo(copy.m_scannerMode);
    changes.soundEnabled.applyTo(copy.m_soundEnabled);
    changes.vibrationEnabled.applyTo(copy.m_vibrationEnabled);
    changes.autoAddToCart.applyTo(copy.m_autoAddToCart);
    changes.keystrokeDelayMs.applyTo(copy.m_keystrokeDelayMs);
    changes.minBarcodeLength.applyTo(copy.m_minBarcodeLength);
    changes.scannerPrefix.applyTo(copy.m_scannerPrefix);
    changes.scannerSuffix.applyTo(copy.m_scannerSuffix);
    return copy;
}

Json ScannerConfig::toJson() const
{
    Json json = Json::object();
    json["scannerMode"] = scannerModeInfo(m_scannerMode).name.toStdString();
    json["soundEnabled"] = m_soundEnabled;
    json["vibrationEnabled"] = m_vibrationEnabled;
    json["autoAddToCart"] = m_autoAddToCart;
    json["keystrokeDelayMs"] = m_keystrokeDelayMs;
    json["minBarcodeLength"] = m_minBarcodeLength;
    json["scannerPrefix"] = m_scannerPrefix.toStdString();
    json["scannerSuffix"] = m_scannerSuffix.toStdString();
    return json;
}

namespace {

[[noreturn]] void scannerConfigWrongKind(const char *key)
{
    throw RecordFormatException(
        QStringLiteral("ScannerConfig: \"%1\" has the wrong kind").arg(QLatin1String(key)));
}

const Json *scannerConfigValue(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool scannerConfigFlag(const Json &json, const char *key)
{
    const Json *value = scannerConfigValue(json, key);
    if (!value)
        return true;
    if (!value->is_boolean())
        scannerConfigWrongKind(key);
    return value->get<bool>();
}

int scannerConfigInteger(const Json &json, const char *key, int fallback)
{
    const Json *value = scannerConfigValue(json, key);
    if (!value)
        return fallback;
    if (!value->is_number_integer())
        scannerConfigWrongKind(key);
    const auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        scannerConfigWrongKind(key);
    return static_cast<int>(number);
}

QString scannerConfigText(const Json &json, const char *key)
{
    const Json *value = scannerConfigValue(json, key);
    if (!value)
        return {};
    if (!value->is_string())
        scannerConfigWrongKind(key);
    return QString::fromStdString(value->get<std::string>());
}

} // namespace

ScannerConfig ScannerConfig::fromJson(const Json &json)
{
    if (!json.is_object())
        throw RecordFormatException(QStringLiteral("ScannerConfig: not an object"));
    ScannerConfig config;
    if (const Json *mode = scannerConfigValue(json, "scannerMode"); mode && mode->is_string()) {
        const QString name = QString::fromStdString(mode->get<std::string>());
        for (const ScannerModeInfo &info : scannerModes()) {
            if (info.name == name) {
                config.m_scannerMode = info.mode;
                break;
            }
        }
    }
    config.m_soundEnabled = scannerConfigFlag(json, "soundEnabled");
    config.m_vibrationEnabled = scannerConfigFlag(json, "vibrationEnabled");
    config.m_autoAddToCart = scannerConfigFlag(json, "autoAddToCart");
    config.m_keystrokeDelayMs = scannerConfigInteger(json, "keystrokeDelayMs", 50);
    config.m_minBarcodeLength = scannerConfigInteger(json, "minBarcodeLength", 3);
    config.m_scannerPrefix = scannerConfigText(json, "scannerPrefix");
    config.m_scannerSuffix = scannerConfigText(json, "scannerSuffix");
    return config;
}

ScannerConfigNotifier::ScannerConfigNotifier(std::shared_ptr<KeyValueStore> cache)
    : Notifier<ScannerConfig>(ScannerConfig())
    , m_cache(std::move(cache))
{
    m_tasks.start(loadConfig(), QStringLiteral("[Scanner] load"));
}

QCoro::Task<> ScannerConfigNotifier::ready()
{
    const auto signal = m_ready;
    co_await signal->wait();
}

QCoro::Task<> ScannerConfigNotifier::loadConfig()
{
    const LifeToken alive = lifeToken();
    const auto signal = m_ready;
    const auto cache = m_cache;
    try {
        const std::optional<QString> stored = co_await cache->get(cache_keys::scannerConfig);
        if (alive && stored && !m_changedDuringLoad) {
            const ScannerConfig config = ScannerConfig::fromJson(json::parse(*stored));
            setState(config);
        }
    } catch (...) {
        qCDebug(lcApp).noquote() << QStringLiteral("Failed to load saved scanner configuration: ") +
                                        describe(std::current_exception());
    }
    signal->setDone();
}

QCoro::Task<> ScannerConfigNotifier::updateConfig(ScannerConfig config)
{
    m_changedDuringLoad = true;
    setState(config);
    const auto cache = m_cache;
    co_await cache->set(cache_keys::scannerConfig, QString::fromUtf8(json::dump(config.toJson())));
}

const NotifierProvider<ScannerConfigNotifier> scannerConfigProvider(
    [](Ref &ref) {
        return std::make_shared<ScannerConfigNotifier>(ref.read(keyValueStoreProvider));
    },
    ProviderOptions{QStringLiteral("scannerConfigProvider")});

} // namespace kelvra
