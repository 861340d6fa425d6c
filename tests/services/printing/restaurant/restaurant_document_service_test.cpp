// The restaurant's order documents as the backend renders them, over the loopback restaurant
// fake and a recording print dialog: the guest check printed in the saved number of copies, and
// the refusals before anything prints (no restaurant, a bad saved count, another print running,
// a restaurant change during the download).

#include "services/printing/restaurant/restaurant_document_service.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "services/printing/system_printing.h"
#include "support/async_test.h"
#include "support/backend_session_fixture.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class RecordingPrintDialog final : public SystemPrinting {
public:
    QCoro::Task<QList<SystemPrinterInfo>> listPrinters() override { co_return {}; }
    QCoro::Task<bool> printWithDialog(QByteArray pdf, QString jobName, ReceiptPageFormat) override
    {
        jobs << jobName;
        pdfs << pdf;
        co_return accept;
    }
    QCoro::Task<bool> printDirect(QString, QByteArray, QString, ReceiptPageFormat) override
    {
        co_return false;
    }

    QStringList jobs;
    QList<QByteArray> pdfs;
    bool accept = true;
};

class RestaurantDocumentServiceTest : public BackendSessionFixture {
protected:
    RestaurantDocumentServiceTest()
    {
        database->setClock(clock);
        store->set(u"auth_token_restaurant"_s, u"account-t"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        restaurant.onJson("GET", u"/api/v1/orders/O1/check"_s, Json{{"data", {{"id", "C1"}}}});
        restaurant.on("GET", u"/api/v1/orders/O1/checks/C1/pdf"_s,
                      [this](const RecordedRequest &, const RouteParams &) {
                          if (switchRestaurantOnDownload)
                              restaurantId = u"22"_s;
                          return FakeResponse::raw(200, "%PDF-1.4 check", "application/pdf");
                      });
        documents = std::make_shared<RestaurantServerDocuments>(
            std::make_shared<RestaurantOrderApi>(restaurantClient()), dialog, database,
            [this] { return restaurantId; });
    }
    ~RestaurantDocumentServiceTest() override { database->close(); }

    void saveProfile(Json profile)
    {
        await(database->cacheDao().set(cache_keys::restaurantPrintProfile(u"21"_s),
                                       QString::fromUtf8(json::dump(profile))));
    }
    QString refusal(QCoro::Task<bool> task)
    {
        try {
            await(std::move(task));
        } catch (const RestaurantOrderStateError &error) {
            return error.message();
        } catch (const std::exception &error) {
            return u"other failure: "_s + QString::fromUtf8(error.what());
        }
        return u"printed"_s;
    }
    QCoro::Task<bool> printCheck()
    {
        return documents->print(RestaurantDocument::check, u"O1"_s, u"B-7"_s, std::nullopt, true,
                                false);
    }

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database =
        std::make_shared<AppDatabase>(folder.filePath(u"documents.sqlite"_s));
    std::shared_ptr<RecordingPrintDialog> dialog = std::make_shared<RecordingPrintDialog>();
    std::optional<QString> restaurantId = u"21"_s;
    bool switchRestaurantOnDownload = false;
    std::shared_ptr<RestaurantServerDocuments> documents;
};

} // namespace

TEST_F(RestaurantDocumentServiceTest, TheCheckPrintsInTheSavedNumberOfCopies)
{
    EXPECT_EQ(await(documents->profile()), (Json{{"destination", "thermal"}, {"copies", 1}}));
    saveProfile(Json{{"destination", "system"}, {"copies", 2}});
    EXPECT_TRUE(await(printCheck()));
    EXPECT_EQ(dialog->jobs, (QStringList{u"Check B-7"_s, u"Check B-7"_s}));
    EXPECT_EQ(dialog->pdfs.first(), "%PDF-1.4 check");

    // A cancelled dialog stops the run.
    dialog->jobs.clear();
    dialog->accept = false;
    EXPECT_FALSE(await(printCheck()));
    EXPECT_EQ(dialog->jobs.size(), 1);
}

TEST_F(RestaurantDocumentServiceTest, RefusalsComeBeforeAnyOutput)
{
    for (const Json &copies : {Json(0), Json(6), Json(1.5), Json("2")}) {
        SCOPED_TRACE(copies.dump());
        saveProfile(Json{{"destination", "system"}, {"copies", copies}});
        EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::badCopiesMessage());
    }
    saveProfile(Json{{"destination", "system"}, {"copies", 1}});

    switchRestaurantOnDownload = true;
    EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::restaurantChangedMessage());
    restaurantId.reset();
    restaurant.clearRequests();
    EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::noRestaurantMessage());
    EXPECT_TRUE(restaurant.requests().isEmpty());

    // One print at a time: a second one while the first waits for the dialog is refused.
    restaurantId = u"21"_s;
    switchRestaurantOnDownload = false;
    auto first = printCheck();
    EXPECT_EQ(refusal(printCheck()), RestaurantDocumentService::busyMessage());
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_TRUE(dialog->jobs.size() == 1);
}
