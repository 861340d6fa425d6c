// The restaurant printers page offscreen over the real print services, a SQLite cache in a
// temporary folder, the restaurant backend and a kitchen printer on loopback: the setup view's
// defaults and saved preferences, the pages it pushes and its reload when they close, the
// journal cards, a reprint that asks for the duplicate confirmation and journals a marked copy,
// and the refusals a repeat can meet.

#include "data/local/daos/preparation_print_journal_store.h"
#include "features/restaurant/settings/ui/restaurant_printers_screen.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/navigation/state/app_router.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/settings/state/restaurant_printers_model.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "features/restaurant/shell/ui/restaurant_screens.h"
#include "features/restaurant/state/kds_device_printing_fixture.h"
#include "foundation/router/router.h"
#include "foundation/router/router_page.h"
#include "foundation/theme/app_theme.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "services/printing/restaurant/restaurant_preparation_print_service.h"
#include "support/shown_texts.h"
#include "support/unanswered_port.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/restaurant_printer_pages.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A document service whose every print meets another one running.
class BusyRestaurantDocuments final : public RestaurantDocumentService {
public:
    QCoro::Task<bool> print(RestaurantDocument, QString, QString, std::optional<QString>, bool,
                            bool) override
    {
        ++prints;
        throw RestaurantOrderStateError(busyMessage());
        co_return false;
    }
    QCoro::Task<QByteArray> loadPdf(RestaurantDocument, QString, std::optional<QString>,
                                    std::optional<QString>, bool) override
    {
        co_return QByteArray();
    }
    QCoro::Task<Json> profile() override
    {
        co_return Json{{"destination", "thermal"}, {"copies", 1}};
    }
    QCoro::Task<> saveProfile(QString, int) override { co_return; }
    QCoro::Task<QList<Json>> history() override
    {
        co_return QList<Json>{Json{{"id", "doc-1"},
                                   {"document", "receipt"},
                                   {"order_id", "o-1"},
                                   {"order_number", "1001"},
                                   {"status", "submitted"},
                                   {"destination", "thermal"},
                                   {"created_at", "2026-12-18T08:00:00Z"},
                                   {"staff", "Aisha"},
                                   {"message", "Sent to printer."}}};
    }
    int prints = 0;
};

// Keeps a print running while the page is used; keep the returned task until `done`.
QCoro::Task<> printersHoldingPrint(QCoro::Task<PreparationPrintJob> task,
                                   std::shared_ptr<bool> done)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
    *done = true;
}

class RestaurantPrintersScreenTest : public KdsDevicePrintingFixture {
protected:
    RestaurantPrintersScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        restaurant.onJson("GET", u"/api/v1/kitchen/stations"_s,
                          Json{{"data", Json::array({Json{{"id", "ks-3"},
                                                          {"name", "Bar"},
                                                          {"restaurant_id", "7"},
                                                          {"output_mode", "printer_only"},
                                                          {"is_active", true}}})}});
        RouterSettings settings;
        settings.routes = appRoutes();
        settings.initialLocation = u"/restaurant"_s;
        router = std::make_unique<Router>(settings);
    }
    ~RestaurantPrintersScreenTest() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void withStationsPage()
    {
        QSet<QString> screens{u"PrinterSettingsScreen"_s, restaurantPreparationPrintersScreen()};
        container.overrideProvider(builtScreensProvider,
                                   [screens](Ref &) { return BuiltScreens(screens); });
    }
    RestaurantPrintersScreen *open(int width = 1000)
    {
        screen = std::make_unique<RestaurantPrintersScreen>(container, *router);
        screen->resize(width, 900);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([this] { return screen->isSettled(); }));
        drainEvents();
        return screen.get();
    }
    bool settled()
    {
        return waitUntil([this] { return screen->isSettled(); });
    }
    template<typename Dialog> Dialog *dialog()
    {
        Dialog *shown = nullptr;
        waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (Dialog *candidate : top->findChildren<Dialog *>()) {
                    if (candidate->isVisible())
                        shown = candidate;
                }
                if (auto *self = qobject_cast<Dialog *>(top); self && self->isVisible())
                    shown = self;
            }
            return shown != nullptr;
        });
        return shown;
    }
    QPushButton *button(QWidget *in, const QString &name)
    {
        return in ? in->findChild<QPushButton *>(name) : nullptr;
    }

    static PreparationPrintJob job(const QString &id, PreparationPrintStatus status,
                                   std::optional<PreparationPrinterDestination> destination,
                                   std::optional<QString> stationId = u"ks-3"_s)
    {
        PreparationPrintJob job;
        job.id = id;
        job.status = status;
        job.restaurantId = u"7"_s;
        job.orderId = u"o-9"_s;
        job.orderNumber = u"1009"_s;
        job.lineIds = {u"l-1"_s, u"l-2"_s};
        job.items = {PreparationPrintItem{u"l-1"_s, u"Mojito"_s, 2, std::nullopt, {}},
                     PreparationPrintItem{u"l-2"_s, u"Lime soda"_s, 1, std::nullopt, {}}};
        job.createdAt = QDateTime(QDate(2026, 12, 18), QTime(8, 30), Qt::UTC);
        job.stationId = stationId;
        job.stationName = stationId ? std::optional(u"Bar"_s) : std::nullopt;
        job.destination = std::move(destination);
        job.message = status == PreparationPrintStatus::submitted
                          ? std::optional(u"Submitted to the printer."_s)
                          : std::nullopt;
        return job;
    }
    void storeJobs(const QList<PreparationPrintJob> &jobs)
    {
        await(preparation_journal_store::replaceWithDocument(*database, u"7"_s,
                                                             preparationJobsDocument(jobs)));
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<RestaurantPrintersScreen> screen;

private:
    QString m_sheet;
};

} // namespace

TEST_F(RestaurantPrintersScreenTest, SetupShowsTheDefaultsAndSavesEachPreferenceOnThisDevice)
{
    RestaurantPrintersScreen *page = open();
    ASSERT_TRUE(page->destinationBox());
    EXPECT_EQ(page->destinationBox()->currentText(), u"Thermal printer"_s);
    EXPECT_EQ(page->copiesBox()->currentText(), u"1 copy"_s);
    const QStringList texts = shownTexts(page);
    EXPECT_TRUE(texts.contains(u"No printer configured"_s));
    EXPECT_TRUE(texts.contains(u"Connect a thermal printer to this device."_s));
    EXPECT_TRUE(texts.contains(u"Connection, paper, auto-print and test page"_s));
    EXPECT_EQ(page->printerButton()->text(), u"Set up printer"_s);
    drainEvents();
    EXPECT_GT(page->preferencesSection()->x(), page->receiptPrinterSection()->x())
        << "side by side when wide";
    saveSnapshot(page, u"restaurant_printers_setup"_s);

    page->copiesBox()->setCurrentIndex(2);
    page->copiesBox()->activated(2);
    ASSERT_TRUE(settled());
    const std::optional<QString> stored =
        await(database->cacheDao().get(cache_keys::restaurantPrintProfile(u"7"_s)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(json::parse(*stored), (Json{{"destination", "thermal"}, {"copies", 3}}));
    EXPECT_EQ(page->copiesBox()->currentText(), u"3 copies"_s) << "read back from the device";
    page->destinationBox()->activated(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->destinationBox()->currentText(), u"System print dialog"_s);
    EXPECT_EQ(page->copiesBox()->currentText(), u"3 copies"_s);
    EXPECT_FALSE(page->errorLabel()->isVisible());

    page->resize(700, 900);
    drainEvents();
    EXPECT_GT(page->preferencesSection()->y(), page->receiptPrinterSection()->y())
        << "one above the other when narrow";
    saveSnapshot(page, u"restaurant_printers_setup_narrow"_s);
}

TEST_F(RestaurantPrintersScreenTest, ThePushedPagesOpenByNameAndTheirClosingReloads)
{
    withStationsPage();
    RestaurantPrintersScreen *page = open();
    ASSERT_TRUE(page->stationsButton());

    page->printerButton()->click();
    ASSERT_EQ(router->stack().size(), 2u);
    EXPECT_EQ(router->stack().back().screen, u"PrinterSettingsScreen"_s);
    EXPECT_EQ(router->stack().back().arguments.value(u"receiptPrinterMode"_s), QVariant(true));
    EXPECT_EQ(router->stack().back().arguments.value(u"embedded"_s), QVariant(false));
    // Saved meanwhile by another page: seen once the pushed page closes.
    await(container.read(restaurantDocumentServiceProvider)->saveProfile(u"system"_s, 2));
    EXPECT_EQ(page->copiesBox()->currentText(), u"1 copy"_s);
    router->pop();
    ASSERT_TRUE(waitUntil(
        [&] { return page->copiesBox() && page->copiesBox()->currentText() == u"2 copies"_s; }));

    page->stationsButton()->click();
    ASSERT_EQ(router->stack().size(), 2u);
    EXPECT_EQ(router->stack().back().screen, restaurantPreparationPrintersScreen());
    EXPECT_EQ(router->stack().back().arguments.value(u"embedded"_s), QVariant(false));
    router->pop();
    ASSERT_TRUE(settled());
}

TEST_F(RestaurantPrintersScreenTest, AReprintAsksForTheDuplicateAndJournalsAMarkedCopy)
{
    withStationsPage();
    const PreparationPrintJob sent =
        job(u"prep-1"_s, PreparationPrintStatus::submitted, printerFor("ks-3", "Bar"));
    const PreparationPrintJob unassigned =
        job(u"prep-3"_s, PreparationPrintStatus::failed, std::nullopt, std::nullopt);
    storeJobs({unassigned, sent});
    RestaurantPrintersScreen *page = open();
    page->activityChip()->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(page->showsActivity());
    for (const QString &id : {u"prep-1"_s, u"prep-3"_s})
        page->setExpanded(u"preparation-job-"_s + id, true);

    QWidget *sentCard = page->card(u"preparation-job-prep-1"_s);
    ASSERT_TRUE(sentCard);
    EXPECT_TRUE(shownTexts(sentCard).contains(
        u"2 line(s) · "_s + sent.createdAt.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)));
    EXPECT_TRUE(button(sentCard, u"restaurantPrintersTicketPrinterSettings"_s));
    // A job still on its way offers no repeat (the journal shows one only while a print runs).
    for (PreparationPrintStatus status :
         {PreparationPrintStatus::preparing, PreparationPrintStatus::sending})
        EXPECT_EQ(restaurantPreparationCard(job(u"prep-2"_s, status, std::nullopt)).retryLabel,
                  std::nullopt);
    QPushButton *unassignedRetry =
        button(page->card(u"preparation-job-prep-3"_s), u"restaurantPrintersRetryTicket"_s);
    ASSERT_TRUE(unassignedRetry);
    EXPECT_EQ(unassignedRetry->text(), u"Retry failed ticket"_s);
    EXPECT_FALSE(unassignedRetry->isEnabled()) << "no station to print for";
    EXPECT_EQ(button(page->card(u"preparation-job-prep-3"_s),
                     u"restaurantPrintersTicketPrinterSettings"_s),
              nullptr);
    saveSnapshot(page, u"restaurant_printers_activity"_s);

    QPushButton *reprint = button(sentCard, u"restaurantPrintersRetryTicket"_s);
    ASSERT_TRUE(reprint);
    EXPECT_EQ(reprint->text(), u"Reprint ticket"_s);
    reprint->click();
    auto *question = dialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->windowTitle(), u"Reprint preparation ticket?"_s);
    EXPECT_TRUE(shownTexts(question).contains(
        u"This job may already have printed. Check the physical printer output first. "
        u"Continuing creates a new, marked reprint attempt."_s));
    saveOverHost(page, question, u"restaurant_printers_reprint_question"_s);
    question->cancelButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(journal().size(), 2) << "a cancelled question prints nothing";

    button(page->card(u"preparation-job-prep-1"_s), u"restaurantPrintersRetryTicket"_s)->click();
    question = dialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    const QList<PreparationPrintJob> jobs = journal();
    ASSERT_EQ(jobs.size(), 3);
    const PreparationPrintJob &copy = jobs.last();
    EXPECT_TRUE(copy.isReprint);
    EXPECT_EQ(copy.parentJobId, u"prep-1"_s);
    EXPECT_EQ(copy.status, PreparationPrintStatus::submitted);
    EXPECT_EQ(copy.message,
              u"Data transferred to the printer. Physical paper output is not confirmed."_s);
    EXPECT_EQ(jobs.at(1).id, u"prep-1"_s) << "the earlier job stays";
    EXPECT_EQ(jobs.at(1).status, PreparationPrintStatus::submitted);
    EXPECT_EQ(page->errorText(), std::nullopt);
    ASSERT_TRUE(page->card(u"preparation-job-"_s + copy.id)) << "the page shows the new attempt";
}

TEST_F(RestaurantPrintersScreenTest, ARepeatMeetingAnotherPrintOrAStoreSwitchSaysSo)
{
    withStationsPage();
    UnansweredPort silent;
    storeJobs(
        {job(u"prep-1"_s, PreparationPrintStatus::failed, printerFor("ks-3", "Bar", silent.port())),
         job(u"prep-2"_s, PreparationPrintStatus::failed, printerFor("ks-3", "Bar"))});
    RestaurantPrintersScreen *page = open();
    page->activityChip()->click();
    ASSERT_TRUE(settled());

    // A retry already waiting on its printer holds the service.
    auto done = std::make_shared<bool>(false);
    auto holding = printersHoldingPrint(container.read(restaurantPreparationPrintServiceProvider)
                                            ->reprintJob(u"o-9"_s, u"prep-1"_s, false),
                                        done);
    ASSERT_TRUE(waitUntil(
        [&] { return container.read(restaurantPreparationPrintServiceProvider)->isPrinting(); }));
    page->setExpanded(u"preparation-job-prep-2"_s, true);
    button(page->card(u"preparation-job-prep-2"_s), u"restaurantPrintersRetryTicket"_s)->click();
    auto *question = dialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->windowTitle(), u"Retry preparation ticket?"_s);
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->errorLabel()->text(),
              u"Bad state: Another preparation print is already in progress."_s);
    EXPECT_TRUE(page->errorLabel()->isVisible());
    saveSnapshot(page, u"restaurant_printers_busy"_s);
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(NetworkRestaurantPreparationPrintTransport::kConnectTimeout);
        return *done;
    }));

    // The restaurant changes while the question is open.
    page->reload();
    ASSERT_TRUE(settled());
    page->setExpanded(u"preparation-job-prep-2"_s, true);
    button(page->card(u"preparation-job-prep-2"_s), u"restaurantPrintersRetryTicket"_s)->click();
    question = dialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    const int before = journal().size();
    session->set(kdsDeviceSession("8"));
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(page->errorText(),
              u"Bad state: Restaurant changed. Reopen print activity before retrying."_s);
    EXPECT_EQ(journal().size(), before);
}

TEST_F(RestaurantPrintersScreenTest, DocumentCardsFallBackAndACopyMeetingAnotherPrintSaysSo)
{
    auto documents = std::make_shared<BusyRestaurantDocuments>();
    container.overrideProvider(restaurantDocumentServiceProvider, [documents](Ref &) {
        return std::static_pointer_cast<RestaurantDocumentService>(documents);
    });
    const RestaurantDocumentCard bare = restaurantDocumentCard(
        RestaurantDocumentJob::fromJson(Json{{"document", "refund"},
                                             {"order_id", "o-4"},
                                             {"order_number", "1004"},
                                             {"status", "failed"},
                                             {"created_at", "2026-12-18T07:00:00Z"},
                                             {"staff", "Ali"}}));
    EXPECT_EQ(bare.key, u"document-job-refund-o-4-2026-12-18T07:00:00Z"_s);
    EXPECT_EQ(bare.title, u"refund - 1004"_s);
    EXPECT_EQ(bare.subtitle, u"failed - Not sent"_s);
    EXPECT_EQ(bare.when, u"2026-12-18T07:00:00Z UTC - Ali"_s);
    EXPECT_EQ(bare.message, u"Attempt interrupted. Check output before retrying."_s);

    RestaurantPrintersScreen *page = open();
    page->activityChip()->click();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(shownTexts(page).contains(u"No preparation print activity yet"_s));
    page->setExpanded(u"document-job-doc-1"_s, true);
    QWidget *card = page->card(u"document-job-doc-1"_s);
    ASSERT_TRUE(card);
    button(card, u"restaurantPrintersPrintCopy"_s)->click();
    auto *question = dialog<ConfirmDialog>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->windowTitle(), u"Print another copy?"_s);
    question->confirmButton()->click();
    ASSERT_TRUE(settled());
    EXPECT_EQ(documents->prints, 1);
    EXPECT_EQ(page->errorText(), u"Bad state: Another restaurant document is being printed."_s);
    saveSnapshot(page, u"restaurant_printers_document_busy"_s);
}

TEST_F(RestaurantPrintersScreenTest, TheHubOffersThePageUnderSettingsAndMakesIt)
{
    QStringList offered;
    for (const RestaurantManagementGroup &group :
         builtRestaurantManagementGroups(BuiltScreens::ofThisBuild())) {
        for (const RestaurantManagementPage &page : group.pages) {
            if (page.id == u"printers"_s)
                offered << group.label << page.label;
        }
    }
    EXPECT_EQ(offered, (QStringList{u"Settings"_s, u"Printers & Print Activity"_s}));
    ScreenRegistry registry;
    addRestaurantScreens(registry, container);
    RouterPage page;
    page.screen = u"RestaurantPrintersScreen"_s;
    std::unique_ptr<QWidget> made(registry.createPage(page, *router));
    auto *printers = qobject_cast<RestaurantPrintersScreen *>(made.get());
    ASSERT_TRUE(printers);
    EXPECT_TRUE(waitUntil([&] { return printers->isSettled(); }));
}
