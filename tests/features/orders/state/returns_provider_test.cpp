// An order's return list as the order detail watches it: loaded per order, asked for again
// after an invalidation, and discarded with the store's other entries.

#include "features/orders/state/returns_provider.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/payment_proof_provider.h"
#include "support/backend_session_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using OrderReturnsValue = AsyncValue<QList<ReturnRequestModel>>;

class ReturnsProviderTest : public BackendSessionFixture {
protected:
    ReturnsProviderTest()
    {
        retail.on("GET", QStringLiteral("/api/v1/returns"),
                  [](const RecordedRequest &request, const RouteParams &) {
                      return FakeResponse::json(
                          200, Json{{"data",
                                     {{{"id", "r1"},
                                       {"return_number", "RET-1"},
                                       {"order_id", request.queryValue("order_id").toStdString()},
                                       {"status", "requested"},
                                       {"return_type", "refund"}}}}});
                  });
    }

    bool loaded(const QString &orderId)
    {
        return waitUntil([&] {
            const OrderReturnsValue &value = container.read(orderReturnsProvider(orderId));
            return value.hasValue() && !value.isLoading();
        });
    }
};

} // namespace

TEST_F(ReturnsProviderTest, LoadsEachOrdersListAndReloadsWhenInvalidated)
{
    auto subscription =
        container.listen(orderReturnsProvider(QStringLiteral("o1")),
                         [](const OrderReturnsValue *, const OrderReturnsValue &) {});
    ASSERT_TRUE(loaded(QStringLiteral("o1")));
    const QList<ReturnRequestModel> list =
        *container.read(orderReturnsProvider(QStringLiteral("o1"))).valueOrNull();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.front().orderId(), "o1");
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/returns")), 1);

    // After a status change the caller invalidates the order's list.
    container.invalidate(orderReturnsProvider(QStringLiteral("o1")));
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("GET", QStringLiteral("/api/v1/returns")) == 2; }));
    ASSERT_TRUE(loaded(QStringLiteral("o1")));

    // The clear-all of a sign-out discards the repository and the lists.
    const auto repository = container.read(returnsRepositoryProvider);
    const auto proofs = container.read(paymentProofRepositoryProvider);
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_NE(container.read(returnsRepositoryProvider), repository);
    EXPECT_NE(container.read(paymentProofRepositoryProvider), proofs);
    ASSERT_TRUE(loaded(QStringLiteral("o1")));
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/returns")), 3);
}
