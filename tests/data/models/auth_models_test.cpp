// The retail sign-in answers: strict reading, the JSON round trip and a text form that
// never shows the token.

#include "data/local/qt_printers.h"
#include "data/models/auth_models.h"
#include "support/record_printers.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

const char *const kUser = R"({"id": 7, "name": "Aisha", "email": null})";
const char *const kAuthModelStore = R"({"id": "s1", "name": "Male Mart", "slug": "male-mart"})";

Json answer(const char *extra)
{
    return Json::parse(std::string(R"({"token": "tok-secret", "user": )") + kUser +
                       R"(, "store": )" + kAuthModelStore + extra + "}");
}

template<class R> bool reads(const Json &json)
{
    try {
        R::fromJson(json);
        return true;
    } catch (const RecordFormatException &) {
        return false;
    }
}

} // namespace

TEST(AuthModelsTest, ReadingIsStrict)
{
    const struct {
        const char *label;
        const char *extra;
        bool readsPos;
        bool readsLoginData;
    } cases[] = {
        {"no abilities", "", true, true},
        {"text abilities", R"(, "abilities": ["sell", "refund"])", true, true},
        {"a number among the abilities", R"(, "abilities": ["sell", 3])", false, false},
        {"abilities not a list", R"(, "abilities": "sell")", false, false},
        {"boolean profile flags", R"(, "profile_incomplete": {"email": true})", true, true},
        {"a text profile flag", R"(, "profile_incomplete": {"email": "yes"})", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(reads<PosLoginResponse>(answer(c.extra)), c.readsPos);
        EXPECT_EQ(reads<LoginDataResponse>(answer(c.extra)), c.readsLoginData);
    }

    Json noToken = answer("");
    noToken.erase("token");
    Json numericToken = answer("");
    numericToken["token"] = 12;
    Json noStore = answer("");
    noStore.erase("store");
    Json userNotObject = answer("");
    userNotObject["user"] = "Aisha";
    for (const Json &broken : {noToken, numericToken, noStore, userNotObject}) {
        SCOPED_TRACE(broken.dump());
        EXPECT_FALSE(reads<PosLoginResponse>(broken));
        EXPECT_FALSE(reads<LoginDataResponse>(broken));
    }
    EXPECT_FALSE(reads<CurrentUserResponse>(noStore));
    EXPECT_TRUE(reads<CurrentUserResponse>(noToken));
}

TEST(AuthModelsTest, ValuesRoundTripAndTheTextFormHidesTheToken)
{
    const LoginDataResponse login = LoginDataResponse::fromJson(answer(
        R"(, "abilities": ["sell"], "profile_incomplete": {"email": false, "phone": true})"));
    EXPECT_EQ(login.token(), QStringLiteral("tok-secret"));
    EXPECT_EQ(login.user().id(), QStringLiteral("7"));
    EXPECT_EQ(login.store().slug(), QStringLiteral("male-mart"));
    EXPECT_EQ(login.abilities(), QStringList{QStringLiteral("sell")});
    ASSERT_TRUE(login.profileIncomplete().has_value());
    EXPECT_EQ(flagOf(*login.profileIncomplete(), QStringLiteral("phone")), true);
    EXPECT_EQ(LoginDataResponse::fromJson(login.toJson()), login);
    EXPECT_NE(login.copyWith({.token = QStringLiteral("other")}), login);
    EXPECT_NE(login.copyWith({.token = QStringLiteral("other")}).hash(), login.hash());

    const PosLoginResponse pos = PosLoginResponse::fromJson(answer(""));
    EXPECT_EQ(PosLoginResponse::fromJson(pos.toJson()), pos);
    EXPECT_TRUE(pos.abilities().isEmpty());

    for (const QString &text : {login.toString(), pos.toString()}) {
        EXPECT_FALSE(text.contains(QStringLiteral("tok-secret"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Aisha"))) << text.toStdString();
    }
    EXPECT_TRUE(pos.toString().startsWith(QStringLiteral("PosLoginResponse(user: UserModel(")));

    const CurrentUserResponse current = CurrentUserResponse::fromJson(answer(""));
    EXPECT_EQ(CurrentUserResponse::fromJson(current.toJson()), current);
}
