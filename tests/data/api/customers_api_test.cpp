#include "data/api/endpoints/customers_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvra;

namespace {

std::vector<std::string> customersApiKeys(const Json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

TEST(CustomersApiTest, BodiesKeepTheirKeyOrderAndSendOnlyWhatIsGiven)
{
    CustomerWrite customer;
    customer.email = QStringLiteral("");
    customer.lastName = QStringLiteral("Ali");
    customer.note = QStringLiteral("n");
    customer.address = Json{{"address1", "Lot 4"}};
    customer.tags = QStringList{"vip"};
    customer.taxExempt = false;
    customer.creditLimit = 150.5;
    EXPECT_EQ(
        customersApiKeys(CustomersApi::createBody(customer)),
        (std::vector<std::string>{"email", "last_name", "accepts_marketing", "note", "address",
                                  "custom_fields", "tags", "tax_exempt", "credit_limit"}));
    EXPECT_EQ(CustomersApi::createBody(customer)["email"], "") << "an empty text is sent";
    // An update sends the marketing flag and the extra fields only when given.
    EXPECT_EQ(customersApiKeys(CustomersApi::updateBody(customer)),
              (std::vector<std::string>{"email", "last_name", "note", "tags", "tax_exempt",
                                        "credit_limit"}));
    customer.acceptsMarketing = false;
    customer.customFields = Json::object();
    EXPECT_EQ(customersApiKeys(CustomersApi::updateBody(customer)),
              (std::vector<std::string>{"email", "last_name", "accepts_marketing", "note",
                                        "custom_fields", "tags", "tax_exempt", "credit_limit"}));
    EXPECT_EQ(customersApiKeys(CustomersApi::createBody(CustomerWrite())),
              (std::vector<std::string>{"accepts_marketing", "custom_fields"}));
    EXPECT_EQ(CustomersApi::createBody(CustomerWrite()),
              (Json{{"accepts_marketing", false}, {"custom_fields", Json::object()}}));
    CustomerWrite noteOnly;
    noteOnly.note = QStringLiteral("Call after 5");
    EXPECT_EQ(CustomersApi::updateBody(noteOnly), (Json{{"note", "Call after 5"}}));

    AddressWrite address;
    address.address1 = QStringLiteral("Lot 4");
    address.address2 = QStringLiteral("Flat 2");
    address.city = QStringLiteral("Male");
    address.province = QStringLiteral("Kaafu");
    address.country = QStringLiteral("Maldives");
    address.countryCode = QStringLiteral("MV");
    address.zip = QStringLiteral("20026");
    address.firstName = QStringLiteral("M");
    address.lastName = QStringLiteral("A");
    address.phone = QStringLiteral("7771234");
    address.company = QStringLiteral("Co");
    EXPECT_EQ(customersApiKeys(CustomersApi::addAddressBody(address)),
              (std::vector<std::string>{"address1", "address2", "city", "province", "country",
                                        "country_code", "zip", "first_name", "last_name", "phone",
                                        "company", "is_default"}));
    EXPECT_EQ(
        customersApiKeys(CustomersApi::updateAddressBody(address)),
        (std::vector<std::string>{"first_name", "last_name", "company", "address1", "address2",
                                  "city", "province", "country", "zip", "phone", "is_default"}));
}
