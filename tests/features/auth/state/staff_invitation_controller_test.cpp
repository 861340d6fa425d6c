// The staff invitation page's wording of failed steps, and the token check before anything is
// sent, without its widgets.

#include "features/auth/state/staff_invitation_controller.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/request_failure.h"
#include "data/api/restaurant/staff_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

using namespace Qt::StringLiterals;
using namespace kelvra;
using namespace kelvra::test;

namespace {

RequestFailure refused(int status, Json body, std::exception_ptr family = nullptr)
{
    HttpResponse response;
    response.statusCode = status;
    response.body = std::move(body);
    return RequestFailure(HttpRequest{}, FailureKind::BadResponse, response, std::move(family));
}

TEST(StaffInvitationMessage, EachFailureReadsByTheFirstRuleThatFits)
{
    const auto validation = std::make_exception_ptr(ValidationException(
        u"The given data was invalid."_s, std::nullopt, nullptr, 422,
        Json{
            {"email", {"Taken."}}, {"password", {"Too short.", "Too common."}}, {"name", "One."}}));
    const auto notFound = std::make_exception_ptr(
        NotFoundException(u"This invitation is not valid any more."_s, std::nullopt, nullptr, 404));
    const struct {
        const char *name;
        std::exception_ptr failure;
        QString text;
    } cases[] = {
        {"field errors, one a line",
         std::make_exception_ptr(refused(422, Json::object(), validation)),
         u"Taken.\nToo short.\nToo common.\nOne."_s},
        {"a family error without fields",
         std::make_exception_ptr(refused(404, Json::object(), notFound)),
         u"This invitation is not valid any more."_s},
        {"a family error on its own", notFound, u"This invitation is not valid any more."_s},
        {"another refusal's message",
         std::make_exception_ptr(refused(500, Json{{"message", "Down."}})), u"Down."_s},
        {"a refusal whose message is no text",
         std::make_exception_ptr(refused(500, Json{{"message", 7}})),
         u"The request could not be completed. Check your connection and try again."_s},
        {"an answer of the wrong shape",
         std::make_exception_ptr(FormatException(u"Invalid invitation response."_s)),
         u"Invalid invitation response."_s},
        {"anything else", std::make_exception_ptr(std::runtime_error("boom")),
         u"The request could not be completed. Please try again."_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StaffInvitationController::message(c.failure), c.text) << c.name;
}

class StaffInvitationControllerTest : public BackendSessionFixture {
protected:
    StaffInvitationControllerTest() { registerDemoRoutes(retail, restaurant, auth); }
};

TEST_F(StaffInvitationControllerTest, OnlyASixtyFourCharacterTokenIsPreviewed)
{
    for (const int length : {0, 63, 65}) {
        StaffInvitationController controller(container, QString(length, u'x'));
        await(controller.load());
        EXPECT_EQ(controller.error(),
                  u"This invitation link is invalid. Ask your manager for a new invitation."_s)
            << length;
        EXPECT_EQ(controller.stage(), StaffInvitationController::Stage::notLoaded);
    }
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/staff-invitations/preview"_s), 0);

    StaffInvitationController controller(
        container, demo::staffInvitationToken(demo::bistroStaffId(demo::kInvitedStaffNumber)));
    await(controller.load());
    ASSERT_TRUE(controller.preview().has_value())
        << controller.error().value_or(QString()).toStdString();
    EXPECT_EQ(controller.preview()->restaurantName, u"Kelvra Demo Bistro"_s);
    EXPECT_EQ(controller.email(), u"hassan@kelvra.test"_s);
    EXPECT_EQ(controller.firstName(), QString());
    EXPECT_EQ(controller.stage(), StaffInvitationController::Stage::credentials);
}

} // namespace
