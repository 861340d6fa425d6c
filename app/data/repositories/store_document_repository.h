#pragma once
// One document the server keeps per store (the receipt, invoice and barcode settings): read
// from the server, changed or reset there, and kept in the cache table under one key so the
// till starts with it offline. The holders keep their state, texts and freshness rules; the
// requests, the cache row and the decoding live here once. The rows kept under one key for
// whichever store is selected are forgotten by the clear-all (steps registered beside this).

#include "data/api/endpoints/pos_api.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

// What one kind of document is: its cache row's codec and its calls on the server. Kinds are
// static definitions; a repository keeps a pointer to its kind.
template<typename Document, typename Saved = Document> struct StoreDocument {
    // What the texts call it, e.g. "receipt settings".
    QString what = {};
    // A cached row that is JSON but not an object is refused too.
    bool cachedMustBeObject = false;
    std::function<Document(const Json &)> decode = {};
    std::function<QString(const Document &)> encode = {};
    // The server's side; a document kept only on the device has none.
    QCoro::Task<Json> (PosApi::*read)() = nullptr;
    QCoro::Task<Json> (PosApi::*update)(Json) = nullptr;
    QCoro::Task<Json> (PosApi::*reset)() = nullptr;
    // The document in a read's answer, none when the answer holds none; throws on a malformed
    // answer.
    std::function<std::optional<Document>(const Json &)> fromReadAnswer = {};
    // What a change or a reset answers with, none when it holds nothing.
    std::function<std::optional<Saved>(const Json &)> fromSaveAnswer = {};
};

// The cached row's text as JSON; throws RecordFormatException ("The saved <what> are not
// JSON" / "... are not a JSON object").
Json parseCachedStoreDocument(const QString &text, const QString &what, bool mustBeObject);

template<typename Document, typename Saved = Document> class StoreDocumentRepository {
public:
    using Kind = StoreDocument<Document, Saved>;

    // No cache key: nothing is read from or written to the cache.
    StoreDocumentRepository(const Kind &kind, std::shared_ptr<PosApi> api,
                            std::shared_ptr<AppDatabase> database, std::optional<QString> cacheKey)
        : m_kind(&kind)
        , m_api(std::move(api))
        , m_database(std::move(database))
        , m_cacheKey(std::move(cacheKey))
    {}

    const std::optional<QString> &cacheKey() const { return m_cacheKey; }

    // Each call keeps what it needs in its own frame: the repository may go while it runs.

    // The cached copy; none without a key or a row. Throws on a row that cannot be decoded.
    QCoro::Task<std::optional<Document>> cached() const
    {
        if (!m_cacheKey)
            co_return std::nullopt;
        const Kind *kind = m_kind;
        auto database = m_database;
        auto reading = database->cacheDao().get(*m_cacheKey);
        const std::optional<QString> stored = co_await std::move(reading);
        if (!stored)
            co_return std::nullopt;
        co_return kind->decode(
            parseCachedStoreDocument(*stored, kind->what, kind->cachedMustBeObject));
    }

    // The server's copy; none when its answer holds none. Not cached: see store().
    QCoro::Task<std::optional<Document>> fetch() const
    {
        const Kind *kind = m_kind;
        auto api = m_api;
        auto request = (api.get()->*(kind->read))();
        const Json answer = co_await std::move(request);
        co_return kind->fromReadAnswer(answer);
    }

    // `changes` is sent as it is.
    QCoro::Task<std::optional<Saved>> update(Json changes) const
    {
        const Kind *kind = m_kind;
        auto api = m_api;
        auto request = (api.get()->*(kind->update))(std::move(changes));
        const Json answer = co_await std::move(request);
        co_return kind->fromSaveAnswer(answer);
    }

    QCoro::Task<std::optional<Saved>> reset() const
    {
        const Kind *kind = m_kind;
        auto api = m_api;
        auto request = (api.get()->*(kind->reset))();
        const Json answer = co_await std::move(request);
        co_return kind->fromSaveAnswer(answer);
    }

    // Replaces the cached row; throws when the cache cannot take it.
    QCoro::Task<> store(Document document) const
    {
        if (!m_cacheKey)
            co_return;
        auto database = m_database;
        auto writing = database->cacheDao().set(*m_cacheKey, m_kind->encode(document));
        co_await std::move(writing);
    }

    QCoro::Task<> forget() const
    {
        if (!m_cacheKey)
            co_return;
        auto database = m_database;
        auto removing = database->cacheDao().remove(*m_cacheKey);
        co_await std::move(removing);
    }

private:
    const Kind *m_kind;
    std::shared_ptr<PosApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    std::optional<QString> m_cacheKey;
};

} // namespace kelvra
