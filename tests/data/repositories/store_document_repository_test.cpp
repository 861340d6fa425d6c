// The cached store document: its cache row (read, refused, written, forgotten, none without a
// key) and its three calls on the server, each read by the kind's own answer reader.

#include "data/repositories/store_document_repository.h"

#include "data/models/record_format_exception.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const QString kStoreDocumentRoute = u"/api/v1/pos/app-config/invoice-settings"_s;
const QString kStoreDocumentKey = u"store_document_test"_s;

struct TitleDocument {
    QString title;
    bool operator==(const TitleDocument &) const = default;
};

TitleDocument titleDocumentOf(const Json &json)
{
    return {json::textOf(json::member(json, "title"))};
}

// A change answers with the title alone, as the receipt settings answer with their part.
const StoreDocument<TitleDocument, QString> kTitleDocument{
    .what = u"test titles"_s,
    .cachedMustBeObject = true,
    .decode = titleDocumentOf,
    .encode =
        [](const TitleDocument &document) {
            return QString::fromUtf8(json::dump(Json{{"title", document.title.toStdString()}}));
        },
    .read = &PosApi::getInvoiceSettings,
    .update = &PosApi::updateInvoiceSettings,
    .reset = &PosApi::resetInvoiceSettings,
    .fromReadAnswer = [](const Json &answer) -> std::optional<TitleDocument> {
        const Json &data = json::member(answer, "data");
        if (data.is_null())
            return std::nullopt;
        if (!data.is_object())
            throw RecordFormatException(u"Invalid test title response"_s);
        return titleDocumentOf(data);
    },
    .fromSaveAnswer = [](const Json &answer) -> std::optional<QString> {
        const Json &title = json::member(json::member(answer, "data"), "title");
        return title.is_string() ? std::optional<QString>(json::textOf(title)) : std::nullopt;
    },
};

class StoreDocumentRepositoryTest : public RetailClientFixture {
protected:
    StoreDocumentRepository<TitleDocument, QString> documents{kTitleDocument, posApi, database,
                                                              kStoreDocumentKey};
};

template<typename T> QString storeDocumentFailure(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const RecordFormatException &e) {
        return e.message();
    } catch (...) {
        return u"another failure"_s;
    }
    return u"no failure"_s;
}

} // namespace

TEST_F(StoreDocumentRepositoryTest, TheCacheRowIsWrittenReadAndForgotten)
{
    EXPECT_EQ(await(documents.cached()), std::nullopt);
    await(documents.store(TitleDocument{u"BILL"_s}));
    EXPECT_EQ(cached(kStoreDocumentKey), R"({"title":"BILL"})");
    EXPECT_EQ(await(documents.cached()), TitleDocument{u"BILL"_s});
    await(documents.forget());
    EXPECT_EQ(cached(kStoreDocumentKey), std::nullopt);

    // No key: nothing is read or written.
    putCache(kStoreDocumentKey, Json{{"title", "kept"}});
    const StoreDocumentRepository<TitleDocument, QString> keyless{kTitleDocument, posApi, database,
                                                                  std::nullopt};
    EXPECT_EQ(await(keyless.cached()), std::nullopt);
    await(keyless.store(TitleDocument{u"lost"_s}));
    await(keyless.forget());
    EXPECT_EQ(cached(kStoreDocumentKey), R"({"title":"kept"})");
}

TEST_F(StoreDocumentRepositoryTest, ABrokenCacheRowIsRefusedByItsName)
{
    struct Case {
        const char *row;
        bool mustBeObject;
        const char *refusal; // none: accepted
    };
    const Case cases[] = {
        {"{\"title\":", false, "The saved test titles are not JSON"},
        {"{\"title\":", true, "The saved test titles are not a JSON object"},
        {"[1]", true, "The saved test titles are not a JSON object"},
        {"[1]", false, nullptr},
        {"{}", true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const QString row = QString::fromLatin1(c.row);
        if (!c.refusal) {
            EXPECT_NO_THROW(parseCachedStoreDocument(row, u"test titles"_s, c.mustBeObject));
            continue;
        }
        try {
            parseCachedStoreDocument(row, u"test titles"_s, c.mustBeObject);
            ADD_FAILURE() << "accepted";
        } catch (const RecordFormatException &e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.refusal));
        }
    }
    await(database->cacheDao().set(kStoreDocumentKey, u"[]"_s));
    EXPECT_EQ(storeDocumentFailure(documents.cached()),
              u"The saved test titles are not a JSON object"_s);
}

TEST_F(StoreDocumentRepositoryTest, ReadChangeAndResetOnTheServer)
{
    backend.onJson("GET", kStoreDocumentRoute, Json{{"data", {{"title", "INVOICE"}}}});
    EXPECT_EQ(await(documents.fetch()), TitleDocument{u"INVOICE"_s});
    // Reading does not cache: the holder decides when its copy is stored.
    EXPECT_EQ(cached(kStoreDocumentKey), std::nullopt);

    backend.onJson("GET", kStoreDocumentRoute, Json{{"data", nullptr}});
    EXPECT_EQ(await(documents.fetch()), std::nullopt);
    backend.onJson("GET", kStoreDocumentRoute, Json{{"data", "text"}});
    EXPECT_EQ(storeDocumentFailure(documents.fetch()), u"Invalid test title response"_s);

    backend.onJson("PUT", kStoreDocumentRoute, Json{{"data", {{"title", "BILL"}}}});
    EXPECT_EQ(await(documents.update(Json{{"title", "BILL"}, {"a", 1}})), u"BILL"_s);
    EXPECT_EQ(backend.lastRequest().body, R"({"title":"BILL","a":1})");

    backend.onJson("POST", kStoreDocumentRoute + u"/reset"_s, Json{{"data", Json::object()}});
    EXPECT_EQ(await(documents.reset()), std::nullopt);
    EXPECT_EQ(backend.count("POST", kStoreDocumentRoute + u"/reset"_s), 1);

    backend.onJson("PUT", kStoreDocumentRoute, Json{{"message", "Closed"}}, 500);
    EXPECT_EQ(storeDocumentFailure(documents.update(Json{{"title", "x"}})), u"another failure"_s);
}
