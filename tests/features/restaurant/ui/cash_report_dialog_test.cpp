// A drawer session's X and Z reports over the bistro's demo drawer on loopback, offscreen: the
// preview of the open session's X report and of a closed day's Z report, the page format that
// rebuilds the document, printing and saving under the report's name, and what the calling
// screen hears when the report fails, the restaurant changes or the screen goes meanwhile.

#include "features/restaurant/payments/ui/cash_report_dialog.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "session/entries/cash_drawer_api_provider.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/recording_save_file_dialog.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#include <QtPdfWidgets/QPdfView>
#include <QtPrintSupport/QPrintDialog>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

AuthState cashReportTestSession(const char *storeId)
{
    return AuthState({.status = AuthStatus::staffLoggedIn,
                      .user = UserModel({.id = "1001", .name = "Aisha"}),
                      .selectedStore = StoreModel({.id = storeId, .name = "Kelvra Demo Bistro"}),
                      .staff = StaffModel({.id = demo::bistroStaffId(601), .name = "Fathimath"}),
                      .selectedStoreBackend = StoreBackend::restaurant});
}

class CashReportDialogTest : public BackendSessionFixture {
protected:
    CashReportDialogTest()
    {
        registerDemoRestaurantRoutes(restaurant);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        session = overrideAuth(container, cashReportTestSession(demo::kBistroId));
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        setSaveFileDialogForTests(saver);
        screen = std::make_unique<QWidget>();
        screen->resize(1100, 780);
        screen->show();
    }
    ~CashReportDialogTest() override
    {
        if (CashReportDialog *dialog = shownTopLevel<CashReportDialog>())
            dialog->reject();
        drainEvents();
        screen.reset();
        setSaveFileDialogForTests(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // Asks for the report as the drawer screens do; `done` turns true once it has returned.
    void ask(bool final, QString sessionId)
    {
        done = false;
        running.push_back(asking(final, std::move(sessionId)));
    }
    // A member coroutine: its arguments live in its frame, unlike a lambda's captures.
    QCoro::Task<> asking(bool final, QString sessionId)
    {
        auto shown = showCashReport(screen.get(), container, final, std::move(sessionId));
        co_await std::move(shown);
        done = true;
    }
    CashReportDialog *builtDialog()
    {
        CashReportDialog *dialog = waitForTopLevel<CashReportDialog>();
        if (dialog)
            EXPECT_TRUE(waitUntil([dialog] { return !dialog->isBuilding(); }));
        return dialog;
    }
    // Once the view has drawn the page's text (its pages are rendered off the GUI thread).
    static bool previewHasInk(CashReportDialog *dialog)
    {
        const QImage image = render(dialog->view());
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 60)
                    return true;
        return false;
    }
    static QString documentText(CashReportDialog *dialog)
    {
        QString text;
        for (int page = 0; page < dialog->document()->pageCount(); ++page)
            text += dialog->document()->getAllText(page).text();
        return text;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<RecordingSaveFileDialog> saver = std::make_shared<RecordingSaveFileDialog>();
    std::unique_ptr<QWidget> screen;
    std::vector<QCoro::Task<>> running;
    bool done = false;
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(CashReportDialogTest, TheOpenSessionsXReportPreviewsAndRebuildsForLetter)
{
    // Two of today's movements, recorded as the drawer dialogs record them.
    const std::shared_ptr<CashDrawerApi> api = container.read(cashDrawerApiProvider);
    await(api->recordTransaction(Money::fromCents(25000), std::nullopt, u"Change from the bank"_s,
                                 u"rq-report-1"_s, u"cds-bistro-1"_s, u"paid_in"_s));
    await(api->recordTransaction(Money::fromCents(8000), std::nullopt, u"Fresh fish"_s,
                                 u"rq-report-2"_s, u"cds-bistro-1"_s, u"paid_out"_s));

    ask(false, u"cds-bistro-1"_s);
    CashReportDialog *dialog = builtDialog();
    ASSERT_TRUE(dialog);
    const RecordedRequest asked =
        restaurant.requests("GET", u"/api/v1/cash-drawer/cds-bistro-1/x-report"_s).value(0);
    EXPECT_EQ(asked.header("X-Restaurant-Id"), "21");
    EXPECT_EQ(dialog->windowTitle(), u"Mid-shift report (X)"_s);
    EXPECT_EQ(dialog->titleLabel()->text(), u"Mid-shift report (X)"_s);
    EXPECT_EQ(dialog->view()->size(), QSize(620, 550));
    EXPECT_EQ(dialog->fileName(), u"cash-x-cds-bistro-1.pdf"_s);
    EXPECT_EQ(dialog->formatBox()->currentText(), u"A4"_s);
    ASSERT_EQ(dialog->document()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(dialog->document()->pagePointSize(0).toSize(), QSize(595, 842));
    const QString text = documentText(dialog);
    for (const QString &shown :
         {u"Mid-shift cash report (X)"_s, u"Session: cds-bistro-1"_s,
          u"Currency: MVR | Timezone: Indian/Maldives"_s, u"Opened: 15 Dec 2026, 09:00"_s,
          u"Starting float"_s, u"MVR 1,500.00"_s, u"Paid in"_s, u"MVR 250.00"_s,
          u"Paid out | MVR 80.00 | Fresh fish | Fathimath Zahir"_s})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in\n" << text.toStdString();
    EXPECT_FALSE(text.contains(u"Closed: "_s)) << "the session is open";
    EXPECT_TRUE(dialog->printButton()->isEnabled());
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    ASSERT_TRUE(waitUntil([dialog] { return previewHasInk(dialog); }));
    saveOverHost(screen.get(), dialog, u"cash_drawer_x_report"_s);

    const QByteArray a4 = dialog->pdf();
    const int letter = dialog->formatBox()->findText(u"Letter"_s);
    ASSERT_GE(letter, 0);
    dialog->formatBox()->setCurrentIndex(letter);
    Q_EMIT dialog->formatBox()->activated(letter);
    EXPECT_TRUE(dialog->isBuilding());
    EXPECT_FALSE(dialog->saveButton()->isEnabled()) << "nothing to save while it is drawn";
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isBuilding(); }));
    EXPECT_EQ(dialog->pageFormat(), CashReportPageFormat::letter);
    EXPECT_NE(dialog->pdf(), a4);
    EXPECT_EQ(dialog->document()->pagePointSize(0).toSize(), QSize(612, 792));
    EXPECT_TRUE(documentText(dialog).contains(u"Mid-shift cash report (X)"_s));
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/cash-drawer/:session/x-report"_s), 1)
        << "the figures are not fetched again";

    EXPECT_FALSE(done);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([this] { return done; }));
    EXPECT_EQ(shownSnack(screen.get()), QString());
}

TEST_F(CashReportDialogTest, AClosedDaysZReportPrintsAndSavesUnderItsName)
{
    ask(true, u"cds-bistro-0c"_s);
    CashReportDialog *dialog = builtDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), u"End-of-session report (Z)"_s);
    const QString text = documentText(dialog);
    for (const QString &shown :
         {u"End-of-session cash report (Z)"_s, u"Closed: 14 Dec 2026, 23:10"_s,
          u"Legacy adjustments"_s, u"Over / short"_s, u"Audit activity"_s,
          u"Record no-sale | MVR 0.00 | Change for the bar float | Ahmed Shiham"_s,
          u"Paid out | MVR 120.00 | Ice delivery | Fathimath Zahir"_s})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in\n" << text.toStdString();
    ASSERT_TRUE(waitUntil([dialog] { return previewHasInk(dialog); }));
    saveOverHost(screen.get(), dialog, u"cash_drawer_z_report"_s);

    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    QPrintDialog *system = waitForTopLevel<QPrintDialog>();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->windowTitle(), u"cash-z-cds-bistro-0c.pdf"_s);
    EXPECT_FALSE(dialog->printButton()->isEnabled()) << "one print dialog at a time";
    system->reject();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->printButton()->isEnabled(); }));

    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    const QString path = saver->folder.filePath(u"cash-z-cds-bistro-0c.pdf"_s);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
    EXPECT_EQ(saver->suggested, QStringList{u"cash-z-cds-bistro-0c.pdf"_s});
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), dialog->pdf());
    ASSERT_TRUE(waitUntil([dialog] { return !shownSnack(dialog).isEmpty(); }));
    EXPECT_EQ(shownSnack(dialog), u"Report saved as cash-z-cds-bistro-0c.pdf"_s);
}

TEST_F(CashReportDialogTest, AFailedReportShowsWhyOverTheCallingScreen)
{
    restaurant.onJson("GET", u"/api/v1/cash-drawer/cds-listed/x-report"_s,
                      Json{{"data", Json::array({{{"reconciliation", Json::object()}}})}});
    restaurant.onJson("GET", u"/api/v1/cash-drawer/cds-refused/z-report"_s,
                      Json{{"message", "The given data was invalid."},
                           {"errors", {{"session_id", {"The session is still open."}}}}},
                      422);
    struct Case {
        bool final;
        QString id;
        QString said;
    };
    const Case cases[] = {
        {false, u"cds-listed"_s, u"Cash report failed: Invalid cash reconciliation report."_s},
        {true, u"cds-refused"_s, u"Cash report failed: The session is still open."_s},
        {true, u"cds-unknown"_s, u"Cash report failed: Drawer session not found."_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        ask(c.final, c.id);
        ASSERT_TRUE(waitUntil([this] { return done; }));
        EXPECT_EQ(shownSnack(screen.get()), c.said);
        EXPECT_FALSE(shownTopLevel<CashReportDialog>());
    }
    ask(false, QString());
    ASSERT_TRUE(waitUntil([this] { return done; }));
    EXPECT_TRUE(shownSnack(screen.get()).startsWith(u"Cash report failed: "_s));
    EXPECT_EQ(restaurant.count("GET", u"/api/v1/cash-drawer//x-report"_s), 0)
        << "an empty id is refused before sending";
}

TEST_F(CashReportDialogTest, AnAnswerThatComesTooLateShowsNothingOrSaysTheRestaurantChanged)
{
    restaurant.onFilter(
        "GET", u"/api/v1/cash-drawer/:session/x-report"_s,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = std::chrono::seconds(2);
            return answer;
        });

    // The screen closes while the report loads.
    ask(false, u"cds-bistro-1"_s);
    ASSERT_TRUE(waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    screen.reset();
    clock.advance(std::chrono::seconds(3));
    ASSERT_TRUE(waitUntil([this] { return done; }));
    drainEvents();
    EXPECT_FALSE(shownTopLevel<CashReportDialog>());
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_TRUE(window->findChildren<SnackBar *>().isEmpty());

    // Another restaurant is selected while it loads.
    screen = std::make_unique<QWidget>();
    screen->resize(1100, 780);
    screen->show();
    ask(false, u"cds-bistro-1"_s);
    ASSERT_TRUE(waitUntil([this] { return restaurant.pendingResponses() == 1; }));
    session->set(cashReportTestSession("22"));
    clock.advance(std::chrono::seconds(3));
    ASSERT_TRUE(waitUntil([this] { return done; }));
    EXPECT_EQ(shownSnack(screen.get()),
              u"Cash report failed: Restaurant changed while loading the cash report. Reopen it "
              "for the selected restaurant."_s);
    EXPECT_FALSE(shownTopLevel<CashReportDialog>());
}
