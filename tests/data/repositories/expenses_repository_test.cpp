// The vendor names the product editor suggests, from each answer shape the server uses: names
// trimmed, empty ones and repeats dropped in order, no list read as none, a failure raised.

#include "data/repositories/expenses_repository.h"

#include "data/api/endpoints/expenses_api.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kVendorNamesRoute = QStringLiteral("/api/v1/vendors/names");

class ExpensesRepositoryTest : public RetailClientFixture {
protected:
    ExpensesRepository repository{std::make_shared<ExpensesApi>(client)};
};

} // namespace

TEST_F(ExpensesRepositoryTest, VendorNamesFromEveryAnswerShape)
{
    struct Case {
        const char *what;
        Json answer;
        QStringList names;
    };
    const Case cases[] = {
        {"data.names", Json{{"data", {{"names", {" A ", "A", "", "B"}}}}}, {"A", "B"}},
        {"top-level names", Json{{"names", {"Reef Wear", " Reef Wear"}}}, {"Reef Wear"}},
        {"data as the list", Json{{"data", {"Zed", "Alpha"}}}, {"Zed", "Alpha"}},
        {"numbers as text", Json{{"data", {{"names", {7, "7"}}}}}, {"7"}},
        {"no list", Json{{"data", {{"vendors", Json::array()}}}}, {}},
    };
    for (const Case &c : cases) {
        backend.onJson("GET", kVendorNamesRoute, c.answer);
        EXPECT_EQ(await(repository.listVendorNames()), c.names) << c.what;
    }
    EXPECT_EQ(backend.lastRequest().method, "GET");
}

TEST_F(ExpensesRepositoryTest, AFailedRequestReachesTheCaller)
{
    backend.onJson("GET", kVendorNamesRoute, Json{{"message", "Down"}}, 500);
    EXPECT_TRUE(failureOf(repository.listVendorNames()));
}
