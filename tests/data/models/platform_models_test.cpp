// Account platform records: the shapes the platform answers come in, what fails a record, the
// derived roles and the JSON round trip.

#include "data/local/qt_printers.h"
#include "data/models/platform_models.h"
#include "support/json_fields.h"
#include "support/record_printers.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

Json parsePlatformJson(const char *text)
{
    return Json::parse(text);
}

QDateTime platformUtc(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Reads `input` and returns the record, or nullopt when reading fails with a format failure.
template<class R> std::optional<R> tryRead(const Json &input)
{
    try {
        return R::fromJson(input);
    } catch (const RecordFormatException &) {
        return std::nullopt;
    }
}

template<class R> struct PlatformReadCase {
    const char *label;
    const char *json;
    std::optional<R> expected; // nullopt: reading fails
};

PlatformStore someStore()
{
    return PlatformStore({
        .id = "5",
        .name = "Reef Cafe",
        .slug = "reef",
        .storeType = "restaurant",
        .currency = "MVR",
        .createdAt = platformUtc(2024, 1, 15, 10, 30),
        .pivot = PlatformStoreRole({.userId = "9", .storeId = "5", .role = "owner"}),
    });
}

} // namespace

TEST(PlatformUserTest, ReadsEveryShapeTheServerSends)
{
    const PlatformUser minimal({.id = "", .name = "Aisha"});
    const std::vector<PlatformReadCase<PlatformUser>> cases = {
        {"full record",
         R"({"id": 9, "name": "Aisha", "email": "a@x.mv", "phone": "+9607771234",
             "avatar_url": null, "email_verified": true, "phone_verified": false,
             "has_store": true, "primary_store_id": "5",
             "created_at": "2024-01-15T10:30:00.000000Z", "updated_at": null,
             "stores": [{"id": "5", "name": "Reef Cafe", "slug": "reef",
                         "store_type": "restaurant", "currency": "MVR",
                         "created_at": "2024-01-15T10:30:00Z",
                         "pivot": {"user_id": "9", "store_id": "5", "role": "owner"}}],
             "roles": ["owner", "cashier"]})",
         PlatformUser({.id = "9",
                       .name = "Aisha",
                       .email = "a@x.mv",
                       .phone = "+9607771234",
                       .emailVerified = true,
                       .hasStore = true,
                       .primaryStoreId = "5",
                       .createdAt = platformUtc(2024, 1, 15, 10, 30),
                       .stores = {someStore()},
                       .roles = {"owner", "cashier"}})},
        {"only a name", R"({"name": "Aisha"})", minimal},
        {"nulls read as their defaults",
         R"({"id": null, "name": "Aisha", "email": null, "email_verified": null,
             "has_store": null, "stores": null, "roles": null})",
         minimal},
        {"identifier as text", R"({"id": "u-77", "name": "Aisha"})",
         minimal.copyWith({.id = "u-77"})},
        {"identifier as a real", R"({"id": 12.0, "name": "Aisha"})",
         minimal.copyWith({.id = "12.0"})},
        {"offset time", R"({"name": "Aisha", "created_at": "2024-01-15T16:00:00+05:30"})",
         minimal.copyWith({.createdAt = platformUtc(2024, 1, 15, 10, 30)})},
        {"missing name", R"({"id": 1})", std::nullopt},
        {"name not a text", R"({"name": 42})", std::nullopt},
        {"email not a text", R"({"name": "Aisha", "email": 5})", std::nullopt},
        {"flag not a boolean", R"({"name": "Aisha", "email_verified": "true"})", std::nullopt},
        {"unparsable time", R"({"name": "Aisha", "created_at": "yesterday"})", std::nullopt},
        {"time as a number", R"({"name": "Aisha", "updated_at": 1700000000})", std::nullopt},
        {"store not an object", R"({"name": "Aisha", "stores": ["5"]})", std::nullopt},
        {"stores not a list", R"({"name": "Aisha", "stores": {"5": {}}})", std::nullopt},
        {"store without slug", R"({"name": "Aisha", "stores": [{"id": 5, "name": "R"}]})",
         std::nullopt},
        {"role not a text", R"({"name": "Aisha", "roles": ["owner", 3]})", std::nullopt},
        {"not an object", R"(["Aisha"])", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(tryRead<PlatformUser>(parsePlatformJson(c.json)), c.expected);
    }
}

TEST(PlatformUserTest, HasStoresFollowsTheList)
{
    const PlatformUser user({.name = "Aisha"});
    EXPECT_FALSE(user.hasStores());
    EXPECT_TRUE(user.copyWith({.stores = QList<PlatformStore>{someStore()}}).hasStores());
}

TEST(PlatformUserTest, CopyWithChangesOnlyTheGivenFieldsAndCanClearEmail)
{
    const PlatformUser user({.id = "9", .name = "Aisha", .email = "a@x.mv"});
    const PlatformUser verified = user.copyWith({.email = std::nullopt, .emailVerified = true});
    EXPECT_EQ(verified.email(), std::nullopt);
    EXPECT_TRUE(verified.emailVerified());
    EXPECT_EQ(verified.name(), "Aisha");
    EXPECT_EQ(user.email(), "a@x.mv") << "the original stays as it was";
    EXPECT_EQ(user.copyWith({}), user);
}

TEST(PlatformStoreRoleTest, IdentifiersMustBeTextsOrNull)
{
    EXPECT_EQ(
        tryRead<PlatformStoreRole>(parsePlatformJson(R"({"user_id": null, "role": "admin"})")),
        PlatformStoreRole({.role = "admin"}));
    EXPECT_EQ(tryRead<PlatformStoreRole>(parsePlatformJson(R"({"user_id": 9, "role": "admin"})")),
              std::nullopt);
    EXPECT_EQ(tryRead<PlatformStore>(
                  parsePlatformJson(R"({"name": "R", "slug": "r", "pivot": "owner"})")),
              std::nullopt);
}

TEST(PlatformStoreTest, RolesComeFromThePivotWithExactCase)
{
    struct Case {
        std::optional<QString> pivotRole; // nullopt with `pivot` false: no pivot at all
        bool pivot;
        bool owner;
        bool admin;
    };
    const Case cases[] = {
        {"owner", true, true, true},        {"admin", true, false, true},
        {"Owner", true, false, false},      {"cashier", true, false, false},
        {std::nullopt, true, false, false}, {std::nullopt, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pivotRole.value_or(c.pivot ? "null role" : "no pivot").toStdString());
        const PlatformStore store({
            .name = "R",
            .slug = "r",
            .pivot =
                c.pivot ? std::optional(PlatformStoreRole({.role = c.pivotRole})) : std::nullopt,
        });
        EXPECT_EQ(store.isOwner(), c.owner);
        EXPECT_EQ(store.isAdmin(), c.admin);
    }
    EXPECT_TRUE(PlatformStore({.storeType = "restaurant"}).isRestaurant());
    EXPECT_FALSE(PlatformStore({.storeType = "Restaurant"}).isRestaurant());
    EXPECT_FALSE(PlatformStore().isRestaurant());
}

TEST(PlatformRecordsTest, SmallAnswersReadWithTheirDefaults)
{
    EXPECT_EQ(tryRead<SlugCheckResponse>(parsePlatformJson(R"({"available": false,
                  "message": "Taken", "suggestions": ["reef-2", "reef-mv"]})")),
              SlugCheckResponse(
                  {.available = false, .message = "Taken", .suggestions = {"reef-2", "reef-mv"}}));
    EXPECT_EQ(tryRead<SlugCheckResponse>(
                  parsePlatformJson(R"({"available": true, "suggestions": null})")),
              SlugCheckResponse({.available = true}));
    EXPECT_EQ(tryRead<SlugCheckResponse>(parsePlatformJson(R"({"message": "?"})")), std::nullopt);
    EXPECT_EQ(tryRead<SlugCheckResponse>(parsePlatformJson(R"({"available": "yes"})")),
              std::nullopt);

    EXPECT_EQ(
        tryRead<TimezoneOption>(parsePlatformJson(R"({"value": "Indian/Maldives",
                  "label": "Maldives", "offset": "+05:00"})")),
        TimezoneOption({.value = "Indian/Maldives", .label = "Maldives", .offset = "+05:00"}));
    EXPECT_EQ(tryRead<TimezoneOption>(parsePlatformJson(R"({"value": "UTC"})")), std::nullopt);

    EXPECT_EQ(tryRead<CreateStoreResponse>(parsePlatformJson(R"({"message": "Created"})")),
              std::nullopt);
    EXPECT_EQ(
        tryRead<CreateStoreResponse>(parsePlatformJson(R"({"store": {"name": "R", "slug": "r"}})")),
        CreateStoreResponse({.store = PlatformStore({.name = "R", .slug = "r"})}));
}

TEST(CurrencyOptionTest, DecimalDigitsAndSymbolPositionFallBack)
{
    const CurrencyOption base({.code = "MVR", .name = "Rufiyaa", .symbol = "Rf"});
    EXPECT_EQ(base.decimalDigits(), 2);
    EXPECT_EQ(base.symbolPosition(), "before");
    const std::vector<PlatformReadCase<CurrencyOption>> cases = {
        {"defaults", R"({"code": "MVR", "name": "Rufiyaa", "symbol": "Rf"})", base},
        {"nulls", R"({"code": "MVR", "name": "Rufiyaa", "symbol": "Rf",
                      "decimal_digits": null, "symbol_position": null})",
         base},
        {"real truncated", R"({"code": "MVR", "name": "Rufiyaa", "symbol": "Rf",
                               "decimal_digits": 3.9, "symbol_position": "after"})",
         base.copyWith({.decimalDigits = 3, .symbolPosition = "after"})},
        {"digits as text", R"({"code": "MVR", "name": "Rufiyaa", "symbol": "Rf",
                               "decimal_digits": "0"})",
         base.copyWith({.decimalDigits = 0})},
        {"missing symbol", R"({"code": "MVR", "name": "Rufiyaa"})", std::nullopt},
        {"position not a text", R"({"code": "MVR", "name": "Rufiyaa", "symbol": "Rf",
                                    "symbol_position": 1})",
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(tryRead<CurrencyOption>(parsePlatformJson(c.json)), c.expected);
    }
}

TEST(PlatformLoginResponseTest, JsonRoundTripKeepsNestedRecordsAndFlagOrder)
{
    const PlatformLoginResponse response({
        .token = "retail-token",
        .user = PlatformUser({.id = "9", .name = "Aisha", .stores = {someStore()}}),
        .stores = {someStore()},
        .profileIncomplete = FlagMap{{"phone", false}, {"email", true}},
    });
    const Json written = response.toJson();
    EXPECT_EQ(json::dump(fieldOf(written, "profile_incomplete")),
              R"({"phone":false,"email":true})");
    EXPECT_EQ(fieldOf(fieldOf(written, "user"), "email"), nullptr)
        << "absent values are written as null";
    EXPECT_EQ(fieldOf(fieldOf(written, "stores")[0], "created_at"), "2024-01-15T10:30:00.000Z");
    EXPECT_EQ(PlatformLoginResponse::fromJson(written), response);

    EXPECT_EQ(tryRead<PlatformLoginResponse>(parsePlatformJson(R"({"user": {"name": "A"}})")),
              std::nullopt)
        << "a sign-in result without its token";
    EXPECT_EQ(tryRead<PlatformLoginResponse>(parsePlatformJson(
                  R"({"token": "t", "user": {"name": "A"}, "profile_incomplete": {"email": 1}})")),
              std::nullopt);
}

TEST(PlatformRecordsTest, EqualityHashAndTextFormCoverEveryField)
{
    const PlatformStore store = someStore();
    const PlatformStore renamed = store.copyWith({.name = "Reef"});
    EXPECT_NE(store, renamed);
    EXPECT_NE(store, store.copyWith({.pivot = std::nullopt}));
    EXPECT_EQ(store, PlatformStore::fromJson(store.toJson()));
    EXPECT_EQ(qHash(store), qHash(PlatformStore::fromJson(store.toJson())));
    EXPECT_NE(qHash(store), qHash(renamed));
    EXPECT_EQ(PlatformStoreRole({.userId = "9", .role = "owner"}).toString(),
              "PlatformStoreRole(userId: 9, storeId: null, role: owner, createdAt: null)");
    EXPECT_EQ(SlugCheckResponse({.available = true, .suggestions = {"a", "b"}}).toString(),
              "SlugCheckResponse(available: true, message: null, suggestions: [a, b])");
}
