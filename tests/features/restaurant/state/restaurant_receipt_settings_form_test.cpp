// The restaurant receipt layout as the panel edits it: what a sparse or odd configuration
// loads as and is sent back as, which QR links and lengths stop a send, which logo files are
// taken, and the message of a refused save.

#include "features/restaurant/settings/state/restaurant_receipt_settings_form.h"

#include "foundation/errors/exceptions.h"
#include "support/json_fields.h"
#include "support/solid_png.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QByteArray receiptFormImage(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 1 x 1 GIF: Qt reads GIF but cannot write it.
QByteArray receiptFormGif()
{
    return QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                      "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                      "\x00\x00\x02\x02"
                      "D\x01\x00;",
                      43);
}

} // namespace

TEST(RestaurantReceiptSettingsFormTest, ASparseConfigurationLoadsItsDefaultsAndSendsThemBack)
{
    const Json stored = Json::parse(R"({"display_name": "Reef Grill", "paper_format": "letter",
        "font_size": null, "show_check_signature": "true", "show_table": 0,
        "show_modifiers": false, "logo_data_uri": 7, "header_text": "kept aside"})");
    const RestaurantReceiptSettingsForm form =
        RestaurantReceiptSettingsForm::fromConfig(RestaurantReceiptConfig::fromJson(stored));
    EXPECT_EQ(form.texts.value(u"footer"_s), u"Thank you for dining with us!"_s);
    EXPECT_EQ(form.texts.value(u"qr_label"_s), u"Scan for digital receipt"_s);
    EXPECT_EQ(form.choices.value(u"font_size"_s), u"medium"_s);
    EXPECT_FALSE(form.visibility.value(u"show_check_signature"_s)) << "a text is not a boolean";
    EXPECT_TRUE(form.visibility.value(u"show_table"_s)) << "nor is a number";
    EXPECT_FALSE(form.logoDataUri);

    const RestaurantReceiptPayload payload = form.payload();
    ASSERT_TRUE(payload.config) << payload.refusal.toStdString();
    const Json expected = Json::parse(R"({"display_name": "Reef Grill", "tax_id": "",
        "header": "", "footer": "Thank you for dining with us!", "qr_url": "",
        "qr_label": "Scan for digital receipt", "paper_format": "letter", "font_size": "medium",
        "spacing": "compact", "header_alignment": "center", "logo_data_uri": null,
        "show_address": true, "show_contact": true, "show_customer": true, "show_server": true,
        "show_table": true, "show_modifiers": false, "show_notes": true, "show_qr": true,
        "show_tip_suggestions": true, "show_check_tip_lines": false,
        "show_check_signature": false})");
    EXPECT_EQ(*payload.config, expected) << "an unknown paper format goes back unchanged";
}

TEST(RestaurantReceiptSettingsFormTest, OnlyAnHttpsLinkWithAHostAndTextsWithinTheirLimitsAreSent)
{
    struct Case {
        const char *name;
        QString qrUrl;
        QString displayName;
        QString refusal;
    };
    const QString noLink = u"Use an HTTPS URL for the custom QR link."_s;
    const QString tooLong = u"Receipt business name is too long."_s;
    const QList<Case> cases{
        {"empty link", u""_s, u"Reef"_s, {}},
        {"https with a host, padded", u"  https://reef.example/menu?t=4  "_s, u"Reef"_s, {}},
        {"upper-case scheme", u"HTTPS://reef.example"_s, u"Reef"_s, {}},
        {"plain http", u"http://reef.example"_s, u"Reef"_s, noLink},
        {"https without a host", u"https:///menu"_s, u"Reef"_s, noLink},
        {"other scheme", u"javascript:alert(1)"_s, u"Reef"_s, noLink},
        {"file link", u"file:///etc/passwd"_s, u"Reef"_s, noLink},
        {"no scheme", u"reef.example"_s, u"Reef"_s, noLink},
        {"100 characters", u""_s, QString(100, u'x'), {}},
        {"101 characters from the server", u""_s, QString(101, u'x'), tooLong},
        {"surrounding spaces do not count", u""_s, u"  "_s + QString(100, u'x') + u" "_s, {}},
        {"the link is checked first", u"http://reef.example"_s, QString(101, u'x'), noLink},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RestaurantReceiptSettingsForm form = RestaurantReceiptSettingsForm::fromConfig({});
        form.texts[u"qr_url"_s] = c.qrUrl;
        form.texts[u"display_name"_s] = c.displayName;
        const RestaurantReceiptPayload payload = form.payload();
        EXPECT_EQ(payload.refusal, c.refusal);
        ASSERT_EQ(payload.config.has_value(), c.refusal.isEmpty());
        if (payload.config) {
            EXPECT_EQ(fieldOf((*payload.config), "qr_url"), Json(c.qrUrl.trimmed().toStdString()));
            EXPECT_EQ(fieldOf((*payload.config), "display_name"),
                      Json(c.displayName.trimmed().toStdString()));
        }
    }
}

TEST(RestaurantReceiptSettingsFormTest, ALogoIsJudgedByItsBytesSizeAndPixels)
{
    const QString tooBig = u"Choose a PNG or JPEG logo up to 256 KB and 2048 x 2048 pixels."_s;
    const QString invalid =
        u"Choose a valid PNG or JPEG logo up to 256 KB and 2048 x 2048 pixels."_s;
    const QByteArray square = test::solidPng(QSize(2048, 2048), Qt::white);
    ASSERT_LT(square.size(), kRestaurantReceiptLogoMaxBytes);
    // Trailing bytes after the image end do not stop a decoder; they only count toward the size.
    QByteArray atLimit = square;
    atLimit.append(kRestaurantReceiptLogoMaxBytes - square.size(), '\0');
    QByteArray pastLimit = atLimit;
    pastLimit.append('\0');
    QByteArray broken = test::solidPng(QSize(40, 40), Qt::red);
    broken.truncate(broken.size() / 2);

    struct Case {
        const char *name;
        QByteArray bytes;
        QString refusal;
        QString kind;
    };
    const QList<Case> cases{
        {"2048 x 2048 PNG of 262,144 bytes", atLimit, {}, u"png"_s},
        {"one byte more", pastLimit, tooBig, {}},
        {"nothing", QByteArray(), tooBig, {}},
        {"one pixel wider", test::solidPng(QSize(2049, 2048), Qt::white), invalid, {}},
        {"a GIF named .png", receiptFormGif(), invalid, {}},
        {"a PNG cut in half", broken, invalid, {}},
        {"a JPEG", receiptFormImage(QSize(120, 40), "jpg"), {}, u"jpeg"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RestaurantReceiptLogo logo = restaurantReceiptLogo(c.bytes);
        EXPECT_EQ(logo.refusal, c.refusal);
        ASSERT_EQ(logo.dataUri.has_value(), c.refusal.isEmpty());
        if (logo.dataUri) {
            EXPECT_EQ(*logo.dataUri, u"data:image/"_s + c.kind + u";base64,"_s +
                                         QString::fromLatin1(c.bytes.toBase64()));
            EXPECT_TRUE(restaurantReceiptLogoDecodes(*logo.dataUri));
        }
    }
    EXPECT_FALSE(restaurantReceiptLogoDecodes(u"data:image/png;base64,AAAA"_s));
}

TEST(RestaurantReceiptSettingsFormTest, ARefusedRequestShowsTheServersFieldErrorsElseItsMessage)
{
    const auto failureOf = [](auto error) { return std::make_exception_ptr(error); };
    EXPECT_EQ(restaurantReceiptFailureMessage(failureOf(ValidationException(
                  u"The given data was invalid."_s, std::nullopt, nullptr, 422,
                  Json::parse(R"({"receipt_config.qr_url": ["The link must be https.",
                                  "The link is too long."],
                                  "receipt_config.footer": "The link must be https."})")))),
              u"The link must be https.\nThe link is too long."_s);
    EXPECT_EQ(restaurantReceiptFailureMessage(failureOf(ValidationException(
                  u"Receipt settings are locked."_s, std::nullopt, nullptr, 409, Json::object()))),
              u"Receipt settings are locked."_s);
    EXPECT_EQ(restaurantReceiptFailureMessage(
                  failureOf(AppException(u"The backend returned no document preview."_s))),
              u"The backend returned no document preview."_s);
}
