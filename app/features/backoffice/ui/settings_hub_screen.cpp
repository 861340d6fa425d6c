#include "features/backoffice/ui/settings_hub_screen.h"

#include "features/backoffice/ui/hub_tabs.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kSettingsHubPanel = u"AdminSettingsPanel"_s;

struct PageEntry {
    QString label;
    QString screen;
    QVariantMap arguments;
};

// One tab of the hub: a page of sub-tabs (sections, then page entries), or one page.
struct SettingsHubTab {
    QString label;
    LineIcon icon;
    QStringList sections;
    QList<PageEntry> pages;
    bool group = true;
};

// The tabs in their order, the key list's order.
QList<SettingsHubTab> settingsHubTabs()
{
    return {
        {u"Store"_s, LineIcon::storefront, {u"general"_s, u"seo"_s, u"redirects"_s, u"meta"_s}, {}},
        {u"Commerce"_s,
         LineIcon::shoppingBag,
         {u"checkout"_s, u"orders"_s, u"payment"_s, u"tax"_s, u"currencies"_s, u"shipping"_s},
         {{u"Bank Transfers"_s, u"TransferMonitorScreen"_s, {{u"asSettingsTab"_s, true}}},
          {u"Insurance"_s, u"InsuranceSettingsScreen"_s, {}}}},
        {u"Operations"_s,
         LineIcon::assignment,
         {u"inventory"_s, u"aiImages"_s, u"abandonedCart"_s, u"abandonedCarts"_s},
         {}},
        {u"Customers"_s,
         LineIcon::people,
         {u"customerFields"_s, u"notifications"_s, u"notificationTypes"_s, u"notificationLogs"_s},
         {{u"Device"_s, u"NotificationSettingsScreen"_s, {}}}},
        {u"Staff & Access"_s, LineIcon::adminShield, {u"staff"_s}, {}},
        {u"POS Devices"_s,
         LineIcon::pointOfSale,
         {},
         {{u"Printer"_s,
           u"PrinterSettingsScreen"_s,
           {{u"embedded"_s, true}, {u"receiptPrinterMode"_s, false}}},
          {u"Scanner"_s, u"ScannerSettingsScreen"_s, {}},
          {u"Scale"_s, u"ScaleSettingsScreen"_s, {}},
          {u"Barcode"_s, u"BarcodeSettingsScreen"_s, {}},
          {u"Display"_s, u"CustomerDisplaySettingsScreen"_s, {{u"openedFromOrder"_s, false}}}}},
        {u"Receipt"_s,
         LineIcon::longReceipt,
         {},
         {{u"Receipt"_s, u"ReceiptSettingsScreen"_s, {{u"embedded"_s, true}}}},
         false},
        {u"Invoice"_s,
         LineIcon::requestQuote,
         {},
         {{u"Invoice"_s, u"InvoiceSettingsScreen"_s, {}}},
         false},
    };
}

// What of a tab this build has: the sections whose view the panel has (the module names them
// "AdminSettingsSection.<name>"), its built pages.
SettingsHubTab settingsHubBuiltPart(SettingsHubTab tab, const BuiltScreens &built)
{
    if (!built.contains(kSettingsHubPanel))
        tab.sections.clear();
    tab.sections.removeIf([&built](const QString &section) {
        return !built.contains(u"AdminSettingsSection."_s + section);
    });
    tab.pages.removeIf([&built](const PageEntry &entry) { return !built.contains(entry.screen); });
    return tab;
}

// Sections first, then the page entries, each a sub-tab; starts on the first.
HubTabs *makeGroupTabs(const EmbeddedPageFactory &makePage, const QStringList &sections,
                       const QList<PageEntry> &pages)
{
    auto *tabs = new HubTabs;
    tabs->setObjectName(u"settingsGroupTabs"_s);
    for (const QString &section : sections) {
        tabs->addTab(adminSettingsSectionLabel(section), [makePage, section]() -> QWidget * {
            return makePage ? makePage(kSettingsHubPanel, {{u"section"_s, section}}) : nullptr;
        });
    }
    for (const PageEntry &entry : pages) {
        tabs->addTab(entry.label, [makePage, entry]() -> QWidget * {
            return makePage ? makePage(entry.screen, entry.arguments) : nullptr;
        });
    }
    tabs->start(0);
    return tabs;
}

} // namespace

const QStringList &settingsHubKeys()
{
    static const QStringList keys{u"store"_s, u"commerce"_s, u"operations"_s, u"customers"_s,
                                  u"staff"_s, u"pos"_s,      u"receipt"_s,    u"invoice"_s};
    return keys;
}

int settingsHubTabIndex(const std::optional<QString> &key)
{
    if (!key)
        return 0;
    const qsizetype index = settingsHubKeys().indexOf(*key);
    return index < 0 ? 0 : static_cast<int>(index);
}

QString adminSettingsSectionLabel(const QString &section)
{
    static const QHash<QString, QString> labels{
        {u"general"_s, u"General"_s},
        {u"storefront"_s, u"Storefront"_s},
        {u"checkout"_s, u"Checkout"_s},
        {u"customerFields"_s, u"Fields"_s},
        {u"orders"_s, u"Orders"_s},
        {u"payment"_s, u"Payment"_s},
        {u"seo"_s, u"SEO"_s},
        {u"menu"_s, u"Menu"_s},
        {u"notifications"_s, u"Notifications"_s},
        {u"notificationTypes"_s, u"Types"_s},
        {u"notificationLogs"_s, u"Logs"_s},
        {u"abandonedCart"_s, u"Recovery"_s},
        {u"abandonedCarts"_s, u"Carts"_s},
        {u"social"_s, u"Social"_s},
        {u"meta"_s, u"Social Media"_s},
        {u"tax"_s, u"Tax"_s},
        {u"shipping"_s, u"Shipping"_s},
        {u"currencies"_s, u"Currencies"_s},
        {u"inventory"_s, u"Inventory"_s},
        {u"staff"_s, u"Staff"_s},
        {u"redirects"_s, u"Redirects"_s},
        {u"aiImages"_s, u"AI Images"_s},
        {u"posConfig"_s, u"POS Config"_s},
    };
    return labels.value(section, section);
}

SettingsHubScreen::SettingsHubScreen(const EmbeddedPageFactory &makePage, const BuiltScreens &built,
                                     const std::optional<QString> &tab, QWidget *parent)
    : QWidget(parent)
    , m_tabs(new HubTabs(this))
{
    setObjectName(u"settingsHubScreen"_s);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    for (const SettingsHubTab &full : settingsHubTabs()) {
        const SettingsHubTab shown = settingsHubBuiltPart(full, built);
        if (shown.sections.isEmpty() && shown.pages.isEmpty()) {
            m_shownIndex.append(-1);
            continue;
        }
        m_shownIndex.append(m_tabs->count());
        HubTabs::PageMaker maker;
        if (shown.group) {
            maker = [makePage, sections = shown.sections, pages = shown.pages]() -> QWidget * {
                return makeGroupTabs(makePage, sections, pages);
            };
        } else {
            maker = [makePage, page = shown.pages.front()]() -> QWidget * {
                return makePage ? makePage(page.screen, page.arguments) : nullptr;
            };
        }
        m_tabs->addTab(shown.label, std::move(maker), lineIcon(shown.icon, color));
    }
    const int wanted = settingsHubTabIndex(tab);
    m_tabs->start(std::max(0, m_shownIndex.value(wanted, -1)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
}

HubTabs *SettingsHubScreen::groupTabs(int index) const
{
    return qobject_cast<HubTabs *>(m_tabs->page(index));
}

} // namespace kelvra

#include "moc_settings_hub_screen.cpp"
