#include "features/register/ui/register_dialogs.h"

#include "data/models/sale/cart_state.h"
#include "features/cart/state/cart_provider.h"
#include "features/register/state/quotation_from_cart.h"
#include "features/register/ui/custom_item_sheet.h"
#include "features/register/ui/customer_search_dialog.h"
#include "features/register/ui/discount_entry_sheet.h"
#include "features/register/ui/held_orders_sheet.h"
#include "features/register/ui/price_override_dialog.h"
#include "features/register/ui/quotation_actions.h"
#include "features/register/ui/variant_selection_sheet.h"
#include "features/register/ui/weight_entry_dialog.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"
#include "ui_common/line_icon.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>

namespace kelvra {

namespace {

class AppRegisterDialogs final : public RegisterDialogs {
public:
    explicit AppRegisterDialogs(ProviderContainer &container)
        : m_container(container)
    {}

    bool offers(Dialog dialog) const override
    {
        switch (dialog) {
        case Dialog::CustomerSearch:
            return true;

        case Dialog::VariantSelection:
            return true;

        case Dialog::WeightEntry:
            return true;

        case Dialog::CustomItem:
            return true;

        case Dialog::DiscountEntry:
            return true;

        case Dialog::PriceOverride:
            return true;

        case Dialog::HoldCart:
            return true;

        case Dialog::HeldOrders:
            return true;

        case Dialog::SaveQuotation:
            return true;
        }
        return false;
    }

    QCoro::Task<void> openCustomerSearch(QWidget *parent) override
    {
        co_await showCustomerSearchDialog(parent, m_container);
    }

    QCoro::Task<std::optional<VariantSelectionResult>>
    chooseVariant(QWidget *parent, ProductModel product, VariantStockLevels stock) override
    {
        co_return co_await showVariantSelectionDialog(parent, m_container, std::move(product),
                                                      std::move(stock));
    }

    QCoro::Task<std::optional<WeightEntryResult>>
    enterWeight(QWidget *parent, WeightEntryProductInfo info, VariantModel variant) override
    {
        co_return co_await showWeightEntryDialog(parent, m_container, std::move(info),
                                                 std::move(variant));
    }

    QCoro::Task<void> openCustomItem(QWidget *parent) override
    {
        co_await showCustomItemDialog(parent, m_container);
    }

    QCoro::Task<void> openDiscountEntry(QWidget *parent) override
    {
        co_await showDiscountEntryDialog(parent, m_container);
    }

    QCoro::Task<bool> overridePrice(QWidget *parent, CartItem item) override
    {
        co_return co_await showPriceOverrideDialog(parent, m_container, std::move(item));
    }

    QCoro::Task<void> holdCart(QWidget *parent) override
    {
        QPointer<QWidget> anchor(parent);
        const bool held = co_await showHoldCartDialog(parent, m_container);
        if (held && anchor)
            SnackBar::show(anchor, QStringLiteral("Order placed on hold"),
                           liftedSnackOptions(SnackBarTone::success, LineIcon::check));
    }

    QCoro::Task<void> openHeldOrders(QWidget *parent) override
    {
        co_await showHeldOrdersDialog(parent, m_container);
    }

    QCoro::Task<void> saveAsQuotation(QWidget *parent) override
    {
        // The panel hides the action without the right; a stale press does nothing.
        if (!mayCreateQuotation(m_container.read(sessionContextProvider)))
            co_return;
        QuotationActions actions(m_container, parent);
        co_await actions._saveCartAsQuotation(m_container.notifier(cartProvider)->state());
    }

private:
    ProviderContainer &m_container;
};

} // namespace

std::shared_ptr<RegisterDialogs> makeRegisterDialogs(ProviderContainer &container)
{
    return std::make_shared<AppRegisterDialogs>(container);
}

} // namespace kelvra
