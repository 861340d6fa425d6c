// The settings record kinds as their calls reach a loopback backend: every kind's list, create,
// read, update and delete at its own paths, the create's key as the Idempotency-Key header, ids
// as one encoded segment each, and a path that cannot be built failing before anything is sent.

#include "data/api/endpoints/admin_settings_api.h"

#include "data/api/endpoints/admin_settings_api_provider.h"
#include "foundation/constants/storage_keys.h"
#include "support/backend_session_fixture.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class AdminSettingsRecordsTest : public BackendSessionFixture {
protected:
    AdminSettingsRecordsTest()
    {
        store->set(StorageKeys::authTokenRetail, u"session-bearer"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        // Signed in: inventory writes are keyed by who sends them.
        store->set(StorageKeys::userId, u"1001"_s);
        store->set(StorageKeys::staffId, u"501"_s);
        retail.onJson("*", u"/api/v1/*"_s, Json{{"data", Json::object()}});
    }
    AdminSettingsApi &api() { return *container.read(adminSettingsApiProvider); }

    // The method and raw path of the last request.
    QString sent() const
    {
        const RecordedRequest last = retail.lastRequest();
        return QString::fromLatin1(last.method + ' ' + last.rawPath);
    }
};

struct RecordCase {
    AdminSettingsRecord record;
    AdminSettingsRecordIds parentIds;
    QString id;
    QString list;   // the list's raw path
    QString member; // the record's raw path; empty for a kind without one
};

const RecordCase kRecordCases[] = {
    {AdminSettingsRecord::storefrontPage,
     {},
     u"p/1"_s,
     u"/api/v1/pages"_s,
     u"/api/v1/pages/p%2F1"_s},
    {AdminSettingsRecord::taxRate,
     {},
     u"t 1"_s,
     u"/api/v1/tax/rates"_s,
     u"/api/v1/tax/rates/t%201"_s},
    {AdminSettingsRecord::shippingZone,
     {},
     u"z1"_s,
     u"/api/v1/shipping/zones"_s,
     u"/api/v1/shipping/zones/z1"_s},
    {AdminSettingsRecord::shippingRate,
     {u"z/1"_s},
     u"r?2"_s,
     u"/api/v1/shipping/zones/z%2F1/rates"_s,
     u"/api/v1/shipping/zones/z%2F1/rates/r%3F2"_s},
    {AdminSettingsRecord::inventoryLocation,
     {},
     u"loc-1"_s,
     u"/api/v1/inventory/locations"_s,
     u"/api/v1/inventory/locations/loc-1"_s},
    {AdminSettingsRecord::staff, {}, u"502"_s, u"/api/v1/staff"_s, u"/api/v1/staff/502"_s},
    {AdminSettingsRecord::storeCurrency,
     {},
     u"EUR"_s,
     u"/api/v1/currencies/store"_s,
     u"/api/v1/currencies/store/EUR"_s},
    {AdminSettingsRecord::metaAccount,
     {},
     u"acc-1"_s,
     u"/api/v1/integrations/meta/accounts"_s,
     u"/api/v1/integrations/meta/accounts/acc-1"_s},
    {AdminSettingsRecord::redirect, {}, u"9"_s, u"/api/v1/redirects"_s, QString()},
};

} // namespace

TEST_F(AdminSettingsRecordsTest, EveryRecordKindReachesItsOwnPaths)
{
    for (const RecordCase &c : kRecordCases) {
        SCOPED_TRACE(c.list.toStdString());
        await(api().listRecords(c.record, c.parentIds, {{u"per_page"_s, u"25"_s}}));
        EXPECT_EQ(sent(), u"GET "_s + c.list);
        EXPECT_EQ(retail.lastRequest().rawQuery, "per_page=25");

        await(api().createRecord(c.record, c.parentIds, Json{{"name", "A"}}, u"T"_s, u"key-1"_s));
        RecordedRequest last = retail.lastRequest();
        EXPECT_EQ(sent(), u"POST "_s + c.list);
        EXPECT_EQ(last.body, QByteArray(R"({"name":"A"})"));
        EXPECT_EQ(last.header("idempotency-key"), "key-1");
        EXPECT_EQ(last.header("authorization"), "Bearer T");

        const AdminSettingsRecordIds ids = c.parentIds + AdminSettingsRecordIds{c.id};
        if (c.member.isEmpty()) {
            retail.clearRequests();
            EXPECT_THROW(std::rethrow_exception(failureOf(api().deleteRecord(c.record, ids))),
                         std::invalid_argument);
            drainEvents();
            EXPECT_TRUE(retail.requests().isEmpty());
            continue;
        }
        await(api().getRecord(c.record, ids));
        EXPECT_EQ(sent(), u"GET "_s + c.member);
        await(api().updateRecord(c.record, ids, Json{{"name", "B"}}));
        last = retail.lastRequest();
        EXPECT_EQ(sent(), u"PUT "_s + c.member);
        EXPECT_EQ(last.body, QByteArray(R"({"name":"B"})"));
        EXPECT_EQ(last.header("authorization"), "Bearer session-bearer");
        await(api().deleteRecord(c.record, ids, u"T"_s));
        EXPECT_EQ(sent(), u"DELETE "_s + c.member);
        EXPECT_EQ(retail.lastRequest().header("authorization"), "Bearer T");
    }
}

TEST_F(AdminSettingsRecordsTest, ACreateWithoutAKeySendsNoIdempotencyHeader)
{
    await(api().createRecord(AdminSettingsRecord::taxRate, {}, Json{{"name", "GST"}}));
    EXPECT_TRUE(retail.lastRequest().header("idempotency-key").isEmpty());
}

TEST_F(AdminSettingsRecordsTest, APathThatCannotBeBuiltSendsNothing)
{
    struct Case {
        const char *why;
        AdminSettingsRecord record;
        AdminSettingsRecordIds ids;
    } cases[] = {
        {"a rate without its zone", AdminSettingsRecord::shippingRate, {u"r1"_s}},
        {"a zone with one id too many", AdminSettingsRecord::shippingZone, {u"z1"_s, u"r1"_s}},
        {"a tax rate with none", AdminSettingsRecord::taxRate, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(
            std::rethrow_exception(failureOf(api().updateRecord(c.record, c.ids, Json::object()))),
            std::invalid_argument);
    }
    // A list under a parent needs the parent's id.
    EXPECT_THROW(
        std::rethrow_exception(failureOf(api().listRecords(AdminSettingsRecord::shippingRate))),
        std::invalid_argument);
    drainEvents();
    EXPECT_TRUE(retail.requests().isEmpty());
}
