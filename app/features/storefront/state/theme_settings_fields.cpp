#include "features/storefront/state/theme_settings_fields.h"

#include "features/storefront/state/theme_editor_documents.h"
#include "foundation/utils/format/field_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const char *const kThemeSettingsTextKeys[] = {
    "primary_color",    "secondary_color", "accent_color",
    "background_color", "text_color",      "base_font_size",
    "container_width",  "border_radius",   "name"};

QString themeSettingsTrimmed(const ThemeSettingsCopy &copy, const QString &key)
{
    return copy.texts.value(key).trimmed();
}

// A nested map of "settings" as stored, or an empty one.
Json themeSettingsNested(const Json &settings, const char *key)
{
    return themeEditorMap(json::member(settings, key));
}

void themeSettingsSetNested(Json &settings, const char *name, const QString &key, Json value)
{
    if (!settings.is_object())
        settings = Json::object();
    Json nested = themeSettingsNested(settings, name);
    nested[key.toStdString()] = std::move(value);
    settings[name] = std::move(nested);
}

Json themeSettingRead(const Json &settings, ThemeSettingPlace place, const QString &key)
{
    const std::string name = key.toStdString();
    switch (place) {
    case ThemeSettingPlace::announcement:
        return json::member(themeAnnouncementBarSettings(settings), name);
    case ThemeSettingPlace::cart:
        return json::member(themeCartDrawerSettings(settings), name);
    case ThemeSettingPlace::header:
        break;
    }
    return json::member(settings, name);
}

ThemeSettingField themeSettingsSelect(const char *key, const char *label, const char *fallback,
                                      QList<ThemeSettingOption> options, bool paired = false)
{
    ThemeSettingField field;
    field.key = QString::fromLatin1(key);
    field.kind = ThemeSettingKind::select;
    field.label = QString::fromUtf8(label);
    field.fallback = QString::fromLatin1(fallback);
    field.options = std::move(options);
    field.pairedWithNext = paired;
    return field;
}

ThemeSettingField themeSettingsRowOf(ThemeSettingKind kind, const char *key, const char *label,
                                     const char *fallback,
                                     ThemeSettingWhen when = ThemeSettingWhen::always,
                                     bool paired = false)
{
    ThemeSettingField field;
    field.key = QString::fromLatin1(key);
    field.kind = kind;
    field.label = QString::fromUtf8(label);
    field.fallback = QString::fromUtf8(fallback);
    field.when = when;
    field.pairedWithNext = paired;
    return field;
}

QList<ThemeSettingFieldGroup> themeHeaderFieldGroups()
{
    using Kind = ThemeSettingKind;
    using When = ThemeSettingWhen;
    const auto colour = [](const char *key, const char *label, When when, bool paired) {
        return themeSettingsRowOf(Kind::colour, key, label, "#ffffff", when, paired);
    };
    const QList<ThemeSettingOption> sizes{{u"none"_s, u"None"_s},
                                          {u"sm"_s, u"Small"_s},
                                          {u"md"_s, u"Medium"_s},
                                          {u"lg"_s, u"Large"_s},
                                          {u"xl"_s, u"Extra large"_s}};
    QList<ThemeSettingOption> shadows = sizes;
    shadows.push_back({u"2xl"_s, u"2X large"_s});
    return {
        {u"Layout"_s,
         ThemeSettingPlace::header,
         {themeSettingsSelect("header_layout", "Header layout", "default",
                              {{u"default"_s, u"Default (logo left, menu center)"_s},
                               {u"logo-center"_s, u"Logo centered"_s},
                               {u"logo-left-menu-right"_s, u"Logo left, menu right"_s},
                               {u"stacked"_s, u"Stacked (two rows)"_s},
                               {u"search-inline"_s, u"Inline search"_s},
                               {u"topbar-search"_s, u"Topbar and search"_s},
                               {u"minimal"_s, u"Minimal (hamburger)"_s}}),
          themeSettingsSelect("header_style", "Header behavior", "default",
                              {{u"default"_s, u"Default (solid)"_s},
                               {u"sticky"_s, u"Sticky on scroll"_s},
                               {u"transparent"_s, u"Transparent over hero"_s}}),
          themeSettingsRowOf(Kind::toggle, "header_shadow", "Header shadow", "true"),
          themeSettingsRowOf(Kind::toggle, "header_show_topbar", "Show utility top bar", "true",
                             When::topbarSearch),
          themeSettingsRowOf(Kind::toggle, "header_show_qr_action", "Show QR / scan action", "true",
                             When::topbarSearch),
          themeSettingsRowOf(Kind::toggle, "header_show_wishlist", "Show wishlist action", "true",
                             When::topbarSearch)}},
        {u"Colors"_s,
         ThemeSettingPlace::header,
         {themeSettingsSelect("header_color_preset", "Color preset", "light",
                              {{u"light"_s, u"Light"_s},
                               {u"dark"_s, u"Dark"_s},
                               {u"primary"_s, u"Primary color"_s},
                               {u"primary-light"_s, u"Primary light"_s},
                               {u"transparent-light"_s, u"Transparent light"_s},
                               {u"transparent-dark"_s, u"Transparent dark"_s},
                               {u"custom"_s, u"Custom"_s}}),
          colour("header_background", "Header background", When::customColours, true),
          colour("header_text_color", "Header text", When::customColours, false),
          colour("nav_text_color", "Menu text", When::customColours, true),
          colour("nav_hover_color", "Menu hover", When::customColours, false),
          colour("nav_active_color", "Active link", When::customColours, false)}},
        {u"Dropdown and mega menu"_s,
         ThemeSettingPlace::header,
         {themeSettingsSelect("dropdown_shadow", "Dropdown shadow", "xl", shadows, true),
          themeSettingsSelect("dropdown_border_radius", "Border radius", "lg", sizes),
          themeSettingsSelect("dropdown_animation", "Animation", "fade",
                              {{u"fade"_s, u"Fade"_s},
                               {u"slide"_s, u"Slide down"_s},
                               {u"scale"_s, u"Scale"_s},
                               {u"none"_s, u"None"_s}}),
          colour("dropdown_background", "Dropdown background", When::customColours, true),
          colour("dropdown_text_color", "Dropdown text", When::customColours, false),
          colour("dropdown_hover_bg", "Dropdown hover background", When::customColours, false)}},
        {u"Mobile menu"_s,
         ThemeSettingPlace::header,
         {themeSettingsSelect("mobile_menu_style", "Mobile menu style", "slide",
                              {{u"slide"_s, u"Slide in"_s},
                               {u"fullscreen"_s, u"Full screen"_s},
                               {u"dropdown"_s, u"Dropdown"_s}})}},
        {u"Announcement bar"_s,
         ThemeSettingPlace::announcement,
         {themeSettingsRowOf(Kind::toggle, "enabled", "Show announcement bar", "false"),
          themeSettingsRowOf(Kind::text, "text", "Announcement text", "", When::announcementOn),
          themeSettingsRowOf(Kind::text, "link", "Announcement link", "", When::announcementOn),
          themeSettingsRowOf(Kind::text, "link_label", "Link label", "", When::announcementOn),
          colour("background_color", "Bar background", When::announcementOn, true),
          colour("text_color", "Bar text", When::announcementOn, false),
          themeSettingsRowOf(Kind::toggle, "dismissible", "Allow dismissing the bar", "false",
                             When::announcementOn)}},
    };
}

QList<ThemeSettingFieldGroup> themeCartFieldGroups()
{
    using Kind = ThemeSettingKind;
    ThemeSettingField accent =
        themeSettingsRowOf(Kind::colour, "accent_color", "Progress accent", "");
    accent.primaryFallback = true;
    return {
        {u"Panel"_s,
         ThemeSettingPlace::cart,
         {themeSettingsSelect("side", "Side", "right",
                              {{u"right"_s, u"Right"_s}, {u"left"_s, u"Left"_s}}, true),
          themeSettingsSelect("width", "Width", "md",
                              {{u"sm"_s, u"Narrow"_s},
                               {u"md"_s, u"Default"_s},
                               {u"lg"_s, u"Wide"_s},
                               {u"full"_s, u"Full screen"_s}}),
          themeSettingsRowOf(Kind::text, "title", "Title", "Shopping Cart"),
          themeSettingsRowOf(Kind::toggle, "show_view_cart", "Show view-cart button", "true"),
          themeSettingsRowOf(Kind::text, "checkout_label", "Checkout button label", "Checkout"),
          themeSettingsRowOf(Kind::text, "view_cart_label", "View-cart button label", "View Cart"),
          themeSettingsRowOf(Kind::text, "continue_shopping_label", "Continue-shopping label",
                             "Continue Shopping")}},
        {u"Free shipping progress"_s,
         ThemeSettingPlace::cart,
         {themeSettingsRowOf(Kind::text, "free_shipping_threshold",
                             "Threshold (0 disables progress)", "0"),
          themeSettingsRowOf(Kind::text, "free_shipping_message", "Before threshold",
                             "You are {amount} away from free shipping."),
          themeSettingsRowOf(Kind::text, "free_shipping_unlocked_message", "After threshold",
                             "You qualify for free shipping."),
          accent}},
    };
}

} // namespace

std::optional<ThemeSettingsIntro> themeSettingsIntro(const QString &group)
{
    static const QHash<QString, ThemeSettingsIntro> intros{
        {u"general"_s,
         {u"Theme details"_s, u"Give this installed theme a recognizable name. Activation is "
                              u"managed separately from the theme library."_s}},
        {u"header"_s,
         {u"Header and navigation"_s, u"Configure the storefront header layout and behavior. "
                                      u"Menu links are managed from Navigation."_s}},
        {u"cart"_s,
         {u"Cart drawer"_s,
          u"Set the cart panel layout, labels, and optional free-shipping progress message."_s}},
        {u"colors"_s, {u"Color system"_s, u"Set the core colors used throughout this theme."_s}},
        {u"typography"_s,
         {u"Typography"_s, u"Choose readable type styles for headings and body content."_s}},
        {u"layout"_s,
         {u"Layout"_s, u"Control the content width and corner style for this theme."_s}},
        {u"social"_s, {u"Social links"_s, u"Add the networks displayed by this theme."_s}},
    };
    const auto found = intros.constFind(group);
    if (found == intros.cend())
        return std::nullopt;
    return *found;
}

QString themeSettingsFont(const Json &value)
{
    const QString text = value.is_null() ? QString() : json::textOf(value);
    return text.trimmed().isEmpty() ? u"Inter"_s : text;
}

QStringList themeSettingsFontItems(const QList<Json> &customFonts, const QString &heading,
                                   const QString &body)
{
    QStringList names{
        u"Inter"_s,      u"Roboto"_s,          u"Open Sans"_s,        u"Lato"_s,
        u"Montserrat"_s, u"Poppins"_s,         u"Playfair Display"_s, u"Merriweather"_s,
        u"Raleway"_s,    u"Source Sans Pro"_s, u"Oswald"_s,           u"Nunito"_s,
        u"PT Sans"_s,    u"Work Sans"_s,       u"DM Sans"_s};
    const auto add = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names.push_back(name);
    };
    for (const Json &font : customFonts)
        add(themeEditorText(font, "family"));
    add(heading);
    add(body);
    return names;
}

int themeSettingsPreviewWeight(const Json &weight)
{
    const QString text = weight.is_null() ? QString() : json::textOf(weight);
    const std::optional<std::int64_t> read = json::parseIntegerText(text.trimmed());
    const std::int64_t whole = read.value_or(400);
    const std::int64_t step = std::clamp<std::int64_t>(whole / 100 - 1, 0, 8);
    return int(step + 1) * 100;
}

int themeSettingsFontPreviewWeight(const Json &font)
{
    return themeSettingsPreviewWeight(json::member(font, "weight"));
}

QString settingTextOf(const Json &value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

QString themeSettingsFontSubtitle(const Json &font)
{
    const Json &weight = json::member(font, "weight");
    const Json &style = json::member(font, "style");
    return (weight.is_null() ? u"400"_s : json::textOf(weight)) + u" · "_s +
           (style.is_null() ? u"normal"_s : json::textOf(style));
}

Json themeAnnouncementBarSettings(const Json &settings)
{
    const Json bar = themeSettingsNested(settings, "announcement_bar");
    const auto nestedOr = [&bar](const char *key, Json fallback) {
        return bar.contains(key) ? bar.at(key) : fallback;
    };
    const Json &flatShown = json::member(settings, "show_announcement_bar");
    return Json{
        {"enabled", nestedOr("enabled", flatShown.is_boolean() && flatShown.get<bool>())},
        {"text", nestedOr("text", json::member(settings, "announcement_text"))},
        {"link", nestedOr("link", json::member(settings, "announcement_link"))},
        {"link_label", nestedOr("link_label", "Shop now")},
        {"background_color", nestedOr("background_color", "#1f1f1f")},
        {"text_color", nestedOr("text_color", "#ffffff")},
        {"dismissible", nestedOr("dismissible", false)},
    };
}

void themeSetAnnouncementSetting(Json &settings, const QString &key, Json value)
{
    themeSettingsSetNested(settings, "announcement_bar", key, std::move(value));
}

Json themeCartDrawerSettings(const Json &settings)
{
    return themeSettingsNested(settings, "cart_drawer");
}

void themeSetCartDrawerSetting(Json &settings, const QString &key, Json value)
{
    themeSettingsSetNested(settings, "cart_drawer", key, std::move(value));
}

const QList<ThemeSettingFieldGroup> &themeSettingFieldGroups(const QString &group)
{
    static const QList<ThemeSettingFieldGroup> header = themeHeaderFieldGroups();
    static const QList<ThemeSettingFieldGroup> cart = themeCartFieldGroups();
    static const QList<ThemeSettingFieldGroup> none;
    if (group == u"header"_s)
        return header;
    if (group == u"cart"_s)
        return cart;
    return none;
}

QString themeSettingShownText(const Json &settings, ThemeSettingPlace place,
                              const ThemeSettingField &field, const QString &primaryColour)
{
    const Json value = themeSettingRead(settings, place, field.key);
    if (value.is_null())
        return field.primaryFallback ? primaryColour : field.fallback;
    return json::textOf(value);
}

bool themeSettingShownToggle(const Json &settings, ThemeSettingPlace place,
                             const ThemeSettingField &field)
{
    const Json value = themeSettingRead(settings, place, field.key);
    const bool isBool = value.is_boolean();
    // An "on" switch goes off only for a stored false; an "off" one comes on only for true.
    if (field.fallback == u"true"_s)
        return !(isBool && !value.get<bool>());
    return isBool && value.get<bool>();
}

bool themeSettingRowShown(const Json &settings, const ThemeSettingField &field)
{
    const auto headerText = [&settings](const char *key, const char *fallback) {
        const Json &value = json::member(settings, key);
        return value.is_null() ? QString::fromLatin1(fallback) : json::textOf(value);
    };
    switch (field.when) {
    case ThemeSettingWhen::topbarSearch:
        return headerText("header_layout", "default") == u"topbar-search"_s;
    case ThemeSettingWhen::customColours:
        return headerText("header_color_preset", "light") == u"custom"_s;
    case ThemeSettingWhen::announcementOn: {
        const Json enabled = json::member(themeAnnouncementBarSettings(settings), "enabled");
        return enabled.is_boolean() && enabled.get<bool>();
    }
    case ThemeSettingWhen::always:
        break;
    }
    return true;
}

void themeSettingStore(Json &settings, ThemeSettingPlace place, const ThemeSettingField &field,
                       Json value)
{
    switch (place) {
    case ThemeSettingPlace::announcement:
        themeSetAnnouncementSetting(settings, field.key, std::move(value));
        return;
    case ThemeSettingPlace::cart:
        themeSetCartDrawerSetting(settings, field.key, std::move(value));
        return;
    case ThemeSettingPlace::header:
        break;
    }
    if (!settings.is_object())
        settings = Json::object();
    settings[field.key.toStdString()] = std::move(value);
}

const QStringList &themeSocialNetworks()
{
    static const QStringList networks{u"facebook"_s, u"instagram"_s, u"twitter"_s,
                                      u"youtube"_s,  u"tiktok"_s,    u"pinterest"_s};
    return networks;
}

ThemeSettingsCopy themeSettingsCopy(const QString &group, const Json &theme)
{
    ThemeSettingsCopy copy;
    copy.group = group;
    for (const char *key : kThemeSettingsTextKeys)
        copy.texts.insert(QString::fromLatin1(key), themeEditorText(theme, key));
    const Json social = themeEditorMap(json::member(theme, "social_links"));
    for (const QString &network : themeSocialNetworks())
        copy.texts.insert(network, themeEditorText(social, network.toLatin1().constData()));
    copy.settings = themeEditorMap(json::member(theme, "settings"));
    copy.customFonts = themeEditorList(json::member(theme, "custom_fonts"));
    copy.headingFont = themeSettingsFont(json::member(theme, "heading_font"));
    copy.bodyFont = themeSettingsFont(json::member(theme, "body_font"));
    return copy;
}

Json themeSettingsPayload(const ThemeSettingsCopy &copy)
{
    const auto texts = [&copy](std::initializer_list<const char *> keys) {
        Json out = Json::object();
        for (const char *key : keys)
            out[key] = themeSettingsTrimmed(copy, QString::fromLatin1(key)).toStdString();
        return out;
    };
    const QString &group = copy.group;
    if (group == u"general"_s)
        return texts({"name"});
    if (group == u"header"_s || group == u"cart"_s)
        return Json{{"settings", copy.settings}};
    if (group == u"colors"_s)
        return texts(
            {"primary_color", "secondary_color", "accent_color", "background_color", "text_color"});
    if (group == u"typography"_s) {
        Json out{{"heading_font", copy.headingFont.toStdString()},
                 {"body_font", copy.bodyFont.toStdString()}};
        out["base_font_size"] = themeSettingsTrimmed(copy, u"base_font_size"_s).toStdString();
        return out;
    }
    if (group == u"layout"_s)
        return texts({"container_width", "border_radius"});
    if (group == u"social"_s) {
        Json links = Json::object();
        for (const QString &network : themeSocialNetworks())
            links[network.toStdString()] = themeSettingsTrimmed(copy, network).toStdString();
        return Json{{"social_links", links}};
    }
    return Json::object();
}

QMap<QString, QString> themeSettingsFieldErrors(const ThemeSettingsCopy &copy)
{
    QMap<QString, QString> errors;
    const auto check = [&errors](const QString &key, const std::optional<QString> &error) {
        if (error)
            errors.insert(key, *error);
    };
    const auto text = [&copy](const char *key) {
        return copy.texts.value(QString::fromLatin1(key));
    };
    const QString &group = copy.group;
    if (group == u"general"_s)
        check(u"name"_s, requiredTextError(text("name"), u"Theme name"_s));
    if (group == u"colors"_s) {
        for (const char *key :
             {"primary_color", "secondary_color", "accent_color", "background_color", "text_color"})
            check(QString::fromLatin1(key), hexColourError(text(key)));
    }
    if (group == u"typography"_s)
        check(u"base_font_size"_s, cssSizeError(text("base_font_size"), false));
    if (group == u"layout"_s) {
        check(u"container_width"_s, cssSizeError(text("container_width"), false));
        check(u"border_radius"_s, cssSizeError(text("border_radius"), true));
    }
    if (group == u"social"_s) {
        for (const QString &network : themeSocialNetworks())
            check(network, storefrontLinkError(copy.texts.value(network)));
    }
    if (group == u"header"_s) {
        const Json bar = themeAnnouncementBarSettings(copy.settings);
        check(u"link"_s, storefrontLinkError(themeEditorText(bar, "link")));
    }
    return errors;
}

} // namespace kelvra
