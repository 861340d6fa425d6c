#include "features/shell/ui/account_menu_controller.h"

// Before any header that declares a kelvra::qHash, which would hide Qt's own from it.
#include "data/models/record_fields.h"

#include "features/navigation/state/router_provider.h"
#include "features/root/state/app_config_provider.h"
#include "features/root/state/theme_mode_provider.h"
#include "features/shell/ui/about_dialog.h"
#include "features/shell/ui/app_update_dialog.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/account_links.h"
#include "ui_common/shell/account_menu_text.h"
#include "ui_common/shell/theme_mode_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

const QString kSessionsLocation = u"/account/sessions"_s;

} // namespace

AccountMenuController::AccountMenuController(ProviderContainer &container, QWidget *context,
                                             AccountMenuOptions options)
    : QObject(context)
    , m_container(container)
    , m_context(context)
{
    setObjectName(u"accountMenuController"_s);
    setOptions(std::move(options));
}

void AccountMenuController::setOptions(AccountMenuOptions options)
{
    m_options = std::move(options);
    m_actions = m_options.actions.completedFrom(m_container);
}

AccountMenuContent AccountMenuController::menuContent() const
{
    const AuthState session = m_container.read(sessionContextProvider);
    AccountMenuContent content;
    content.staffName = accountStaffName(session);
    content.storeName = accountStoreName(session);
    content.extraItems = m_options.extraItems;
    content.themeMode = m_container.read(themeModeProvider);
    content.updateAvailable = m_container.read(appConfigProvider).updateAvailable;
    if (!m_actions.showSyncDataDialog)
        content.hidden.insert(u"sync"_s);
    if (!m_actions.showStaffSwitchDialog)
        content.hidden.insert(u"switch"_s);
    const std::shared_ptr<Router> router = m_container.read(routerProvider);
    if (!router || !m_container.read(builtScreensProvider).offers(*router, kSessionsLocation))
        content.hidden.insert(u"sessions"_s);
    return content;
}

AccountMenu *AccountMenuController::openMenu(QWidget *anchor)
{
    if (!anchor)
        return nullptr;
    auto *menu = new AccountMenu(menuContent(), anchor);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) {
        const QString value = action->data().toString();
        if (!value.isEmpty())
            m_tasks.start(handleSelection(value), u"[AccountMenu] "_s + value);
    });
    menu->popup(anchor->mapToGlobal(QPoint(0, kMenuOffset)));
    return menu;
}

QCoro::Task<> AccountMenuController::handleSelection(QString value)
{
    for (const AccountMenuItem &extra : m_options.extraItems) {
        if (extra.value == value) {
            if (m_options.onExtraSelected)
                m_options.onExtraSelected(value);
            co_return;
        }
    }
    if (value == u"sync"_s) {
        co_await syncData();
    } else if (value == u"theme"_s) {
        co_await showThemeDialog();
    } else if (value == u"sessions"_s) {
        m_container.read(routerProvider)->push(kSessionsLocation);
    } else if (value == u"admin"_s) {
        openAdminPanel();
    } else if (value == u"storefront"_s) {
        openStorefront();
    } else if (value == u"about"_s) {
        co_await showAboutDialog();
    } else if (value == u"switch"_s) {
        co_await switchStaff();
    } else if (value == u"switch_store"_s) {
        co_await handleSwitchStore();
    } else if (value == u"lock"_s) {
        co_await lockNow();
    } else if (value == u"logout"_s) {
        co_await handleLogout();
    }
}

QCoro::Task<> AccountMenuController::handleLogout()
{
    const QPointer<AccountMenuController> self(this);
    // Copies: the controller may be gone while they run.
    const auto countUnsynced = m_actions.unsyncedOfflineSaleCount;
    const auto logout = m_actions.logout;
    const std::optional<int> unsynced = co_await countUnsynced();
    if (!self || !self->m_context)
        co_return;
    const bool confirmed = co_await confirm(
        m_context, u"Logout"_s, logoutConfirmationText(unsynced), u"Logout"_s, u"Cancel"_s);
    if (!confirmed)
        co_return;
    co_await logout();
}

QCoro::Task<> AccountMenuController::handleSwitchStore()
{
    const QPointer<AccountMenuController> self(this);
    ProviderContainer &container = m_container;
    const auto switchStore = m_actions.switchStore;
    if (!m_context)
        co_return;
    const bool confirmed = co_await confirm(
        m_context, u"Switch Store"_s,
        u"Are you sure you want to switch to a different store? You will need to select a "
        u"store and enter your PIN again."_s,
        u"Switch Store"_s, u"Cancel"_s);
    if (!confirmed || !self || !self->m_context)
        co_return;
    co_await switchStore();
    if (!self || !self->m_context)
        co_return;
    const std::optional<QString> error = container.read(sessionContextProvider).errorMessage();
    if (!error || error->isEmpty()) {
        container.read(routerProvider)->go(u"/store-select"_s);
        co_return;
    }
    SnackBarOptions options;
    options.clock = container.read(clockProvider);
    SnackBar::show(self->m_context, *error, std::move(options));
}

QCoro::Task<> AccountMenuController::showThemeDialog()
{
    ProviderContainer &container = m_container;
    if (!m_context)
        co_return;
    QPointer<ThemeModeDialog> dialog =
        new ThemeModeDialog(container.read(themeModeProvider), m_context);
    co_await showModal(dialog);
    if (!dialog)
        co_return;
    const std::optional<ThemeMode> chosen = dialog->chosenMode();
    dialog->deleteLater();
    if (!chosen)
        co_return;
    const std::shared_ptr<ThemeModeNotifier> theme = container.notifier(themeModeProvider);
    co_await theme->setThemeMode(*chosen);
}

QCoro::Task<> AccountMenuController::showAboutDialog()
{
    const QPointer<AccountMenuController> self(this);
    ProviderContainer &container = m_container;
    const ExternalUrlOpener openUrl = m_actions.openUrl;
    if (!m_context)
        co_return;
    QPointer<AboutDialog> about = new AboutDialog(container, m_context);
    const int result = co_await showModal(about);
    if (about)
        about->deleteLater();
    if (result != AboutDialog::updateNowResult || !self || !self->m_context)
        co_return;
    QPointer<AppUpdateDialog> update =
        new AppUpdateDialog(container, container.read(appConfigProvider), self->m_context, openUrl);
    co_await showModal(update);
    if (update)
        update->deleteLater();
}

void AccountMenuController::openStorefront()
{
    const std::optional<StoreModel> store =
        m_container.read(sessionContextProvider).selectedStore();
    const QString text = store ? store->storefrontUrl().value_or(QString()) : QString();
    if (text.isEmpty()) {
        notify(u"Storefront URL is not available"_s);
        return;
    }
    const std::optional<QUrl> url = storefrontAddress(text);
    if (!url) {
        notify(u"Storefront URL is invalid"_s);
        return;
    }
    openAddress(*url, u"Could not open online store"_s);
}

void AccountMenuController::openAdminPanel()
{
    const std::optional<StoreModel> store =
        m_container.read(sessionContextProvider).selectedStore();
    const QString slug = store ? store->slug().value_or(QString()) : QString();
    if (slug.isEmpty()) {
        notify(u"Store not selected"_s);
        return;
    }
    const std::optional<QUrl> url =
        adminPanelAddress(slug, m_container.read(envConfigProvider).storefrontDomain);
    if (!url) {
        notify(u"Could not open admin panel"_s);
        return;
    }
    openAddress(*url, u"Could not open admin panel"_s);
}

// There is no browser view inside the application here, so the system browser is the only
// place to open it; not opening there is the final failure.
void AccountMenuController::openAddress(const QUrl &url, const QString &failureText)
{
    bool opened = false;
    try {
        opened = m_actions.openUrl && m_actions.openUrl(url);
    } catch (...) {
        opened = false;
    }
    if (!opened)
        notify(failureText);
}

void AccountMenuController::notify(const QString &text)
{
    if (!m_context)
        return;
    SnackBarOptions options;
    options.duration = 4s;
    options.floating = true;
    options.clock = m_container.read(clockProvider);
    SnackBar::show(m_context, text, std::move(options));
}

QCoro::Task<> AccountMenuController::lockNow()
{
    const auto lock = m_actions.lock;
    co_await lock();
}

QCoro::Task<> AccountMenuController::syncData()
{
    const auto showSyncDataDialog = m_actions.showSyncDataDialog;
    if (m_context && showSyncDataDialog)
        co_await showSyncDataDialog(m_context);
}

QCoro::Task<> AccountMenuController::switchStaff()
{
    const auto showStaffSwitchDialog = m_actions.showStaffSwitchDialog;
    if (m_context && showStaffSwitchDialog)
        co_await showStaffSwitchDialog(m_context); // its result is not needed here
}

} // namespace kelvra

#include "moc_account_menu_controller.cpp"
