// The retail backend's user, store and staff records: accepted shapes, what fails a record,
// the store type fallback, the address lines and the JSON round trip.

#include "data/local/qt_printers.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "data/models/user_model.h"
#include "support/json_fields.h"
#include "support/record_printers.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

Json parseUserJson(const char *text)
{
    return Json::parse(text);
}

QDateTime userUtc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

template<class R> std::optional<R> tryRead(const char *text)
{
    try {
        return R::fromJson(parseUserJson(text));
    } catch (const RecordFormatException &) {
        return std::nullopt;
    }
}

template<class R> struct UserReadCase {
    const char *label;
    const char *json;
    std::optional<R> expected; // nullopt: reading fails
};

} // namespace

TEST(UserModelTest, ReadsEveryShapeTheServerSends)
{
    const UserModel named({.name = "Ali"});
    const std::vector<UserReadCase<UserModel>> cases = {
        {"number identifier", R"({"id": 42, "name": "Ali"})", named.copyWith({.id = "42"})},
        {"text identifier", R"({"id": "42", "name": "Ali"})", named.copyWith({.id = "42"})},
        {"no identifier", R"({"name": "Ali"})", named},
        {"all fields",
         R"({"id": 1, "name": "Ali", "email": "ali@x.mv", "phone": null, "avatar_url": "a.png",
             "role": "owner", "email_verified_at": "2024-03-01T08:00:00.000000Z",
             "created_at": "2024-01-15 10:30:00Z", "updated_at": null})",
         UserModel({.id = "1",
                    .name = "Ali",
                    .email = "ali@x.mv",
                    .avatarUrl = "a.png",
                    .role = "owner",
                    .emailVerifiedAt = userUtc(2024, 3, 1, 8, 0),
                    .createdAt = userUtc(2024, 1, 15, 10, 30)})},
        {"no name", R"({"id": 1})", std::nullopt},
        {"null name", R"({"id": 1, "name": null})", std::nullopt},
        {"role not a text", R"({"name": "Ali", "role": ["owner"]})", std::nullopt},
        {"bad date", R"({"name": "Ali", "created_at": "2024-13-45"})", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(tryRead<UserModel>(c.json), c.expected);
    }
}

TEST(StoreModelTest, StoreTypeFallsBackToRetailOnlyWhenMissing)
{
    struct Case {
        const char *json;
        std::optional<StoreType> expected; // nullopt: reading fails
    };
    const Case cases[] = {
        {R"({"name": "S"})", StoreType::retail},
        {R"({"name": "S", "store_type": null})", StoreType::retail},
        {R"({"name": "S", "store_type": "restaurant"})", StoreType::restaurant},
        {R"({"name": "S", "store_type": "service"})", StoreType::service},
        {R"({"name": "S", "store_type": "pharmacy"})", StoreType::pharmacy},
        {R"({"name": "S", "store_type": "grocery"})", StoreType::grocery},
        {R"({"name": "S", "store_type": "bakery"})", std::nullopt},
        {R"({"name": "S", "store_type": "Retail"})", std::nullopt},
        {R"({"name": "S", "store_type": 1})", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const std::optional<StoreModel> store = tryRead<StoreModel>(c.json);
        EXPECT_EQ(store.has_value(), c.expected.has_value());
        if (store && c.expected) {
            EXPECT_EQ(store->storeType(), *c.expected);
        }
    }
    EXPECT_EQ(enumText(StoreType::grocery), "StoreType.grocery");
}

TEST(StoreModelTest, NestedAddressMustBeAnObject)
{
    EXPECT_EQ(tryRead<StoreModel>(R"({"name": "S", "address": null})"), StoreModel({.name = "S"}));
    EXPECT_EQ(tryRead<StoreModel>(R"({"name": "S", "address": "Male"})"), std::nullopt);
    EXPECT_EQ(tryRead<StoreModel>(R"({"name": "S", "address": {"city": 7}})"), std::nullopt);
}

TEST(StoreModelTest, JsonRoundTripKeepsAddressDatesAndKeyOrder)
{
    const StoreModel store({
        .id = "7",
        .name = "Reef Mart",
        .slug = "reef",
        .currency = "MVR",
        .address = StoreAddress({.address1 = "Majeedhee Magu", .city = "Male", .zip = "20026"}),
        .storeType = StoreType::pharmacy,
        .createdAt =
            QDateTime(QDate(2024, 1, 15), QTime(16, 0, 0, 250), Qt::OffsetFromUTC, 5 * 3600),
    });
    const Json written = store.toJson();
    EXPECT_EQ(fieldOf(written, "store_type"), "pharmacy");
    EXPECT_EQ(fieldOf(written, "created_at"), "2024-01-15T16:00:00.250+05:00");
    EXPECT_EQ(fieldOf(fieldOf(written, "address"), "province_code"), nullptr);
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ((--written.end()).key(), "created_at");
    EXPECT_EQ(StoreModel::fromJson(written), store);
    EXPECT_EQ(qHash(StoreModel::fromJson(written)), qHash(store));
}

TEST(StoreAddressTest, FormattedAddressLeavesOutEmptyParts)
{
    struct Case {
        StoreAddress::Fields address;
        const char *expected;
    };
    const Case cases[] = {
        {{.address1 = "H. Blue", .city = "Male", .country = "Maldives", .zip = "20026"},
         "H. Blue\nMale, 20026\nMaldives"},
        {{.address1 = "H. Blue",
          .address2 = "",
          .city = "Male",
          .province = "Kaafu",
          .zip = "20026"},
         "H. Blue\nMale, Kaafu, 20026"},
        {{.address2 = "Floor 2", .province = "Kaafu", .zip = "20026", .phone = "3001234"},
         "Floor 2"},
        {{.city = "", .country = "Maldives"}, "Maldives"},
        {{}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(StoreAddress(c.address).formattedAddress(), c.expected);
    }
}

TEST(CurrentStaffResponseTest, PermissionsAreOptionalAndFlagsDefaultToFalse)
{
    const std::optional<CurrentStaffResponse> without =
        tryRead<CurrentStaffResponse>(R"({"id": 3, "name": "Mira", "has_pos_pin": true})");
    ASSERT_TRUE(without);
    EXPECT_EQ(without->id(), "3");
    EXPECT_TRUE(without->hasPosPin());
    EXPECT_EQ(without->posPermissions(), std::nullopt);

    const std::optional<CurrentStaffResponse> with = tryRead<CurrentStaffResponse>(
        R"({"name": "Mira", "pos_permissions": {"can_refund": true, "can_void_orders": null}})");
    ASSERT_TRUE(with);
    EXPECT_EQ(with->posPermissions(), PosPermissions({.canRefund = true}));

    EXPECT_EQ(tryRead<PosPermissions>("{}"), PosPermissions());
    EXPECT_EQ(tryRead<PosPermissions>(R"({"can_refund": 1})"), std::nullopt);
    EXPECT_EQ(tryRead<CurrentStaffResponse>(R"({"name": "M", "pos_permissions": []})"),
              std::nullopt);
    EXPECT_EQ(tryRead<CurrentStaffResponse>(R"({"name": "M", "email_verified": "no"})"),
              std::nullopt);
    EXPECT_EQ(CurrentStaffResponse::fromJson(with->toJson()), *with);
}

TEST(StaffModelTest, WrittenWithItsKeysAndPinEnabledByDefault)
{
    const StaffModel staff({.id = "3", .name = "Mira", .role = "cashier"});
    EXPECT_TRUE(staff.pinEnabled());
    EXPECT_EQ(json::dump(staff.toJson()),
              R"({"id":"3","name":"Mira","email":null,"role":"cashier","pin_enabled":true})");
    EXPECT_EQ(staff.toString(),
              "StaffModel(id: 3, name: Mira, email: null, role: cashier, pinEnabled: true)");
    EXPECT_NE(staff, staff.copyWith({.role = std::nullopt}));
}
