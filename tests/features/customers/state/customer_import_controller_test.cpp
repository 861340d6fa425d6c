// The customer import through its controller against the demo backend on loopback, on a fake
// clock: the uploaded CSV is what the server reads (its rows created as customers, which the
// customer list then holds), and the bad rows are counted and named in the error report.

#include "features/customers/state/customer_import_controller.h"

#include "features/customers/state/customer_admin_provider.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

class CustomerImportControllerTest : public SessionRestoreFixture {
protected:
    CustomerImportControllerTest()
        : session(overrideAuth(container, retailStaffSession({"customers:write"})))
    {
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        registerDemoCustomerRoutes(retail);
        registerDemoCustomerImportRoutes(retail);
    }
    void SetUp() override
    {
        auto connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    // Uploads the file and lets the job's polls run until it ends.
    void import(CustomerImportController &controller, QByteArray csv)
    {
        const qint64 size = csv.size();
        controller.chooseFile(CustomerImportFile{QStringLiteral("customers.csv"), size, csv});
        auto started = controller.startImport();
        ASSERT_TRUE(
            waitUntil([&] { return controller.job().has_value() || !controller.isStarting(); }));
        while (controller.isStarting() && controller.job() && controller.job()->isInProgress()) {
            const std::optional<CustomerImportModel> before = controller.job();
            clock.advance(CustomerImportController::kPollPeriod);
            ASSERT_TRUE(
                waitUntil([&] { return controller.job() != before || !controller.isStarting(); }));
        }
        await(std::move(started));
    }
    QByteArray errorReport(CustomerImportController &controller)
    {
        QByteArray saved;
        await(controller.downloadErrors([&saved](QByteArray bytes, QString) -> QCoro::Task<bool> {
            saved = std::move(bytes);
            co_return true;
        }));
        return saved;
    }
    // Every customer of the back office's list, all pages loaded.
    QStringList listedEmails()
    {
        auto list = container.notifier(customerListProvider);
        while (list->state().hasMore())
            await(list->loadNextPage());
        QStringList emails;
        for (const CustomerModel &customer : list->state().customers)
            emails << customer.email().value_or(customer.phone().value_or(QString()));
        return emails;
    }

    std::shared_ptr<TestAuthNotifier> session;
};

} // namespace

TEST_F(CustomerImportControllerTest, AFileOfFiveRowsWithOneBadRowCreatesFourAndNamesTheBadRow)
{
    Subscription watching =
        container.listen(customerListProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return container.read(customerListProvider).total == 68; }));
    CustomerImportController controller(container);
    // A quoted note with a comma and a line break, a CRLF line, a blank line: five rows.
    import(controller,
           "\xEF\xBB\xBF"
           "first_name,last_name,Email,phone,note\r\n"
           "Hawwa,Rasheed,hawwa.r@example.mv,+9607712001,\"Pays Fridays,\nby transfer\"\n"
           "Yoosuf,Ali,yoosuf@example.mv,,\n"
           "\n"
           "Zahira,Manik,not-an-email,+9607712003,\n"
           "Adam,Shakir,,+9607712004,\n"
           "Raniya,Fahmy,raniya@example.mv,+9607712005,\n");
    ASSERT_TRUE(controller.job());
    const CustomerImportModel &job = *controller.job();
    EXPECT_TRUE(job.isComplete()) << job.status().toStdString();
    EXPECT_EQ(job.totalRows(), 5);
    EXPECT_EQ(job.processedRows(), 5);
    EXPECT_EQ(job.created(), 4);
    EXPECT_EQ(job.skipped(), 0);
    EXPECT_EQ(job.errors(), 1);
    ASSERT_TRUE(job.hasErrorReport());
    // The bad row is the file's line 6: the header, two lines of the first row, the second row
    // and the blank line come before it.
    EXPECT_EQ(errorReport(controller),
              QByteArray("row,email,phone,error\n"
                         "6,not-an-email,+9607712003,The email must be a valid email address.\n"));

    const QStringList listed = listedEmails();
    EXPECT_EQ(container.read(customerListProvider).total, 72);
    for (const char *made :
         {"hawwa.r@example.mv", "yoosuf@example.mv", "+9607712004", "raniya@example.mv"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(made))) << made;
    EXPECT_FALSE(listed.contains(QStringLiteral("not-an-email")));

    // The same rows again: each matches a customer now, so each is skipped and reported.
    import(controller, "email,phone\nyoosuf@example.mv,\n,+9607712004\n");
    ASSERT_TRUE(controller.job());
    EXPECT_EQ(controller.job()->created(), 0);
    EXPECT_EQ(controller.job()->skipped(), 2);
    EXPECT_EQ(errorReport(controller),
              QByteArray("row,email,phone,error\n"
                         "2,yoosuf@example.mv,,Skipped: a customer with this email or phone "
                         "exists\n"
                         "3,,+9607712004,Skipped: a customer with this email or phone exists\n"));
}

TEST_F(CustomerImportControllerTest, AFileWithoutAnEmailOrPhoneColumnFailsTheJob)
{
    CustomerImportController controller(container);
    import(controller, "first_name,last_name\nHawwa,Rasheed\n");
    ASSERT_TRUE(controller.job());
    EXPECT_TRUE(controller.job()->isFailed());
    EXPECT_EQ(controller.job()->error(), QStringLiteral("The file has no email or phone column."));
    EXPECT_EQ(controller.job()->created(), 0);
    EXPECT_EQ(retail.count("POST", QStringLiteral("/api/v1/customers")), 0);
}
