// What the generic settings form decides of a document: field kinds by key, path and value,
// the option lists with a stored value kept, what a scalar edit passes on, the custom-field
// definitions, the slug's status and save guard, the webhook addresses and the redirect texts.

#include "features/admin_settings/state/settings_form_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

QStringList optionValues(const SettingsSelectOptions &options)
{
    QStringList out;
    for (const SettingsSelectOption &option : options)
        out << option.value;
    return out;
}

Json mapOf(int entries)
{
    Json map = Json::object();
    for (int i = 0; i < entries; ++i)
        map["k" + std::to_string(i)] = i;
    return map;
}

} // namespace

TEST(SettingsFormModel, EachEntryGetsTheFieldOfTheFirstMatchingRule)
{
    struct Case {
        const char *key;
        Json value;
        const char *path;
        SettingsFieldKind kind;
    };
    using K = SettingsFieldKind;
    const Case cases[] = {
        {"is_active", true, "is_active", K::status},
        {"is_active", "yes", "is_active", K::readOnly},
        {"usage", Json{{"used", 3}}, "usage", K::readOnly},
        {"options", Json::array({"a"}), "options", K::readOnly},
        {"email", "required", "checkout_fields.email", K::select},
        {"default_country", "MV", "checkout_fields.default_country", K::select},
        {"tax_country_code", "MV", "tax.tax_country_code", K::select},
        {"currency", "MVR", "currency", K::select},
        {"timezone", nullptr, "timezone", K::select},
        {"sitemap_enabled", false, "sitemap_enabled", K::toggle},
        {"checkout_fields", mapOf(2), "checkout_fields", K::group},
        {"order_custom_fields", Json::array(), "order_custom_fields", K::orderCustomFields},
        {"customer_custom_fields", Json::array(), "customer_custom_fields",
         K::customerCustomFields},
        // Only the top-level lists are custom fields.
        {"order_custom_fields", Json::array(), "checkout.order_custom_fields", K::list},
        {"tags", Json::array({"a"}), "seo.tags", K::list},
        {"meta_title", "Mart", "meta_title", K::scalar},
        {"reminder_delay_hours", 4, "reminder_delay_hours", K::scalar},
        {"note", nullptr, "note", K::scalar},
    };
    for (const Case &c : cases) {
        const SettingsFieldRule rule =
            settingsFieldRule(QString::fromLatin1(c.key), c.value, QString::fromLatin1(c.path));
        EXPECT_EQ(rule.kind, c.kind) << c.path;
    }
}

TEST(SettingsFormModel, LabelsAndHelpTextsComeByKeyAndPath)
{
    const SettingsFieldRule country = settingsFieldRule(u"country_code"_s, "MV", u"country_code"_s);
    EXPECT_EQ(country.label, u"Country of Establishment"_s);
    EXPECT_EQ(country.helperText, u"Disclosed to cardholders during checkout."_s);
    EXPECT_EQ(optionValues(country.options).first(), u"MV"_s);
    EXPECT_EQ(country.options.size(), 9);

    // The path's help text before the key's; currency and time zone have none.
    EXPECT_EQ(settingsFieldRule(u"default_country"_s, "MV", u"checkout_fields.default_country"_s)
                  .helperText,
              u"Used as the default checkout country."_s);
    EXPECT_EQ(settingsFieldRule(u"currency"_s, "MVR", u"currency"_s).helperText, std::nullopt);
    EXPECT_EQ(settingsFieldRule(u"checkout_fields"_s, mapOf(1), u"checkout_fields"_s).label,
              u"Checkout Fields"_s);
    EXPECT_EQ(settingsFieldRule(u"support_phone"_s, "+960", u"store.support_phone"_s).helperText,
              u"Include the country dialling code, e.g. +960."_s);
    EXPECT_EQ(optionValues(*settingsSelectOptionsForPath(u"checkout_fields.country"_s)),
              (QStringList{u"required"_s, u"hidden"_s}));
    EXPECT_EQ(optionValues(*settingsSelectOptionsForPath(u"checkout_fields.address"_s)),
              (QStringList{u"required"_s, u"optional"_s}));
}

TEST(SettingsFormModel, ANestedMapStartsCollapsedFromNineEntries)
{
    EXPECT_TRUE(settingsFieldRule(u"m"_s, mapOf(8), u"m"_s).expanded);
    EXPECT_FALSE(settingsFieldRule(u"m"_s, mapOf(9), u"m"_s).expanded);
}

TEST(SettingsFormModel, AStoredValueOutsideTheListComesFirstAsCurrentValue)
{
    const SettingsFieldRule zone =
        settingsFieldRule(u"timezone"_s, " Asia/Kathmandu ", u"timezone"_s);
    ASSERT_EQ(zone.options.size(), 36);
    EXPECT_EQ(zone.options.first(),
              (SettingsSelectOption{u"Asia/Kathmandu"_s, u"Asia/Kathmandu"_s, u"Current value"_s}));
    EXPECT_EQ(zone.options.at(1).value, u"Indian/Maldives"_s);

    // A listed value and an empty one leave the list as it is.
    EXPECT_EQ(settingsWithCurrentOption(u"MVR"_s, settingsCurrencyOptions()).size(), 27);
    EXPECT_EQ(settingsWithCurrentOption(u"  "_s, settingsCurrencyOptions()).size(), 27);
    EXPECT_EQ(settingsSelectShownText(u"Currency"_s, QString(), settingsCurrencyOptions()),
              u"Select Currency"_s);
    EXPECT_EQ(settingsSelectShownText(u"Currency"_s, u"USD"_s, settingsCurrencyOptions()),
              u"USD - US Dollar"_s);
    EXPECT_EQ(settingsSelectShownText(u"Currency"_s, u"XYZ"_s, settingsCurrencyOptions()),
              u"XYZ"_s);
}

TEST(SettingsFormModel, TheSearchLooksInValueLabelAndSubtitle)
{
    const SettingsSelectOptions &zones = settingsTimeZoneOptions();
    ASSERT_EQ(zones.size(), 35);
    EXPECT_EQ(optionValues(settingsFilterOptions(zones, u"  JAPAN "_s)),
              QStringList{u"Asia/Tokyo"_s});
    EXPECT_EQ(optionValues(settingsFilterOptions(zones, u"india"_s)),
              (QStringList{u"Indian/Maldives"_s, u"Asia/Kolkata"_s}));
    EXPECT_EQ(optionValues(settingsFilterOptions(zones, u"kuala lumpur"_s)),
              QStringList{u"Asia/Kuala_Lumpur"_s});
    EXPECT_TRUE(settingsFilterOptions(zones, u"atlantis"_s).isEmpty());
    EXPECT_EQ(settingsFilterOptions(zones, u" "_s).size(), 35);
}

TEST(SettingsFormModel, AScalarEditPassesOnWhatTheTextIs)
{
    struct Case {
        Json value;
        const char *text;
        std::optional<Json> passed;
        std::optional<QString> error;
    };
    const QString whole = u"Enter a whole number."_s;
    const Case cases[] = {
        {30, "45", Json(45), std::nullopt},
        {30, "-2", Json(-2), std::nullopt},
        // A whole number edited into a decimal is refused, never sent as 0.
        {30, "1.5", std::nullopt, whole},
        {30, "", std::nullopt, whole},
        {30, "-", std::nullopt, whole},
        {2.5, "1.25", Json(1.25), std::nullopt},
        // A decimal that does not read is refused, never sent as 0.
        {2.5, "-", std::nullopt, u"Enter a number."_s},
        {2.5, "abc", std::nullopt, u"Enter a number."_s},
        {2.5, "1e3", std::nullopt, u"Enter a number."_s},
        {2.5, " -1.25 ", Json(-1.25), std::nullopt},
        // A text stays text, also on a numeric path.
        {"1.5", "1.75", Json("1.75"), std::nullopt},
        {"Mart", "", Json(""), std::nullopt},
        {nullptr, "", Json(), std::nullopt},
        {nullptr, "x", Json("x"), std::nullopt},
    };
    for (const Case &c : cases) {
        const SettingsScalarEdit edit = settingsScalarEdit(c.value, QString::fromUtf8(c.text));
        EXPECT_EQ(edit.value, c.passed) << c.value.dump() << " <- " << c.text;
        EXPECT_EQ(edit.error, c.error) << c.value.dump() << " <- " << c.text;
    }
}

TEST(SettingsFormModel, NumericAndLongFieldsFollowValueAndPath)
{
    EXPECT_TRUE(settingsIsNumericField(u"x"_s, 3));
    EXPECT_TRUE(settingsIsNumericField(u"tax.rate"_s, "1.5"));
    EXPECT_TRUE(settingsIsNumericField(u"auto_archive_days"_s, "30"));
    EXPECT_FALSE(settingsIsNumericField(u"meta_title"_s, "30"));
    EXPECT_TRUE(settingsIsLongField(u"x"_s, QString(81, u'a')));
    EXPECT_FALSE(settingsIsLongField(u"x"_s, QString(80, u'a')));
    EXPECT_TRUE(settingsIsLongField(u"robots_txt"_s, QString()));
    EXPECT_TRUE(settingsIsLongField(u"seo.meta_description"_s, QString()));
}

TEST(SettingsFormModel, ReadOnlyTextsAndTheDocumentOrder)
{
    EXPECT_EQ(settingsDisplayValue(Json()), u"None"_s);
    EXPECT_EQ(settingsDisplayValue(Json("  ")), u"None"_s);
    EXPECT_EQ(settingsDisplayValue(Json(true)), u"Yes"_s);
    EXPECT_EQ(settingsDisplayValue(Json::array({1, nullptr, "a"})), u"1, None, a"_s);
    EXPECT_EQ(settingsDisplayValue(Json{{"used", 3}, {"max_items", false}}),
              u"Used: 3, Max Items: No"_s);

    const Json document = Json::parse(R"({"name":"Mart","currency":"MVR","is_active":false})");
    EXPECT_EQ(settingsOrderedKeys(document),
              (QStringList{u"is_active"_s, u"name"_s, u"currency"_s}));
    EXPECT_EQ(settingsFieldPath(QString(), u"email"_s), u"email"_s);
    EXPECT_EQ(settingsFieldPath(u"checkout_fields"_s, u"email"_s), u"checkout_fields.email"_s);

    EXPECT_EQ(settingsListChips(Json::array({"a", nullptr, 3})),
              (QStringList{u"a"_s, QString(), u"3"_s}));
    EXPECT_EQ(settingsListChips(Json::array({"a", Json{{"k", 1}}})), std::nullopt);
}

TEST(SettingsFormModel, CustomFieldDefinitions)
{
    struct KeyCase {
        const char *label;
        const char *key;
    };
    const KeyCase keys[] = {{"Delivery Note", "delivery_note"},
                            {"  Gift -- Message!! ", "gift_message"},
                            {"D", "d"},
                            {"?!", ""},
                            {"Size (EU) 2", "size_eu_2"}};
    for (const KeyCase &c : keys)
        EXPECT_EQ(settingsFieldKeyFromLabel(QString::fromUtf8(c.label)), QString::fromUtf8(c.key))
            << c.label;
    EXPECT_EQ(settingsCustomFieldKeyTyped(u"Gift Note_2!"_s), u"iftote_2"_s);

    SettingsCustomFieldDraft draft;
    draft.label = u" Sizes "_s;
    draft.key = u"sizes"_s;
    draft.type = u"text"_s;
    draft.options = u" S, M, L "_s;
    EXPECT_TRUE(draft.canSubmit());
    EXPECT_EQ(
        draft.toJson(false).dump(),
        R"({"key":"sizes","label":"Sizes","type":"text","options":"S, M, L","placeholder":"","required":false,"show_on_pos":true,"show_on_checkout":true})");
    EXPECT_FALSE(draft.toJson(true).contains("show_on_checkout"));
    draft.key = u"  "_s;
    EXPECT_FALSE(draft.canSubmit());

    const QList<Json> fields = settingsMapList(
        Json::array({Json{{"key", "gift_message"}}, "stray", Json{{"key", "island"}}}));
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(settingsCustomFieldKeyError(fields, u" island "_s),
              u"A field with this key already exists."_s);
    EXPECT_EQ(settingsCustomFieldKeyError(fields, u"islands"_s), std::nullopt);

    EXPECT_EQ(settingsCustomFieldTitle(Json{{"label", ""}, {"key", "note"}}), u"note"_s);
    EXPECT_EQ(settingsCustomFieldSubtitle(
                  Json{{"key", "note"}, {"type", "textarea"}, {"required", true}}),
              u"note • Textarea • Required"_s);
    EXPECT_EQ(settingsCustomFieldSubtitle(Json{{"key", "note"}, {"required", "true"}}),
              u"note • Text"_s);
}

TEST(SettingsFormModel, TheSlugIsNormalizedAndGuardsTheSave)
{
    struct NormalCase {
        const char *typed;
        const char *slug;
    };
    const NormalCase normal[] = {{" Demo Mart ", "demo-mart"},
                                 {"shop--1-", "shop-1"},
                                 {"-ö-shop_", "shop"},
                                 {"a.b/c", "a-b-c"}};
    for (const NormalCase &c : normal)
        EXPECT_EQ(normalizeStoreSlug(QString::fromUtf8(c.typed)), QString::fromUtf8(c.slug))
            << c.typed;
    EXPECT_EQ(storeSlugTyped(u"My Shop_1-"_s), u"myshop1-"_s);

    struct StateCase {
        const char *current;
        std::optional<QString> loaded;
        bool checking;
        std::optional<SlugAvailability> result;
        const char *status;
        const char *saveError; // empty: may save
    };
    const SlugAvailability free{u"shop-2"_s, true, std::nullopt};
    const SlugAvailability reserved{u"shop-2"_s, false, u"reserved_word"_s};
    const SlugAvailability failed{u"shop-2"_s, false, u"check_failed"_s};
    const SlugAvailability taken{u"shop-2"_s, false, std::nullopt};
    const SlugAvailability aboutAnother{u"shop-3"_s, true, std::nullopt};
    const StateCase cases[] = {
        {"", u"shop"_s, false, std::nullopt,
         "Use lowercase letters, numbers, and hyphens for the subdomain.",
         "Store URL slug cannot be empty."},
        {"", std::nullopt, false, std::nullopt,
         "Use lowercase letters, numbers, and hyphens for the subdomain.", ""},
        {"shop", u"shop"_s, false, std::nullopt, "Current slug.", ""},
        {"shop-2", u"shop"_s, true, std::nullopt, "Checking availability...",
         "Wait for the slug availability check to finish."},
        {"shop-2", u"shop"_s, false, free, "Available.", ""},
        {"shop-2", u"shop"_s, false, taken, "Not available.",
         "This store URL slug is not available."},
        {"shop-2", u"shop"_s, false, reserved, "Not available: reserved word.",
         "This store URL slug is not available: reserved word."},
        {"shop-2", u"shop"_s, false, failed, "Not available: check failed.",
         "This store URL slug is not available: check failed."},
        {"shop-2", u"shop"_s, false, aboutAnother, "Availability not checked yet.",
         "Check slug availability before saving."},
    };
    for (const StateCase &c : cases) {
        const SlugState slug{QString::fromUtf8(c.current), c.loaded, c.checking, c.result};
        EXPECT_EQ(slug.status().text, QString::fromUtf8(c.status)) << c.current;
        EXPECT_EQ(slug.saveError(), QString::fromUtf8(c.saveError)) << c.current;
        EXPECT_EQ(slug.canSave(), QString::fromUtf8(c.saveError).isEmpty()) << c.current;
    }

    EXPECT_EQ(SlugAvailability::fromPayload(Json{{"slug", "x"}, {"available", "true"}}),
              (SlugAvailability{u"x"_s, false, std::nullopt}));
    EXPECT_EQ(SlugAvailability::fromPayload(Json{{"available", true}}).slug, QString());
}

TEST(SettingsFormModel, AWebhookAddressIsBuiltOnlyFromAPlainSlug)
{
    const QString domain = u"kelvrapos.store"_s;
    struct Case {
        std::optional<QString> slug;
        const char *url; // empty: none
    };
    const Case cases[] = {
        {u" shop1 "_s, "https://shop1.kelvrapos.store/webhooks/bml"},
        {u"demo-mart"_s, "https://demo-mart.kelvrapos.store/webhooks/bml"},
        {u"   "_s, ""},
        {std::nullopt, ""},
        {u"Shop1"_s, ""},
        {u"evil.example/x?"_s, ""},
        {u"a@b"_s, ""},
        {u"shop 1"_s, ""},
    };
    for (const Case &c : cases) {
        const std::optional<QString> url = paymentWebhookUrl(c.slug, u"bml"_s, domain);
        EXPECT_EQ(url.value_or(QString()), QString::fromUtf8(c.url))
            << c.slug.value_or(u"-"_s).toStdString();
    }

    const Json section{{"slug", " member "}};
    EXPECT_EQ(paymentStoreSlug(u"store"_s, section), u"store"_s);
    EXPECT_EQ(paymentStoreSlug(u"  "_s, section), u"member"_s);
    EXPECT_EQ(paymentStoreSlug(std::nullopt, Json::object()), std::nullopt);
}

TEST(SettingsFormModel, RedirectCountsCodesAndBody)
{
    Json redirects = Json::array();
    redirects.push_back(Json{{"old_path", "/a"},
                             {"new_path", "/b"},
                             {"redirect_type", "temporary"},
                             {"hits", 7},
                             {"is_active", true}});
    redirects.push_back(
        Json{{"old_path", "/c"}, {"redirect_type", "temporary"}, {"http_code", 308}});
    redirects.push_back(Json{{"old_path", ""}, {"redirect_type", "other"}});
    const RedirectsView plain = redirectsView(Json{{"data", redirects}});
    EXPECT_EQ(plain.countText, u"3 total"_s);
    ASSERT_EQ(plain.rows.size(), 3);
    EXPECT_EQ(plain.rows[0].code, u"302"_s);
    EXPECT_EQ(plain.rows[0].hits, u"7 hits"_s);
    EXPECT_TRUE(plain.rows[0].active);
    EXPECT_EQ(plain.rows[1].code, u"308"_s);
    EXPECT_EQ(plain.rows[1].hits, u"0 hits"_s);
    EXPECT_FALSE(plain.rows[1].active);
    EXPECT_EQ(plain.rows[2].code, u"301"_s);

    EXPECT_EQ(
        redirectsView(Json{{"data", redirects}, {"meta", {{"from", 1}, {"to", 25}, {"total", 40}}}})
            .countText,
        u"1-25 of 40"_s);
    EXPECT_EQ(
        redirectsView(Json{{"data", Json::array()}, {"meta", {{"to", nullptr}, {"total", 40}}}})
            .countText,
        u"40 total"_s);

    RedirectDraft draft;
    draft.oldPath = u"  "_s;
    draft.newPath = u"/new"_s;
    EXPECT_FALSE(draft.canSubmit());
    draft.oldPath = u" /old "_s;
    draft.type = u"temporary"_s;
    EXPECT_TRUE(draft.canSubmit());
    EXPECT_EQ(
        draft.toJson().dump(),
        R"({"old_path":"/old","new_path":"/new","redirect_type":"temporary","is_active":true})");
}

TEST(SettingsFormModel, SectionReadersTellAMissingKeyANullAndANoMapDocumentAsAbsent)
{
    struct Case {
        const char *name;
        Json map;
        const char *key;
        QString text;
        QString textOr; // with the fallback "-"
        std::optional<QString> optional;
        QString textOrNumber;
        std::optional<QString> string;
        bool has;
    };
    const Case cases[] = {
        {"a text", Json{{"k", "Main"}}, "k", u"Main"_s, u"Main"_s, u"Main"_s, u"Main"_s, u"Main"_s,
         true},
        {"an empty text is kept", Json{{"k", ""}}, "k", QString(), QString(), QString(), QString(),
         QString(), true},
        {"missing", Json{{"other", "x"}}, "k", QString(), u"-"_s, std::nullopt, QString(),
         std::nullopt, false},
        {"null", Json{{"k", nullptr}}, "k", QString(), u"-"_s, std::nullopt, QString(),
         std::nullopt, false},
        {"a number where text is expected", Json{{"k", 12}}, "k", u"12"_s, u"12"_s, u"12"_s,
         u"12"_s, std::nullopt, true},
        {"a real as written", Json{{"k", 1.5}}, "k", u"1.5"_s, u"1.5"_s, u"1.5"_s, u"1.5"_s,
         std::nullopt, true},
        {"a boolean is text to the form, nothing to a picker", Json{{"k", true}}, "k", u"true"_s,
         u"true"_s, u"true"_s, QString(), std::nullopt, true},
        {"a list document", Json::array({Json{{"k", "x"}}}), "k", QString(), u"-"_s, std::nullopt,
         QString(), std::nullopt, false},
        {"a text document", Json("k"), "k", QString(), u"-"_s, std::nullopt, QString(),
         std::nullopt, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(settingsText(c.map, c.key), c.text) << c.name;
        EXPECT_EQ(settingsTextOr(c.map, c.key, u"-"_s), c.textOr) << c.name;
        EXPECT_EQ(settingsOptionalText(c.map, c.key), c.optional) << c.name;
        EXPECT_EQ(settingsTextOrNumber(c.map, c.key), c.textOrNumber) << c.name;
        EXPECT_EQ(settingsString(c.map, c.key), c.string) << c.name;
        EXPECT_EQ(settingsHas(c.map, c.key), c.has) << c.name;
    }
}

TEST(SettingsFormModel, OnlyTheBooleanTrueIsOnAndOnlyABooleanIsOne)
{
    struct Case {
        const char *name;
        Json value;
        bool on;
        std::optional<bool> boolean;
    };
    const Case cases[] = {
        {"true", true, true, true},
        {"false", false, false, false},
        {"missing", Json(), false, std::nullopt},
        {"the text true", "true", false, std::nullopt},
        {"the number 1", 1, false, std::nullopt},
    };
    for (const Case &c : cases) {
        const Json map = c.value.is_null() ? Json::object() : Json{{"k", c.value}};
        EXPECT_EQ(settingsIsOn(c.value), c.on) << c.name;
        EXPECT_EQ(settingsFlag(map, "k"), c.on) << c.name;
        EXPECT_EQ(settingsBool(map, "k"), c.boolean) << c.name;
    }
    EXPECT_FALSE(settingsFlag(Json::array({true}), "k"));
}

TEST(SettingsFormModel, SectionMapsAndListsReadAnythingElseAsEmpty)
{
    const Json section{{"gateway", {{"enabled", true}}},
                       {"plain", "text"},
                       {"accounts", Json::array({Json{{"bank_name", "BML"}}, "loose", 3,
                                                 Json{{"bank_name", "MIB"}}})},
                       {"none", nullptr}};
    EXPECT_EQ(settingsMapAt(section, "gateway"), (Json{{"enabled", true}}));
    EXPECT_EQ(settingsMapAt(section, "plain"), Json::object());
    EXPECT_EQ(settingsMapAt(section, "missing"), Json::object());
    EXPECT_EQ(settingsMapAt(Json::array(), "gateway"), Json::object());
    EXPECT_EQ(settingsMapOf(section), section);
    EXPECT_EQ(settingsMapOf(Json()), Json::object());
    EXPECT_EQ(settingsMapOf(Json::array({1})), Json::object());

    const QList<Json> accounts = settingsMapsAt(section, "accounts");
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(settingsText(accounts.at(0), "bank_name"), u"BML"_s);
    EXPECT_EQ(settingsText(accounts.at(1), "bank_name"), u"MIB"_s);
    EXPECT_TRUE(settingsMapsAt(section, "gateway").isEmpty());
    EXPECT_TRUE(settingsMapsAt(section, "none").isEmpty());
    EXPECT_TRUE(settingsMapsAt(Json(), "accounts").isEmpty());
}

TEST(SettingsFormModel, ChipEditsOfAListKeepTheOthersAndStartANoListEmpty)
{
    struct Case {
        const char *name;
        Json list;
        qsizetype removed;
        Json without;
        Json with; // with "new" added
    };
    const Case cases[] = {
        {"the middle item", Json::array({"a", "b", "c"}), 1, Json::array({"a", "c"}),
         Json::array({"a", "b", "c", "new"})},
        {"an index past the end", Json::array({"a"}), 1, Json::array({"a"}),
         Json::array({"a", "new"})},
        {"a negative index", Json::array({"a"}), -1, Json::array({"a"}), Json::array({"a", "new"})},
        {"null", Json(), 0, Json::array(), Json::array({"new"})},
        {"a map", Json{{"a", 1}}, 0, Json::array(), Json::array({"new"})},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(settingsListWithout(c.list, c.removed), c.without) << c.name;
        EXPECT_EQ(settingsListWith(c.list, u"new"_s), c.with) << c.name;
    }
}

TEST(SettingsFormModel, ChangesLayOverTheMapAndAGroupListsItsEntries)
{
    EXPECT_EQ(settingsWithChanges(Json{{"a", 1}, {"b", 2}}, Json{{"b", 3}, {"c", nullptr}}),
              (Json{{"a", 1}, {"b", 3}, {"c", nullptr}}));
    EXPECT_EQ(settingsWithChanges(Json("x"), Json{{"a", 1}}), (Json{{"a", 1}}));
    EXPECT_EQ(settingsWithChanges(Json{{"a", 1}}, Json::array({1})), (Json{{"a", 1}}));

    // In the document's order, each with its label and read-only text.
    const auto entries = settingsGroupEntries(Json{{"postal_code", 20026}, {"city", nullptr}});
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (QList<SettingsGroupEntry>{
                            {u"Postal Code"_s, settingsDisplayValue(20026)},
                            {u"City"_s, settingsDisplayValue(Json())},
                        }));
    EXPECT_FALSE(settingsGroupEntries(Json::object()));
    EXPECT_FALSE(settingsGroupEntries(Json::array({1})));
    EXPECT_FALSE(settingsGroupEntries(Json()));
}
