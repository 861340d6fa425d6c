#include "data/api/multipart_form.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class MultipartFormTest : public ::testing::Test {
protected:
    FakeClock clock;
    FakeBackend backend;
    ApiClient client{std::make_shared<HttpConnection>(backend.baseUrl(), clock)};
};

TEST_F(MultipartFormTest, FormGoesAsMultipartUnderItsOwnBoundaryAndJsonStaysJson)
{
    backend.onJson("*", QStringLiteral("/api/v1/uploads"), Json{{"ok", true}});
    MultipartForm form;
    form.addField(QStringLiteral("title"), QStringLiteral("Receipt, März"))
        .addFile(QStringLiteral("image"), QStringLiteral("a\"b.png"), "image/png",
                 QByteArray("\x89PNG\r\n\0raw", 10));

    // Even a caller's content type cannot replace the form's boundary.
    await(client.post(QStringLiteral("/api/v1/uploads"), form,
                      RequestOptions{{}, Json::object(), QByteArray("application/json")}));
    const RecordedRequest sent = backend.lastRequest();
    EXPECT_EQ(sent.header("Content-Type"), form.contentType());
    EXPECT_TRUE(form.contentType().startsWith("multipart/form-data; boundary="));
    const QByteArray b = form.boundary();
    const QByteArray expected = "--" + b +
                                "\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\n" +
                                QStringLiteral("Receipt, März").toUtf8() + "\r\n--" + b +
                                "\r\nContent-Disposition: form-data; name=\"image\"; "
                                "filename=\"a%22b.png\"\r\nContent-Type: image/png\r\n\r\n" +
                                QByteArray("\x89PNG\r\n\0raw", 10) + "\r\n--" + b + "--\r\n";
    EXPECT_EQ(sent.body, expected);

    await(client.put(QStringLiteral("/api/v1/uploads"), Json{{"title", "x"}}));
    EXPECT_EQ(backend.lastRequest().header("Content-Type"), "application/json");
    EXPECT_EQ(backend.lastRequest().json(), Json({{"title", "x"}}));

    // Each form has its own boundary; a copy keeps it, so a retry sends the same bytes.
    const MultipartForm copy = form;
    EXPECT_EQ(copy.encode(), form.encode());
    EXPECT_NE(MultipartForm().boundary(), form.boundary());
}

TEST(MultipartFormOrder, PartsGoInTheOrderAdded)
{
    MultipartForm form;
    form.addFile(QStringLiteral("file"), QStringLiteral("a.png"), "image/png", "A")
        .addField(QStringLiteral("note"), QStringLiteral("n"));
    const QByteArray body = form.encode();
    EXPECT_LT(body.indexOf("name=\"file\""), body.indexOf("name=\"note\""));
    EXPECT_GE(body.indexOf("name=\"note\""), 0);
}

} // namespace
