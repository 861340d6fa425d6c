#include "features/settings/state/scale_config_provider.h"

#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/models/record_format_exception.h"
#include "foundation/state/ref.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<ScaleProtocolInfo> &scaleProtocols()
{
    static const QList<ScaleProtocolInfo> protocols{
        {ScaleProtocol::ohaus, u"ohaus"_s, u"OHAUS (Valor, Ranger, Scout)"_s},
        {ScaleProtocol::cas, u"cas"_s, u"CAS (SW, ER, ED series)"_s},
        {ScaleProtocol::toledo, u"toledo"_s, u"Mettler Toledo"_s},
        {ScaleProtocol::generic, u"generic"_s, u"Generic Serial"_s},
    };
    return protocols;
}

const ScaleProtocolInfo &scaleProtocolInfo(ScaleProtocol protocol)
{
    for (const ScaleProtocolInfo &info : scaleProtocols()) {
        if (info.protocol == protocol)
            return info;
    }
    return scaleProtocols().back();
}

Json scaleConfigToJson(const ScaleConfig &config)
{
    Json json = Json::object();
    json["portName"] = config.portName ? Json(config.portName->toStdString()) : Json(nullptr);
    json["baudRate"] = config.baudRate;
    json["protocol"] = scaleProtocolInfo(config.protocol).name.toStdString();
    json["defaultUnit"] = config.defaultUnit.toStdString();
    json["autoRead"] = config.autoRead;
    return json;
}

namespace {

[[noreturn]] void scaleConfigWrongKind(const char *key)
{
    throw RecordFormatException(
        u"ScaleConfig: \"%1\" has the wrong kind"_s.arg(QLatin1String(key)));
}

const Json *scaleConfigValue(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace

ScaleConfig scaleConfigFromJson(const Json &json)
{
    if (!json.is_object())
        throw RecordFormatException(u"ScaleConfig: not an object"_s);
    ScaleConfig config;
    if (const Json *port = scaleConfigValue(json, "portName")) {
        if (!port->is_string())
            scaleConfigWrongKind("portName");
        config.portName = QString::fromStdString(port->get<std::string>());
    }
    if (const Json *baud = scaleConfigValue(json, "baudRate")) {
        if (!baud->is_number_integer())
            scaleConfigWrongKind("baudRate");
        const auto rate = baud->get<std::int64_t>();
        if (rate < std::numeric_limits<int>::min() || rate > std::numeric_limits<int>::max())
            scaleConfigWrongKind("baudRate");
        config.baudRate = static_cast<int>(rate);
    }
    if (const Json *protocol = scaleConfigValue(json, "protocol");
        protocol && protocol->is_string()) {
        const QString name = QString::fromStdString(protocol->get<std::string>());
        for (const ScaleProtocolInfo &info : scaleProtocols()) {
            if (info.name == name) {
                config.protocol = info.protocol;
                break;
            }
        }
    }
    if (const Json *unit = scaleConfigValue(json, "defaultUnit")) {
        if (!unit->is_string())
            scaleConfigWrongKind("defaultUnit");
        config.defaultUnit = QString::fromStdString(unit->get<std::string>());
    }
    if (const Json *autoRead = scaleConfigValue(json, "autoRead")) {
        if (!autoRead->is_boolean())
            scaleConfigWrongKind("autoRead");
        config.autoRead = autoRead->get<bool>();
    }
    return config;
}

ScaleConfigNotifier::ScaleConfigNotifier(std::shared_ptr<KeyValueStore> cache)
    : Notifier<ScaleConfig>(ScaleConfig())
    , m_cache(std::move(cache))
{
    m_tasks.start(loadConfig(), u"[Scale] load"_s);
}

QCoro::Task<> ScaleConfigNotifier::ready()
{
    const auto signal = m_ready;
    co_await signal->wait();
}

QCoro::Task<> ScaleConfigNotifier::loadConfig()
{
    const LifeToken alive = lifeToken();
    const auto signal = m_ready;
    const auto cache = m_cache;
    try {
        const std::optional<QString> stored = co_await cache->get(cache_keys::scaleConfig);
        if (alive && stored && !m_savedDuringLoad)
            setState(scaleConfigFromJson(json::parse(*stored)));
    } catch (...) {
        // An unreadable entry leaves the defaults, silently.
    }
    signal->setDone();
}

QCoro::Task<> ScaleConfigNotifier::saveConfig(ScaleConfig config)
{
    m_savedDuringLoad = true;
    setState(config);
    const auto cache = m_cache;
    co_await cache->set(cache_keys::scaleConfig,
                        QString::fromUtf8(json::dump(scaleConfigToJson(config))));
}

const NotifierProvider<ScaleConfigNotifier> scaleConfigProvider(
    [](Ref &ref) { return std::make_shared<ScaleConfigNotifier>(ref.read(keyValueStoreProvider)); },
    ProviderOptions{u"scaleConfigProvider"_s});

} // namespace kelvra
