#include "features/admin_settings/state/admin_settings_section.h"

#include <QtCore/QHash>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

struct AdminSettingsSectionRow {
    AdminSettingsSection section;
    AdminSettingsSectionMeta meta;
};

const QList<AdminSettingsSectionRow> &adminSettingsSectionRows()
{
    using S = AdminSettingsSection;
    static const QList<AdminSettingsSectionRow> rows{
        {S::general,
         {u"general"_s, u"General Settings"_s,
          u"Store identity, contact, currency, timezone and metadata."_s, true}},
        {S::storefront,
         {u"storefront"_s, u"Online Store Setup"_s,
          u"Guided setup for domain, theme, branding and launch readiness."_s, false}},
        {S::checkout,
         {u"checkout"_s, u"Checkout Settings"_s, u"Checkout fields and custom order fields."_s,
          true}},
        {S::customerFields,
         {u"customerFields"_s, u"Customer Fields"_s,
          u"Custom fields stored on customer profiles and collected in POS."_s, true}},
        {S::orders,
         {u"orders"_s, u"Order Settings"_s, u"Order field and checkout aliases."_s, true}},
        {S::payment,
         {u"payment"_s, u"Payment Methods"_s,
          u"Stripe, BML Connect, bank transfer and COD settings."_s, true}},
        {S::seo,
         {u"seo"_s, u"SEO Settings"_s, u"SEO metadata, analytics, sitemap and robots settings."_s,
          true}},
        {S::menu,
         {u"menu"_s, u"Storefront Menu"_s, u"Storefront navigation configuration."_s, true}},
        {S::notifications,
         {u"notifications"_s, u"Notification Settings"_s,
          u"Channels, SMS provider config and notification preferences."_s, true}},
        {S::notificationTypes,
         {u"notificationTypes"_s, u"Notification Types"_s,
          u"Available notification types and supported channels."_s, false}},
        {S::notificationLogs,
         {u"notificationLogs"_s, u"Notification Logs"_s,
          u"Delivery history with status and channel filters."_s, false}},
        {S::abandonedCart,
         {u"abandonedCart"_s, u"Abandoned Cart Recovery"_s,
          u"Recovery delay, reminders and processing tools."_s, true}},
        {S::abandonedCarts,
         {u"abandonedCarts"_s, u"Abandoned Carts"_s, u"Manage currently abandoned carts."_s,
          false}},
        {S::social, {u"social"_s, u"Social Accounts"_s, u"Connected social accounts."_s, false}},
        {S::meta,
         {u"meta"_s, u"Social Media"_s, u"Facebook and Instagram accounts, pages and posts."_s,
          false}},
        {S::tax, {u"tax"_s, u"Tax Settings"_s, u"Tax behavior and rate management."_s, true}},
        {S::shipping,
         {u"shipping"_s, u"Shipping"_s, u"Shipping zones, rates and previews."_s, false}},
        {S::currencies,
         {u"currencies"_s, u"Currencies"_s, u"Global catalog and enabled store currencies."_s,
          false}},
        {S::inventory,
         {u"inventory"_s, u"Inventory Settings"_s,
          u"Inventory behavior, stock locations and low stock items."_s, true}},
        {S::staff, {u"staff"_s, u"Staff"_s, u"Staff members and current user details."_s, false}},
        {S::redirects,
         {u"redirects"_s, u"URL Redirects"_s, u"Create and manage URL redirects."_s, false}},
        {S::aiImages,
         {u"aiImages"_s, u"AI Image Generation"_s,
          u"AI image generation and default image preferences."_s, true}},
        {S::posConfig,
         {u"posConfig"_s, u"POS App Config"_s,
          u"POS feature flags, barcode, order field and receipt API config."_s, false}},
    };
    return rows;
}

} // namespace

const AdminSettingsSectionMeta &adminSettingsSectionMeta(AdminSettingsSection section)
{
    return adminSettingsSectionRows().at(static_cast<qsizetype>(section)).meta;
}

const QList<AdminSettingsSection> &adminSettingsSections()
{
    static const QList<AdminSettingsSection> sections = [] {
        QList<AdminSettingsSection> out;
        for (const AdminSettingsSectionRow &row : adminSettingsSectionRows())
            out.append(row.section);
        return out;
    }();
    return sections;
}

QString adminSettingsSectionText(AdminSettingsSection section)
{
    return u"AdminSettingsSection."_s + adminSettingsSectionMeta(section).name;
}

std::optional<AdminSettingsSection> adminSettingsSectionNamed(const QString &name)
{
    for (const AdminSettingsSectionRow &row : adminSettingsSectionRows()) {
        if (row.meta.name == name)
            return row.section;
    }
    return std::nullopt;
}

QHash<QString, QString> adminSettingsRequiredFields(AdminSettingsSection section)
{
    if (section == AdminSettingsSection::general)
        return {{QStringLiteral("name"), QStringLiteral("Store name")}};
    return {};
}

} // namespace kelvra
