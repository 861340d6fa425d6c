#include "services/multi_window/window_arguments.h"

#include "foundation/errors/exceptions.h"

namespace kelvra {

WindowArguments WindowArguments::fromJson(const Json &object)
{
    if (!object.is_object())
        throw FormatException(QStringLiteral("Window arguments are not an object"));
    WindowArguments args;
    const Json &type = json::member(object, "windowType");
    if (!type.is_null()) {
        if (!type.is_string())
            throw FormatException(QStringLiteral("windowType is not a text"));
        if (type.get<std::string>() == "customerDisplay")
            args.windowType = WindowType::customerDisplay;
    }
    const Json &index = json::member(object, "displayIndex");
    if (!index.is_null()) {
        if (!index.is_number_integer())
            throw FormatException(QStringLiteral("displayIndex is not an integer"));
        args.displayIndex = static_cast<int>(index.get<std::int64_t>());
    }
    const Json &full = json::member(object, "fullScreen");
    if (!full.is_null()) {
        if (!full.is_boolean())
            throw FormatException(QStringLiteral("fullScreen is not a boolean"));
        args.fullScreen = full.get<bool>();
    }
    return args;
}

std::optional<WindowArguments> WindowArguments::tryParse(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const Json j = json::parse(text);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    try {
        return fromJson(j);
    } catch (const FormatException &) {
        return std::nullopt;
    }
}

Json WindowArguments::toJson() const
{
    Json j = Json::object();
    j["windowType"] = windowType == WindowType::customerDisplay ? "customerDisplay" : "main";
    j["displayIndex"] = displayIndex;
    j["fullScreen"] = fullScreen;
    return j;
}

QString WindowArguments::toJsonText() const
{
    return QString::fromUtf8(json::dump(toJson()));
}

} // namespace kelvra
