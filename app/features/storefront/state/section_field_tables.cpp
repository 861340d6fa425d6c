// The built-in section forms as static tables of rows: the hero, the footer, the product page,
// listing and cart sections, and the basic content types; and which of them a section draws.

#include "features/storefront/state/section_form_fields.h"

#include "features/storefront/state/section_field_rows.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using namespace section_rows;

// The shown value of a select as the conditions read it: stored text, or the shown default.
QString sectionShown(const Json &settings, const char *key, const char *fallback)
{
    const Json &value = json::member(settings, key);
    return value.is_null() ? QString::fromUtf8(fallback) : json::textOf(value);
}

bool sectionBackgroundIs(const Json &s, const char *type)
{
    return sectionShown(s, "background_type", "gradient") == QLatin1String(type);
}

Json sectionOverlayFallback(const Json &settings)
{
    const Json &overlay = json::member(settings, "overlay");
    return overlay.is_boolean() && !overlay.get<bool>() ? "none" : "solid";
}

bool sectionImageBackground(const Json &s)
{
    return sectionBackgroundIs(s, "image");
}
bool sectionGradientBackground(const Json &s)
{
    return sectionBackgroundIs(s, "gradient");
}
bool sectionSolidBackground(const Json &s)
{
    return sectionBackgroundIs(s, "solid");
}

QString sectionOverlayShown(const Json &s)
{
    const Json &value = json::member(s, "overlay_type");
    return value.is_null() ? json::textOf(sectionOverlayFallback(s)) : json::textOf(value);
}
bool sectionSolidOverlay(const Json &s)
{
    return sectionImageBackground(s) && sectionOverlayShown(s) == u"solid"_s;
}
bool sectionGradientOverlay(const Json &s)
{
    return sectionImageBackground(s) && sectionOverlayShown(s) == u"gradient"_s;
}

QString sectionMobileLayout(const Json &s)
{
    return sectionShown(s, "mobile_layout", "inherit");
}
bool sectionMobileAspect(const Json &s)
{
    const QString m = sectionMobileLayout(s);
    return m == u"image-top"_s || m == u"image-bottom"_s;
}
bool sectionMobileTextColours(const Json &s)
{
    return sectionMobileAspect(s) || sectionMobileLayout(s) == u"text-only"_s;
}
bool sectionMobileFullBleed(const Json &s)
{
    return sectionMobileAspect(s) || sectionMobileLayout(s) == u"image-only"_s;
}

bool sectionTemplateBadge(const Json &s)
{
    return sectionShown(s, "automatic_discount_badge_text", "title") == u"template"_s;
}

bool sectionFeaturedNotCollection(const Json &s)
{
    return sectionShown(s, "product_source", "featured") != u"collection"_s;
}
bool sectionFeaturedCollection(const Json &s)
{
    return !sectionFeaturedNotCollection(s) || !json::member(s, "collection_id").is_null();
}

Options sectionPositions()
{
    return {{u"left top"_s, u"Top left"_s},           {u"center top"_s, u"Top center"_s},
            {u"right top"_s, u"Top right"_s},         {u"left center"_s, u"Middle left"_s},
            {u"center center"_s, u"Middle center"_s}, {u"right center"_s, u"Middle right"_s},
            {u"left bottom"_s, u"Bottom left"_s},     {u"center bottom"_s, u"Bottom center"_s},
            {u"right bottom"_s, u"Bottom right"_s}};
}

Options sectionSame(const QStringList &values)
{
    Options options;
    for (const QString &value : values)
        options.push_back({value, value});
    return options;
}

Options sectionFonts()
{
    Options options{{u"inherit"_s, u"Inherit"_s}};
    options += sectionSame({u"Inter"_s, u"Roboto"_s, u"Open Sans"_s, u"Lato"_s, u"Montserrat"_s,
                            u"Poppins"_s, u"Playfair Display"_s, u"Merriweather"_s, u"Raleway"_s,
                            u"Source Sans Pro"_s, u"Oswald"_s, u"Nunito"_s, u"PT Sans"_s,
                            u"Work Sans"_s, u"DM Sans"_s});
    return options;
}

Options sectionHeadingSizes()
{
    return {
        {u"inherit"_s, u"Inherit"_s}, {u"text-xs"_s, u"Extra small"_s}, {u"text-sm"_s, u"Small"_s},
        {u"text-base"_s, u"Base"_s},  {u"text-lg"_s, u"Large"_s},       {u"text-xl"_s, u"XL"_s},
        {u"text-2xl"_s, u"2XL"_s},    {u"text-3xl"_s, u"3XL"_s},        {u"text-4xl"_s, u"4XL"_s},
        {u"text-5xl"_s, u"5XL"_s},    {u"text-6xl"_s, u"6XL"_s},        {u"text-7xl"_s, u"7XL"_s}};
}

const Options kSectionLeftCenter{{u"left"_s, u"Left"_s}, {u"center"_s, u"Center"_s}};
const Options kSectionAlign{
    {u"left"_s, u"Left"_s}, {u"center"_s, u"Center"_s}, {u"right"_s, u"Right"_s}};

QList<SectionFieldGroup> sectionOneGroup(QList<SectionField> fields)
{
    QList<SectionFieldGroup> groups{{u"Section settings"_s, true, std::move(fields)}};
    groups.push_back(
        {u"Visibility rules"_s,
         false,
         {[] {
              SectionField f = sectionSelect(u"Customer"_s, u"customer"_s, "any",
                                             {{u"any"_s, u"All visitors"_s},
                                              {u"logged_in"_s, u"Logged-in customers"_s},
                                              {u"guest"_s, u"Guests only"_s}});
              f.parent = u"rules"_s;
              return f;
          }(),
          [] {
              SectionField f = sectionSelect(u"Stock state"_s, u"stock"_s, "any",
                                             {{u"any"_s, u"Any stock state"_s},
                                              {u"in_stock"_s, u"In stock"_s},
                                              {u"out_of_stock"_s, u"Out of stock"_s}});
              f.parent = u"rules"_s;
              return f;
          }(),
          [] {
              SectionField f = sectionRow(FieldKind::tags, u"Any matching tags"_s, u"tags_any"_s);
              f.parent = u"rules"_s;
              return f;
          }(),
          [] {
              SectionField f = sectionRow(FieldKind::tags, u"All required tags"_s, u"tags_all"_s);
              f.parent = u"rules"_s;
              return f;
          }()}});
    return groups;
}

QList<SectionField> sectionListingFields(bool collection)
{
    QList<SectionField> fields{sectionSelect(u"Desktop columns"_s, u"columns"_s,
                                             collection ? "4" : "3",
                                             {{u"2"_s, u"2 columns"_s},
                                              {u"3"_s, u"3 columns"_s},
                                              {u"4"_s, u"4 columns"_s},
                                              {u"5"_s, u"5 columns"_s}}),
                               sectionSelect(u"Mobile columns"_s, u"columns_mobile"_s, "2",
                                             {{u"1"_s, u"1 column"_s}, {u"2"_s, u"2 columns"_s}}),
                               sectionSwitch(u"Show wishlist"_s, u"show_wishlist"_s, true)};
    if (collection)
        fields.push_back(sectionSwitch(u"Show quick add"_s, u"show_quick_add"_s, true));
    fields +=
        {sectionSwitch(u"Show pagination"_s, u"show_pagination"_s, true),
         sectionSwitch(u"Hide out-of-stock products"_s, u"hide_out_of_stock"_s, false),
         sectionMode(u"Automatic discount badges"_s, u"auto_discount_badge_mode"_s),
         sectionMode(u"Discount price strikethrough"_s, u"auto_discount_strikethrough_mode"_s)};
    return fields;
}

QHash<QString, QList<SectionField>> sectionCommerceTable()
{
    QHash<QString, QList<SectionField>> t;
    t[u"product-gallery"_s] = {sectionSelect(u"Thumbnail position"_s, u"thumbnails_position"_s,
                                             "bottom",
                                             {{u"bottom"_s, u"Bottom"_s},
                                              {u"left"_s, u"Left"_s},
                                              {u"right"_s, u"Right"_s},
                                              {u"hidden"_s, u"Hidden"_s}}),
                               sectionSelect(u"Image aspect"_s, u"aspect"_s, "",
                                             {{u""_s, u"Theme default"_s},
                                              {u"square"_s, u"Square"_s},
                                              {u"portrait"_s, u"Portrait"_s},
                                              {u"landscape"_s, u"Landscape"_s},
                                              {u"natural"_s, u"Natural"_s}}),
                               sectionSwitch(u"Show thumbnails"_s, u"show_thumbnails"_s, true),
                               sectionSwitch(u"Enable image zoom"_s, u"enable_zoom"_s, false)};
    t[u"product-variants"_s] = {
        sectionSelect(u"Color options"_s, u"color_style"_s, "swatch",
                      {{u"swatch"_s, u"Swatches"_s},
                       {u"pill"_s, u"Pills"_s},
                       {u"dropdown"_s, u"Dropdown"_s}}),
        sectionSelect(u"Size options"_s, u"size_style"_s, "pill",
                      {{u"pill"_s, u"Pills"_s}, {u"dropdown"_s, u"Dropdown"_s}}),
        sectionSwitch(u"Fallback variant dropdown"_s, u"fallback_dropdown"_s, true)};
    t[u"product-price"_s] = {
        sectionSwitch(u"Show compare-at price"_s, u"show_compare_at"_s, true),
        sectionSwitch(u"Show savings badge"_s, u"show_savings_badge"_s, false),
        sectionText(u"Savings label"_s, u"savings_label"_s, 1, "Save"),
        sectionSwitch(u"Show automatic discount badge"_s, u"show_automatic_discount_badge"_s,
                      false),
        sectionSwitch(u"Strike through price for automatic discounts"_s,
                      u"show_auto_discount_strikethrough"_s, false),
        sectionSelect(u"Discount badge style"_s, u"automatic_discount_badge_style"_s, "pill",
                      {{u"pill"_s, u"Pill"_s}, {u"tag"_s, u"Tag"_s}, {u"ribbon"_s, u"Ribbon"_s}}),
        sectionSelect(u"Discount badge text"_s, u"automatic_discount_badge_text"_s, "title",
                      {{u"title"_s, u"Discount title"_s},
                       {u"amount"_s, u"Amount"_s},
                       {u"percent"_s, u"Percentage"_s},
                       {u"template"_s, u"Custom template"_s}}),
        sectionWhen(sectionText(u"Badge template"_s, u"automatic_discount_badge_template"_s, 1,
                                "{title} {percent}"),
                    sectionTemplateBadge)};
    t[u"product-buy-buttons"_s] = {
        sectionText(u"Add to cart label"_s, u"add_to_cart_label"_s, 1, "Add to Cart"),
        sectionText(u"Buy now label"_s, u"buy_now_label"_s, 1, "Buy it now"),
        sectionSwitch(u"Show buy now"_s, u"show_buy_now"_s, true),
        sectionSwitch(u"Show wishlist"_s, u"show_wishlist"_s, true)};
    t[u"product-stock"_s] = {sectionSwitch(u"Show when in stock"_s, u"show_when_in_stock"_s, true),
                             sectionText(u"Low stock message"_s, u"low_stock_message"_s, 1,
                                         "Only {qty} left in stock \u2014 order soon!")};
    t[u"product-title"_s] = {sectionSelect(
        u"Heading size"_s, u"heading_size"_s, "3xl",
        {{u"xl"_s, u"XL"_s}, {u"2xl"_s, u"2XL"_s}, {u"3xl"_s, u"3XL"_s}, {u"4xl"_s, u"4XL"_s}})};
    t[u"product-rating"_s] = {
        sectionSwitch(u"Show review count"_s, u"show_count"_s, true),
        sectionSwitch(u"Link to reviews"_s, u"link_to_reviews"_s, true),
        sectionSwitch(u"Hide when there are no reviews"_s, u"hide_when_no_reviews"_s, true)};
    t[u"product-vendor"_s] = {sectionSwitch(u"Link to vendor"_s, u"link_to_vendor"_s, true),
                              sectionSelect(u"Text transform"_s, u"transform"_s, "none",
                                            {{u"none"_s, u"None"_s},
                                             {u"uppercase"_s, u"Uppercase"_s},
                                             {u"capitalize"_s, u"Capitalize"_s}})};
    t[u"product-related"_s] = {
        sectionSelect(u"Product source"_s, u"source"_s, "same_collection",
                      {{u"same_collection"_s, u"Same collection"_s},
                       {u"same_tags"_s, u"Matching tags"_s},
                       {u"manual"_s, u"Manual selection (browser editor)"_s}}),
        sectionNumber(u"Products to show"_s, u"limit"_s),
        sectionSwitch(u"Hide out-of-stock products"_s, u"hide_out_of_stock"_s, false)};
    t[u"product-reviews"_s] = {
        sectionSwitch(u"Allow customers to write reviews"_s, u"allow_writing"_s, true)};
    t[u"products-grid"_s] = sectionListingFields(false);
    t[u"collection-products"_s] = sectionListingFields(true);
    t[u"products-header"_s] = {
        sectionText(u"Heading"_s, u"heading"_s, 1, "All Products"),
        sectionSelect(u"Alignment"_s, u"alignment"_s, "left", kSectionLeftCenter),
        sectionSwitch(u"Show product count"_s, u"show_count"_s, true),
        sectionSwitch(u"Show sorting"_s, u"show_sort"_s, true)};
    t[u"products-filters"_s] = {
        sectionText(u"Heading"_s, u"heading"_s, 1, "Filters"),
        sectionSwitch(u"Show price filter"_s, u"show_price"_s, true),
        sectionSwitch(u"Show vendors"_s, u"show_vendors"_s, true),
        sectionSwitch(u"Show product types"_s, u"show_types"_s, true),
        sectionSwitch(u"Show availability"_s, u"show_availability"_s, true),
        sectionSwitch(u"Collapsed by default"_s, u"collapsed_by_default"_s, false)};
    t[u"collection-header"_s] = {
        sectionSwitch(u"Show collection image"_s, u"show_image"_s, true),
        sectionSwitch(u"Show description"_s, u"show_description"_s, true),
        sectionSelect(
            u"Header height"_s, u"height"_s, "medium",
            {{u"small"_s, u"Small"_s}, {u"medium"_s, u"Medium"_s}, {u"large"_s, u"Large"_s}}),
        sectionRow(FieldKind::slider, u"Overlay opacity"_s, u"overlay_opacity"_s, 40)};
    t[u"collections-grid"_s] = {
        sectionSelect(
            u"Columns"_s, u"columns"_s, "3",
            {{u"2"_s, u"2 columns"_s}, {u"3"_s, u"3 columns"_s}, {u"4"_s, u"4 columns"_s}}),
        sectionSwitch(u"Show subcategories"_s, u"show_subcategories"_s, true),
        sectionNumber(u"Subcategories to show"_s, u"subcategory_limit"_s),
        sectionSwitch(u"Show product count"_s, u"show_product_count"_s, true),
        sectionSwitch(u"Show pagination"_s, u"show_pagination"_s, true)};
    t[u"collections-header"_s] = {
        sectionText(u"Heading"_s, u"heading"_s, 1, "Collections"),
        sectionSelect(u"Alignment"_s, u"alignment"_s, "left", kSectionLeftCenter)};
    const QList<SectionField> empty{
        sectionText(u"Heading"_s, u"heading"_s, 1, "Nothing found"),
        sectionText(u"Message"_s, u"message"_s, 1, "Try adjusting your selection.")};
    t[u"products-empty-state"_s] = empty;
    t[u"collection-empty-state"_s] = empty;
    t[u"collections-empty-state"_s] = empty;
    t[u"cart-items"_s] = {sectionSwitch(u"Show product thumbnails"_s, u"show_thumbnail"_s, true),
                          sectionSwitch(u"Show remove button"_s, u"show_remove_button"_s, true)};
    t[u"cart-summary"_s] = {
        sectionSwitch(u"Show subtotal"_s, u"show_subtotal"_s, true),
        sectionSwitch(u"Show automatic discounts"_s, u"show_automatic_discounts"_s, true),
        sectionSelect(
            u"Discount display"_s, u"discounts_display_style"_s, "per_discount",
            {{u"per_discount"_s, u"Show each discount"_s}, {u"aggregated"_s, u"Combined total"_s}}),
        sectionText(u"Discounts label"_s, u"discounts_label"_s, 1, "Discounts"),
        sectionSwitch(u"Show total"_s, u"show_total"_s, true),
        sectionSwitch(u"Show tax note"_s, u"show_tax_note"_s, true),
        sectionText(u"Tax note"_s, u"tax_note"_s, 1, "Shipping and taxes calculated at checkout"),
        sectionText(u"Checkout button label"_s, u"checkout_label"_s, 1, "Proceed to Checkout"),
        sectionText(u"Continue shopping label"_s, u"continue_label"_s, 1, "Continue Shopping")};
    t[u"cart-header"_s] = {sectionText(u"Heading"_s, u"heading"_s, 1, "Your Cart"),
                           sectionSwitch(u"Show item count"_s, u"show_count"_s, true)};
    t[u"cart-promo"_s] = {sectionText(u"Heading"_s, u"heading"_s, 1, "Promo code"),
                          sectionText(u"Input placeholder"_s, u"placeholder"_s, 1, "Enter code"),
                          sectionText(u"Apply button label"_s, u"button_label"_s, 1, "Apply")};
    t[u"cart-empty-state"_s] = {
        sectionText(u"Heading"_s, u"heading"_s, 1, "Your cart is empty"),
        sectionText(u"Message"_s, u"message"_s, 1, "Start shopping to add items."),
        sectionText(u"Button label"_s, u"button_text"_s, 1, "Continue Shopping"),
        sectionText(u"Button link"_s, u"button_link"_s, 1, "/products")};
    return t;
}

QHash<QString, QList<SectionFieldGroup>> sectionBasicTable()
{
    const SectionField background =
        sectionColour(u"Background color"_s, u"background_color"_s, "#0f172a");
    const SectionField textColour = sectionColour(u"Text color"_s, u"text_color"_s, "#ffffff");
    const SectionField align =
        sectionSelect(u"Text alignment"_s, u"text_alignment"_s, "center", kSectionAlign);
    const SectionField height = sectionSelect(u"Height"_s, u"height"_s, "medium",
                                              {{u"small"_s, u"Small"_s},
                                               {u"medium"_s, u"Medium"_s},
                                               {u"large"_s, u"Large"_s},
                                               {u"full"_s, u"Full screen"_s}});
    const SectionField supporting3 = sectionText(u"Supporting text"_s, u"subheading"_s, 3);
    QHash<QString, QList<SectionFieldGroup>> t;
    const auto plain = [](QList<SectionField> fields) {
        return QList<SectionFieldGroup>{{QString(), true, std::move(fields)}};
    };
    t[u"banner"_s] = plain({sectionText(u"Heading"_s, u"heading"_s), supporting3,
                            sectionText(u"Button label"_s, u"button_text"_s),
                            sectionText(u"Button link"_s, u"button_link"_s), background, textColour,
                            align, height});
    t[u"page-header"_s] = plain(
        {sectionText(u"Title"_s, u"title"_s), supporting3, background, textColour, align, height});
    SectionField count = sectionText(u"Products to show"_s, u"products_count"_s, 1, 8);
    count.kind = FieldKind::number;
    count.numberFallback = 8;
    SectionField columns = sectionSelect(u"Columns"_s, u"columns"_s, "4",
                                         sectionSame({u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    columns.storesNumber = true;
    t[u"featured-products"_s] =
        plain({sectionText(u"Heading"_s, u"heading"_s),
               sectionText(u"Supporting text"_s, u"subheading"_s),
               sectionSelect(u"Product source"_s, u"product_source"_s, "featured",
                             {{u"featured"_s, u"Featured products"_s},
                              {u"latest"_s, u"Latest products"_s},
                              {u"bestselling"_s, u"Best sellers"_s},
                              {u"collection"_s, u"Collection"_s}}),
               sectionWhen(
                   sectionNote(FieldKind::note,
                               u"Collection can be selected when Product source is Collection."_s),
                   sectionFeaturedNotCollection),
               sectionNote(FieldKind::caption, u"Collection"_s),
               sectionWhen(sectionRow(FieldKind::collection, u"Collection"_s, u"collection_id"_s),
                           sectionFeaturedCollection),
               count, columns,
               sectionSwitch(u"Hide out-of-stock products"_s, u"hide_out_of_stock"_s, false)});
    t[u"rich-text"_s] = plain({sectionText(u"Heading"_s, u"heading"_s), [] {
                                   SectionField f = sectionText(u"Content"_s, u"content"_s, 6);
                                   f.alsoReads = u"text"_s;
                                   return f;
                               }()});
    t[u"image-with-text"_s] = plain({sectionText(u"Heading"_s, u"heading"_s), [] {
                                         SectionField f = sectionText(u"Content"_s, u"text"_s, 6);
                                         f.alsoReads = u"content"_s;
                                         return f;
                                     }()});
    t[u"newsletter"_s] = plain({sectionText(u"Heading"_s, u"heading"_s),
                                sectionText(u"Supporting text"_s, u"subheading"_s),
                                sectionText(u"Button label"_s, u"button_text"_s)});
    return t;
}

} // namespace

SectionFormSource sectionFormSource(const QString &type, bool schemaFieldsEmpty, bool settingsEmpty)
{
    if (!schemaFieldsEmpty)
        return SectionFormSource::schema;
    if (type == u"hero"_s)
        return SectionFormSource::hero;
    if (type == u"footer"_s)
        return SectionFormSource::footer;
    if (!sectionFormCommerceFields(type).isEmpty())
        return SectionFormSource::commerce;
    if (!settingsEmpty)
        return SectionFormSource::inferred;
    return SectionFormSource::basic;
}

SectionFormSource sectionFormSource(const SectionFormCopy &copy, const Json &schemaFields)
{
    return sectionFormSource(copy.type, !schemaFields.is_array() || schemaFields.empty(),
                             copy.settings.empty());
}

const QList<SectionFieldGroup> &sectionFormGroups(SectionFormSource source, const QString &type)
{
    static const QList<SectionFieldGroup> none;
    switch (source) {
    case SectionFormSource::hero:
        return sectionFormHeroFields();
    case SectionFormSource::footer:
        return sectionFormFooterFields();
    case SectionFormSource::commerce:
        return sectionFormCommerceFields(type);
    case SectionFormSource::basic:
        return sectionFormBasicFields(type);
    case SectionFormSource::schema:
    case SectionFormSource::inferred:
        break;
    }
    return none;
}

const QList<SectionField> &sectionFormTypographyOverrideFields()
{
    static const QList<SectionField> fields = [] {
        const Options weights{{u"inherit"_s, u"Inherit"_s},       {u"100"_s, u"Thin (100)"_s},
                              {u"200"_s, u"Extra light (200)"_s}, {u"300"_s, u"Light (300)"_s},
                              {u"400"_s, u"Regular (400)"_s},     {u"500"_s, u"Medium (500)"_s},
                              {u"600"_s, u"Semi bold (600)"_s},   {u"700"_s, u"Bold (700)"_s},
                              {u"800"_s, u"Extra bold (800)"_s},  {u"900"_s, u"Black (900)"_s}};
        const Options styles{
            {u"inherit"_s, u"Inherit"_s}, {u"normal"_s, u"Normal"_s}, {u"italic"_s, u"Italic"_s}};
        const Options heading = sectionHeadingSizes();
        const Options body = heading.mid(0, 7);
        const Options lines{{u"inherit"_s, u"Inherit"_s},
                            {u"1"_s, u"1.0"_s},
                            {u"1.25"_s, u"1.25"_s},
                            {u"1.375"_s, u"1.375"_s},
                            {u"1.5"_s, u"1.5"_s},
                            {u"1.625"_s, u"1.625"_s},
                            {u"2"_s, u"2.0"_s}};
        QList<SectionField> rows{
            sectionNote(FieldKind::intro, u"Optional overrides"_s,
                        u"Leave fields on Inherit to use the theme typography settings."_s)};
        const auto pair = [&rows](const QString &what, const QString &key, const Options &a,
                                  const Options &b) {
            rows << sectionPaired(
                        sectionSelect(u"Heading "_s + what, u"heading_"_s + key, "inherit", a))
                 << sectionSelect(u"Body "_s + what, u"body_"_s + key, "inherit", b);
        };
        pair(u"font"_s, u"font"_s, sectionFonts(), sectionFonts());
        pair(u"weight"_s, u"weight"_s, weights, weights);
        pair(u"style"_s, u"style"_s, styles, styles);
        pair(u"size"_s, u"size"_s, heading, body);
        pair(u"line height"_s, u"line_height"_s, lines, lines);
        return rows;
    }();
    return fields;
}

const QList<SectionFieldGroup> &sectionFormHeroFields()
{
    static const QList<SectionFieldGroup> groups = [] {
        SectionField overlayType =
            sectionWhen(sectionSelect(u"Overlay type"_s, u"overlay_type"_s, "solid",
                                      {{u"none"_s, u"None"_s},
                                       {u"solid"_s, u"Solid color"_s},
                                       {u"gradient"_s, u"Gradient"_s}}),
                        sectionImageBackground);
        overlayType.fallbackOf = sectionOverlayFallback;
        SectionField fullBleed =
            sectionWhen(sectionSwitch(u"Full-bleed mobile image"_s, u"mobile_full_bleed"_s, true),
                        sectionMobileFullBleed);
        fullBleed.subtitle = u"Image touches the edges of the screen."_s;
        const Options inheritPositions =
            Options{{u"inherit"_s, u"Same as desktop"_s}} + sectionPositions();
        QList<SectionField> background{
            sectionSelect(u"Background type"_s, u"background_type"_s, "gradient",
                          {{u"solid"_s, u"Solid color"_s},
                           {u"gradient"_s, u"Gradient"_s},
                           {u"image"_s, u"Image"_s}}),
            sectionWhen(sectionColour(u"Background color"_s, u"background_color"_s, "#0f172a"),
                        sectionSolidBackground),
            sectionWhen(sectionPaired(sectionColour(u"Fallback gradient start"_s,
                                                    u"gradient_from"_s, "#16a34a")),
                        sectionGradientBackground),
            sectionWhen(sectionColour(u"Fallback gradient end"_s, u"gradient_to"_s, "#0ea5e9"),
                        sectionGradientBackground),
            sectionWhen(sectionRow(FieldKind::gradient, u"Custom gradient"_s, u"gradient"_s),
                        sectionGradientBackground),
            sectionWhen(sectionRow(FieldKind::image, u"Background image"_s, u"background_image"_s),
                        sectionImageBackground),
            sectionWhen(sectionSelect(u"Image focal point"_s, u"background_position"_s,
                                      "center center", sectionPositions()),
                        sectionImageBackground),
            overlayType,
            sectionWhen(
                sectionPaired(sectionColour(u"Overlay color"_s, u"overlay_color"_s, "#000000")),
                sectionSolidOverlay),
            sectionWhen(
                sectionRow(FieldKind::slider, u"Overlay opacity"_s, u"overlay_opacity"_s, 50),
                sectionSolidOverlay),
            sectionWhen(
                sectionRow(FieldKind::gradient, u"Overlay gradient"_s, u"overlay_gradient"_s),
                sectionGradientOverlay)};
        // The overlay gradient's stops carry an opacity; the background's do not.
        background.back().stopOpacity = true;
        return QList<SectionFieldGroup>{
            {u"Content"_s,
             true,
             {sectionText(u"Heading"_s, u"heading"_s),
              sectionText(u"Subheading"_s, u"subheading"_s, 3),
              sectionPaired(sectionText(u"Button text"_s, u"button_text"_s)),
              sectionText(u"Button link"_s, u"button_link"_s),
              sectionSelect(u"Text alignment"_s, u"text_alignment"_s, "center", kSectionAlign)}},
            {u"Background"_s, true, background},
            {u"Style"_s,
             true,
             {sectionColour(u"Text color"_s, u"text_color"_s, "#ffffff"),
              sectionPaired(sectionSelect(u"Section height"_s, u"height"_s, "medium",
                                          {{u"small"_s, u"Small (40vh)"_s},
                                           {u"medium"_s, u"Medium (60vh)"_s},
                                           {u"large"_s, u"Large (80vh)"_s},
                                           {u"full"_s, u"Full screen (100vh)"_s}})),
              sectionSelect(
                  u"Vertical position"_s, u"vertical_alignment"_s, "middle",
                  {{u"top"_s, u"Top"_s}, {u"middle"_s, u"Middle"_s}, {u"bottom"_s, u"Bottom"_s}})}},
            {u"Mobile"_s,
             true,
             {sectionSelect(u"Mobile layout"_s, u"mobile_layout"_s, "inherit",
                            {{u"inherit"_s, u"Same as desktop"_s},
                             {u"image-top"_s, u"Image on top, text below"_s},
                             {u"image-bottom"_s, u"Text on top, image below"_s},
                             {u"text-only"_s, u"Text only"_s},
                             {u"image-only"_s, u"Image only"_s}}),
              sectionPaired(sectionSelect(u"Mobile height"_s, u"mobile_height"_s, "inherit",
                                          {{u"inherit"_s, u"Same as desktop"_s},
                                           {u"auto"_s, u"Auto (fit content)"_s},
                                           {u"small"_s, u"Small (40vh)"_s},
                                           {u"medium"_s, u"Medium (60vh)"_s},
                                           {u"large"_s, u"Large (80vh)"_s},
                                           {u"full"_s, u"Full screen (100vh)"_s}})),
              sectionSelect(u"Mobile text alignment"_s, u"mobile_text_alignment"_s, "inherit",
                            Options{{u"inherit"_s, u"Same as desktop"_s}} + kSectionAlign),
              sectionWhen(sectionSelect(u"Mobile image aspect ratio"_s, u"mobile_image_aspect"_s,
                                        "portrait",
                                        {{u"square"_s, u"Square (1:1)"_s},
                                         {u"portrait"_s, u"Portrait (3:4)"_s},
                                         {u"landscape"_s, u"Landscape (4:3)"_s},
                                         {u"wide"_s, u"Wide (16:9)"_s},
                                         {u"tall"_s, u"Tall (4:5)"_s}}),
                          sectionMobileAspect),
              sectionWhen(sectionPaired(sectionColour(u"Mobile text color"_s,
                                                      u"mobile_text_color"_s, "#ffffff")),
                          sectionMobileTextColours),
              sectionWhen(
                  sectionColour(u"Mobile text background"_s, u"mobile_text_bg_color"_s, "#000000"),
                  sectionMobileTextColours),
              fullBleed,
              sectionSelect(u"Mobile image focal point"_s, u"mobile_background_position"_s,
                            "inherit", inheritPositions)}},
            {u"Typography overrides"_s, false, sectionFormTypographyOverrideFields()}};
    }();
    return groups;
}

const QList<SectionFieldGroup> &sectionFormFooterFields()
{
    static const QList<SectionFieldGroup> groups{
        {u"Appearance"_s,
         true,
         {sectionSwitch(u"Show newsletter"_s, u"show_newsletter"_s, true),
          sectionSwitch(u"Show social icons"_s, u"show_social"_s, true),
          sectionSwitch(u"Show payment icons"_s, u"show_payment_icons"_s, true)}},
        {u"Content and colors"_s,
         true,
         {sectionText(u"Copyright text"_s, u"copyright"_s),
          sectionPaired(sectionColour(u"Background color"_s, u"background_color"_s, "#1f2937")),
          sectionColour(u"Text color"_s, u"text_color"_s, "#ffffff")}},
        {u"Link columns"_s,
         true,
         {sectionRow(FieldKind::footerColumns, u"Link columns"_s, QString())}}};
    return groups;
}

const QList<SectionFieldGroup> &sectionFormCommerceFields(const QString &type)
{
    static const QHash<QString, QList<SectionFieldGroup>> groups = [] {
        QHash<QString, QList<SectionFieldGroup>> all;
        const auto table = sectionCommerceTable();
        for (auto it = table.begin(); it != table.end(); ++it)
            all.insert(it.key(), sectionOneGroup(it.value()));
        return all;
    }();
    static const QList<SectionFieldGroup> none;
    const auto found = groups.constFind(type);
    return found == groups.constEnd() ? none : *found;
}

const QList<SectionFieldGroup> &sectionFormBasicFields(const QString &type)
{
    static const QHash<QString, QList<SectionFieldGroup>> groups = sectionBasicTable();
    static const QList<SectionFieldGroup> intro{
        {QString(),
         true,
         {sectionNote(FieldKind::intro, u"Basic settings"_s,
                      u"Name, visibility, order, and animation are available here. Use the browser "
                      u"editor for advanced settings on this section type."_s)}}};
    const auto found = groups.constFind(type);
    return found == groups.constEnd() ? intro : *found;
}

} // namespace kelvra
