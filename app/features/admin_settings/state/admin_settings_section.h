#pragma once
// The sections of the store administration panel, in their order, with what the panel header
// shows of each and whether it saves. The text form is "AdminSettingsSection." followed by the
// value's name, as the module names the sections it has a view for.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class AdminSettingsSection {
    general,
    storefront,
    checkout,
    customerFields,
    orders,
    payment,
    seo,
    menu,
    notifications,
    notificationTypes,
    notificationLogs,
    abandonedCart,
    abandonedCarts,
    social,
    meta,
    tax,
    shipping,
    currencies,
    inventory,
    staff,
    redirects,
    aiImages,
    posConfig,
};

struct AdminSettingsSectionMeta {
    QString name; // "general"
    QString title;
    QString description;
    bool canSave = false;
};

const AdminSettingsSectionMeta &adminSettingsSectionMeta(AdminSettingsSection section);
// All 23, in order.
const QList<AdminSettingsSection> &adminSettingsSections();
// "AdminSettingsSection.general".
QString adminSettingsSectionText(AdminSettingsSection section);
// The section of a name ("general"); none for any other text.
std::optional<AdminSettingsSection> adminSettingsSectionNamed(const QString &name);
// The form fields a section may not save blank, path to the name its message gives them: the
// general section's "name" is the store name.
QHash<QString, QString> adminSettingsRequiredFields(AdminSettingsSection section);

} // namespace kelvra
