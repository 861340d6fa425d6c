// The store settings client as its requests reach a loopback backend: the step-up token on one
// request with the store header kept, answers that are not objects, ids as one encoded segment,
// queries in their order and the general settings sent as a form once a picture goes with them.

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

// "name=value" for a text part, "name <file (n bytes)>" for a file, in the order sent.
QStringList adminSettingsFormParts(const RecordedRequest &request)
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
        const qsizetype nameAt = head.indexOf("name=\"") + 6;
        const QString name =
            QString::fromUtf8(head.mid(nameAt, head.indexOf('"', nameAt) - nameAt));
        const qsizetype fileAt = head.indexOf("filename=\"");
        if (fileAt >= 0) {
            const qsizetype fileFrom = fileAt + 10;
            parts << name + u" <"_s +
                         QString::fromUtf8(
                             head.mid(fileFrom, head.indexOf('"', fileFrom) - fileFrom)) +
                         u" (%1 bytes)>"_s.arg(content.size());
        } else {
            parts << name + u'=' + QString::fromUtf8(content);
        }
        from = next;
    }
    return parts;
}

class AdminSettingsApiTest : public BackendSessionFixture {
protected:
    AdminSettingsApiTest()
    {
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
    }
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }
};

} // namespace

TEST_F(AdminSettingsApiTest, AStepUpTokenReplacesTheSessionBearerOnThatRequestAlone)
{
    retail.onJson("PUT", u"/api/v1/settings/seo"_s, Json{{"data", Json::object()}});
    struct Case {
        AdminSettingsToken token;
        QByteArray bearer;
    } cases[] = {
        {u"T"_s, "Bearer T"},
        {QString(), "Bearer session-bearer"},
        {std::nullopt, "Bearer session-bearer"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bearer.toStdString());
        await(api().updateDocument(AdminSettingsDocument::seo, Json{{"title", "Mart"}}, c.token));
        const RecordedRequest sent = retail.lastRequest();
        EXPECT_EQ(sent.header("authorization"), c.bearer);
        EXPECT_EQ(sent.header("x-store-id"), "11") << "the store header is kept";
        EXPECT_EQ(sent.body, QByteArray(R"({"title":"Mart"})"));
    }
    // The next request without a token is the session's again.
    retail.onJson("GET", u"/api/v1/settings/seo"_s, Json::object());
    await(api().getDocument(AdminSettingsDocument::seo));
    EXPECT_EQ(retail.lastRequest().header("authorization"), "Bearer session-bearer");
}

TEST_F(AdminSettingsApiTest, EveryAnswerComesBackAsAnObject)
{
    struct Case {
        FakeResponse answer;
        Json expected;
    } cases[] = {
        {FakeResponse::json(200, Json{{"data", {{"a", 1}}}}), Json{{"data", {{"a", 1}}}}},
        {FakeResponse::json(200, Json::array({1, 2})), Json{{"data", Json::array({1, 2})}}},
        {FakeResponse::json(200, Json(true)), Json{{"data", true}}},
        {FakeResponse::raw(204, QByteArray(), "application/json"), Json::object()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.dump());
        retail.on("GET", u"/api/v1/settings/notifications/types"_s, c.answer);
        EXPECT_EQ(await(api().getNotificationTypes()), c.expected);
    }
}

TEST_F(AdminSettingsApiTest, IdsTravelAsOneEncodedSegmentAndAnEmptyOneSendsNothing)
{
    retail.onJson("*", u"/api/v1/*"_s, Json{{"data", Json::object()}});
    await(api().updateRecord(AdminSettingsRecord::taxRate, {u"a/b"_s}, Json::object()));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/tax/rates/a%2Fb");
    await(api().deleteRecord(AdminSettingsRecord::shippingRate, {u"z 1"_s, u"r?2"_s}));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/shipping/zones/z%201/rates/r%3F2");
    await(api().setStaffPin(u"s/1"_s, u"1234"_s));
    EXPECT_EQ(retail.lastRequest().rawPath, "/api/v1/staff/s%2F1/pin");

    retail.clearRequests();
    EXPECT_THROW(std::rethrow_exception(
                     failureOf(api().deleteRecord(AdminSettingsRecord::taxRate, {QString()}))),
                 InvalidPathArgument);
    EXPECT_THROW(std::rethrow_exception(failureOf(api().deleteNotificationTemplate(u".."_s))),
                 InvalidPathArgument);
    drainEvents();
    EXPECT_TRUE(retail.requests().isEmpty());
}

TEST_F(AdminSettingsApiTest, QueriesAndBodilessCallsGoOutAsListed)
{
    retail.onJson("*", u"/api/v1/*"_s, Json::object());
    await(api().getNotificationLogs(2));
    EXPECT_EQ(retail.lastRequest().rawQuery, "page=2&per_page=25");
    await(api().getMenuSettings(QString()));
    EXPECT_TRUE(retail.lastRequest().rawQuery.isEmpty());
    await(api().getMenuSettings(u"th-1"_s));
    EXPECT_EQ(retail.lastRequest().rawQuery, "theme_id=th-1");
    await(api().getInventoryLocationLevels(u"loc-1"_s));
    EXPECT_EQ(retail.lastRequest().rawQuery, "per_page=100&status=all");

    await(api().processAbandonedCarts());
    RecordedRequest sent = retail.lastRequest();
    EXPECT_EQ(sent.path, u"/api/v1/settings/abandoned-cart/process"_s);
    EXPECT_TRUE(sent.body.isEmpty());
    EXPECT_EQ(sent.header("authorization"), "Bearer session-bearer");
    await(api().resetReceiptSettings());
    sent = retail.lastRequest();
    EXPECT_EQ(sent.path, u"/api/v1/pos/app-config/receipt-settings/reset"_s);
    EXPECT_TRUE(sent.body.isEmpty());
}

TEST_F(AdminSettingsApiTest, GeneralSettingsGoAsAFormOnceAPictureGoesWithThem)
{
    retail.onJson("PUT", u"/api/v1/settings/general"_s, Json{{"data", {{"slug", "mart"}}}});
    const Json settings{{"seo", {{"title", "Mart"}, {"tags", Json::array({"a", "b"})}}},
                        {"active", true},
                        {"note", nullptr},
                        {"empty", Json::array()},
                        {"rate", 1.5}};
    const AdminSettingsUploadFile favicon{u"icon.png"_s, QByteArray(7, 'x')};
    const AdminSettingsUploadFile logo{u"logo.png"_s, QByteArray(3, 'y')};

    await(api().updateGeneralSettings(settings, std::nullopt, favicon, u"T"_s));
    RecordedRequest sent = retail.lastRequest();
    EXPECT_TRUE(sent.header("content-type").startsWith("multipart/form-data"));
    EXPECT_EQ(sent.header("authorization"), "Bearer T");
    EXPECT_EQ(adminSettingsFormParts(sent),
              (QStringList{u"seo[title]=Mart"_s, u"seo[tags][0]=a"_s, u"seo[tags][1]=b"_s,
                           u"active=true"_s, u"note="_s, u"rate=1.5"_s,
                           u"favicon <icon.png (7 bytes)>"_s}));

    await(api().updateGeneralSettings(Json{{"slug", "mart"}}, logo, favicon));
    EXPECT_EQ(adminSettingsFormParts(retail.lastRequest()),
              (QStringList{u"slug=mart"_s, u"logo <logo.png (3 bytes)>"_s,
                           u"favicon <icon.png (7 bytes)>"_s}));

    // Without a picture it is JSON, as given.
    await(api().updateGeneralSettings(Json{{"slug", "mart"}}, std::nullopt, std::nullopt));
    sent = retail.lastRequest();
    EXPECT_TRUE(sent.header("content-type").startsWith("application/json"));
    EXPECT_EQ(sent.body, QByteArray(R"({"slug":"mart"})"));
}
