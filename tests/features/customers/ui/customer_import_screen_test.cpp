// The customer import screen offscreen against the loopback backend on a fake clock: the CSV
// uploaded as the form part "file", the job polled every 2 s until it ends, the customer list
// reloaded after a completed job only, polling that ends with the screen, and the template and
// the error report saved under clean names through a stand-in for the save dialog.

#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/ui/customer_import_screen.h"
#include "features/customers/ui/customers_screens.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/recording_file_picker.h"
#include "support/recording_save_file_dialog.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/file_picker.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kImportScreenUpload = QStringLiteral("/api/v1/imports/customers");
const QString kImportScreenShow = QStringLiteral("/api/v1/imports/customers/:id");
const QString kImportScreenErrors = QStringLiteral("/api/v1/imports/customers/:id/errors.csv");
const QString kImportScreenTemplate = QStringLiteral("/api/v1/imports/customers/template");
const QString kImportScreenList = QStringLiteral("/api/v1/customers");

Json importScreenJob(const char *id, const char *status, int processed = 0, bool report = false)
{
    return {{"id", id},
            {"status", status},
            {"total_rows", 12},
            {"processed_rows", processed},
            {"percent", processed * 100 / 12},
            {"stats",
             {{"created", processed - 2 > 0 ? processed - 2 : 0}, {"skipped", 1}, {"errors", 1}}},
            {"original_filename", "customers.csv"},
            {"error", nullptr},
            {"has_error_report", report}};
}

class CustomerImportScreenTest : public SessionRestoreFixture {
protected:
    CustomerImportScreenTest()
        : auth(overrideAuth(container, retailStaffSession({"customers:write"})))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        setFilePickerForTests(picker);
        setSaveFileDialogForTests(saver);
        EXPECT_TRUE(
            waitUntil([&] { return container.read(connectivityServiceProvider)->isOnline(); }));

        csvPath = files.filePath(QStringLiteral("customers.csv"));
        QFile csv(csvPath);
        EXPECT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write(csvBytes);
        csv.close();

        retail.onJson("GET", kImportScreenList,
                      {{"data", Json::array()}, {"meta", {{"total", 0}, {"last_page", 1}}}});
        retail.on("POST", kImportScreenUpload,
                  [this](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(202, uploadAnswer);
                  });
        retail.on("GET", kImportScreenShow, [this](const RecordedRequest &, const RouteParams &) {
            if (polls.isEmpty())
                return FakeResponse::json(200, {{"data", importScreenJob("J1", "processing", 6)}});
            return polls.takeFirst();
        });
        retail.on("GET", kImportScreenErrors,
                  FakeResponse::raw(200, "row,error\n4,Duplicate email\n", "text/csv"));
        retail.on("GET", kImportScreenTemplate,
                  FakeResponse::raw(200, "first_name,last_name,email,phone\n", "text/csv"));

        window.resize(900, 760);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new CustomerImportScreen(container, &window);
        screen->setCloseHandler([this] { ++closes; });
        layout->addWidget(screen);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~CustomerImportScreenTest() override
    {
        delete screen;
        drainEvents();
        setFilePickerForTests(nullptr);
        setSaveFileDialogForTests(nullptr);
        applyTheme(*qApp, AppTheme::light());
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    CustomerImportController &controller() { return screen->controller(); }
    bool idle()
    {
        drainEvents();
        return screen->tasks().isIdle() &&
               container.notifier(customerListProvider)->tasks().isIdle();
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return idle(); }));
    }
    void chooseCsv()
    {
        picker->next = PickedFile{csvPath, QStringLiteral("customers.csv"), csvBytes.size()};
        QTest::mouseClick(screen->chooseButton(), Qt::LeftButton);
        settle();
    }
    // Presses "Import customers" and waits for the upload's answer to be shown.
    void startImport()
    {
        QTest::mouseClick(screen->importButton(), Qt::LeftButton);
        ASSERT_TRUE(
            waitUntil([&] { return controller().job().has_value() || controller().errorText(); }));
        drainEvents();
    }
    // Moves the clock and, when that released a poll, waits for its answer to be shown.
    void advance(std::chrono::milliseconds by)
    {
        const std::optional<CustomerImportModel> before = controller().job();
        const int asked = shows();
        clock.advance(by);
        if (!waitUntil([&] { return shows() > asked; }, 300ms))
            return;
        ASSERT_TRUE(waitUntil(
            [&] { return controller().job() != before || controller().errorText().has_value(); }));
        drainEvents();
    }
    int shows() { return retail.count("GET", kImportScreenShow); }
    int listReads() { return retail.count("GET", kImportScreenList); }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<RecordingFilePicker> picker = std::make_shared<RecordingFilePicker>();
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
    QTemporaryDir files;
    QString csvPath;
    QByteArray csvBytes = "first_name,email\nHawwa,hawwa@example.mv\n";
    Json uploadAnswer = {{"data", importScreenJob("J1", "pending")}};
    QList<FakeResponse> polls;
    QWidget window;
    CustomerImportScreen *screen = nullptr;
    int closes = 0;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST(CustomerImportFileSize, ReadsBytesKilobytesAndMegabytes)
{
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {{0, "0 B"},         {1023, "1023 B"},       {1024, "1.0 KB"},
                 {1536, "1.5 KB"},   {1048575, "1024.0 KB"}, {1048576, "1.0 MB"},
                 {5767168, "5.5 MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(CustomerImportController::fileSizeText(c.bytes), QString::fromLatin1(c.text))
            << c.bytes;
}

TEST_F(CustomerImportScreenTest, UploadsTheFileAsFilePartAndPollsEveryTwoSecondsUntilCompleted)
{
    EXPECT_FALSE(screen->importButton()->isEnabled()); // no file yet
    EXPECT_FALSE(screen->permissionLine()->isVisibleTo(screen));
    chooseCsv();
    EXPECT_EQ(picker->asked, QStringList{QStringLiteral("csv")});
    EXPECT_TRUE(screen->fileRow()->isVisibleTo(screen));
    EXPECT_EQ(screen->fileNameLabel()->text(), QStringLiteral("customers.csv"));
    EXPECT_EQ(screen->fileSizeLabel()->text(),
              QString::number(csvBytes.size()) + QStringLiteral(" B"));
    EXPECT_EQ(screen->removeFileButton()->toolTip(), QStringLiteral("Remove file"));
    ASSERT_TRUE(screen->importButton()->isEnabled());

    polls = {FakeResponse::json(200, {{"data", importScreenJob("J1", "processing", 6)}}),
             FakeResponse::json(200, {{"data", importScreenJob("J1", "completed", 12, true)}})};
    startImport();
    const RecordedRequest upload = retail.requests("POST", kImportScreenUpload).value(0);
    EXPECT_TRUE(upload.header("content-type").startsWith("multipart/form-data"));
    EXPECT_TRUE(upload.body.contains("name=\"file\"; filename=\"customers.csv\""));
    EXPECT_TRUE(upload.body.contains(csvBytes));

    EXPECT_EQ(screen->importButton()->text(), QStringLiteral("Importing…"));
    EXPECT_FALSE(screen->importButton()->isEnabled());
    EXPECT_FALSE(screen->chooseButton()->isEnabled());
    EXPECT_FALSE(screen->removeFileButton()->isEnabled());
    EXPECT_FALSE(screen->templateButton()->isEnabled());
    EXPECT_TRUE(screen->progressPanel()->isVisibleTo(screen));
    EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import pending"));
    EXPECT_FALSE(screen->doneButton()->isVisibleTo(screen));

    const int listBefore = listReads();
    advance(1999ms);
    EXPECT_EQ(shows(), 0);
    advance(1ms);
    ASSERT_EQ(shows(), 1);
    EXPECT_EQ(retail.requests("GET", kImportScreenShow).value(0).path,
              QStringLiteral("/api/v1/imports/customers/J1"));
    EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import processing"));
    EXPECT_EQ(screen->progressBar()->value(), 50);
    EXPECT_EQ(screen->rowsLabel()->text(), QStringLiteral("6 of 12 rows processed"));
    saveSnapshot(&window, QStringLiteral("customer_import_processing"));
    EXPECT_EQ(listReads(), listBefore);

    advance(1999ms);
    EXPECT_EQ(shows(), 1);
    advance(1ms);
    ASSERT_EQ(shows(), 2);
    settle();
    const QStringList texts = shownTexts(screen);
    for (const char *expected : {"Import completed", "12 of 12 rows processed", "Created: 10",
                                 "Skipped: 1", "Errors: 1", "Download row errors", "Done"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(screen->progressBar()->value(), 100);
    EXPECT_GT(listReads(), listBefore); // the list reloads after a completed job
    EXPECT_EQ(screen->importButton()->text(), QStringLiteral("Import customers"));
    EXPECT_TRUE(screen->importButton()->isEnabled());
    saveSnapshot(&window, QStringLiteral("customer_import_completed"));

    clock.advance(10s);
    settle();
    EXPECT_EQ(shows(), 2); // polling ended with the job

    QTest::mouseClick(screen->doneButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(CustomerImportScreenTest, JobFinishedInTheUploadAnswerIsNotPolledAndReloadsTheList)
{
    // Wrapped in "data" or the job itself: read the same.
    const Json jobs[] = {Json{{"data", importScreenJob("J1", "completed", 12)}},
                         importScreenJob("J1", "completed", 12)};
    for (const Json &answer : jobs) {
        chooseCsv();
        uploadAnswer = answer;
        const int listBefore = listReads();
        startImport();
        settle();
        EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import completed"));
        EXPECT_TRUE(screen->doneButton()->isVisibleTo(screen));
        EXPECT_FALSE(screen->downloadErrorsButton()->isVisibleTo(screen));
        EXPECT_GT(listReads(), listBefore);
        clock.advance(6s);
        settle();
        EXPECT_EQ(shows(), 0);
    }
}

TEST_F(CustomerImportScreenTest, FailedJobShowsAFullErrorBarAndDoesNotReloadTheList)
{
    chooseCsv();
    Json failed = importScreenJob("J1", "failed", 3, true);
    failed["error"] = "<b>Header row</b> is missing the email column";
    polls = {FakeResponse::json(200, failed)};
    startImport();
    const int listBefore = listReads();
    advance(2s);
    settle();

    EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import failed"));
    EXPECT_EQ(screen->progressBar()->value(), screen->progressBar()->maximum());
    const QString errorColour = appliedTheme().colors().error.name();
    EXPECT_TRUE(screen->progressBar()->styleSheet().contains(errorColour));
    EXPECT_TRUE(screen->progressBar()->property("failed").toBool());
    EXPECT_EQ(screen->jobErrorLabel()->text(),
              QStringLiteral("<b>Header row</b> is missing the email column"));
    EXPECT_EQ(screen->jobErrorLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(screen->doneButton()->isVisibleTo(screen));
    EXPECT_TRUE(screen->downloadErrorsButton()->isVisibleTo(screen));
    EXPECT_EQ(listReads(), listBefore);
    saveSnapshot(&window, QStringLiteral("customer_import_failed"));

    // A theme change draws the bar again in the new error colour.
    applyTheme(*qApp, AppTheme::dark());
    ASSERT_TRUE(waitUntil([&] {
        return screen->progressBar()->styleSheet().contains(AppTheme::dark().colors().error.name());
    }));
    saveSnapshot(&window, QStringLiteral("customer_import_failed_dark"));
}

TEST_F(CustomerImportScreenTest, FailedPollKeepsTheLastJobAndStopsPolling)
{
    chooseCsv();
    polls = {FakeResponse::json(200, {{"data", importScreenJob("J1", "processing", 6)}}),
             FakeResponse::json(500, {{"message", "Import store unavailable"}})};
    startImport();
    const int listBefore = listReads();
    advance(2s);
    advance(2s);
    settle();
    ASSERT_EQ(shows(), 2);
    ASSERT_TRUE(controller().errorText().has_value());
    EXPECT_TRUE(controller().errorText()->startsWith(u"Could not refresh import status: "));
    EXPECT_TRUE(screen->errorBanner()->isVisibleTo(screen));
    EXPECT_EQ(screen->rowsLabel()->text(), QStringLiteral("6 of 12 rows processed"));
    clock.advance(10s);
    settle();
    EXPECT_EQ(shows(), 2);
    EXPECT_EQ(listReads(), listBefore);
    EXPECT_FALSE(controller().isStarting());
}

TEST_F(CustomerImportScreenTest, ClosingTheScreenStopsPollingWithinOneWait)
{
    chooseCsv();
    startImport();
    advance(2s);
    ASSERT_EQ(shows(), 1);
    clock.advance(1s);
    delete screen;
    screen = nullptr;
    const int listBefore = listReads();
    clock.advance(1s);
    clock.advance(10s);
    drainEvents();
    waitUntil([] { return false; }, 100ms);
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(listReads(), listBefore);
}

TEST_F(CustomerImportScreenTest, ErrorReportIsSavedUnderACleanNameAndACancelShowsNothing)
{
    const struct {
        const char *jobId;
        const char *saved;
    } cases[] = {{"J1", "customer-import-J1-errors.csv"},
                 {"../x", "customer-import-x-errors.csv"},
                 {"..\\..\\evil.exe", "customer-import-evilexe-errors.csv"}};
    for (const auto &c : cases) {
        chooseCsv();
        uploadAnswer = {{"data", importScreenJob(c.jobId, "completed", 12, true)}};
        startImport();
        settle();
        QTest::mouseClick(screen->downloadErrorsButton(), Qt::LeftButton);
        settle();
        ASSERT_FALSE(saver->suggested.isEmpty());
        EXPECT_EQ(saver->suggested.last(), QString::fromLatin1(c.saved)) << c.jobId;
        EXPECT_EQ(saver->extensions.last(), QStringLiteral("csv"));
        QFile saved(saver->folder.filePath(QString::fromLatin1(c.saved)));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << c.jobId;
        EXPECT_EQ(saved.readAll(), QByteArray("row,error\n4,Duplicate email\n"));
        EXPECT_EQ(shownSnack(&window), QStringLiteral("Error report saved"));
        EXPECT_FALSE(controller().isDownloading());
        EXPECT_TRUE(screen->downloadErrorsButton()->isEnabled());
    }
    EXPECT_EQ(QDir(saver->folder.path()).entryList(QDir::Files).size(), 3);

    for (SnackBar *bar : window.findChildren<SnackBar *>())
        bar->dismiss();
    drainEvents();
    saver->cancel = true;
    QTest::mouseClick(screen->downloadErrorsButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownSnack(&window), QString());
    EXPECT_FALSE(controller().errorText().has_value());
    EXPECT_FALSE(screen->errorBanner()->isVisibleTo(screen));
}

TEST_F(CustomerImportScreenTest, WithoutWritePermissionImportIsOffButTheTemplateDownloads)
{
    auth->set(retailStaffSession({"customers:read"}));
    drainEvents();
    chooseCsv();
    EXPECT_FALSE(screen->importButton()->isEnabled());
    EXPECT_TRUE(screen->permissionLine()->isVisibleTo(screen));
    EXPECT_EQ(screen->permissionLine()->text(),
              QStringLiteral("Customer write permission is required to import."));
    ASSERT_TRUE(screen->templateButton()->isEnabled());
    saveSnapshot(&window, QStringLiteral("customer_import_no_permission"));

    QTest::mouseClick(screen->templateButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(saver->suggested, QStringList{QStringLiteral("customer_import_template.csv")});
    QFile saved(saver->folder.filePath(QStringLiteral("customer_import_template.csv")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("first_name,last_name,email,phone\n"));
    EXPECT_EQ(shownSnack(&window), QStringLiteral("Customer template saved"));
    EXPECT_EQ(retail.count("POST", kImportScreenUpload), 0);

    auth->set(retailStaffSession({"customers:write"}));
    drainEvents();
    EXPECT_TRUE(screen->importButton()->isEnabled());
    EXPECT_FALSE(screen->permissionLine()->isVisibleTo(screen));
}

TEST_F(CustomerImportScreenTest, FailuresGoToTheErrorBanner)
{
    // Nothing chosen, then a file that cannot be read.
    auto noFile = controller().startImport();
    QCoro::waitFor(std::move(noFile));
    EXPECT_EQ(controller().errorText(), QStringLiteral("Choose a CSV file first."));
    EXPECT_EQ(screen->errorLabel()->text(), QStringLiteral("Choose a CSV file first."));
    EXPECT_TRUE(screen->errorBanner()->isVisibleTo(screen));

    picker->next =
        PickedFile{files.filePath(QStringLiteral("gone.csv")), QStringLiteral("gone.csv"), 10};
    QTest::mouseClick(screen->chooseButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(screen->errorBanner()->isVisibleTo(screen)); // a new pick clears it
    QTest::mouseClick(screen->importButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(controller().errorText(),
              QStringLiteral("Could not read the selected file. Choose it again."));
    EXPECT_EQ(retail.count("POST", kImportScreenUpload), 0);

    // A refused upload leaves no job.
    chooseCsv();
    retail.onJson("POST", kImportScreenUpload, {{"message", "The file is too large."}}, 422);
    QTest::mouseClick(screen->importButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(controller().errorText().has_value());
    EXPECT_TRUE(controller().errorText()->startsWith(u"Could not start import: "))
        << controller().errorText()->toStdString();
    EXPECT_FALSE(controller().job().has_value());
    EXPECT_FALSE(screen->progressPanel()->isVisibleTo(screen));
    EXPECT_TRUE(screen->importButton()->isEnabled());
    saveSnapshot(&window, QStringLiteral("customer_import_error"));

    // The remove button forgets the file and leaves the message.
    QTest::mouseClick(screen->removeFileButton(), Qt::LeftButton);
    EXPECT_FALSE(screen->fileRow()->isVisibleTo(screen));
    EXPECT_TRUE(screen->errorBanner()->isVisibleTo(screen));

    retail.on("GET", kImportScreenTemplate,
              FakeResponse::json(500, {{"message", "Template store down"}}));
    QTest::mouseClick(screen->templateButton(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(controller().errorText().has_value());
    EXPECT_TRUE(controller().errorText()->startsWith(u"Template download failed: "));
    EXPECT_TRUE(saver->suggested.isEmpty());
    EXPECT_EQ(shownSnack(&window), QString());
}

TEST_F(CustomerImportScreenTest, TheDemoBackendImportsTheUploadedRowsAndNamesTheBadOne)
{
    store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
    registerDemoCustomerRoutes(retail);
    registerDemoCustomerImportRoutes(retail);
    csvBytes = "first_name,last_name,email,phone\n"
               "Hawwa,Rasheed,hawwa.r@example.mv,+9607712001\n"
               "Yoosuf,Ali,yoosuf@example.mv,\n"
               "Zahira,Manik,not-an-email,+9607712003\n"
               "Adam,Shakir,,+9607712004\n"
               "Raniya,Fahmy,raniya@example.mv,+9607712005\n";
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    csv.write(csvBytes);
    csv.close();
    chooseCsv();
    startImport();
    EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import pending"));
    advance(2s);
    EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import processing"));
    EXPECT_EQ(screen->rowsLabel()->text(), QStringLiteral("2 of 5 rows processed"));
    advance(2s);
    settle();
    EXPECT_EQ(screen->progressTitle()->text(), QStringLiteral("Import completed"));
    EXPECT_EQ(screen->rowsLabel()->text(), QStringLiteral("5 of 5 rows processed"));
    const QStringList texts = shownTexts(screen);
    for (const char *expected : {"Created: 4", "Skipped: 0", "Errors: 1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(container.read(customerListProvider).total, 68 + 4) << "the list shows them";

    ASSERT_TRUE(screen->downloadErrorsButton()->isVisibleTo(screen));
    QTest::mouseClick(screen->downloadErrorsButton(), Qt::LeftButton);
    settle();
    QFile report(saver->folder.filePath(QStringLiteral("customer-import-imp-1-errors.csv")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), QByteArray("row,email,phone,error\n"
                                           "4,not-an-email,+9607712003,The email must be a valid "
                                           "email address.\n"));
    QTest::mouseClick(screen->templateButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(shownSnack(&window), QStringLiteral("Customer template saved"));
}

TEST_F(CustomerImportScreenTest, TheRouteOpensTheScreenAndBackLeavesToWhereItCameFrom)
{
    EXPECT_TRUE(BuiltScreens::ofThisBuild().contains(QStringLiteral("CustomerImportScreen")));
    ScreenRegistry registry;
    addCustomerScreens(registry, container);
    // Opened directly there is nothing to go back to: the back office's customers.
    const struct {
        const char *start;
        const char *after;
    } cases[] = {{"/customers/import", "/backoffice/customers"},
                 {"/backoffice/orders", "/backoffice/orders"}};
    for (const auto &c : cases) {
        std::unique_ptr<Router> router = makeAppRouter({}, {}, QString::fromLatin1(c.start));
        if (QString::fromLatin1(c.start) != QStringLiteral("/customers/import"))
            router->push(QStringLiteral("/customers/import"));
        RouterView view(*router, registry);
        view.resize(900, 700);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        CustomerImportScreen *shown = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            const auto screens = view.findChildren<CustomerImportScreen *>();
            shown = screens.isEmpty() ? nullptr : screens.first();
            return shown && shown->isVisible();
        }));
        QTest::mouseClick(shown->backButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return router->location() == QString::fromLatin1(c.after); }))
            << c.start << " -> " << router->location().toStdString();
        drainEvents();
    }
}

TEST_F(CustomerImportScreenTest, TheUploadKeyIsResentOnlyWhileTheOutcomeIsUnknown)
{
    chooseCsv();
    uploadAnswer = {{"data", importScreenJob("J1", "completed", 12)}};
    QList<FakeResponse> answers = {
        FakeResponse::json(503, {{"message", "Try again"}}), // unknown: same key next
        FakeResponse::json(422, {{"message", "Bad file"}}),  // refused: new key next
        FakeResponse::json(202, uploadAnswer),               // started: new key next
        FakeResponse::json(202, uploadAnswer)};
    retail.on("POST", kImportScreenUpload, [&](const RecordedRequest &, const RouteParams &) {
        return answers.size() > 1 ? answers.takeFirst() : answers.first();
    });
    QList<QByteArray> keys;
    for (int press = 0; press < 4; ++press) {
        const int before = retail.count("POST", kImportScreenUpload);
        QTest::mouseClick(screen->importButton(), Qt::LeftButton);
        settle();
        ASSERT_GT(retail.count("POST", kImportScreenUpload), before) << press;
        keys << retail.requests("POST", kImportScreenUpload).last().header("idempotency-key");
        EXPECT_FALSE(keys.last().isEmpty()) << press;
    }
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_NE(keys[2], keys[1]);
    EXPECT_NE(keys[3], keys[2]);
    // Picking a file is a new upload too.
    const QString kept = controller().uploadKey();
    chooseCsv();
    EXPECT_NE(controller().uploadKey(), kept);
}
