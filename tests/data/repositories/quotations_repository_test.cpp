// Quotation requests and answers over loopback: the list query in its order, the bodies each
// action sends (none, an empty object, a reason), ids as one encoded segment, the keyed
// writes, and the unwrapping of pages, statistics, conversions and activity.

#include "data/repositories/quotations_repository.h"

#include "data/api/endpoints/quotations_api.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

Json quotationRepositoryRecord(const char *id = "qt_1", const char *status = "draft")
{
    return Json{{"id", id}, {"quotation_number", "Q-1"}, {"status", status}};
}

class QuotationsRepositoryWireTest : public RetailClientFixture {
protected:
    QuotationsRepository repository{std::make_shared<QuotationsApi>(client)};
};

} // namespace

TEST_F(QuotationsRepositoryWireTest, TheListQueryKeepsItsOrderAndReadsThePage)
{
    backend.onJson("GET", "/api/v1/quotations",
                   Json{{"data", Json::array({quotationRepositoryRecord("qt_1"),
                                              quotationRepositoryRecord("qt_2", "sent")})},
                        {"meta", {{"current_page", 3}, {"last_page", 4}, {"total", 77}}}});
    const PaginatedResult<QuotationModel> page =
        await(repository.list(QuotationStatus::partiallyConverted, QStringLiteral("ab"), true, 3));
    EXPECT_EQ(backend.lastRequest().rawQuery,
              "status=partially_converted&search=ab&expiring_soon=1&per_page=25&page=3");
    ASSERT_EQ(page.data().size(), 2);
    EXPECT_EQ(page.data()[1].status(), QuotationStatus::sent);
    EXPECT_TRUE(page.meta().hasMore());
    EXPECT_EQ(page.meta().total(), 77);

    await(repository.list(std::nullopt, QString(), false, 1));
    EXPECT_EQ(backend.lastRequest().rawQuery, "per_page=25&page=1");

    backend.onJson("GET", "/api/v1/quotations", Json{{"data", Json::array({Json{{"id", 5}}})}});
    EXPECT_TRUE(failureOf(repository.list(std::nullopt, std::nullopt, false, 1)))
        << "one unreadable quotation fails the page";
}

TEST_F(QuotationsRepositoryWireTest, EachActionSendsItsOwnBody)
{
    const Json answer = Json{{"data", quotationRepositoryRecord()}};
    backend.onJson("*", "/api/v1/quotations/:id/:action", answer);
    backend.onJson("POST", "/api/v1/quotations/bulk", Json{{"data", {{"queued", 2}}}});
    const QString id = QStringLiteral("qt_1");
    struct Case {
        const char *name;
        std::function<QCoro::Task<>()> call;
        const char *path;
        QByteArray body;
        QByteArray key;
    };
    auto quiet = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    const Case cases[] = {
        {"send", [&] { return quiet(repository.send(id)); }, "/send", "", ""},
        {"submit", [&] { return quiet(repository.submitForApproval(id)); }, "/submit-for-approval",
         "", ""},
        {"regenerate", [&] { return quiet(repository.regenerateToken(id)); }, "/regenerate-token",
         "", ""},
        {"duplicate", [&] { return quiet(repository.duplicate(id, QStringLiteral("dup-1"))); },
         "/duplicate", "", "dup-1"},
        {"accept", [&] { return quiet(repository.accept(id)); }, "/accept", "{}", ""},
        {"approve", [&] { return quiet(repository.approve(id)); }, "/approve", "{}", ""},
        {"reject", [&] { return quiet(repository.rejectApproval(id)); }, "/reject-approval", "{}",
         ""},
        {"decline without a reason", [&] { return quiet(repository.decline(id, std::nullopt)); },
         "/decline", "{}", ""},
        {"decline with an empty reason", [&] { return quiet(repository.decline(id, QString())); },
         "/decline", "{}", ""},
        {"decline with a reason",
         [&] { return quiet(repository.decline(id, QStringLiteral("Too dear"))); }, "/decline",
         R"({"reason":"Too dear"})", ""},
        {"bulk decline with an empty reason",
         [&] {
             return quiet(repository.bulk(QStringLiteral("decline"), {"qt_1", "qt_2"}, QString()));
         },
         "bulk", R"({"action":"decline","ids":["qt_1","qt_2"],"reason":""})", ""},
        {"bulk send without a reason",
         [&] { return quiet(repository.bulk(QStringLiteral("send"), {"qt_1"}, std::nullopt)); },
         "bulk", R"({"action":"send","ids":["qt_1"]})", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        await(c.call());
        const RecordedRequest sent = backend.lastRequest();
        EXPECT_EQ(sent.method, "POST");
        const QString path =
            QLatin1String(c.path) == QLatin1String("bulk")
                ? QStringLiteral("/api/v1/quotations/bulk")
                : QStringLiteral("/api/v1/quotations/qt_1") + QLatin1String(c.path);
        EXPECT_EQ(sent.path, path);
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.header("idempotency-key"), c.key);
    }
}

TEST_F(QuotationsRepositoryWireTest, AnIdIsOneEncodedSegmentAndAnEmptyOneSendsNothing)
{
    backend.onJson("GET", "/api/v1/quotations/:id", Json{{"data", quotationRepositoryRecord()}});
    await(repository.get(QStringLiteral("a/b")));
    EXPECT_EQ(backend.lastRequest().rawPath, "/api/v1/quotations/a%2Fb");

    backend.clearRequests();
    EXPECT_TRUE(failureOf(repository.get(QString())));
    EXPECT_TRUE(failureOf(repository.remove(QString())));
    EXPECT_TRUE(failureOf(repository.convertToOrder(QString(), QStringLiteral("k"))));
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(QuotationsRepositoryWireTest, DeleteAndResendTakeAnEmptyAnswer)
{
    backend.on("DELETE", "/api/v1/quotations/:id", FakeResponse::empty(204));
    backend.on("POST", "/api/v1/quotations/:id/resend", FakeResponse::empty(200));
    await(repository.remove(QStringLiteral("qt_1")));
    await(repository.resend(QStringLiteral("qt_1")));
    EXPECT_EQ(backend.count("DELETE", "/api/v1/quotations/qt_1"), 1);
    EXPECT_TRUE(backend.lastRequest().body.isEmpty());
}

TEST_F(QuotationsRepositoryWireTest, StatisticsAreTheDataObjectOrTheWholeAnswer)
{
    backend.onJson("GET", "/api/v1/quotations/stats",
                   Json{{"data", {{"expiring_soon", 2}, {"pending_approval", 1}}}});
    EXPECT_EQ(await(repository.stats()), (Json{{"expiring_soon", 2}, {"pending_approval", 1}}));
    backend.onJson("GET", "/api/v1/quotations/stats", Json{{"expiring_soon", 4}});
    EXPECT_EQ(await(repository.stats()), (Json{{"expiring_soon", 4}}));
    backend.onJson("GET", "/api/v1/quotations/stats", Json{{"data", Json::array()}});
    EXPECT_TRUE(failureOf(repository.stats()));

    backend.onJson("POST", "/api/v1/quotations/bulk", Json{{"queued", 3}});
    EXPECT_EQ(await(repository.bulk(QStringLiteral("delete"), {"qt_1"}, std::nullopt)),
              (Json{{"queued", 3}}));
}

TEST_F(QuotationsRepositoryWireTest, ConversionNeedsTheQuotationAndTheOrder)
{
    const QString id = QStringLiteral("qt_1");
    struct Case {
        const char *name;
        Json data;
        std::optional<QString> orderNumber; // none: the conversion fails
    };
    const Case cases[] = {
        {"number given",
         {{"quotation", quotationRepositoryRecord("qt_1", "converted")},
          {"order", {{"id", 9}, {"order_number", "SO-1"}}}},
         QStringLiteral("SO-1")},
        {"quotation wrapped in data",
         {{"quotation", {{"data", quotationRepositoryRecord("qt_1", "converted")}}},
          {"order", {{"id", "o9"}, {"order_number", 1001}}}},
         QStringLiteral("1001")},
        {"no order number",
         {{"quotation", quotationRepositoryRecord("qt_1", "converted")}, {"order", {{"id", 9}}}},
         QString()},
        {"no order", {{"quotation", quotationRepositoryRecord("qt_1", "converted")}}, std::nullopt},
        {"unreadable quotation",
         {{"quotation", {{"id", "qt_1"}, {"status", "gone"}}}, {"order", {{"id", 9}}}},
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.onJson("POST", "/api/v1/quotations/:id/convert", Json{{"data", c.data}});
        if (c.orderNumber) {
            EXPECT_EQ(await(repository.convertToOrder(id, QStringLiteral("conv-1"))).orderNumber,
                      *c.orderNumber);
        } else {
            EXPECT_TRUE(failureOf(repository.convertToOrder(id, QStringLiteral("conv-1"))));
        }
        EXPECT_EQ(backend.lastRequest().header("idempotency-key"), "conv-1");
        EXPECT_EQ(backend.lastRequest().body, "{}");
    }
}

TEST_F(QuotationsRepositoryWireTest, UnreadableAnswersFailAndAWritesOneIsUncertain)
{
    backend.onJson("GET", "/api/v1/quotations/:id", Json{{"data", Json::array()}});
    EXPECT_TRUE(failureOf(repository.get(QStringLiteral("qt_1"))));

    backend.on("POST", "/api/v1/quotations",
               FakeResponse::raw(200, "<html>portal</html>", "text/html"));
    const std::exception_ptr portal =
        failureOf(repository.create(Json{{"items", Json::array()}}, QStringLiteral("k-1")));
    EXPECT_TRUE(isUncertainOutcome(portal)) << "the create may have happened";
    backend.onJson("POST", "/api/v1/quotations", Json{{"data", {{"id", 7}, {"status", "draft"}}}});
    EXPECT_TRUE(isUncertainOutcome(
        failureOf(repository.create(Json{{"items", Json::array()}}, QStringLiteral("k-1")))));
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), "k-1");

    backend.onJson(
        "GET", "/api/v1/quotations/:id/activity",
        Json{{"data", Json::array({Json{{"event", "sent"}}, Json{{"event", "viewed"}}})}});
    const QList<Json> entries = await(repository.activity(QStringLiteral("qt_1")));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(fieldOf(entries[1], "event"), "viewed");
    backend.onJson("GET", "/api/v1/quotations/:id/activity", Json{{"data", nullptr}});
    EXPECT_TRUE(await(repository.activity(QStringLiteral("qt_1"))).isEmpty());
    backend.onJson("GET", "/api/v1/quotations/:id/activity", Json{{"data", Json::array({"sent"})}});
    EXPECT_TRUE(failureOf(repository.activity(QStringLiteral("qt_1"))));
}
