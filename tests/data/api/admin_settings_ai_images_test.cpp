// The image generation calls of the store administration client as they reach a loopback
// backend: their paths, how an answer that is not an object comes back, and the two forms of a
// composition request (JSON without files, multipart with one), each sending only what is given.

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/request_failure.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// "name=value" for a text part, "name <file.png (n bytes)" for a file, in the order sent.
QStringList aiComposeFormParts(const RecordedRequest &request)
{
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return {};
    const QByteArray delimiter = "--" + type.mid(at + 9);
    QStringList parts;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        const qsizetype start = from + delimiter.size();
        const qsizetype next = request.body.indexOf(delimiter, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start + 2, next - start - 4);
        const qsizetype split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        const QByteArray content = part.mid(split + 4);
        const qsizetype nameAt = head.indexOf("name=\"");
        const QString name =
            QString::fromUtf8(head.mid(nameAt + 6, head.indexOf('"', nameAt + 6) - nameAt - 6));
        const qsizetype fileAt = head.indexOf("filename=\"");
        if (fileAt >= 0)
            parts << name + QStringLiteral(" <") +
                         QString::fromUtf8(
                             head.mid(fileAt + 10, head.indexOf('"', fileAt + 10) - fileAt - 10)) +
                         QStringLiteral(" (%1 bytes)").arg(content.size());
        else
            parts << name + QLatin1Char('=') + QString::fromUtf8(content);
        from = next;
    }
    return parts;
}

class AdminSettingsAiImagesTest : public BackendSessionFixture {
protected:
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }
};

} // namespace

TEST_F(AdminSettingsAiImagesTest, SettingsAndStylesComeBackAsObjects)
{
    retail.onJson("GET", QStringLiteral("/api/v1/ai-images/settings"),
                  Json{{"data", {{"enabled", true}}}});
    retail.onJson("GET", QStringLiteral("/api/v1/ai-images/styles"), Json::array({"studio"}));

    EXPECT_EQ(await(api().getDocument(AdminSettingsDocument::aiImages)),
              (Json{{"data", {{"enabled", true}}}}));
    EXPECT_EQ(await(api().getAiImageStyles()), (Json{{"data", Json::array({"studio"})}}))
        << "a list comes back under \"data\"";
    EXPECT_EQ(retail.requests()[0].path, "/api/v1/ai-images/settings");
    EXPECT_EQ(retail.requests()[1].path, "/api/v1/ai-images/styles");
}

TEST_F(AdminSettingsAiImagesTest, ACompositionSendsOnlyWhatIsGivenInItsForm)
{
    const QString route = QStringLiteral("/api/v1/ai-images/products/:id/compose-from-reference");
    retail.onJson("POST", route, Json{{"data", {{"async", true}}}}, 202);
    const AdminSettingsUploadFile photo{QStringLiteral("bottle.jpg"), QByteArray(12, 'x')};

    // Without files: JSON in a fixed key order, empty texts left out, always in the background.
    EXPECT_EQ(await(api().composeAiImageFromReference(
                  QStringLiteral("p-1"), {.aspectRatio = QString(),
                                          .background = QStringLiteral("marble"),
                                          .customPrompt = QStringLiteral("beside a cup"),
                                          .productUrl = QStringLiteral("https://cdn.test/a.png"),
                                          .referenceImageId = QStringLiteral("img-2")})),
              (Json{{"data", {{"async", true}}}}));
    RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.path, "/api/v1/ai-images/products/p-1/compose-from-reference");
    EXPECT_EQ(sent.body, QByteArray(R"({"reference_image_id":"img-2","product_url":)"
                                    R"("https://cdn.test/a.png","background":"marble",)"
                                    R"("custom_prompt":"beside a cup","async":true})"));

    // A file makes it a form: reference first, then the product photo, "async" as "1".
    await(api().composeAiImageFromReference(
        QStringLiteral("p-1"),
        {.productFile = photo, .referenceImageId = QStringLiteral("img-2")}));
    sent = retail.lastRequest();
    EXPECT_TRUE(sent.header("content-type").startsWith("multipart/form-data"));
    EXPECT_EQ(aiComposeFormParts(sent),
              (QStringList{"reference_image_id=img-2", "product_file <bottle.jpg (12 bytes)",
                           "async=1"}));

    await(api().composeAiImageFromReference(QStringLiteral("p-1"),
                                            {.aspectRatio = QStringLiteral("4:5"),
                                             .productImageId = QStringLiteral("img-1"),
                                             .referenceFile = photo}));
    EXPECT_EQ(aiComposeFormParts(retail.lastRequest()),
              (QStringList{"reference_file <bottle.jpg (12 bytes)", "product_image_id=img-1",
                           "aspect_ratio=4:5", "async=1"}));
}

TEST_F(AdminSettingsAiImagesTest, ARefusalReachesTheCallerWithItsStatus)
{
    retail.onJson("GET", QStringLiteral("/api/v1/ai-images/settings"),
                  Json{{"message", "Unavailable"}}, 503);
    try {
        std::rethrow_exception(failureOf(api().getDocument(AdminSettingsDocument::aiImages)));
        FAIL() << "a 503 is a failure";
    } catch (const RequestFailure &failure) {
        EXPECT_EQ(failure.status(), 503);
    }
}
