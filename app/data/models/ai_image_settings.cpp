#include "data/models/ai_image_settings.h"

#include "data/models/record_format_exception.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

bool literalTrue(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

// A text, or the fallback for null or absent; any other kind fails the record.
QString settingsText(const Json &json, std::string_view key, const QString &fallback)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return fallback;
    if (!value.is_string())
        throw RecordFormatException(u"AiImageSettings."_s +
                                    QString::fromUtf8(key.data(), key.size()) +
                                    u": expected a text"_s);
    return QString::fromStdString(value.get<std::string>());
}

QString optionText(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

AiImageSettings AiImageSettings::fromJson(const Json &json)
{
    AiImageSettings settings;
    settings.enabled = literalTrue(json::member(json, "enabled"));
    settings.canGenerate = literalTrue(json::member(json, "can_generate"));
    settings.background = settingsText(json, "background", settings.background);
    settings.aspectRatio = settingsText(json, "aspect_ratio", settings.aspectRatio);
    settingsText(json, "style", QString());
    return settings;
}

AiImageSettings AiImageSettings::unavailable()
{
    AiImageSettings settings;
    settings.available = false;
    return settings;
}

AiImageOption AiImageOption::fromJson(const Json &json)
{
    const Json &id = json::member(json, "id");
    const Json &name = json::member(json, "name");
    return {optionText(id), name.is_null() ? optionText(id) : optionText(name)};
}

QList<AiImageOption> AiImageOptions::parseList(const Json &value)
{
    QList<AiImageOption> out;
    if (!value.is_array())
        return out;
    for (const Json &element : value) {
        if (element.is_object())
            out << AiImageOption::fromJson(element);
    }
    return out;
}

AiImageOptions AiImageOptions::fromJson(const Json &json)
{
    return {parseList(json::member(json, "styles")),
            parseList(json::member(json, "enhancement_styles")),
            parseList(json::member(json, "backgrounds")),
            parseList(json::member(json, "aspect_ratios"))};
}

const Json &aiImageAnswerRecord(const Json &body)
{
    const Json &data = json::member(body, "data");
    return data.is_object() ? data : body;
}

} // namespace kelvra
