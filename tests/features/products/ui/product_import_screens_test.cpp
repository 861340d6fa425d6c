// The product import screens offscreen against the loopback backend on a fake clock: the
// imports list with its rows, banners and the right to start one; the wizard over the demo
// backend, which replaces itself with the started job's page; and a job's page with its ring,
// counters, issues and actions. Texts from the server are shown as plain text.

#include "features/navigation/state/app_router.h"
#include "features/products/state/product_import_provider.h"
#include "features/products/ui/product_import_detail_screen.h"
#include "features/products/ui/product_import_wizard_screen.h"
#include "features/products/ui/product_imports_screen.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/recording_file_picker.h"
#include "support/recording_save_file_dialog.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kImportScreensList = QStringLiteral("/api/v1/imports/products");
const QString kImportScreensJob = QStringLiteral("/api/v1/imports/products/:id");

QString importScreensAgo(std::chrono::seconds ago)
{
    return demoNowUtc().addSecs(-ago.count()).toString(Qt::ISODate);
}

QStringList importScreensTexts(QWidget *root, const QString &objectName)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>(objectName))
        texts << label->text();
    return texts;
}

class ProductImportScreensTest : public SessionRestoreFixture {
protected:
    ProductImportScreensTest()
        : auth(overrideAuth(container, retailStaffSession({"products:write"})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        seed({{"auth_token", "demo-token"}});
        registerDemoRetailRoutes(retail);
        setFilePickerForTests(picker);
        setSaveFileDialogForTests(saver);
        router = makeAppRouter({}, {}, QStringLiteral("/products"));
        EXPECT_TRUE(
            waitUntil([&] { return container.read(connectivityServiceProvider)->isOnline(); }));
    }
    ~ProductImportScreensTest() override
    {
        if (list)
            waitUntil([&] { return list->tasks().isIdle(); });
        if (wizard)
            waitUntil([&] { return wizard->tasks().isIdle(); });
        if (detail)
            waitUntil([&] { return detail->tasks().isIdle(); });
        drainEvents();
        list.reset();
        wizard.reset();
        detail.reset();
        drainEvents();
        setFilePickerForTests(nullptr);
        setSaveFileDialogForTests(nullptr);
        applyTheme(*qApp, AppTheme::light());
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void serveJobs(Json jobs)
    {
        retail.onJson("GET", kImportScreensList,
                      {{"data", jobs},
                       {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", jobs.size()}}}});
    }
    template<typename W> void showWidget(W *widget, int width = 900)
    {
        widget->resize(width, 760);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget));
        drainEvents();
    }
    ProductImportsScreen *showList()
    {
        list = std::make_unique<ProductImportsScreen>(container, *router);
        showWidget(list.get());
        EXPECT_TRUE(
            waitUntil([&] { return !container.read(productImportListProvider).isLoading; }));
        drainEvents();
        return list.get();
    }
    ProductImportDetailScreen *showDetail(const Json &job, int width = 900)
    {
        retail.onJson("GET", kImportScreensJob, {{"data", job}});
        detail = std::make_unique<ProductImportDetailScreen>(
            container, *router, QString::fromStdString(job["id"].get<std::string>()));
        showWidget(detail.get(), width);
        EXPECT_TRUE(waitUntil([&] { return detail->detail() != nullptr; }));
        drainEvents();
        return detail.get();
    }
    void settleWizard()
    {
        ASSERT_TRUE(waitUntil([&] { return wizard->tasks().isIdle(); }));
        drainEvents();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<RecordingFilePicker> picker = std::make_shared<RecordingFilePicker>();
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
    std::unique_ptr<Router> router;
    std::unique_ptr<ProductImportsScreen> list;
    std::unique_ptr<ProductImportWizardScreen> wizard;
    std::unique_ptr<ProductImportDetailScreen> detail;
    QTemporaryDir files;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(ProductImportScreensTest, TheProductListOffersTheImportsOnceTheirScreensAreBuilt)
{
    const BuiltScreens built = BuiltScreens::ofThisBuild();
    for (const char *location :
         {"/products/imports", "/products/imports/new", "/products/imports/pi-1"})
        EXPECT_TRUE(built.offers(*router, QString::fromLatin1(location))) << location;
}

TEST_F(ProductImportScreensTest, RowsShowProgressCountersAndServerTextsAsPlainText)
{
    serveJobs(Json::array(
        {{{"id", "a"},
          {"status", "processing"},
          {"total_rows", 0},
          {"original_filename", "<b>stock</b>.csv"},
          {"created_at", importScreensAgo(90s).toStdString()}},
         {{"id", "b"},
          {"status", "processing"},
          {"total_rows", 200},
          {"processed_rows", 50},
          {"percent", 25},
          {"source_platform", "shopify"},
          {"created_at", importScreensAgo(std::chrono::hours(24 * 10)).toStdString()}},
         {{"id", "c"},
          {"status", "pending"},
          {"total_rows", 10},
          {"processed_rows", 14},
          {"percent", 140}},
         {{"id", "d"},
          {"status", "completed"},
          {"stats", {{"created", 7}, {"updated", 1}, {"skipped", 0}, {"errors_count", 4}}}},
         {{"id", "e"}, {"status", "failed"}, {"error", ""}, {"stats", {{"created", 0}}}}}));
    ProductImportsScreen *screen = showList();
    const QList<QWidget *> tiles = screen->tiles();
    ASSERT_EQ(tiles.size(), 5);

    QLabel *title = tiles[0]->findChild<QLabel *>(u"productImportTileTitle"_s);
    EXPECT_EQ(title->text(), u"<b>stock</b>.csv"_s);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(importScreensTexts(tiles[0], u"productImportTileProgress"_s),
              QStringList{u"Preparing…"_s});
    QProgressBar *moving = tiles[0]->findChild<QProgressBar *>(u"productImportTileBar"_s);
    EXPECT_EQ(moving->maximum(), 0) << "a bar without a value moves";
    EXPECT_EQ(importScreensTexts(tiles[0], u"productImportTileSubtitle"_s),
              QStringList{u"AUTO • 1m ago"_s});

    EXPECT_EQ(importScreensTexts(tiles[1], u"productImportTileProgress"_s),
              QStringList{u"50 of 200 rows • 25%"_s});
    EXPECT_EQ(importScreensTexts(tiles[1], u"productImportTileSubtitle"_s),
              QStringList{u"SHOPIFY • 1w ago"_s});

    QProgressBar *full = tiles[2]->findChild<QProgressBar *>(u"productImportTileBar"_s);
    EXPECT_EQ(full->value(), full->maximum());
    EXPECT_EQ(importScreensTexts(tiles[2], u"productImportTileProgress"_s),
              QStringList{u"14 of 10 rows • 140%"_s});

    EXPECT_EQ(importScreensTexts(tiles[3], u"productImportChip"_s),
              (QStringList{u"7 Created"_s, u"1 Updated"_s, u"0 Skipped"_s, u"4 Errors"_s}));
    EXPECT_EQ(importScreensTexts(tiles[4], u"productImportChip"_s).size(), 3);
    EXPECT_TRUE(importScreensTexts(tiles[4], u"productImportTileError"_s).isEmpty());
    EXPECT_TRUE(screen->newImportButton()->isVisible());
    saveSnapshot(screen, u"product_imports_list"_s);
}

TEST_F(ProductImportScreensTest, WithoutTheRightToManageProductsNoImportCanBeStarted)
{
    auth->set(retailStaffSession({"products:read"}));
    serveJobs(Json::array());
    ProductImportsScreen *screen = showList();
    EXPECT_FALSE(screen->newImportButton()->isVisible());
    EXPECT_EQ(screen->body()->currentWidget()->objectName(), u"productImportsEmpty"_s);
    EXPECT_FALSE(screen->findChild<QPushButton *>(u"productImportsEmptyAction"_s)->isVisible());
    EXPECT_TRUE(screen->templateButton()->isVisible());
    const QStringList shown = shownTexts(screen);
    EXPECT_TRUE(shown.contains(u"No imports yet"_s));
    EXPECT_FALSE(shown.contains(u"New import"_s));
    saveSnapshot(screen, u"product_imports_no_permission"_s);
}

TEST_F(ProductImportScreensTest, TheTemplateIsSavedUnderItsNameAndTheImageBannerShowsProgress)
{
    serveJobs(Json::array());
    ProductImportsScreen *screen = showList();
    ASSERT_TRUE(waitUntil([&] { return screen->imageSyncBanner()->isVisible(); }));
    EXPECT_TRUE(shownTexts(screen).contains(u"9 of 12 localized · 3 remaining"_s));
    saveSnapshot(screen, u"product_imports_image_sync"_s);

    QTest::mouseClick(screen->templateButton(), Qt::LeftButton);
    QTest::mouseClick(screen->templateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle() && !saver->suggested.isEmpty(); }));
    EXPECT_EQ(saver->suggested, QStringList{u"product_import_template.csv"_s});
    EXPECT_EQ(retail.count("GET", kImportScreensList + u"/template"_s), 1);
    QFile saved(saver->folder.filePath(u"product_import_template.csv"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), demoProductImportTemplate());
    EXPECT_EQ(shownSnack(screen), u"Template saved"_s);
}

TEST_F(ProductImportScreensTest, TheWizardUploadsStartsADryRunAndOpensTheJobInItsPlace)
{
    const QString path = files.filePath(u"products.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(demoProductImportTemplate());
    file.close();
    router->push(u"/products/imports"_s);
    router->push(u"/products/imports/new"_s);
    wizard = std::make_unique<ProductImportWizardScreen>(container, *router);
    showWidget(wizard.get());

    picker->next = PickedFile{path, u"products.csv"_s, demoProductImportTemplate().size()};
    QTest::mouseClick(wizard->chooseButton(), Qt::LeftButton);
    settleWizard();
    EXPECT_EQ(picker->asked, (QStringList{u"csv"_s, u"txt"_s, u"xls"_s, u"xlsx"_s}));
    EXPECT_EQ(wizard->fileLineLabel()->text(), u"Selected • 359 B"_s);
    saveSnapshot(wizard.get(), u"import_wizard_file"_s);
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    settleWizard();
    EXPECT_EQ(wizard->wizard().state().step, 1);
    ASSERT_TRUE(waitUntil([&] { return wizard->platformBox()->count() == 4; }));
    EXPECT_EQ(wizard->platformBox()->itemText(0), u"Auto-detect"_s);

    // "sku" alone, then "handle" again.
    QTest::mouseClick(wizard->matchChip(u"handle"_s), Qt::LeftButton);
    QTest::mouseClick(wizard->matchChip(u"barcode"_s), Qt::LeftButton);
    QTest::mouseClick(wizard->matchChip(u"handle"_s), Qt::LeftButton);
    saveSnapshot(wizard.get(), u"import_wizard_configure"_s);
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    settleWizard();
    EXPECT_EQ(wizard->wizard().state().step, 2);
    EXPECT_TRUE(shownTexts(wizard.get()).contains(u"sku, handle"_s));
    EXPECT_EQ(wizard->primaryButton()->text(), u"Run dry-run"_s);
    saveSnapshot(wizard.get(), u"import_wizard_review"_s);

    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return router->location().startsWith(u"/products/imports/pi-"_s); }));
    const RecordedRequest start = retail.requests("POST", kImportScreensList).back();
    EXPECT_EQ(fieldOf(start.json(), "match_by"), Json::array({"sku", "handle"}));
    EXPECT_EQ(fieldOf(start.json(), "mode"), "dry_run");
    EXPECT_EQ(retail.count("POST", kImportScreensList + u"/uploads"_s), 1);
    // The wizard's page was replaced: back from the job is the imports list.
    ASSERT_GE(router->stack().size(), 2u);
    EXPECT_EQ(router->stack().at(router->stack().size() - 2).screen, u"ProductImportsScreen"_s);
}

TEST_F(ProductImportScreensTest, AJobsRingAndFirstLineFollowItsRowsAndStatus)
{
    struct Case {
        const char *name;
        Json job;
        bool spins;
        std::optional<double> value;
        const char *centre;
        const char *rows;
        const char *statusLine;
    };
    const std::vector<Case> cases{
        {"queued",
         {{"id", "q"}, {"status", "pending"}, {"total_rows", 0}},
         true,
         std::nullopt,
         "",
         "Preparing…",
         "Queued — waiting for a worker."},
        {"failedEarly",
         {{"id", "f"}, {"status", "failed"}, {"total_rows", 0}},
         false,
         1.0,
         "",
         "No rows processed",
         "Import failed before finishing."},
        {"beyondAll",
         {{"id", "o"},
          {"status", "completed"},
          {"mode", "dry_run"},
          {"total_rows", 10},
          {"processed_rows", 13},
          {"percent", 130}},
         false,
         1.0,
         "130%",
         "13 of 10 rows",
         "Dry run complete. No changes written."},
    };
    for (const Case &c : cases) {
        ProductImportDetailScreen *screen = showDetail(c.job);
        QWidget *ring = screen->detail()->findChild<QWidget *>(u"productImportRing"_s);
        ASSERT_TRUE(ring) << c.name;
        EXPECT_EQ(ring->findChild<QWidget *>(u"productImportSpinner"_s) != nullptr, c.spins)
            << c.name;
        EXPECT_EQ(importScreensTexts(screen->detail(), u"productImportRows"_s),
                  QStringList{QString::fromUtf8(c.rows)})
            << c.name;
        EXPECT_EQ(importScreensTexts(screen->detail(), u"productImportStatusLine"_s),
                  QStringList{QString::fromUtf8(c.statusLine)})
            << c.name;
        const ProductImportProgress progress =
            productImportProgress(ProductImportModel::fromJson(c.job));
        EXPECT_EQ(progress.value, c.value) << c.name;
        EXPECT_EQ(progress.centre, QString::fromUtf8(c.centre)) << c.name;
        saveSnapshot(screen, u"import_detail_"_s + QString::fromLatin1(c.name));
        const bool offersRetry =
            screen->detail()->findChild<QPushButton *>(u"productImportRetry"_s);
        EXPECT_EQ(offersRetry, c.job["status"] == "failed") << c.name;
        const bool offersCancel =
            screen->detail()->findChild<QPushButton *>(u"productImportCancel"_s);
        EXPECT_EQ(offersCancel, c.job["status"] == "pending") << c.name;
        detail.reset();
        drainEvents();
    }
}

TEST_F(ProductImportScreensTest, RecentIssuesCountTheServersTotalAndShowEachEntryPlainly)
{
    Json sample = Json::array({{{"line", 4}, {"reason", "<i>Price</i> is no number"}},
                               {{"sku", "X-1"}},
                               "Row 9 could not be read"});
    for (int i = 3; i < 20; ++i)
        sample.push_back({{"row", i + 10}, {"message", "Missing title"}});
    ProductImportDetailScreen *screen =
        showDetail({{"id", "pi-7"},
                    {"status", "completed"},
                    {"total_rows", 120},
                    {"processed_rows", 120},
                    {"percent", 100},
                    {"has_error_report", true},
                    {"started_at", "2024-03-05T14:07:09.123Z"},
                    {"stats", {{"created", 60}, {"errors_count", 57}, {"errors_sample", sample}}}});
    EXPECT_EQ(importScreensTexts(screen->detail(), u"productImportIssuesHeading"_s),
              QStringList{u"Recent issues (57)"_s});
    const QStringList badges = importScreensTexts(screen->detail(), u"productImportErrorBadge"_s);
    ASSERT_EQ(badges.size(), 20);
    EXPECT_EQ(badges.mid(0, 3), (QStringList{u"Row 4"_s, u"Error"_s, u"Error"_s}));
    QList<QLabel *> messages =
        screen->detail()->findChildren<QLabel *>(u"productImportErrorMessage"_s);
    ASSERT_EQ(messages.size(), 20);
    EXPECT_EQ(messages[0]->text(), u"<i>Price</i> is no number"_s);
    EXPECT_EQ(messages[0]->textFormat(), Qt::PlainText);
    EXPECT_EQ(messages[1]->text(), u"{sku: X-1}"_s);
    EXPECT_EQ(messages[2]->text(), u"Row 9 could not be read"_s);
    EXPECT_EQ(importScreensTexts(screen->detail(), u"productImportTitle"_s),
              QStringList{u"Import #pi-7"_s});
    EXPECT_TRUE(importScreensTexts(screen->detail(), u"productImportFact_Batch ID"_s).isEmpty());
    EXPECT_EQ(importScreensTexts(screen->detail(), u"productImportFact_Completed"_s),
              QStringList{u"—"_s});
    saveSnapshot(screen, u"import_detail_issues"_s);

    retail.on("GET", kImportScreensJob + u"/errors.csv"_s,
              FakeResponse::raw(200, "row,sku,error\n4,,Price\n", "text/csv"));
    QTest::mouseClick(screen->detail()->findChild<QPushButton *>(u"productImportDownloadErrors"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !saver->suggested.isEmpty() && screen->tasks().isIdle(); }));
    EXPECT_EQ(saver->suggested, QStringList{u"import-pi-7-errors.csv"_s});
    QFile saved(saver->folder.filePath(u"import-pi-7-errors.csv"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("row,sku,error\n4,,Price\n"));
    EXPECT_EQ(shownSnack(screen), u"Errors report saved"_s);
}

TEST_F(ProductImportScreensTest, AfterRetryThePageFollowsTheJobAgain)
{
    retail.onJson("POST", kImportScreensJob + u"/retry"_s,
                  {{"data", {{"id", "pi-3"}, {"status", "pending"}, {"total_rows", 0}}}});
    ProductImportDetailScreen *screen = showDetail(
        {{"id", "pi-3"}, {"status", "failed"}, {"total_rows", 0}, {"error", "Bad file"}});
    const int before = retail.count("GET", kImportScreensJob);
    clock.advance(kProductImportTrackPeriod * 2);
    drainEvents();
    EXPECT_EQ(retail.count("GET", kImportScreensJob), before) << "a failed job is not read again";

    retail.onJson("GET", kImportScreensJob,
                  {{"data",
                    {{"id", "pi-3"},
                     {"status", "processing"},
                     {"total_rows", 8},
                     {"processed_rows", 2},
                     {"percent", 25}}}});
    QTest::mouseClick(screen->detail()->findChild<QPushButton *>(u"productImportRetry"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return importScreensTexts(screen->detail(), u"productImportRows"_s) ==
               QStringList{u"2 of 8 rows"_s};
    }));
    EXPECT_TRUE(screen->detail()->findChild<QPushButton *>(u"productImportCancel"_s));
    EXPECT_FALSE(screen->detail()->findChild<QPushButton *>(u"productImportRetry"_s));
}

TEST_F(ProductImportScreensTest, TheNextPageLoadsNearTheEndOfTheList)
{
    retail.on("GET", kImportScreensList, [](const RecordedRequest &request, const RouteParams &) {
        const int page = request.queryValue(u"page"_s).toInt();
        Json jobs = Json::array();
        for (int i = 0; i < (page == 1 ? 20 : 3); ++i)
            jobs.push_back({{"id", "p" + std::to_string(page) + "-" + std::to_string(i)},
                            {"status", "cancelled"}});
        return FakeResponse::json(
            200,
            {{"data", jobs}, {"meta", {{"current_page", page}, {"last_page", 2}, {"total", 23}}}});
    });
    ProductImportsScreen *screen = showList();
    ASSERT_EQ(screen->tiles().size(), 20);
    EXPECT_TRUE(shownTexts(screen).contains(u"Loading more…"_s));
    EXPECT_EQ(retail.count("GET", kImportScreensList), 1) << "nothing more before a scroll";
    QScrollBar *bar = screen->listArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 240);
    bar->setValue(bar->maximum() - 241);
    drainEvents();
    EXPECT_EQ(retail.count("GET", kImportScreensList), 1);
    bar->setValue(bar->maximum() - 240);
    ASSERT_TRUE(waitUntil([&] { return screen->tiles().size() == 23; }));
    EXPECT_EQ(retail.count("GET", kImportScreensList), 2);
    EXPECT_FALSE(shownTexts(screen).contains(u"Loading more…"_s));
}

TEST_F(ProductImportScreensTest, CountersStandThreeTwoOrOneToARowByWidth)
{
    const Json job{{"id", "w"}, {"status", "completed"}, {"total_rows", 1}};
    for (const auto &[width, columns] : {std::pair{900, 3}, std::pair{520, 2}, std::pair{380, 1}}) {
        ProductImportDetailScreen *screen = showDetail(job, width);
        QSet<int> lefts;
        for (QWidget *tile : screen->detail()->findChildren<QWidget *>(u"productImportStat"_s))
            lefts.insert(tile->x());
        EXPECT_EQ(lefts.size(), columns) << width;
        detail.reset();
        drainEvents();
    }
}

TEST_F(ProductImportScreensTest, CancelAsksFirstAndThenFollowsTheCancelledJob)
{
    retail.onJson("POST", kImportScreensJob + u"/cancel"_s,
                  {{"data", {{"id", "pi-5"}, {"status", "cancelled"}, {"total_rows", 0}}}});
    ProductImportDetailScreen *screen =
        showDetail({{"id", "pi-5"}, {"status", "processing"}, {"total_rows", 0}});
    const auto question = [] {
        ConfirmDialog *found = nullptr;
        waitUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (ConfirmDialog *dialog : top->findChildren<ConfirmDialog *>()) {
                    if (dialog->isVisible())
                        found = dialog;
                }
                if (auto *dialog = qobject_cast<ConfirmDialog *>(top);
                    dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        });
        return found;
    };
    const auto cancelButton = [&] {
        return screen->detail()->findChild<QPushButton *>(u"productImportCancel"_s);
    };

    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    ConfirmDialog *ask = question();
    ASSERT_TRUE(ask);
    EXPECT_TRUE(shownTexts(ask).contains(u"Cancel this import?"_s));
    EXPECT_EQ(ask->cancelButton()->text(), u"Keep running"_s);
    ask->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle(); }));
    EXPECT_EQ(retail.count("POST", kImportScreensJob + u"/cancel"_s), 0);

    // The page follows the answered job: its next read says cancelled too.
    retail.onJson("GET", kImportScreensJob,
                  {{"data", {{"id", "pi-5"}, {"status", "cancelled"}, {"total_rows", 0}}}});
    QTest::mouseClick(cancelButton(), Qt::LeftButton);
    ask = question();
    ASSERT_TRUE(ask);
    saveOverHost(screen, ask, u"import_detail_cancel_question"_s);
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] {
        return importScreensTexts(screen->detail(), u"productImportStatusLine"_s) ==
               QStringList{u"Import was cancelled."_s};
    }));
    EXPECT_EQ(retail.count("POST", kImportScreensJob + u"/cancel"_s), 1);
    EXPECT_TRUE(screen->detail()->findChild<QPushButton *>(u"productImportRetry"_s));
    EXPECT_FALSE(cancelButton());
}

TEST_F(ProductImportScreensTest, ACancelledSaveShowsNothingAndTheTemplateCanBeAskedAgain)
{
    serveJobs(Json::array());
    ProductImportsScreen *screen = showList();
    saver->cancel = true;
    QTest::mouseClick(screen->templateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->tasks().isIdle() && !saver->suggested.isEmpty(); }));
    EXPECT_TRUE(shownSnack(screen).isEmpty());
    EXPECT_TRUE(screen->templateButton()->isEnabled());
}
