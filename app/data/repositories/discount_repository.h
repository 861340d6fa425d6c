#pragma once
// The retail backend's discount calls: the preview of a cart's automatic and code discounts,
// and the validations of a discount code and of a custom discount entered on the till. A
// refusal by the server is a result (invalid, with a reason to show); only unexpected
// failures are raised.

#include "data/api/cancel_token.h"
#include "data/models/discount_model.h"
#include "data/models/discount_preview_model.h"
#include "foundation/state/provider.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class Clock;

class DiscountRepository {
public:
    DiscountRepository(std::shared_ptr<ApiClient> client, Clock &clock);

    // POST /api/v1/discounts/preview with "channel" "pos"; `items` are the cart's preview
    // items in cart order. Raises ApiException "Invalid discount preview response" for an
    // answer without a "data" object, "Failed to preview discounts" when the request fails,
    // and the reading error for a wrongly typed answer. Cancelling `cancel` abandons the request.
    QCoro::Task<DiscountPreviewResult>
    previewDiscounts(QStringList codes, std::optional<QString> customerId, Json items,
                     bool skipAutomatic, double shippingAmount,
                     std::optional<CancelToken> cancel = std::nullopt);

    // POST /api/v1/pos/validate-discount with the code as given. 404 and 422 are refusals;
    // another failed request raises ApiException "Failed to validate discount code".
    QCoro::Task<ValidateDiscountResponse> validateCode(QString code, double subtotal);

    // POST /api/v1/pos/validate-custom-discount. 403 and 422 are refusals; another failed
    // request raises ApiException "Failed to validate custom discount".
    QCoro::Task<ValidateDiscountResponse> validateCustomDiscount(std::optional<QString> reason,
                                                                 QString type, double subtotal,
                                                                 double value);

private:
    std::shared_ptr<ApiClient> m_client;
    Clock &m_clock;
};

extern const Provider<std::shared_ptr<DiscountRepository>> discountRepositoryProvider;

} // namespace kelvra
