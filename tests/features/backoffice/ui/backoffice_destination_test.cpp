// Which destinations a session sees and which one a location marks.

#include "features/backoffice/ui/backoffice_destination.h"
#include "session/auth_state.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

AuthState staffWith(QStringList permissions, QString role = QStringLiteral("cashier"))
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                      .staff = StaffModel({.id = "s1", .name = "Aisha", .role = role}),
                      .selectedStoreBackend = StoreBackend::retail,
                      .permissions = std::move(permissions)});
}

QStringList labels(const QList<BackofficeDestination> &destinations)
{
    QStringList out;
    for (const auto &d : destinations)
        out << d.label;
    return out;
}

} // namespace

TEST(BackofficeDestinationTest, OnlyTheReportFiguresDependOnPermissions)
{
    // The dashboard shows sales and customer figures, so it needs a report permission too.
    const QStringList withoutReports{"Register",  "Orders",    "Products",     "Customers",
                                     "Inventory", "Marketing", "Online Store", "Quotations",
                                     "Finance",   "Settings"};
    EXPECT_EQ(labels(visibleBackofficeDestinations(staffWith({}))), withoutReports);
    EXPECT_EQ(labels(visibleBackofficeDestinations(staffWith({"orders:read", "reports"}))),
              withoutReports)
        << "no prefix or partial match admits Reports or the dashboard";

    for (const char *permission : {"reports:read", "reports:tax:read", "reports:pos:read"}) {
        const auto visible = visibleBackofficeDestinations(staffWith({permission}));
        ASSERT_EQ(visible.size(), 12) << permission;
        EXPECT_EQ(visible[1].label, "Dashboard") << permission;
        EXPECT_EQ(visible[6].label, "Reports") << "in the table's order";
    }
    EXPECT_EQ(visibleBackofficeDestinations(staffWith({}, QStringLiteral("admin"))).size(), 12)
        << "an administrator sees all twelve without any permission string";
}

TEST(BackofficeDestinationTest, CurrentDestinationIsTheLongestMatchingPath)
{
    const auto visible = visibleBackofficeDestinations(staffWith({}));
    const struct {
        const char *location;
        const char *marked;
    } cases[] = {
        {"/", "Register"},
        {"/backoffice/orders", "Orders"},
        {"/backoffice/products/collections/5/edit", "Products"},
        {"/expenses/12", "Finance"},
        {"/backoffice/vendors", "Finance"},
        {"/backoffice/settings/store", "Settings"},
        {"/quotations/9/edit", "Quotations"},
        {"/orders/123", "Register"},
        {"/backoffice/notifications", "Register"},
        {"/backoffice/orders?page=2", "Register"},
        {"/backoffice/ordersarchive", "Register"},
    };
    for (const auto &c : cases) {
        const int index = currentBackofficeDestination(visible, QString::fromLatin1(c.location));
        ASSERT_GE(index, 0) << c.location;
        EXPECT_EQ(visible[index].label, QString::fromLatin1(c.marked)) << c.location;
    }
    EXPECT_EQ(currentBackofficeDestination({}, QStringLiteral("/")), -1);
}

// Nothing matching falls back to the register; without the register nothing is marked, so a
// page that belongs to no destination never lights up an unrelated one.
TEST(BackofficeDestinationTest, NoMatchMarksTheRegisterOrNothing)
{
    QList<BackofficeDestination> visible = visibleBackofficeDestinations(staffWith({}));
    EXPECT_EQ(currentBackofficeDestination(visible, QStringLiteral("/orders/123")), 0);
    visible.removeFirst();
    EXPECT_EQ(currentBackofficeDestination(visible, QStringLiteral("/orders/123")), -1);
    EXPECT_EQ(currentBackofficeDestination(visible, QStringLiteral("/")), -1);
    EXPECT_EQ(currentBackofficeDestination(visible, QStringLiteral("/backoffice/orders")), 0);
}
