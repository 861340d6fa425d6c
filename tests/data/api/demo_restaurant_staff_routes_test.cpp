// The bistro's staff book as the demo serves it, asked directly: writes need a manager or the
// owner, PINs are unique in the bistro, and an invitation goes from sent to accepted.

#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/json_fields.h"

#include <QtCore/QUrlQuery>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class DemoRestaurantStaffRoutesTest : public ::testing::Test {
protected:
    DemoRestaurantStaffRoutesTest() { registerDemoRestaurantRoutes(restaurant); }

    // As the bistro's staff member `staffNumber` signed in on the account's terminal, or as
    // the account (the owner) with 0.
    FakeResponse ask(const char *method, const QString &path, Json body = nullptr,
                     int staffNumber = 601)
    {
        RecordedRequest request;
        request.method = method;
        const qsizetype query = path.indexOf(u'?');
        request.path = path.left(query);
        request.rawPath = request.path.toUtf8();
        if (query >= 0)
            request.query = QUrlQuery(path.mid(query + 1));
        QByteArray bearer = "Bearer demo-restaurant.1001.21";
        if (staffNumber)
            bearer += "." + demo::bistroStaffId(staffNumber).toUtf8();
        request.headers.insert("authorization", bearer);
        if (!body.is_null())
            request.body = json::dump(body);
        return restaurant.dispatch(request);
    }
    Json listed() { return ask("GET", u"/api/v1/staff?active_only=false"_s).body["data"]; }

    FakeBackend restaurant;
};

const Json kDemoNewMember{{"first_name", "Hawwa"},    {"last_name", "Shiham"},
                          {"email", "h@kelvra.test"}, {"role", "host"},
                          {"status", "active"},       {"account_access_enabled", true}};

} // namespace

TEST_F(DemoRestaurantStaffRoutesTest, OnlyAManagerOrTheOwnerChangesStaff)
{
    ASSERT_EQ(listed().size(), 5u);
    const QString server = demo::bistroStaffId(602);
    struct Write {
        const char *method;
        QString path;
        Json body;
    };
    const Write writes[] = {
        {"POST", u"/api/v1/staff"_s, kDemoNewMember},
        {"PUT", u"/api/v1/staff/"_s + server, Json{{"status", "inactive"}}},
        {"PUT", u"/api/v1/staff/"_s + server + u"/pin"_s, Json{{"pin_code", "9090"}}},
        {"DELETE", u"/api/v1/staff/"_s + server, nullptr},
        {"POST", u"/api/v1/staff/"_s + server + u"/invitation"_s, nullptr},
    };
    for (const Write &write : writes) {
        SCOPED_TRACE(write.method + (" " + write.path.toStdString()));
        EXPECT_EQ(ask(write.method, write.path, write.body, 602).status, 403) << "a server";
    }
    EXPECT_EQ(listed().size(), 5u) << "nothing changed";
    EXPECT_EQ(ask("POST", u"/api/v1/staff"_s, kDemoNewMember, 0).status, 200) << "the owner";
    EXPECT_EQ(ask("PUT", u"/api/v1/staff/"_s + server, Json{{"status", "on_leave"}}).status, 200);
    EXPECT_EQ(listed().size(), 6u);
    EXPECT_EQ(listed()[1]["status"], "on_leave");
    // Signing in with the server's PIN still works.
    const FakeResponse signIn =
        ask("POST", u"/api/v1/auth/pin/login"_s, Json{{"pin", demo::kRestaurantServerPin}}, 0);
    EXPECT_EQ(signIn.status, 200);
}

TEST_F(DemoRestaurantStaffRoutesTest, PinsAreUniqueAndInvitationsGoFromSentToAccepted)
{
    const QString colleague = demo::bistroStaffId(603);
    const QString pinPath = u"/api/v1/staff/"_s + colleague + u"/pin"_s;
    EXPECT_EQ(ask("PUT", pinPath, Json{{"pin_code", demo::kRestaurantManagerPin}}).status, 422);
    EXPECT_EQ(ask("PUT", pinPath, Json{{"pin_code", "12"}}).status, 422);
    EXPECT_EQ(ask("PUT", pinPath, Json{{"pin_code", "7070"}}).status, 200);
    EXPECT_EQ(listed()[2]["has_pos_pin"], true);
    EXPECT_FALSE(json::dump(listed()).contains("7070")) << "the PIN is never served";

    const Json created = ask("POST", u"/api/v1/staff"_s, kDemoNewMember).body["data"];
    const QString id = json::textOf(fieldOf(created, "id"));
    EXPECT_EQ(fieldOf(created, "account_status"), "not_invited");
    const QString invitation = u"/api/v1/staff/"_s + id + u"/invitation"_s;
    EXPECT_EQ(ask("POST", invitation).body["data"]["account_status"], "invited");
    const Json token{{"token", demo::staffInvitationToken(id).toStdString()}};
    const FakeResponse preview = ask("POST", u"/api/v1/staff-invitations/preview"_s, token);
    EXPECT_EQ(fieldOf(fieldOf(preview.body, "data"), "role"), "host");
    EXPECT_EQ(fieldOf(fieldOf(preview.body, "data"), "restaurant_name"), "Kelvra Demo Bistro");
    EXPECT_EQ(ask("DELETE", invitation).body["data"]["account_status"], "revoked");
    EXPECT_EQ(ask("POST", u"/api/v1/staff-invitations/preview"_s, token).status, 404);
}

TEST_F(DemoRestaurantStaffRoutesTest, TheLinkInTheHelpOpensTheInvitationWaitingAtStart)
{
    const QString link = demo::staffInvitationLink();
    ASSERT_TRUE(link.startsWith(u"/staff-invitation?token="_s));
    const QString token = link.mid(link.indexOf(u'=') + 1);
    EXPECT_EQ(token.size(), 64);
    EXPECT_TRUE(demo::summary().contains(link)) << "fake_backend --help prints it";

    const FakeResponse preview = ask("POST", u"/api/v1/staff-invitations/preview"_s,
                                     Json{{"token", token.toStdString()}}, 0);
    ASSERT_EQ(preview.status, 200);
    EXPECT_EQ(fieldOf(fieldOf(preview.body, "data"), "email"), "hassan@kelvra.test");
    EXPECT_EQ(fieldOf(fieldOf(preview.body, "data"), "role"), "cook");
    const QString invited = demo::bistroStaffId(demo::kInvitedStaffNumber);
    for (const Json &member : listed()) {
        if (json::textOf(fieldOf(member, "id")) == invited)
            EXPECT_EQ(fieldOf(member, "account_status"), "invited");
    }
    // A token one character short or long names no invitation.
    for (const QString &other : {token.chopped(1), token + u"0"_s})
        EXPECT_EQ(ask("POST", u"/api/v1/staff-invitations/preview"_s,
                      Json{{"token", other.toStdString()}}, 0)
                      .status,
                  404);
}
