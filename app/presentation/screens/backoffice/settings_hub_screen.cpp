#include "presentation/screens/backoffice/settings_hub_screen.h"

#include "core/theme/app_theme.h"
#include "presentation/screens/backoffice/hub_tabs.h"
#include "presentation/widgets/common/line_icon.h"
#include "presentation/widgets/common/theme_applier.h"

#include <QtCore/QHash>
#include <QtWidgets/QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

struct PageEntry {
    QString label;
    QString screen;
    QVariantMap arguments;
};

// Sections first, then the page entries, each a sub-tab; starts on the first.
HubTabs *makeGroupTabs(const EmbeddedPageFactory &makePage, const QStringList &sections,
                       const QList<PageEntry> &pages)
{
    auto *tabs = new HubTabs;
    tabs->setObjectName(u"settingsGroupTabs"_s);
    for (const QString &section : sections) {
        tabs->addTab(adminSettingsSectionLabel(section), [makePage, section]() -> QWidget * {
            return makePage ? makePage(u"AdminSettingsPanel"_s, {{u"section"_s, section}})
                            : nullptr;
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

SettingsHubScreen::SettingsHubScreen(const EmbeddedPageFactory &makePage,
                                     const std::optional<QString> &tab, QWidget *parent)
    : QWidget(parent)
    , m_tabs(new HubTabs(this))
{
    setObjectName(u"settingsHubScreen"_s);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    auto group = [makePage](QStringList sections, QList<PageEntry> pages) {
        return [makePage, sections = std::move(sections), pages = std::move(pages)]() -> QWidget * {
            return makeGroupTabs(makePage, sections, pages);
        };
    };
    auto page = [makePage](const QString &screen, const QVariantMap &arguments) {
        return [makePage, screen, arguments]() -> QWidget * {
            return makePage ? makePage(screen, arguments) : nullptr;
        };
    };
    m_tabs->addTab(u"Store"_s, group({u"general"_s, u"seo"_s, u"redirects"_s, u"meta"_s}, {}),
                   lineIcon(LineIcon::storefront, color));
    m_tabs->addTab(
        u"Commerce"_s,
        group({u"checkout"_s, u"orders"_s, u"payment"_s, u"tax"_s, u"currencies"_s, u"shipping"_s},
              {{u"Bank Transfers"_s, u"TransferMonitorScreen"_s, {{u"asSettingsTab"_s, true}}},
               {u"Insurance"_s, u"InsuranceSettingsScreen"_s, {}}}),
        lineIcon(LineIcon::shoppingBag, color));
    m_tabs->addTab(
        u"Operations"_s,
        group({u"inventory"_s, u"aiImages"_s, u"abandonedCart"_s, u"abandonedCarts"_s}, {}),
        lineIcon(LineIcon::assignment, color));
    m_tabs->addTab(u"Customers"_s,
                   group({u"customerFields"_s, u"notifications"_s, u"notificationTypes"_s,
                          u"notificationLogs"_s},
                         {{u"Device"_s, u"NotificationSettingsScreen"_s, {}}}),
                   lineIcon(LineIcon::people, color));
    m_tabs->addTab(u"Staff & Access"_s, group({u"staff"_s}, {}),
                   lineIcon(LineIcon::adminShield, color));
    m_tabs->addTab(u"POS Devices"_s,
                   group({}, {{u"Printer"_s,
                               u"PrinterSettingsScreen"_s,
                               {{u"embedded"_s, true}, {u"receiptPrinterMode"_s, false}}},
                              {u"Scanner"_s, u"ScannerSettingsScreen"_s, {}},
                              {u"Scale"_s, u"ScaleSettingsScreen"_s, {}},
                              {u"Barcode"_s, u"BarcodeSettingsScreen"_s, {}},
                              {u"Display"_s,
                               u"CustomerDisplaySettingsScreen"_s,
                               {{u"openedFromOrder"_s, false}}}}),
                   lineIcon(LineIcon::pointOfSale, color));
    m_tabs->addTab(u"Receipt"_s, page(u"ReceiptSettingsScreen"_s, {{u"embedded"_s, true}}),
                   lineIcon(LineIcon::longReceipt, color));
    m_tabs->addTab(u"Invoice"_s, page(u"InvoiceSettingsScreen"_s, {}),
                   lineIcon(LineIcon::requestQuote, color));
    m_tabs->start(settingsHubTabIndex(tab));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tabs);
}

HubTabs *SettingsHubScreen::groupTabs(int index) const
{
    return qobject_cast<HubTabs *>(m_tabs->page(index));
}

} // namespace kelvra
