#include "features/shell/ui/show_account_menu.h"

#include <QtWidgets/QWidget>

namespace kelvra {

AccountMenu *showAccountMenu(QWidget *anchor, ProviderContainer &container,
                             AccountMenuOptions options)
{
    if (!anchor)
        return nullptr;
    auto *controller = anchor->findChild<AccountMenuController *>(
        QStringLiteral("accountMenuController"), Qt::FindDirectChildrenOnly);
    if (controller)
        controller->setOptions(std::move(options));
    else
        controller = new AccountMenuController(container, anchor, std::move(options));
    return controller->openMenu(anchor);
}

} // namespace kelvra
