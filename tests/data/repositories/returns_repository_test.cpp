// Return requests against a loopback backend: the list query, the page read and the status
// change.

#include "data/api/endpoints/returns_api.h"
#include "data/repositories/returns_repository.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

Json returnsRepoRequestJson(const char *id, const char *status)
{
    return Json{{"id", id},
                {"return_number", "RET-1"},
                {"order_id", "o 1"},
                {"status", status},
                {"return_type", "store_credit"}};
}

class ReturnsRepositoryTest : public BackendSessionFixture {
protected:
    ReturnsRepository repository{std::make_shared<ReturnsApi>(retailClient())};
};

} // namespace

TEST_F(ReturnsRepositoryTest, ListsTheFirstHundredOfOneOrder)
{
    retail.onJson("GET", QStringLiteral("/api/v1/returns"),
                  Json{{"data",
                        {returnsRepoRequestJson("r1", "approved"),
                         returnsRepoRequestJson("r2", "completed")}},
                       {"meta", {{"current_page", 1}, {"last_page", 3}, {"total", 250}}}});
    const PaginatedResult<ReturnRequestModel> page =
        await(repository.list(QStringLiteral("o 1+2")));
    ASSERT_EQ(page.data().size(), 2);
    EXPECT_EQ(page.data()[1].status(), ReturnStatus::completed);
    EXPECT_EQ(page.meta().total(), 250);

    const RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.queryValue(QStringLiteral("order_id")), "o 1+2");
    EXPECT_EQ(sent.rawQuery, "order_id=o%201%2B2&per_page=100&page=1");

    retail.onJson("GET", QStringLiteral("/api/v1/returns"), Json{{"message", "ok"}});
    const PaginatedResult<ReturnRequestModel> empty = await(repository.list(QStringLiteral("o1")));
    EXPECT_TRUE(empty.data().isEmpty());
    EXPECT_EQ(empty.meta().lastPage(), 1);
}

TEST_F(ReturnsRepositoryTest, ChangesTheStatusByItsWireTextAndReadsTheAnswer)
{
    retail.onJson("PATCH", QStringLiteral("/api/v1/returns/:id/status"),
                  Json{{"data", returnsRepoRequestJson("r/1", "cancelled")}});
    const ReturnRequestModel changed =
        await(repository.updateStatus(QStringLiteral("r/1"), ReturnStatus::cancelled));
    EXPECT_EQ(changed.status(), ReturnStatus::cancelled);
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/returns/r%2F1/status");
    EXPECT_EQ(retail.lastRequest().json(), (Json{{"status", "cancelled"}}));

    retail.onJson("PATCH", QStringLiteral("/api/v1/returns/:id/status"),
                  Json{{"data", Json::array()}});
    EXPECT_THROW(await(repository.updateStatus(QStringLiteral("r1"), ReturnStatus::approved)),
                 RecordFormatException);
    // Failed requests reach the caller as the client raised them.
    retail.onJson("PATCH", QStringLiteral("/api/v1/returns/:id/status"),
                  Json{{"message", "Not allowed"}}, 422);
    EXPECT_THROW(await(repository.updateStatus(QStringLiteral("r1"), ReturnStatus::approved)),
                 RequestFailure);
}
