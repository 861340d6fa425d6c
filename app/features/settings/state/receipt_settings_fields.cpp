#include "features/settings/state/receipt_settings_fields.h"

#include "features/settings/state/receipt_settings_text_rules.h"

namespace kelvra {

namespace {

std::optional<QString> receiptStringOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    return json::textOf(value);
}

} // namespace

bool receiptSettingFlag(const Json &stored, const QString &key)
{
    const Json &value = json::member(stored, key.toStdString());
    return value.is_boolean() && value.get<bool>();
}

std::optional<QString> receiptSettingText(const Json &stored, const QString &key)
{
    return receiptStringOf(json::member(stored, key.toStdString()));
}

std::optional<QString> receiptSocialHandle(const Json &stored, const QString &network)
{
    return receiptStringOf(
        json::member(json::member(stored, "social_handles"), network.toStdString()));
}

QStringList receiptSettingLines(const Json &stored, const QString &key)
{
    QStringList lines;
    const Json &value = json::member(stored, key.toStdString());
    if (value.is_array()) {
        for (const Json &line : value)
            lines.append(json::textOf(line));
    }
    return lines;
}

int receiptSettingNumber(const Json &stored, const QString &key)
{
    const Json &value = json::member(stored, key.toStdString());
    return value.is_number_integer() ? value.get<int>() : 0;
}

Json receiptTextValue(const std::optional<QString> &text)
{
    return text ? json::fromQString(*text) : Json(nullptr);
}

Json receiptMultiLineValue(const QString &text, bool asList)
{
    if (!asList)
        return json::fromQString(text);
    Json value = Json::array();
    for (const QString &line : receiptTextLines(text))
        value.push_back(json::fromQString(line));
    return value;
}

Json receiptFlagChange(const QString &key, bool on)
{
    return Json{{key.toStdString(), on}};
}

Json receiptChoiceChange(const QString &key, const QString &value)
{
    return Json{{key.toStdString(), json::fromQString(value)}};
}

Json receiptTextChange(const QString &key, const std::optional<QString> &text)
{
    return Json{{key.toStdString(), receiptTextValue(text)}};
}

Json receiptSocialChange(const QString &network, const std::optional<QString> &text)
{
    return Json{{"social_handles", {{network.toStdString(), receiptTextValue(text)}}}};
}

Json receiptMultiLineChange(const QString &key, const QString &text, bool asList)
{
    return Json{{key.toStdString(), receiptMultiLineValue(text, asList)}};
}

QString receiptPaperSize(const Json &settings)
{
    return json::textOf(json::member(settings, "paper_size"));
}

} // namespace kelvra
