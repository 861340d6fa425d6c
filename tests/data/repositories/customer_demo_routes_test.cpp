// The demo backend's customers driven through the real repository, so trying a development
// build by hand meets the answers the repository expects.

#include "data/repositories/customer_repository.h"

#include "support/customer_repository_fixture.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The session step of the retail chain, reduced to a fixed demo token.
class CustomerDemoBearer : public Interceptor {
public:
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        if (request.header("Authorization").isEmpty())
            request.setHeader("Authorization", "Bearer demo");
        co_return request;
    }
};

class CustomerDemoRoutesTest : public CustomerRepositoryFixture {
protected:
    CustomerDemoRoutesTest()
    {
        registerDemoCustomerRoutes(backend);
        registerDemoLoyaltyProgrammeRoutes(backend);
        auto connection = std::make_shared<HttpConnection>(backend.baseUrl(), clock);
        connection->addInterceptor(std::make_unique<CustomerDemoBearer>());
        connection->addInterceptor(std::make_unique<ErrorInterceptor>());
        client = std::make_shared<ApiClient>(connection);
        api = std::make_shared<CustomersApi>(client);
        repository = std::make_shared<CustomerRepository>(
            api, database, [this] { return online; }, clock);
    }

    std::shared_ptr<ApiClient> client;
};

} // namespace

TEST_F(CustomerDemoRoutesTest, ListSearchCreateAndCreditWorkEndToEnd)
{
    const CustomerListResult page = await(repository->getCustomers(1, 5));
    EXPECT_EQ(page.customers.size(), 5);
    EXPECT_EQ(page.total, 68);
    EXPECT_EQ(page.lastPage, 14);
    EXPECT_EQ(page.customers[0].id(), demo::customerId(1001)) << "the hand-made ones first";
    const QList<CustomerSearchResult> hits = await(repository->searchCustomerResults("mariyam"));
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].loyaltyTierName, "Gold");

    NewCustomer customer;
    customer.firstName = QStringLiteral("Shifa");
    customer.phone = QStringLiteral("+9607709999");
    customer.address = QStringLiteral("Lot 9");
    customer.requestId = CustomerRepository::newCustomerRequestId();
    const CustomerModel created = await(repository->createCustomer(customer));
    EXPECT_FALSE(created.isOffline());
    EXPECT_EQ(created.defaultAddress()->address1(), "Lot 9");
    // The same key again answers the first result: still one customer.
    const Json replayed = await(api->createCustomer(CustomerWrite(), *customer.requestId));
    EXPECT_EQ(json::textOf(fieldOf(fieldOf(replayed, "data"), "id")), created.id());
    customer.requestId = CustomerRepository::newCustomerRequestId();
    EXPECT_THROW(await(repository->createCustomer(customer)), DuplicateCustomerException);

    const QString mariyam = demo::customerId(1001);
    EXPECT_EQ(hits[0].customer.id(), mariyam);
    const CustomerCreditSummary before = await(repository->getCreditSummary(mariyam));
    EXPECT_EQ(before.creditUsed(), 120.5);
    const QString key = CustomerRepository::newRepaymentKey();
    await(repository->recordCreditRepayment(mariyam, 20.5, "cash", std::nullopt, std::nullopt,
                                            std::nullopt, key));
    await(repository->recordCreditRepayment(mariyam, 20.5, "cash", std::nullopt, std::nullopt,
                                            std::nullopt, key));
    EXPECT_EQ(await(repository->getCreditSummary(mariyam)).creditUsed(), 100)
        << "a second tap with the dialog's key pays once";
    const CustomerCreditStatement statement =
        await(repository->getCreditStatement(mariyam, QDate(2025, 6, 1), QDate(2025, 6, 30)));
    EXPECT_EQ(statement.transactions().size(), 2);
    EXPECT_EQ(statement.closingBalance(), 100);
    EXPECT_TRUE(await(repository->downloadCreditStatementPdf(mariyam, QDate(2025, 6, 1),
                                                             QDate(2025, 6, 30)))
                    .startsWith("%PDF-1.4"));
}

TEST_F(CustomerDemoRoutesTest, ASearchHitsTierIsTheProgrammesForTheCustomersPoints)
{
    const auto tierOf = [this](const char *query) {
        const QList<CustomerSearchResult> hits =
            await(repository->searchCustomerResults(QString::fromLatin1(query)));
        EXPECT_EQ(hits.size(), 1) << query;
        return hits.value(0).loyaltyTierName;
    };
    // 6,400 points earned over three orders: the programme's Gold (Platinum is not offered).
    EXPECT_EQ(tierOf("ahmed.r@example.mv"), "Gold");
    EXPECT_EQ(tierOf("mariyam"), "Gold");
    // Many orders but no member of the programme: no tier.
    EXPECT_EQ(tierOf("+9607702053"), std::nullopt);

    // Marketing offers Platinum from 5,000 points: the search follows at once.
    await(
        client->put(QStringLiteral("/api/v1/loyalty/tiers/tier-platinum"), Json{{"active", true}}));
    EXPECT_EQ(tierOf("mariyam"), "Platinum");
}
