#include "ui_common/orders/order_details_sheet_opener.h"

#include "foundation/state/ref.h"

namespace kelvra {
namespace {

OrderDetailsSheetShow &registeredOrderDetailsSheet()
{
    static OrderDetailsSheetShow show;
    return show;
}

} // namespace

OrderDetailsSheetRegistration::OrderDetailsSheetRegistration(OrderDetailsSheetShow show)
{
    registeredOrderDetailsSheet() = std::move(show);
}

const Provider<OrderDetailsSheetOpener> orderDetailsSheetOpenerProvider(
    [](Ref &ref) {
        const OrderDetailsSheetShow show = registeredOrderDetailsSheet();
        if (!show)
            return OrderDetailsSheetOpener();
        ProviderContainer *container = &ref.container();
        return OrderDetailsSheetOpener([container, show](QWidget *caller, const OrderModel &order) {
            show(*container, caller, order);
        });
    },
    ProviderOptions{QStringLiteral("orderDetailsSheetOpenerProvider")});

} // namespace kelvra
