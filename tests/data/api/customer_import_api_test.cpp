// The customer import client against a loopback backend: the upload form, the job, and the
// downloads taken as raw bytes.

#include "data/api/endpoints/customer_import_api.h"
#include "data/models/customer_import_model.h"
#include "support/backend_session_fixture.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class CustomerImportApiTest : public BackendSessionFixture {
protected:
    CustomerImportApi api{retailClient()};
};

} // namespace

TEST_F(CustomerImportApiTest, UploadsTheFileAsOneFormPartAndFollowsTheJobById)
{
    retail.onJson("POST", QStringLiteral("/api/v1/imports/customers"),
                  {{"data", {{"id", 42}, {"status", "pending"}}}});
    const Json answer =
        await(api.importCsv("name,email\nAli,a@b.mv\n", QStringLiteral("people.csv")));
    const RecordedRequest upload = retail.lastRequest();
    EXPECT_TRUE(upload.header("content-type").startsWith("multipart/form-data; boundary="));
    EXPECT_TRUE(upload.body.contains("name=\"file\"; filename=\"people.csv\""));
    EXPECT_TRUE(upload.body.contains("name,email\nAli,a@b.mv\n"));

    const CustomerImportModel job = CustomerImportModel::fromJson(fieldOf(answer, "data"));
    retail.onJson("GET", QStringLiteral("/api/v1/imports/customers/:id"),
                  {{"id", 42}, {"status", "processing"}, {"percent", 40}});
    const Json shown = await(api.show(job.id()));
    EXPECT_EQ(retail.lastRequest().path, "/api/v1/imports/customers/42");
    EXPECT_EQ(CustomerImportModel::fromJson(shown).percent(), 40);

    retail.on("GET", QStringLiteral("/api/v1/imports/customers/:id"), FakeResponse::empty(200));
    EXPECT_ANY_THROW(await(api.show(job.id())));
}

TEST_F(CustomerImportApiTest, DownloadsKeepTheBytesAsSentAndAskForCsv)
{
    const QByteArray report("row,error\n3,caf\xe9 \xff\n");
    retail.on("GET", QStringLiteral("/api/v1/imports/customers/:id/errors.csv"),
              FakeResponse::raw(200, report, "text/csv"));
    EXPECT_EQ(await(api.downloadErrors(QStringLiteral("42"))), report);
    EXPECT_EQ(retail.lastRequest().header("accept"), "text/csv");
    EXPECT_EQ(retail.lastRequest().path, "/api/v1/imports/customers/42/errors.csv");

    retail.on("GET", QStringLiteral("/api/v1/imports/customers/template"),
              FakeResponse::empty(200));
    EXPECT_TRUE(await(api.downloadTemplate()).isEmpty());
    EXPECT_EQ(retail.lastRequest().header("accept"), "text/csv");

    retail.on("GET", QStringLiteral("/api/v1/imports/customers/template"),
              FakeResponse::raw(404, "{\"message\":\"No template\"}", "application/json"));
    EXPECT_ANY_THROW(await(api.downloadTemplate()));
}
