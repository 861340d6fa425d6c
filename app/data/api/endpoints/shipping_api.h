#pragma once
// The retail backend's shipping calls the checkout and the new-order screen use: the store's
// zones with their rates, and the rates that apply to one destination. Failures are the
// client's; an answer without a "data" list is an empty list.

#include "data/models/shipping_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;

class ShippingApi {
public:
    explicit ShippingApi(std::shared_ptr<ApiClient> client);

    // POST "/api/v1/shipping/calculate"; "province_code" only when given and not empty.
    QCoro::Task<ShippingCalculateResult>
    calculate(QString countryCode, std::optional<QString> provinceCode, double orderTotal);
    // GET "/api/v1/shipping/zones".
    QCoro::Task<QList<ShippingZone>> listZones();
    // GET "/api/v1/shipping/zones/{id}/rates".
    QCoro::Task<QList<ShippingRate>> listZoneRates(QString zoneId);
    // Every zone with its rates fetched from the rates call, all zones at once; one failed
    // rates request fails the whole list.
    QCoro::Task<QList<ShippingZone>> listZonesWithRates();

private:
    std::shared_ptr<ApiClient> m_client;
};

// Rebuilt when the retail client is replaced.
extern const Provider<std::shared_ptr<ShippingApi>> shippingApiProvider;

} // namespace kelvra
