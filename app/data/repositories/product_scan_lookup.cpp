#include "data/repositories/product_scan_lookup.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/product_api.h"
#include "data/api/request_failure.h"
#include "data/repositories/local_product_index.h"
#include "data/repositories/product_lookup_unavailable_exception.h"
#include "foundation/constants/api_constants.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock.h"

namespace kelvra {

ProductScanLookup::ProductScanLookup(std::shared_ptr<ProductApi> api,
                                     std::shared_ptr<LocalProductIndex> index, OnlineCheck isOnline,
                                     Clock &clock, CodeLookup codeLookup)
    : m_index(std::move(index))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
    , m_codeLookup(std::move(codeLookup))
{
    if (!m_codeLookup) {
        m_codeLookup = [api = std::move(api)](QString code, CancelToken) {
            return api->lookupProduct(code);
        };
    }
}

ProductScanLookup::~ProductScanLookup() = default;

ProductScanLookup::CodeLookup
ProductScanLookup::cancellableCodeLookup(std::shared_ptr<ApiClient> client)
{
    return [client](QString code, CancelToken cancel) -> QCoro::Task<Json> {
        auto request = client->get(ApiConstants::productLookup(code), {}, RequestOptions(), cancel);
        const HttpResponse response = co_await std::move(request);
        if (!response.body.is_object())
            throw FormatException(QStringLiteral("Lookup answer is not a JSON object"));
        co_return response.body;
    };
}

bool ProductScanLookup::isOnline() const
{
    return m_isOnline && m_isOnline();
}

QCoro::Task<ProductScanLookup::ServerLookupAnswer>
ProductScanLookup::askServerForCode(QString code, CancelToken cancel)
{
    // Runs on by itself once the scan has gone on without it, so it holds what it uses.
    const CodeLookup lookup = m_codeLookup;
    ServerLookupAnswer answer;
    try {
        auto request = lookup(code, cancel);
        const Json body = co_await std::move(request);
        const Json &data = json::member(body, "data");
        if (data.is_object()) {
            answer.result = BarcodeLookupResult::fromJson(data);
            answer.outcome = ServerLookup::Found;
        } else if (data.is_null()) {
            answer.outcome = ServerLookup::NotKnown;
        }
    } catch (const RequestFailure &failure) {
        if (failure.response() && failure.response()->statusCode == 404)
            answer.outcome = ServerLookup::NotKnown;
    } catch (...) {
        answer.outcome = ServerLookup::Failed;
    }
    co_return answer;
}

QCoro::Task<std::optional<BarcodeLookupResult>> ProductScanLookup::lookup(QString code)
{
    auto self = shared_from_this();
    // Memory once loaded, the copy's code index before.
    auto stored = m_index->lookupCodeAnyForm(code);
    const std::optional<BarcodeLookupResult> local = co_await std::move(stored);

    bool askServer = isOnline();
    if (askServer) {
        // A code that cannot be one path segment ("", ".", "..") is the device's to answer.
        try {
            (void)ApiConstants::productLookup(code);
        } catch (const InvalidPathArgument &) {
            askServer = false;
        }
    }
    if (!askServer)
        co_return local;

    CancelToken cancel;
    const std::chrono::milliseconds limit = local ? kWaitWithLocalMatch : kWaitWithoutLocalMatch;
    auto waited = firstWithin(m_clock, limit, askServerForCode(code, cancel),
                              QStringLiteral("[ProductRepository] scan lookup"));
    const std::optional<ServerLookupAnswer> answer = co_await std::move(waited);
    if (!answer) {
        // Out of time: the request is abandoned, and counts as a failed server.
        cancel.cancel();
        if (local)
            co_return local;
        throw ProductLookupUnavailableException();
    }
    if (answer->outcome == ServerLookup::Found)
        co_return answer->result;
    // Memory may have moved on while the server was asked.
    auto again = m_index->lookupCodeAnyForm(code);
    const std::optional<BarcodeLookupResult> now = co_await std::move(again);
    if (now)
        co_return now;
    if (answer->outcome == ServerLookup::Failed)
        throw ProductLookupUnavailableException();
    co_return std::nullopt;
}

} // namespace kelvra
