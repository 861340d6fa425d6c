// The customer page's controller while the customer is written elsewhere, against the demo
// backend on loopback: every save and address change shows the record the server answered,
// and every save and repayment reads the credit account again, with no refresh by hand. The
// back office's list takes the same records.

#include "features/customers/state/customer_detail_controller.h"

#include "data/models/customer_address_write.h"
#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/state/customer_credit_controller.h"
#include "features/customers/state/customer_crud_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"
#include "session/entries/customer_repository_provider.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDetailWritesCredit = QStringLiteral("/api/v1/customers/:id/credit");

class CustomerDetailAfterWritesTest : public SessionRestoreFixture {
protected:
    CustomerDetailAfterWritesTest()
        : session(overrideAuth(container, retailStaffSession({"customers:write"})))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoCustomerRoutes(retail);
        registerDemoCustomerFieldRoutes(retail);
    }
    void SetUp() override
    {
        auto connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        list = container.listen(customerListProvider, [](const auto *, const auto &) {});
        ASSERT_TRUE(waitUntil([&] { return container.read(customerListProvider).total > 0; }));
    }

    bool settled(CustomerDetailController &detail)
    {
        return waitUntil([&] { return detail.tasks().isIdle() && !detail.state().isLoading; });
    }
    qint64 usedCents(const CustomerDetailController &detail)
    {
        return detail.state().credit ? toCents(detail.state().credit->creditUsed()) : -1;
    }
    std::optional<CustomerModel> listed(const QString &id)
    {
        for (const CustomerModel &row : container.read(customerListProvider).customers) {
            if (row.id() == id)
                return row;
        }
        return std::nullopt;
    }

    std::shared_ptr<TestAuthNotifier> session;
    Subscription list;
    const QString ibrahim = demo::customerId(1006);
};

} // namespace

TEST_F(CustomerDetailAfterWritesTest, SavesAndARepaymentShowTheServersAnswerWithoutARefresh)
{
    CustomerDetailController detail(container, ibrahim);
    int changes = 0;
    detail.setOnChanged([&] { ++changes; });
    detail.start();
    ASSERT_TRUE(settled(detail));
    ASSERT_TRUE(detail.state().customer);
    EXPECT_EQ(usedCents(detail), 4500);
    const int creditReads = retail.count("GET", kDetailWritesCredit);

    // A note and a custom field: the page shows them as the server answered the save.
    const auto crud = container.notifier(customerCrudControllerProvider);
    CustomerWrite write;
    write.note = QStringLiteral("Pays on Fridays");
    write.customFields = Json{{"loyalty_card", "LC-77"}};
    await(crud->updateCustomer(ibrahim, write));
    ASSERT_TRUE(settled(detail));
    EXPECT_EQ(detail.state().customer->note(), QStringLiteral("Pays on Fridays"));
    EXPECT_EQ(detail.state().customer->customFields().value(QStringLiteral("loyalty_card")),
              Json("LC-77"));
    EXPECT_EQ(retail.count("GET", kDetailWritesCredit), creditReads + 1)
        << "a save may move the limit: the account is read again";
    EXPECT_EQ(listed(ibrahim)->note(), QStringLiteral("Pays on Fridays"));

    // A new default address: the server's record, where the old default is one no longer.
    AddressWrite address;
    address.address1 = QStringLiteral("Lot 9");
    address.city = QStringLiteral("Hulhumale");
    address.country = QStringLiteral("Maldives");
    address.countryCode = QStringLiteral("MV");
    address.isDefault = true;
    await(crud->addAddress(ibrahim, address, QStringLiteral("address-key-1")));
    ASSERT_TRUE(settled(detail));
    const CustomerModel &shown = *detail.state().customer;
    ASSERT_TRUE(shown.defaultAddress());
    EXPECT_EQ(shown.defaultAddress()->address1(), QStringLiteral("Lot 9"));
    ASSERT_EQ(shown.addresses().size(), 2);
    EXPECT_EQ(std::count_if(shown.addresses().begin(), shown.addresses().end(),
                            [](const CustomerAddress &each) { return each.isDefault(); }),
              1);
    EXPECT_EQ(shown.note(), QStringLiteral("Pays on Fridays")) << "the earlier save stays";

    // A repayment on the credit screen: the page's account reads 0 used, and the customer's
    // own figure follows once it is read again.
    const int before = changes;
    {
        CustomerCreditController credit(container, ibrahim);
        await(credit.loadTask());
        const CustomerCreditRepaymentOutcome outcome = await(credit.recordRepayment(
            CustomerCreditRepaymentForm(45, QStringLiteral("cash"), std::nullopt, std::nullopt),
            std::nullopt));
        ASSERT_EQ(outcome.status, CustomerCreditRepaymentStatus::recorded)
            << outcome.message.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] {
        return usedCents(detail) == 0 && detail.state().customer->creditUsedCents() == 0 &&
               container.notifier(customerCreditRepaymentsProvider)->tasks().isIdle();
    }));
    EXPECT_GT(changes, before);
    EXPECT_EQ(listed(ibrahim)->creditUsedCents(), 0) << "the list's row too";
    EXPECT_EQ(detail.state().customer->note(), QStringLiteral("Pays on Fridays"));
}

TEST_F(CustomerDetailAfterWritesTest, AChangeDuringALoadIsShownOnceTheLoadEnds)
{
    CustomerDetailController detail(container, ibrahim);
    detail.start();
    ASSERT_TRUE(settled(detail));
    // The reload's customer read is slow; the save lands and is answered meanwhile.
    retail.onFilter(
        "GET", QStringLiteral("/api/v1/customers/:id"),
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            return next().withDelay(std::chrono::seconds(1));
        });
    detail.reload();
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("GET", QStringLiteral("/api/v1/customers/:id")) >= 1; }));
    CustomerWrite write;
    write.note = QStringLiteral("Changed while loading");
    const CustomerModel saved =
        await(container.notifier(customerCrudControllerProvider)->updateCustomer(ibrahim, write));
    // The read answered before the save reaches the page after it: its copy must not win,
    // neither on the page nor in the repository's remembered copy.
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(settled(detail));
    EXPECT_EQ(detail.state().customer, saved);
    EXPECT_EQ(await(container.read(customerRepositoryProvider)->getCustomer(ibrahim)), saved);
}
