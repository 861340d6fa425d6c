#include "ui_common/orders/order_details_sheet_opener.h"

namespace kelvra {

const Provider<OrderDetailsSheetOpener> orderDetailsSheetOpenerProvider(
    [](Ref &) { return OrderDetailsSheetOpener(); },
    ProviderOptions{QStringLiteral("orderDetailsSheetOpenerProvider")});

} // namespace kelvra
