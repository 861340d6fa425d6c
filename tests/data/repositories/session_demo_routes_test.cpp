// The demo backend's till routes read as the till reads them: a cashier opens, takes cash out
// and closes with a variance.

#include "data/api/endpoints/session_api.h"
#include "data/repositories/session_repository.h"
#include "support/demo_routes.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class SessionDemoRoutesTest : public RetailClientFixture {
protected:
    SessionDemoRoutesTest() { registerDemoSessionRoutes(backend); }
};

} // namespace

TEST_F(SessionDemoRoutesTest, OpenCashOutAndCloseWithAVariance)
{
    const auto repository = std::make_shared<SessionRepository>(
        std::make_shared<SessionApi>(client), database, [] { return true; }, clock);
    EXPECT_FALSE(await(repository->getCurrentSession()));
    const SessionModel opened = await(repository->openSession(
        std::nullopt, std::nullopt, std::nullopt, std::nullopt, Money::fromReal(150)));
    EXPECT_FALSE(SessionModel::isOfflineId(opened.id()));
    await(repository->recordCashMovement(QStringLiteral("bank"), opened.id(),
                                         QStringLiteral("cash_out"), Money::fromReal(20)));
    EXPECT_EQ(await(repository->getCurrentSession())->currentBalanceValueCents(), 13000);
    SessionClosing closing;
    closing.sessionId = opened.id();
    closing.closingBalance = Money::fromReal(129.9);
    closing.countedCash = Money::fromReal(129.9);
    const SessionModel closed = await(repository->closeSession(closing));
    EXPECT_EQ(closed.status(), QStringLiteral("closed"));
    EXPECT_EQ(closed.varianceCents(), -10);
    EXPECT_FALSE(await(repository->getCurrentSession()));
    EXPECT_EQ(await(repository->getSessionsPaginated(QStringLiteral("closed"))).total, 1);
}
