#include "features/restaurant/settings/state/restaurant_receipt_settings_form.h"

#include "foundation/errors/exceptions.h"

#include <QtCore/QBuffer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// "png" or "jpeg" by the file's signature; empty for anything else.
QString restaurantReceiptLogoKind(const QByteArray &bytes)
{
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (bytes.startsWith(png))
        return u"png"_s;
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 &&
        static_cast<unsigned char>(bytes[2]) == 0xFF)
        return u"jpeg"_s;
    return {};
}

void restaurantReceiptAddMessages(const Json &value, QStringList &out)
{
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>());
        if (!text.isEmpty() && !out.contains(text))
            out.append(text);
        return;
    }
    if (value.is_array()) {
        for (const Json &item : value)
            restaurantReceiptAddMessages(item, out);
    }
}

} // namespace

const QList<RestaurantReceiptTextKey> &restaurantReceiptTextKeys()
{
    static const QList<RestaurantReceiptTextKey> keys{
        {u"display_name"_s, u"Receipt business name"_s, 100, 1, {}},
        {u"tax_id"_s, u"Tax / business registration number"_s, 50, 1, {}},
        {u"header"_s, u"Header message"_s, 300, 3, {}},
        {u"footer"_s, u"Footer / return policy"_s, 500, 3, u"Thank you for dining with us!"_s},
        {u"qr_url"_s, u"Custom QR link (HTTPS, optional)"_s, 500, 1, {}},
        {u"qr_label"_s, u"QR caption"_s, 60, 1, u"Scan for digital receipt"_s},
    };
    return keys;
}

const QList<RestaurantReceiptChoiceKey> &restaurantReceiptChoiceKeys()
{
    static const QList<RestaurantReceiptChoiceKey> keys{
        {u"paper_format"_s,
         u"Paper format"_s,
         {{u"58mm"_s, u"58mm thermal"_s},
          {u"80mm"_s, u"80mm thermal"_s},
          {u"a4"_s, u"A4 document"_s}},
         u"80mm"_s},
        {u"font_size"_s,
         u"Text size"_s,
         {{u"small"_s, u"small"_s}, {u"medium"_s, u"medium"_s}, {u"large"_s, u"large"_s}},
         u"medium"_s},
        {u"spacing"_s,
         u"Line spacing"_s,
         {{u"compact"_s, u"compact"_s}, {u"comfortable"_s, u"comfortable"_s}},
         u"compact"_s},
        {u"header_alignment"_s,
         u"Header alignment"_s,
         {{u"left"_s, u"left"_s}, {u"center"_s, u"center"_s}},
         u"center"_s},
    };
    return keys;
}

const QList<RestaurantReceiptSwitchKey> &restaurantReceiptSwitchKeys()
{
    static const QList<RestaurantReceiptSwitchKey> keys{
        {u"show_address"_s, u"Restaurant address"_s, true},
        {u"show_contact"_s, u"Phone, email and website"_s, true},
        {u"show_customer"_s, u"Customer / guest details"_s, true},
        {u"show_server"_s, u"Server name"_s, true},
        {u"show_table"_s, u"Table number"_s, true},
        {u"show_modifiers"_s, u"Item modifiers"_s, true},
        {u"show_notes"_s, u"Item and order notes"_s, true},
        {u"show_qr"_s, u"Receipt / custom link QR code"_s, true},
        {u"show_tip_suggestions"_s, u"Suggested tips on unpaid checks"_s, true},
        {u"show_check_tip_lines"_s, u"Handwritten tip / total lines on unpaid checks"_s, false},
        {u"show_check_signature"_s, u"Signature line on unpaid checks"_s, false},
    };
    return keys;
}

bool restaurantReceiptQrLinkAccepted(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return true;
    const QUrl url(trimmed, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

RestaurantReceiptSettingsForm
RestaurantReceiptSettingsForm::fromConfig(const RestaurantReceiptConfig &config)
{
    RestaurantReceiptSettingsForm form;
    for (const RestaurantReceiptTextKey &text : restaurantReceiptTextKeys())
        form.texts.insert(text.key, config.text(text.key).value_or(text.fallback));
    for (const RestaurantReceiptChoiceKey &choice : restaurantReceiptChoiceKeys())
        form.choices.insert(choice.key, config.text(choice.key).value_or(choice.fallback));
    form.logoDataUri = config.logoDataUri;
    for (const RestaurantReceiptSwitchKey &toggle : restaurantReceiptSwitchKeys())
        form.visibility.insert(toggle.key,
                               flagOf(config.switches, toggle.key).value_or(toggle.fallback));
    return form;
}

RestaurantReceiptPayload RestaurantReceiptSettingsForm::payload() const
{
    if (!restaurantReceiptQrLinkAccepted(texts.value(u"qr_url"_s).trimmed()))
        return {std::nullopt, qrLinkRefusal()};
    for (const RestaurantReceiptTextKey &text : restaurantReceiptTextKeys()) {
        if (texts.value(text.key).trimmed().size() > text.maxLength)
            return {std::nullopt, text.label + u" is too long."_s};
    }
    Json config = Json::object();
    for (const RestaurantReceiptTextKey &text : restaurantReceiptTextKeys())
        config[text.key.toStdString()] = texts.value(text.key).trimmed().toStdString();
    for (const RestaurantReceiptChoiceKey &choice : restaurantReceiptChoiceKeys())
        config[choice.key.toStdString()] = choices.value(choice.key, choice.fallback).toStdString();
    config["logo_data_uri"] = logoDataUri ? Json(logoDataUri->toStdString()) : Json(nullptr);
    for (const RestaurantReceiptSwitchKey &toggle : restaurantReceiptSwitchKeys())
        config[toggle.key.toStdString()] = visibility.value(toggle.key, toggle.fallback);
    return {std::move(config), {}};
}

RestaurantReceiptLogo restaurantReceiptLogo(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kRestaurantReceiptLogoMaxBytes)
        return {std::nullopt, u"Choose a PNG or JPEG logo up to 256 KB and 2048 x 2048 pixels."_s};
    const QString invalid =
        u"Choose a valid PNG or JPEG logo up to 256 KB and 2048 x 2048 pixels."_s;
    const QString kind = restaurantReceiptLogoKind(bytes);
    if (kind.isEmpty())
        return {std::nullopt, invalid};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer,
                        kind == u"png"_s ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kRestaurantReceiptLogoMaxSide ||
        size.height() > kRestaurantReceiptLogoMaxSide)
        return {std::nullopt, invalid};
    if (reader.read().isNull())
        return {std::nullopt, invalid};
    return {u"data:image/"_s + kind + u";base64,"_s + QString::fromLatin1(bytes.toBase64()), {}};
}

bool restaurantReceiptLogoDecodes(const QString &dataUri)
{
    const qsizetype comma = dataUri.indexOf(u',');
    if (!dataUri.startsWith(u"data:image/"_s) || comma < 0 ||
        !dataUri.left(comma).endsWith(u";base64"_s))
        return false;
    const QByteArray bytes = QByteArray::fromBase64(dataUri.mid(comma + 1).toLatin1());
    return !restaurantReceiptLogoKind(bytes).isEmpty() && !QImage::fromData(bytes).isNull();
}

QString restaurantReceiptFailureMessage(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &api) {
        QStringList messages;
        if (api.errors() && api.errors()->is_object()) {
            for (const auto &[field, value] : api.errors()->items())
                restaurantReceiptAddMessages(value, messages);
        }
        if (!messages.isEmpty())
            return messages.join(u'\n');
        return api.message();
    } catch (const AppException &app) {
        return app.message();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return describe(std::current_exception());
    }
}

} // namespace kelvra
