// The JSON call the endpoints share: the request goes as given and the answer is read by the
// caller's reader; the shared readers' refusals.

#include "data/api/json_call.h"

#include "foundation/errors/exceptions.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class JsonCallTest : public RetailClientFixture {};

HttpResponse jsonCallAnswer(Json body)
{
    HttpResponse response;
    response.statusCode = 200;
    response.body = std::move(body);
    return response;
}

} // namespace

TEST_F(JsonCallTest, SendsTheRequestAsGivenAndReadsTheAnswerWithTheReader)
{
    backend.onJson("POST", u"/api/v1/things"_s, Json{{"id", 7}});
    RequestOptions options;
    options.headers.insert("Idempotency-Key", "k-1");
    const Json created = await(postJson(client, u"/api/v1/things"_s, Json{{"b", 1}, {"a", 2}},
                                        nonEmptyAnswer(u"/api/v1/things"_s), options));
    EXPECT_EQ(created, (Json{{"id", 7}}));
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.body, R"({"b":1,"a":2})");
    EXPECT_EQ(sent.headers.value("idempotency-key"), "k-1");

    backend.onJson("GET", u"/api/v1/things"_s, Json());
    const Json none =
        await(getJson(client, u"/api/v1/things"_s, answerOrEmptyObject, {{u"q"_s, u"+1 2"_s}}));
    EXPECT_EQ(none, Json::object());
    EXPECT_EQ(backend.lastRequest().rawQuery, "q=%2B1%202");

    // A reader's refusal is the call's failure; so is the answer's.
    EXPECT_THROW(await(getJson(client, u"/api/v1/things"_s, nonEmptyAnswer(u"/x"_s))),
                 ApiException);
    backend.onJson("DELETE", u"/api/v1/things"_s, Json{{"message", "Gone"}}, 404);
    try {
        await(deleteJson(client, u"/api/v1/things"_s));
        ADD_FAILURE() << "a 404 was read";
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.status(), 404);
    }
}

TEST(JsonCallReaders, EmptyAnswersAreReadOrRefusedByTheReader)
{
    struct Case {
        const char *name;
        Json body;
        bool refusedAsEmpty;
        Json orEmptyObject;
    };
    const Case cases[] = {
        {"none", Json(), true, Json::object()},        {"empty text", Json(""), true, Json("")},
        {"text", Json("ok"), false, Json("ok")},       {"zero", Json(0), false, Json(0)},
        {"list", Json::array(), false, Json::array()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(answerAsSent(jsonCallAnswer(c.body)), c.body);
        EXPECT_EQ(answerOrEmptyObject(jsonCallAnswer(c.body)), c.orEmptyObject);
        try {
            EXPECT_EQ(nonEmptyAnswer(u"/api/v1/x"_s)(jsonCallAnswer(c.body)), c.body);
            EXPECT_FALSE(c.refusedAsEmpty);
        } catch (const ApiException &e) {
            EXPECT_TRUE(c.refusedAsEmpty);
            EXPECT_EQ(e.message(), u"Empty answer from /api/v1/x"_s);
        }
    }
}
