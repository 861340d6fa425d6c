#pragma once

// The register's one way into the dialogs of a sale. The register screen, the cart panel, the
// phone cart and the scan pipeline open dialogs only through this interface, so a test can stand
// in for any of them and a control whose dialog is not offered stays hidden.

#include "features/register/state/variant_selection_form.h"
#include "features/register/state/weight_entry_controller.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;
class CartItem;

class RegisterDialogs {
public:
    enum class Dialog {
        CustomerSearch,
        VariantSelection,
        WeightEntry,
        CustomItem,
        DiscountEntry,
        PriceOverride,
        HoldCart,
        HeldOrders,
        SaveQuotation,
    };

    virtual ~RegisterDialogs() = default;

    // False for a dialog that is not built: its control is hidden, never a dead button.
    virtual bool offers(Dialog dialog) const = 0;

    // Picks or creates the customer; whoever is picked becomes the current cart's.
    virtual QCoro::Task<void> openCustomerSearch(QWidget *parent) = 0;
    virtual QCoro::Task<std::optional<VariantSelectionResult>>
    chooseVariant(QWidget *parent, ProductModel product, VariantStockLevels stock) = 0;
    virtual QCoro::Task<std::optional<WeightEntryResult>>
    enterWeight(QWidget *parent, WeightEntryProductInfo info, VariantModel variant) = 0;
    virtual QCoro::Task<void> openCustomItem(QWidget *parent) = 0;
    virtual QCoro::Task<void> openDiscountEntry(QWidget *parent) = 0;
    // True when the line's price was changed or reset.
    virtual QCoro::Task<bool> overridePrice(QWidget *parent, CartItem item) = 0;
    virtual QCoro::Task<void> holdCart(QWidget *parent) = 0;
    virtual QCoro::Task<void> openHeldOrders(QWidget *parent) = 0;
    virtual QCoro::Task<void> saveAsQuotation(QWidget *parent) = 0;
};

// The dialogs as built, over the app's container.
std::shared_ptr<RegisterDialogs> makeRegisterDialogs(ProviderContainer &container);

} // namespace kelvra
