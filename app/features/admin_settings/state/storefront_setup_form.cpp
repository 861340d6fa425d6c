#include "features/admin_settings/state/storefront_setup_form.h"

#include "features/admin_settings/state/storefront_setup_step_provider.h"
#include "foundation/utils/format/field_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kStorefrontDefaultComingSoon =
    u"We are preparing something special. Our online store will be opening soon."_s;
const QStringList kStorefrontSocialKeys{u"instagram"_s, u"facebook"_s, u"tiktok"_s, u"youtube"_s};

int storefrontClampStep(int step)
{
    return std::clamp(step, 0, kStorefrontLastStep);
}

} // namespace

const QList<StorefrontColourField> &storefrontColourFields()
{
    static const QList<StorefrontColourField> fields{
        {"primary_color", "Primary", "#16a34a"}, {"secondary_color", "Secondary", "#0f172a"},
        {"accent_color", "Accent", "#f59e0b"},   {"background_color", "Background", "#ffffff"},
        {"text_color", "Text", "#1f2937"},
    };
    return fields;
}

const QStringList &storefrontFonts()
{
    static const QStringList fonts{u"Inter"_s, u"Manrope"_s, u"Montserrat"_s, u"Lora"_s,
                                   u"Poppins"_s};
    return fonts;
}

const QStringList &storefrontSetupFieldKeys()
{
    static const QStringList keys = [] {
        QStringList out{u"name"_s,  u"description"_s, u"email"_s,
                        u"phone"_s, u"domain"_s,      u"coming_soon_message"_s};
        for (const StorefrontColourField &colour : storefrontColourFields())
            out << QString::fromLatin1(colour.key);
        out << kStorefrontSocialKeys;
        return out;
    }();
    return keys;
}

Json storefrontMap(const Json &map, const char *key)
{
    if (!map.is_object())
        return Json::object();
    const auto it = map.find(key);
    return it != map.end() && it->is_object() ? *it : Json::object();
}

QString storefrontText(const Json &map, const char *key)
{
    if (!map.is_object())
        return QString();
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return QString();
    return json::textOf(*it);
}

QString storefrontStoreKey(const Json &setup)
{
    const Json store = storefrontMap(setup, "store");
    for (const char *key : {"id", "slug", "name"}) {
        const QString value = storefrontText(store, key);
        if (!value.isEmpty())
            return value;
    }
    return u"current-store"_s;
}

int storefrontStepFromValue(const Json &setup)
{
    bool ok = false;
    const int step = storefrontText(setup, "current_step").trimmed().toInt(&ok);
    return ok ? storefrontClampStep(step) : 0;
}

StorefrontSetupForm::StorefrontSetupForm(ProviderContainer &container, const Json &setup)
    : m_container(container)
    , m_setup(setup.is_object() ? setup : Json::object())
    , m_progressKey(storefrontStoreKey(m_setup))
{
    const std::optional<int> held = storefrontSetupStep(m_container, m_progressKey);
    m_step = held ? storefrontClampStep(*held) : storefrontStepFromValue(m_setup);
    takeValues(m_setup, m_edits);
}

QString StorefrontSetupForm::font(const QString &value)
{
    return storefrontFonts().contains(value) ? value : u"Inter"_s;
}

void StorefrontSetupForm::edited(const QString &key)
{
    m_editedAt.insert(key, ++m_edits);
}

void StorefrontSetupForm::setField(const QString &key, const QString &text)
{
    if (m_fields.value(key) == text)
        return;
    m_fields.insert(key, text);
    edited(key);
}

void StorefrontSetupForm::setHeadingFont(const QString &font)
{
    m_headingFont = StorefrontSetupForm::font(font);
    edited(u"heading_font"_s);
}

void StorefrontSetupForm::setBodyFont(const QString &font)
{
    m_bodyFont = StorefrontSetupForm::font(font);
    edited(u"body_font"_s);
}

void StorefrontSetupForm::setPublicationStatus(const QString &status)
{
    m_publicationStatus = status == u"live"_s ? u"live"_s : u"coming_soon"_s;
    edited(u"publication_status"_s);
}

void StorefrontSetupForm::takeDocument(const Json &setup, std::uint64_t sinceMark)
{
    m_setup = setup.is_object() ? setup : Json::object();
    const std::optional<int> held = storefrontSetupStep(m_container, m_progressKey);
    m_step = held ? storefrontClampStep(*held) : storefrontStepFromValue(m_setup);
    takeValues(m_setup, sinceMark);
}

void StorefrontSetupForm::takeValues(const Json &setup, std::uint64_t sinceMark)
{
    const Json store = storefrontMap(setup, "store");
    const Json domain = storefrontMap(setup, "domain");
    const Json theme = storefrontMap(setup, "theme");
    const Json social = storefrontMap(theme, "social_links");
    const auto keep = [this, sinceMark](const QString &key) {
        return m_editedAt.value(key, 0) > sinceMark;
    };
    const auto take = [&](const QString &key, const QString &value) {
        if (!keep(key))
            m_fields.insert(key, value);
    };
    for (const char *key : {"name", "description", "email", "phone"})
        take(QString::fromLatin1(key), storefrontText(store, key));
    take(u"domain"_s, storefrontText(domain, "name"));
    const bool hasMessage =
        setup.contains("coming_soon_message") && !setup.at("coming_soon_message").is_null();
    take(u"coming_soon_message"_s,
         hasMessage ? storefrontText(setup, "coming_soon_message") : kStorefrontDefaultComingSoon);
    for (const StorefrontColourField &colour : storefrontColourFields()) {
        const bool given = theme.contains(colour.key) && !theme.at(colour.key).is_null();
        take(QString::fromLatin1(colour.key),
             given ? storefrontText(theme, colour.key) : QString::fromLatin1(colour.fallback));
    }
    for (const QString &key : kStorefrontSocialKeys)
        take(key, storefrontText(social, key.toLatin1().constData()));
    if (!keep(u"heading_font"_s))
        m_headingFont = font(storefrontText(theme, "heading_font"));
    if (!keep(u"body_font"_s))
        m_bodyFont = font(storefrontText(theme, "body_font"));
    if (!keep(u"publication_status"_s))
        m_publicationStatus =
            storefrontText(setup, "publication_status") == u"live"_s ? u"live"_s : u"coming_soon"_s;
}

void StorefrontSetupForm::setStep(int step)
{
    m_step = storefrontClampStep(step);
    setStorefrontSetupStep(m_container, m_progressKey, m_step);
}

int StorefrontSetupForm::advance()
{
    const int left = m_step;
    setStep(left + 1);
    return left;
}

Json StorefrontSetupForm::payload(bool completed) const
{
    const auto trimmed = [this](const QString &key) {
        return json::fromQString(m_fields.value(key).trimmed());
    };
    Json theme = Json::object();
    for (const StorefrontColourField &colour : storefrontColourFields())
        theme[colour.key] = trimmed(QString::fromLatin1(colour.key));
    theme["heading_font"] = json::fromQString(m_headingFont);
    theme["body_font"] = json::fromQString(m_bodyFont);
    Json social = Json::object();
    for (const QString &key : kStorefrontSocialKeys)
        social[key.toStdString()] = trimmed(key);
    theme["social_links"] = std::move(social);
    Json body = Json::object();
    body["name"] = trimmed(u"name"_s);
    body["description"] = trimmed(u"description"_s);
    body["email"] = trimmed(u"email"_s);
    body["phone"] = trimmed(u"phone"_s);
    body["theme"] = std::move(theme);
    body["current_step"] = m_step;
    body["publication_status"] = json::fromQString(m_publicationStatus);
    body["coming_soon_message"] = trimmed(u"coming_soon_message"_s);
    body["completed"] = completed;
    return body;
}

QMap<QString, QString> StorefrontSetupForm::fieldErrors() const
{
    QMap<QString, QString> errors;
    const auto check = [&errors](const QString &key, const std::optional<QString> &error) {
        if (error)
            errors.insert(key, *error);
    };
    check(u"name"_s, requiredTextError(m_fields.value(u"name"_s), u"Store name"_s));
    for (const StorefrontColourField &colour : storefrontColourFields()) {
        const QString key = QString::fromLatin1(colour.key);
        check(key, hexColourError(m_fields.value(key)));
    }
    for (const QString &key : kStorefrontSocialKeys)
        check(key, storefrontLinkError(m_fields.value(key)));
    return errors;
}

int StorefrontSetupForm::stepOf(const QMap<QString, QString> &errors)
{
    // The store page holds the name; the colours and links are on Design.
    return errors.contains(u"name"_s) ? 0 : 2;
}

} // namespace kelvra
