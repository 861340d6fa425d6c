#include "services/printing/thermal_printer_config.h"

#include <stdexcept>

namespace kelvra {

namespace {

const Json *thermalConfigMember(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

[[noreturn]] void thermalConfigWrongKind(const char *key)
{
    throw std::invalid_argument(std::string("Printer configuration \"") + key +
                                "\" has the wrong type");
}

QString thermalConfigText(const Json &value, const char *key)
{
    if (!value.is_string())
        thermalConfigWrongKind(key);
    return QString::fromStdString(value.get<std::string>());
}

} // namespace

QString printerConnectionTypeName(PrinterConnectionType type)
{
    switch (type) {
    case PrinterConnectionType::usb:
        return QStringLiteral("usb");
    case PrinterConnectionType::bluetooth:
        return QStringLiteral("bluetooth");
    case PrinterConnectionType::network:
        break;
    }
    return QStringLiteral("network");
}

ThermalPrinterConfig ThermalPrinterConfig::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("Printer configuration is not an object");
    ThermalPrinterConfig config;
    const Json *name = thermalConfigMember(json, "name");
    if (!name)
        throw std::invalid_argument("Printer configuration has no name");
    config.name = thermalConfigText(*name, "name");
    if (const Json *type = thermalConfigMember(json, "connectionType")) {
        const QString text = thermalConfigText(*type, "connectionType");
        if (text == u"usb")
            config.connectionType = PrinterConnectionType::usb;
        else if (text == u"bluetooth")
            config.connectionType = PrinterConnectionType::bluetooth;
    }
    if (const Json *address = thermalConfigMember(json, "address"); address && !address->is_null())
        config.address = thermalConfigText(*address, "address");
    if (const Json *port = thermalConfigMember(json, "port")) {
        if (!port->is_number_integer())
            thermalConfigWrongKind("port");
        config.port = port->get<int>();
    }
    if (const Json *width = thermalConfigMember(json, "paperWidth"))
        config.paperWidth =
            paperWidthFromName(thermalConfigText(*width, "paperWidth")).value_or(PaperWidth::mm80);
    for (auto [key, flag] : {std::pair{"autoCut", &config.autoCut},
                             std::pair{"openDrawerOnPrint", &config.openDrawerOnPrint}}) {
        if (const Json *value = thermalConfigMember(json, key)) {
            if (!value->is_boolean())
                thermalConfigWrongKind(key);
            *flag = value->get<bool>();
        }
    }
    return config;
}

Json ThermalPrinterConfig::toJson() const
{
    Json json = Json::object();
    json["name"] = name.toStdString();
    json["connectionType"] = printerConnectionTypeName(connectionType).toStdString();
    json["address"] = address ? Json(address->toStdString()) : Json(nullptr);
    json["port"] = port;
    json["paperWidth"] = paperWidthName(paperWidth).toStdString();
    json["autoCut"] = autoCut;
    json["openDrawerOnPrint"] = openDrawerOnPrint;
    return json;
}

ThermalPrinterState ThermalPrinterState::copyWith(const Changes &changes) const
{
    ThermalPrinterState next = *this;
    if (changes.config)
        next.config = changes.config;
    if (changes.status)
        next.status = *changes.status;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.lastPrintTime)
        next.lastPrintTime = changes.lastPrintTime;
    return next;
}

} // namespace kelvra
