#include "core/services/multi_window/window_arguments.h"

#include "core/utils/json.h"

namespace kelvra {

std::optional<WindowArguments> WindowArguments::tryParse(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const Json j = json::parse(text);
    if (j.is_discarded() || !j.is_object())
        return std::nullopt;
    WindowArguments args;
    const Json &type = json::member(j, "windowType");
    if (type.is_string() && type.get<std::string>() == "customerDisplay")
        args.windowType = WindowType::customerDisplay;
    const Json &index = json::member(j, "displayIndex");
    if (index.is_number_integer())
        args.displayIndex = static_cast<int>(index.get<std::int64_t>());
    const Json &full = json::member(j, "fullScreen");
    if (full.is_boolean())
        args.fullScreen = full.get<bool>();
    return args;
}

QString WindowArguments::toJsonText() const
{
    Json j = Json::object();
    j["windowType"] = windowType == WindowType::customerDisplay ? "customerDisplay" : "main";
    j["displayIndex"] = displayIndex;
    j["fullScreen"] = fullScreen;
    return QString::fromUtf8(json::dump(j));
}

} // namespace kelvra
