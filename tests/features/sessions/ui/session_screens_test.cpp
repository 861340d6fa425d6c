// The till's opening and closing pages offscreen, through the real session holder and
// repository against the loopback backend (online and forced offline), the real SQLite file
// and the fake clock: what each page shows, what it sends and where it leads.

// First: the session records must see the global qHash before kelvra::qHash overloads.
#include "data/models/record_fields.h"

#include "data/local/daos/sync_queue_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "features/navigation/state/app_router.h"
#include "features/sessions/state/session_provider.h"
#include "features/sessions/ui/close_session_screen.h"
#include "features/sessions/ui/denomination_counter.h"
#include "features/sessions/ui/open_session_screen.h"
#include "features/sessions/ui/session_screens.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "session/selected_location_notifier.h"
#include "support/async_test.h"
#include "support/cut_texts.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_holder_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kSessionsCurrent = QStringLiteral("/api/v1/pos/sessions/current");
const QString kSessionsOpen = QStringLiteral("/api/v1/pos/sessions/open");
const QString kSessionsOne = QStringLiteral("/api/v1/pos/sessions/:id");
const QString kSessionsClose = QStringLiteral("/api/v1/pos/sessions/:id/close");
const QString kSessionLocations = QStringLiteral("/api/v1/inventory/locations");

Json openSessionJson(const char *id, double expected, const char *openedAt = "2026-01-05T09:00:00Z")
{
    return Json{{"id", id},
                {"status", "open"},
                {"opening_balance", "50.00"},
                {"opening_float", 50},
                {"expected_cash", expected},
                {"opened_at", openedAt}};
}

AuthState tillSession(QStringList permissions = {})
{
    StoreModel::Fields store;
    store.id = QStringLiteral("4");
    store.name = QStringLiteral("Male Mart");
    store.currency = QStringLiteral("MVR");
    StaffModel::Fields staff;
    staff.id = QStringLiteral("7");
    staff.name = QStringLiteral("Ali Hameed");
    AuthState::Fields fields;
    fields.status = AuthStatus::staffLoggedIn;
    fields.selectedStore = StoreModel(store);
    fields.staff = StaffModel(staff);
    fields.permissions = std::move(permissions);
    return AuthState(fields);
}

class SessionScreensTest : public SessionHolderFixture {
protected:
    SessionScreensTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        retail.onJson("GET", kSessionLocations,
                      Json{{"data", Json::array({Json{{"id", "L1"}, {"name", "Front Till"}},
                                                 Json{{"id", "L2"}, {"name", "Back Store"}}})}});
        retail.on("GET", kSessionsOne, FakeResponse::json(404, Json{{"message", "Not found"}}));
        retail.onJson("GET", kSessionsCurrent, Json{{"data", nullptr}});
        retail.onJson("POST", kSessionsOpen, Json{{"data", openSessionJson("S1", 100)}}, 201);
    }
    ~SessionScreensTest() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        view.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions = {})
    {
        auth = overrideAuth(container, tillSession(std::move(permissions)));
        connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }
    std::shared_ptr<SessionNotifier> holder() { return container.notifier(sessionProvider); }
    void holdCurrent(Json session)
    {
        retail.onJson("GET", kSessionsCurrent, Json{{"data", std::move(session)}});
        await(holder()->loadCurrentSession());
    }

    template<typename Screen> Screen *show(const QString &location)
    {
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addSessionScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1000, 1400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return qobject_cast<Screen *>(view->currentPage());
    }
    OpenSessionScreen *showOpenForm()
    {
        auto *screen = show<OpenSessionScreen>(QStringLiteral("/session/open"));
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([&] { return !screen->isChecking(); }));
        }
        return screen;
    }
    bool at(const QString &location)
    {
        if (waitUntil([&] { return router->location() == location; }))
            return true;
        ADD_FAILURE() << "at " << router->location().toStdString() << "; message "
                      << message().toStdString() << "; session error "
                      << container.read(sessionProvider).error.value_or(QString()).toStdString();
        return false;
    }
    SnackBar *snackBar() const { return view->findChild<SnackBar *>(); }
    QString message() const { return snackBar() ? snackBar()->text() : QString(); }
    QString messageTone() const
    {
        return snackBar() ? snackBar()->property("tone").toString() : QString();
    }
    Json lastBody(const QByteArray &method, const QString &path) const
    {
        const QList<RecordedRequest> sent = retail.requests(method, path);
        return sent.isEmpty() ? Json() : sent.last().json();
    }
    DenominationCounterSheet *openedSheet()
    {
        DenominationCounterSheet *sheet = nullptr;
        waitUntil([&] {
            sheet = view->findChild<DenominationCounterSheet *>();
            return sheet && sheet->isVisible();
        });
        return sheet;
    }
    template<typename Dialog> Dialog *shownDialog()
    {
        Dialog *dialog = nullptr;
        waitUntil([&] {
            dialog = view->findChild<Dialog *>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

// Counts how often a widget is shown.
class ShowCounter : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

} // namespace

TEST(SessionPickWindowTest, KeepsPicksBetweenTheOpeningAndNow)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(14, 30, 15), Qt::LocalTime);
    const SessionPickWindow opening{now, std::nullopt};
    EXPECT_EQ(opening.lower().date(), QDate(2026, 1, 9)) << "60 days back";
    EXPECT_EQ(opening.start(now.addDays(1)), now);
    // Today at a time still to come becomes now; seconds are dropped otherwise.
    EXPECT_EQ(opening.result(QDate(2026, 3, 10), QTime(18, 0)), now);
    EXPECT_EQ(opening.result(QDate(2026, 3, 9), QTime(8, 5)),
              QDateTime(QDate(2026, 3, 9), QTime(8, 5), Qt::LocalTime));

    const QDateTime opened(QDate(2026, 3, 10), QTime(9, 0), Qt::LocalTime);
    const SessionPickWindow closing{now, opened};
    EXPECT_EQ(closing.lower(), opened);
    EXPECT_EQ(closing.start(opened.addDays(-2)), opened);
    EXPECT_EQ(closing.result(QDate(2026, 3, 10), QTime(8, 0)), opened);
    EXPECT_EQ(closing.result(QDate(2026, 3, 10), QTime(12, 0)),
              QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::LocalTime));
}

TEST_F(SessionScreensTest, AnOpenSessionGoesToTheRegisterWithoutTheForm)
{
    signIn();
    retail.onJson("GET", kSessionsCurrent, Json{{"data", openSessionJson("S1", 100)}});
    auto *screen = show<OpenSessionScreen>(QStringLiteral("/session/open"));
    ASSERT_NE(screen, nullptr);
    ShowCounter formShows;
    screen->form()->installEventFilter(&formShows);
    QPointer<OpenSessionScreen> page(screen);
    saveSnapshot(view.get(), QStringLiteral("session_open_checking"));
    ASSERT_TRUE(at(QStringLiteral("/")));
    drainEvents();
    EXPECT_EQ(formShows.shown, 0);
    EXPECT_TRUE(message().isEmpty()) << "no message on the way";
    EXPECT_EQ(retail.count("POST", kSessionsOpen), 0);
}

TEST_F(SessionScreensTest, OpensOnlineWithTheTypedFloatAtTheFirstLocation)
{
    signIn();
    OpenSessionScreen *screen = showOpenForm();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->infoValue(QStringLiteral("Store"))->text(), QStringLiteral("Male Mart"));
    EXPECT_EQ(screen->infoValue(QStringLiteral("Cashier"))->text(), QStringLiteral("Ali Hameed"));
    EXPECT_EQ(screen->infoValue(QStringLiteral("Date"))->text(),
              clock.now().toLocalTime().date().toString(Qt::ISODate));
    EXPECT_EQ(screen->locationBox()->currentText(), QStringLiteral("Front Till"));
    EXPECT_FALSE(screen->backdateCard()->isVisible()) << "no pos:backdate permission";
    EXPECT_EQ(screen->quickAmounts()[3]->text(), QStringLiteral("MVR 1000"));

    // Nothing typed: the field says so and nothing is sent.
    QTest::mouseClick(screen->openButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(screen->floatError()->text(), QStringLiteral("Please enter opening float amount"));
    EXPECT_EQ(retail.count("POST", kSessionsOpen), 0);

    QTest::mouseClick(screen->quickAmounts()[1], Qt::LeftButton);
    EXPECT_EQ(screen->floatField()->text(), QStringLiteral("200"));
    screen->floatField()->clear();
    QTest::keyClicks(screen->floatField(), QStringLiteral("12.345"));
    EXPECT_EQ(screen->floatField()->text(), QStringLiteral("12.34"));
    screen->locationBox()->setCurrentIndex(1);
    Q_EMIT screen->locationBox()->activated(1);
    saveSnapshot(view.get(), QStringLiteral("session_open_form"));

    QTest::mouseClick(screen->openButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));
    const QList<RecordedRequest> sent = retail.requests("POST", kSessionsOpen);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().json().dump(), R"({"opening_balance":12.34,"location_id":"L2"})");
    EXPECT_FALSE(sent.first().header("idempotency-key").isEmpty());
    EXPECT_EQ(message(), QStringLiteral("Session opened successfully"));
    EXPECT_EQ(messageTone(), QStringLiteral("success"));
    EXPECT_TRUE(container.read(sessionProvider).hasOpenSession());
    EXPECT_EQ(store->value(QStringLiteral("selected_location_id")), QStringLiteral("L2"));
}

TEST_F(SessionScreensTest, ACountedFloatIsReadOnlyUntilTheCountIsDropped)
{
    signIn();
    OpenSessionScreen *screen = showOpenForm();
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(screen->countControl()->countButton(), Qt::LeftButton);
    DenominationCounterSheet *sheet = openedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("denominationSheetTitle"))->text(),
              QStringLiteral("Count opening float by denomination"));
    QTest::keyClicks(sheet->counter()->countField(QStringLiteral("0.10")), QStringLiteral("3"));
    QTest::keyClicks(sheet->counter()->countField(QStringLiteral("0.05")), QStringLiteral("1"));
    EXPECT_EQ(sheet->useButton()->text(), QStringLiteral("Use MVR 0.35"));
    QTest::mouseClick(sheet->useButton(), Qt::LeftButton);

    ASSERT_TRUE(waitUntil([&] { return !screen->counts().isEmpty(); }));
    EXPECT_EQ(screen->floatField()->text(), QStringLiteral("0.35"));
    EXPECT_TRUE(screen->floatField()->isReadOnly());
    EXPECT_TRUE(screen->computedLine()->isVisible());
    for (QPushButton *chip : screen->quickAmounts())
        EXPECT_FALSE(chip->isEnabled());
    ASSERT_TRUE(screen->countControl()->showsChip());
    EXPECT_EQ(screen->countControl()->chip()->text(), QStringLiteral("Counted: MVR 0.35"));
    saveSnapshot(view.get(), QStringLiteral("session_open_counted"));

    // Opening the sheet again shows the count; a cancel keeps it.
    QTest::mouseClick(screen->countControl()->chip(), Qt::LeftButton);
    sheet = openedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->counter()->countField(QStringLiteral("0.10"))->text(), QStringLiteral("3"));
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !view->findChild<DenominationCounterSheet *>(); }));
    EXPECT_EQ(screen->floatField()->text(), QStringLiteral("0.35"));

    QTest::mouseClick(screen->countControl()->chipDelete(), Qt::LeftButton);
    EXPECT_TRUE(screen->counts().isEmpty());
    EXPECT_TRUE(screen->floatField()->text().isEmpty());
    EXPECT_FALSE(screen->floatField()->isReadOnly());
    EXPECT_TRUE(screen->quickAmounts()[0]->isEnabled());
}

TEST_F(SessionScreensTest, ForcedOfflineOpensALocalSessionWithoutALocation)
{
    signIn();
    connectivity->setForcedOffline(true);
    OpenSessionScreen *screen = showOpenForm();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->locationBox()->isVisible()) << "no local copy of the locations";
    QTest::keyClicks(screen->floatField(), QStringLiteral("150"));
    QTest::mouseClick(screen->openButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));
    EXPECT_EQ(message(), QStringLiteral("Session opened successfully"));
    const SessionState state = container.read(sessionProvider);
    ASSERT_TRUE(state.currentSession);
    EXPECT_TRUE(SessionModel::isOfflineId(state.currentSession->id()));
    EXPECT_EQ(state.currentSession->openingBalance(), QStringLiteral("150.00"));
    EXPECT_EQ(retail.count("POST", kSessionsOpen), 0);
    const auto rows = await(container.read(databaseProvider)
                                ->syncQueueDao()
                                .getByEntityLocalId(state.currentSession->id()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().entityType(), QStringLiteral("session"));
    EXPECT_FALSE(container.read(selectedLocationProvider)) << "the working location stays";
}

TEST_F(SessionScreensTest, RefusalsOfTheOpeningShowTheirText)
{
    signIn();
    OpenSessionScreen *screen = showOpenForm();
    ASSERT_NE(screen, nullptr);
    retail.onJson("POST", kSessionsOpen, Json{{"message", "Opening float is too large"}}, 422);
    QTest::keyClicks(screen->floatField(), QStringLiteral("90000"));
    QTest::mouseClick(screen->openButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !message().isEmpty() && !screen->isSubmitting(); }));
    EXPECT_EQ(message(), QStringLiteral("Opening float is too large"));
    EXPECT_EQ(messageTone(), QStringLiteral("error"));
    EXPECT_EQ(router->location(), QStringLiteral("/session/open"));
    EXPECT_EQ(screen->floatField()->text(), QStringLiteral("90000"));
    EXPECT_TRUE(screen->openButton()->isEnabled());

    // Already open elsewhere, in any letter case: the session is read afresh and the till
    // goes on.
    retail.onJson("POST", kSessionsOpen,
                  Json{{"message", "You Already Have An Open Session on this till"}}, 422);
    retail.onJson("GET", kSessionsCurrent, Json{{"data", openSessionJson("S9", 80)}});
    const int readsBefore = retail.count("GET", kSessionsCurrent);
    QTest::mouseClick(screen->openButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));
    EXPECT_EQ(message(), QStringLiteral("You already have an open session"));
    EXPECT_EQ(messageTone(), QStringLiteral("info"));
    EXPECT_GT(retail.count("GET", kSessionsCurrent), readsBefore);
    EXPECT_EQ(container.read(sessionProvider).currentSession->id(), QStringLiteral("S9"));
}

TEST_F(SessionScreensTest, AManagerBackdatesTheOpeningWithinTheWindow)
{
    signIn({QStringLiteral("pos:backdate")});
    OpenSessionScreen *screen = showOpenForm();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->backdateCard()->isVisible());
    const QDateTime now = clock.now().toLocalTime();
    QDate firstOffered;
    bool cancelTime = true;
    screen->setPickers(SessionPickers{
        [&](QWidget *, QDate first, QDate, QDate) -> QCoro::Task<std::optional<QDate>> {
            firstOffered = first;
            co_return now.date().addDays(-1);
        },
        [&](QWidget *, QTime) -> QCoro::Task<std::optional<QTime>> {
            if (cancelTime)
                co_return std::nullopt;
            co_return QTime(8, 30);
        }});

    // A cancelled picking leaves the switch off.
    QTest::mouseClick(screen->backdateCard()->toggle(), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(screen->backdateCard()->toggle()->isChecked());
    EXPECT_FALSE(screen->backdate());
    EXPECT_EQ(firstOffered, now.addSecs(-5184000).date());

    cancelTime = false;
    QTest::mouseClick(screen->backdateCard()->toggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->backdate().has_value(); }));
    const QDateTime expected(now.date().addDays(-1), QTime(8, 30), Qt::LocalTime);
    EXPECT_EQ(*screen->backdate(), expected);
    EXPECT_TRUE(screen->backdateCard()->toggle()->isChecked());
    EXPECT_EQ(screen->backdateCard()->timeLine()->text(),
              expected.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    saveSnapshot(view.get(), QStringLiteral("session_open_backdated"));

    QTest::keyClicks(screen->floatField(), QStringLiteral("100"));
    QTest::mouseClick(screen->openButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));
    const Json body = lastBody("POST", kSessionsOpen);
    EXPECT_TRUE(body.contains("opened_at")) << body.dump();
}

TEST_F(SessionScreensTest, TheVarianceFollowsTheCountedCash)
{
    signIn();
    holdCurrent(openSessionJson("S1", 100));
    auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->expectedLabel()->text(), QStringLiteral("MVR 100.00"));
    EXPECT_EQ(screen->openingLabel()->text(), QStringLiteral("Opening: MVR 50.00"));
    EXPECT_FALSE(screen->variancePanel()->isVisible());

    const struct {
        const char *counted;
        const char *label;
        const char *amount;
    } cases[] = {
        {"99.90", "Cash Short", "MVR 0.10"},
        {"100.10", "Cash Over", "MVR 0.10"},
        {"100.00", "Balanced", "MVR 0.00"},
        {"99.99", "Cash Short", "MVR 0.01"},
    };
    for (const auto &c : cases) {
        screen->countedField()->clear();
        QTest::keyClicks(screen->countedField(), QString::fromLatin1(c.counted));
        EXPECT_TRUE(screen->variancePanel()->isVisible()) << c.counted;
        EXPECT_EQ(screen->varianceLabel()->text(), QString::fromLatin1(c.label)) << c.counted;
        EXPECT_EQ(screen->varianceAmount()->text(), QString::fromLatin1(c.amount)) << c.counted;
        if (QLatin1String(c.counted) == QLatin1String("99.90"))
            saveSnapshot(view.get(), QStringLiteral("session_close_short"));
    }
    screen->countedField()->clear();
    EXPECT_FALSE(screen->variancePanel()->isVisible());
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(screen->countedError()->text(),
              QStringLiteral("Please enter the counted cash amount"));
    EXPECT_EQ(retail.count("PUT", kSessionsClose), 0);
}

TEST_F(SessionScreensTest, TheExpectedCashComesFromTheDetailOnceItArrives)
{
    signIn();
    holdCurrent(openSessionJson("S1", 100));
    retail.onJson("GET", kSessionsOne,
                  Json{{"data", Json{{"id", "S1"},
                                     {"status", "open"},
                                     {"expected_cash", 110},
                                     {"cash_reconciliation", Json{{"expected_cash", 120.5}}}}}});
    retail.onJson("GET", kSessionsCurrent, Json{{"data", openSessionJson("S1", 100)}});
    auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return screen->expectedLabel()->text() == QStringLiteral("MVR 120.50"); }));
    QTest::keyClicks(screen->countedField(), QStringLiteral("120.50"));
    EXPECT_EQ(screen->varianceLabel()->text(), QStringLiteral("Balanced"));
}

TEST_F(SessionScreensTest, ClosingOnlineShowsTheSummaryThenTheRegister)
{
    signIn();
    holdCurrent(openSessionJson("S1", 100));
    auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
    ASSERT_NE(screen, nullptr);
    retail.onJson("PUT", kSessionsClose,
                  Json{{"data", Json{{"id", "S1"},
                                     {"status", "closed"},
                                     {"opening_balance", "50.00"},
                                     {"closing_balance", "99.90"},
                                     {"counted_cash", "99.90"},
                                     {"expected_balance", 100},
                                     {"variance", -0.1},
                                     {"summary", Json{{"total_sales", "250.00"},
                                                      {"total_refunds", "10.00"},
                                                      {"cash_payments", "60.00"},
                                                      {"orders_count", 4}}}}}});
    QTest::keyClicks(screen->countedField(), QStringLiteral("99.90"));
    screen->noteField()->setPlainText(QStringLiteral("Short by a coin"));
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);

    auto *summary = shownDialog<SessionClosedDialog>();
    ASSERT_NE(summary, nullptr);
    const Json body = lastBody("PUT", kSessionsClose);
    EXPECT_EQ(fieldOf(body, "closing_balance"), 99.9) << body.dump();
    EXPECT_EQ(fieldOf(body, "counted_cash"), 99.9) << body.dump();
    EXPECT_EQ(fieldOf(body, "notes"), "Short by a coin") << body.dump();
    EXPECT_FALSE(container.read(sessionProvider).hasOpenSession());
    EXPECT_EQ(summary->rowValue(QStringLiteral("Opening Float"))->text(),
              QStringLiteral("MVR 50.00"));
    EXPECT_EQ(summary->rowValue(QStringLiteral("Closing Balance"))->text(),
              QStringLiteral("MVR 99.90"));
    EXPECT_EQ(summary->rowValue(QStringLiteral("Expected Balance"))->text(),
              QStringLiteral("MVR 100.00"));
    EXPECT_EQ(summary->rowValue(QStringLiteral("Total Refunds"))->text(),
              QStringLiteral("-MVR 10.00"));
    EXPECT_EQ(summary->rowValue(QStringLiteral("Orders"))->text(), QStringLiteral("4"));
    EXPECT_EQ(summary->rowValue(QStringLiteral("Card Payments")), nullptr);
    ASSERT_NE(summary->varianceLabel(), nullptr);
    EXPECT_EQ(summary->varianceLabel()->text(), QStringLiteral("Cash Shortage"));
    EXPECT_EQ(summary->varianceAmount()->text(), QStringLiteral("MVR 0.10"));
    saveSnapshot(summary, QStringLiteral("session_closed_summary"));

    QTest::mouseClick(summary->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));
}

TEST_F(SessionScreensTest, ClosingUnreachableEndsLocallyWithoutFigures)
{
    signIn();
    holdCurrent(openSessionJson("S1", 100));
    connectivity->setForcedOffline(true);
    // A closing is always tried on the backend first; here it does not get through.
    retail.onJson("PUT", kSessionsClose, Json{{"message", "Service unavailable"}}, 503);
    auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->expectedLabel()->text(), QStringLiteral("MVR 100.00"));
    QTest::keyClicks(screen->countedField(), QStringLiteral("100"));
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    auto *summary = shownDialog<SessionClosedDialog>();
    ASSERT_NE(summary, nullptr)
        << container.read(sessionProvider).error.value_or(QString()).toStdString();
    EXPECT_NE(summary->rowValue(QStringLiteral("Opening Float")), nullptr);
    EXPECT_NE(summary->rowValue(QStringLiteral("Counted Cash")), nullptr);
    EXPECT_EQ(summary->rowValue(QStringLiteral("Expected Balance")), nullptr);
    EXPECT_EQ(summary->varianceLabel(), nullptr);
    const auto rows =
        await(container.read(databaseProvider)->syncQueueDao().getByEntityLocalId("S1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().operation(), QStringLiteral("close"));
}

TEST_F(SessionScreensTest, ClosingRefusalsKeepThePageAndItsInput)
{
    signIn();
    auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->expectedLabel()->text(), QStringLiteral("MVR 0.00"));
    EXPECT_EQ(screen->openingLabel()->text(), QStringLiteral("Opening: MVR 0.00"));
    QTest::keyClicks(screen->countedField(), QStringLiteral("10"));
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(message(), QStringLiteral("No open session to close"));
    EXPECT_EQ(retail.count("PUT", kSessionsClose), 0);

    holdCurrent(openSessionJson("S1", 100));
    retail.onJson("PUT", kSessionsClose, Json{{"message", "X"}}, 422);
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return message() == QStringLiteral("X"); }));
    EXPECT_EQ(messageTone(), QStringLiteral("error"));
    EXPECT_EQ(view->findChild<SessionClosedDialog *>(), nullptr);
    EXPECT_EQ(screen->countedField()->text(), QStringLiteral("10"));
    EXPECT_TRUE(container.read(sessionProvider).hasOpenSession());
    EXPECT_EQ(screen->closeButton()->labelText(), QStringLiteral("Close Session"));
    EXPECT_TRUE(screen->cancelButton()->isEnabled());
}

TEST_F(SessionScreensTest, TheDemoTillOpensMovesCashAndCloses)
{
    registerDemoSessionRoutes(retail);
    signIn();
    OpenSessionScreen *open = showOpenForm();
    ASSERT_NE(open, nullptr);
    QTest::keyClicks(open->floatField(), QStringLiteral("150"));
    QTest::mouseClick(open->openButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));

    // Cash out is the register's; the state holder is what it calls.
    ASSERT_TRUE(await(holder()->cashOut(QStringLiteral("Bank deposit"), Money::fromReal(20))));
    EXPECT_EQ(container.read(sessionProvider).currentBalance(), 130.0);

    router->go(QStringLiteral("/session/close"));
    auto *close = qobject_cast<CloseSessionScreen *>(view->currentPage());
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return close->expectedLabel()->text() == QStringLiteral("MVR 130.00"); }));
    QTest::keyClicks(close->countedField(), QStringLiteral("129.90"));
    EXPECT_EQ(close->varianceLabel()->text(), QStringLiteral("Cash Short"));
    QTest::mouseClick(close->closeButton(), Qt::LeftButton);
    auto *summary = shownDialog<SessionClosedDialog>();
    ASSERT_NE(summary, nullptr);
    ASSERT_NE(summary->varianceLabel(), nullptr);
    EXPECT_EQ(summary->varianceLabel()->text(), QStringLiteral("Cash Shortage"));
    EXPECT_EQ(summary->varianceAmount()->text(), QStringLiteral("MVR 0.10"));
    QTest::mouseClick(summary->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(at(QStringLiteral("/")));
    EXPECT_FALSE(container.read(sessionProvider).currentSession);
}

TEST_F(SessionScreensTest, AClosingBackdatedBeforeTheOpeningIsRefused)
{
    signIn({QStringLiteral("pos:backdate")});
    const QDateTime now = clock.now().toLocalTime();
    const QDateTime opened = now.addSecs(-4 * 3600).toUTC();
    holdCurrent(openSessionJson("S1", 100, opened.toString(Qt::ISODate).toLatin1().constData()));
    auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->backdateCard()->isVisible());
    EXPECT_EQ(screen->backdateCard()->noteLabel()->text(),
              QStringLiteral("Session opened at ") +
                  opened.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QDateTime picked = now.addSecs(-3600);
    screen->setPickers(
        SessionPickers{[&](QWidget *, QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> {
                           co_return picked.date();
                       },
                       [&](QWidget *, QTime) -> QCoro::Task<std::optional<QTime>> {
                           co_return QTime(picked.time().hour(), picked.time().minute());
                       }});
    QTest::mouseClick(screen->backdateCard()->toggle(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->backdate().has_value(); }));
    EXPECT_FALSE(screen->backdateCard()->warningLabel()->isVisible());

    // The backend now tells a later opening: the chosen time lies before it.
    const QDateTime later = now.addSecs(-1800).toUTC();
    retail.onJson(
        "GET", kSessionsCurrent,
        Json{{"data",
              openSessionJson("S1", 100, later.toString(Qt::ISODate).toLatin1().constData())}});
    await(holder()->refresh());
    ASSERT_TRUE(waitUntil([&] { return screen->backdateCard()->warningLabel()->isVisible(); }));
    EXPECT_EQ(screen->backdateCard()->warningLabel()->text(),
              QStringLiteral("Closed time must be on or after the session opened time."));
    saveSnapshot(view.get(), QStringLiteral("session_close_backdate_refused"));
    QTest::keyClicks(screen->countedField(), QStringLiteral("100"));
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(message(),
              QStringLiteral("Closed time must be on or after the session opened time."));
    EXPECT_EQ(retail.count("PUT", kSessionsClose), 0);

    // Switching it off sends the closing without a time.
    QTest::mouseClick(screen->backdateCard()->toggle(), Qt::LeftButton);
    EXPECT_FALSE(screen->backdate());
    retail.onJson("PUT", kSessionsClose, Json{{"data", Json{{"id", "S1"}, {"status", "closed"}}}});
    QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
    ASSERT_NE(shownDialog<SessionClosedDialog>(), nullptr);
    EXPECT_FALSE(lastBody("PUT", kSessionsClose).contains("closed_at"));
}

TEST_F(SessionScreensTest, TheCloseFormFitsShopWindowsInBothThemes)
{
    signIn();
    holdCurrent(openSessionJson("S1", 1520.5));
    const QSize sizes[] = {{1280, 720},  {1024, 768}, {1280, 800},
                           {1000, 1400}, {599, 800},  {360, 800}};
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        for (const QSize size : sizes) {
            const QString name = QStringLiteral("session_close_%1x%2_%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(theme->name());
            SCOPED_TRACE(name.toStdString());
            auto *screen = show<CloseSessionScreen>(QStringLiteral("/session/close"));
            ASSERT_NE(screen, nullptr);
            view->resize(size);
            drainEvents();
            EXPECT_FALSE(saveSnapshot(view.get(), name).isEmpty());
            const QStringList cut = cutTexts(screen);
            EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("\n")).toStdString();
            // At most 500 wide on a window wider than 800, else as wide as the window.
            const int form = screen->expectedLabel()->parentWidget()->width();
            if (size.width() > 800)
                EXPECT_EQ(form, 500);
            else
                EXPECT_GE(form, size.width() - 2 * 16 - 16);
        }
    }
}
