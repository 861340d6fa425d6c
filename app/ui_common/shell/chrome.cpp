#include "ui_common/shell/chrome.h"

#include <utility>

namespace kelvra {

namespace {

ChromePieces &registeredChromePieces()
{
    static ChromePieces pieces;
    return pieces;
}

} // namespace

ChromeRegistration::ChromeRegistration(ChromePieces pieces)
{
    registeredChromePieces() = std::move(pieces);
}

ChromeRegistration::~ChromeRegistration()
{
    registeredChromePieces() = {};
}

namespace chrome {

AccountButton *accountMenuButton(ProviderContainer &container, AccountMenuButtonOptions options,
                                 QWidget *parent)
{
    const auto &make = registeredChromePieces().accountMenuButton;
    return make ? make(container, std::move(options), parent) : nullptr;
}

AccountMenu *openAccountMenu(QWidget *anchor, ProviderContainer &container,
                             AccountMenuOptions options)
{
    const auto &open = registeredChromePieces().openAccountMenu;
    return open ? open(anchor, container, std::move(options)) : nullptr;
}

QWidget *notificationBell(ProviderContainer &container, Router &router, QWidget *parent)
{
    const auto &make = registeredChromePieces().notificationBell;
    return make ? make(container, router, parent) : nullptr;
}

QWidget *forceUpdateScreen(ProviderContainer &container, AppConfigState state, QWidget *parent)
{
    const auto &make = registeredChromePieces().forceUpdateScreen;
    return make ? make(container, std::move(state), parent) : nullptr;
}

QCoro::Task<> offerUpdateIfNeeded(QWidget *parent, ProviderContainer &container)
{
    const auto offer = registeredChromePieces().offerUpdateIfNeeded;
    if (offer)
        co_await offer(parent, container);
}

void openSyncStatus(ProviderContainer &container, bool online, QWidget *parent)
{
    const auto &open = registeredChromePieces().openSyncStatus;
    if (open)
        open(container, online, parent);
}

} // namespace chrome

} // namespace kelvra
