#pragma once
// A scanned code to a product and variant: the server's answer when it comes in time, else the
// device's catalogue (a barcode or SKU, then a PLU code). How long it waits for the server
// depends on whether the device already has an answer; a server given up on has its request
// cancelled. Always held by a shared_ptr: a running scan keeps the lookup alive to its end.

#include "data/api/cancel_token.h"
#include "data/models/product_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class Clock;
class LocalProductIndex;
class ProductApi;

class ProductScanLookup : public std::enable_shared_from_this<ProductScanLookup> {
public:
    // How long a scan waits for the server: briefly when the device already has an answer,
    // longer when it has none; then the server is given up (and its request cancelled).
    static constexpr std::chrono::milliseconds kWaitWithLocalMatch{800};
    static constexpr std::chrono::milliseconds kWaitWithoutLocalMatch{5000};

    // Asked at each decision (the connectivity service's combined test).
    using OnlineCheck = std::function<bool()>;
    // The server's code lookup, abandoned through the token when a scan stops waiting.
    using CodeLookup = std::function<QCoro::Task<Json>(QString code, CancelToken cancel)>;

    // Without a code lookup, ProductApi::lookupProduct is asked and runs to its end.
    ProductScanLookup(std::shared_ptr<ProductApi> api, std::shared_ptr<LocalProductIndex> index,
                      OnlineCheck isOnline, Clock &clock, CodeLookup codeLookup = {});
    ~ProductScanLookup();
    ProductScanLookup(const ProductScanLookup &) = delete;
    ProductScanLookup &operator=(const ProductScanLookup &) = delete;

    // The code lookup over a retail client, cancellable.
    static CodeLookup cancellableCodeLookup(std::shared_ptr<ApiClient> client);

    // Null when nobody knows the code; ProductLookupUnavailableException when the server
    // failed and the device has no match. The code is used as given.
    QCoro::Task<std::optional<BarcodeLookupResult>> lookup(QString code);

private:
    enum class ServerLookup { Found, NotKnown, Failed };
    struct ServerLookupAnswer {
        ServerLookup outcome = ServerLookup::Failed;
        std::optional<BarcodeLookupResult> result;
    };

    bool isOnline() const;
    QCoro::Task<ServerLookupAnswer> askServerForCode(QString code, CancelToken cancel);

    std::shared_ptr<LocalProductIndex> m_index;
    OnlineCheck m_isOnline;
    Clock &m_clock;
    CodeLookup m_codeLookup;
};

} // namespace kelvra
