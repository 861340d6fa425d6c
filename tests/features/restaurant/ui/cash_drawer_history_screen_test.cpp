// The drawer session history offscreen over the real session and the bistro's demo drawer on
// loopback (four pages of sessions): the paging buttons, a chip or a date range chosen on page
// 4 going back to page 1, an empty range, the details of an open, a closed and an unknown
// session with the report each asks for, and the manager's force close: its checks, a
// restaurant switch while it is open, and a close that posts once and reloads the list.

#include "features/restaurant/payments/ui/cash_drawer_history_screen.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/shown_texts.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const QString kCashHistoryScreenPath = u"/api/v1/cash-drawer/history"_s;
const QString kCashHistoryScreenForceClose = u"/api/v1/cash-drawer/:session/force-close"_s;

struct CashHistoryAskedReport {
    bool final = false;
    QString sessionId;
};

class CashDrawerHistoryScreenTest : public SessionHolderFixture {
protected:
    CashDrawerHistoryScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(StorageKeys::selectedRestaurantId, u"21"_s);
        clock.setNow(QDateTime(QDate(2026, 1, 5), QTime(15, 0), Qt::LocalTime));
        registerDemoRestaurantRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = u"21"_s, .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~CashDrawerHistoryScreenTest() override
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(window))
                window->close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    CashDrawerHistoryScreen *open()
    {
        screen = std::make_unique<CashDrawerHistoryScreen>(container);
        screen->setReportOpener(
            [this](QWidget *, ProviderContainer &, bool final, QString sessionId) -> QCoro::Task<> {
                asked.append({final, std::move(sessionId)});
                co_return;
            });
        screen->setRangePicker(
            [this](QWidget *, QDate first, QDate last, std::optional<CashDrawerHistoryRange>)
                -> QCoro::Task<std::optional<CashDrawerHistoryRange>> {
                pickerBounds = {first, last};
                co_return nextRange;
            });
        screen->resize(900, 760);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(waitUntil([&] { return settled() && restaurant.count("GET", path()) > 0; }));
        EXPECT_TRUE(waitUntil([&] { return container.read(cashDrawerProvider).loaded; }));
        drainEvents();
        return screen.get();
    }
    static QString path() { return kCashHistoryScreenPath; }
    bool settled() { return screen && !screen->controller().isLoading(); }
    // Clicks and waits for the load it starts.
    void clickAndSettle(QAbstractButton *button)
    {
        const int before = restaurant.count("GET", path());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(
            waitUntil([&] { return restaurant.count("GET", path()) > before && settled(); }));
        drainEvents();
    }
    RecordedRequest lastHistory() const { return restaurant.requests("GET", path()).last(); }
    QPushButton *chip(const QString &label) const
    {
        for (QPushButton *chip : screen->chips())
            if (chip->text() == label)
                return chip;
        return nullptr;
    }
    static QString titleOf(QWidget *row)
    {
        auto *label = row ? row->findChild<QLabel *>(u"cashHistoryRowTitle"_s) : nullptr;
        return label ? label->text() : QString();
    }
    static QStringList linesOf(QWidget *row)
    {
        QStringList out;
        for (QLabel *label : row->findChildren<QLabel *>(u"cashHistoryRowLine"_s))
            out << label->text();
        return out;
    }
    CashDrawerSessionDetailsDialog *details(int index)
    {
        QWidget *row = screen->rowWidgets().value(index);
        EXPECT_NE(row, nullptr);
        if (!row)
            return nullptr;
        EXPECT_TRUE(waitUntil([row] { return row->isVisible() && row->width() > 0; }));
        QTest::mouseClick(row, Qt::LeftButton);
        return waitForTopLevel<CashDrawerSessionDetailsDialog>();
    }
    CashDrawerForceCloseDialog *forceCloseOfTheOpenSession()
    {
        CashDrawerSessionDetailsDialog *shown = details(0);
        if (!shown || !shown->forceCloseButton()) {
            ADD_FAILURE() << "no force close offered";
            return nullptr;
        }
        shown->forceCloseButton()->click();
        return waitForTopLevel<CashDrawerForceCloseDialog>();
    }
    void switchRestaurant(const QString &id)
    {
        store->set(StorageKeys::selectedRestaurantId, id);
        holder->update([id](AuthState::Fields &f) {
            f.selectedStore = StoreModel({.id = id, .name = "Reef Cafe"});
        });
    }

    std::unique_ptr<CashDrawerHistoryScreen> screen;
    QList<CashHistoryAskedReport> asked;
    std::optional<CashDrawerHistoryRange> nextRange;
    std::pair<QDate, QDate> pickerBounds;

private:
    QString m_sheet;
};

} // namespace

TEST_F(CashDrawerHistoryScreenTest, PagesThroughTheSessionsAndFiltersFromPageOne)
{
    CashDrawerHistoryScreen *history = open();
    EXPECT_EQ(lastHistory().rawQuery, "page=1&per_page=25");
    EXPECT_EQ(history->rowWidgets().size(), 25);
    EXPECT_EQ(history->pageLabel()->text(), u"Page 1 of 4"_s);
    EXPECT_FALSE(history->previousButton()->isEnabled());
    EXPECT_TRUE(history->nextButton()->isEnabled());
    EXPECT_FALSE(history->progressBar()->isVisible());
    EXPECT_FALSE(history->clearDatesButton()->isVisible());
    EXPECT_TRUE(chip(u"All"_s)->isChecked());
    QWidget *first = history->rowWidgets().first();
    EXPECT_EQ(titleOf(first), u"Open \u2022 Fathimath Zahir"_s);
    EXPECT_EQ(linesOf(first), (QStringList{u"5 Jan 2026, 09:00"_s, u"MVR \u2022 Indian/Maldives"_s,
                                           u"Expected MVR 3,643.26"_s}))
        << "not yet counted: no counted amount; the float and the day's cash sales";
    EXPECT_NE(first->findChild<QLabel *>(u"cashHistoryIconOpen"_s), nullptr);
    EXPECT_EQ(linesOf(history->rowWidgets().at(1)).last(),
              u"Expected MVR 8,054.26 \u2022 Counted MVR 8,054.26"_s);
    EXPECT_EQ(linesOf(history->rowWidgets().at(5)).last(),
              u"Expected MVR 0.00 \u2022 Counted MVR 0.00"_s)
        << "a count of 0 is a count";
    saveSnapshot(history, u"cash_drawer_history"_s);

    for (int page = 2; page <= 4; ++page)
        clickAndSettle(history->nextButton());
    EXPECT_EQ(lastHistory().queryValue(u"page"_s), u"4"_s);
    EXPECT_EQ(history->pageLabel()->text(), u"Page 4 of 4"_s);
    EXPECT_EQ(history->rowWidgets().size(), 10);
    EXPECT_TRUE(history->previousButton()->isEnabled());
    EXPECT_FALSE(history->nextButton()->isEnabled());

    // A chip on page 4: page 1 with the status.
    clickAndSettle(chip(u"Closed"_s));
    EXPECT_EQ(lastHistory().rawQuery, "page=1&per_page=25&status=closed");
    EXPECT_TRUE(chip(u"Closed"_s)->isChecked());
    EXPECT_FALSE(chip(u"All"_s)->isChecked());
    EXPECT_EQ(history->pageLabel()->text(), u"Page 1 of 4"_s);
    for (QWidget *row : history->rowWidgets())
        EXPECT_TRUE(titleOf(row).startsWith(u"Closed"_s));

    // A range on page 4: page 1 with both days, the status kept.
    for (int page = 2; page <= 4; ++page)
        clickAndSettle(history->nextButton());
    nextRange = CashDrawerHistoryRange{QDate(2026, 1, 1), QDate(2026, 1, 5)};
    clickAndSettle(history->dateRangeButton());
    EXPECT_EQ(pickerBounds, (std::pair{QDate(2020, 1, 1), QDate(2026, 1, 5)}))
        << "from 1 January 2020 to today by the clock";
    EXPECT_EQ(lastHistory().rawQuery,
              "page=1&per_page=25&start_date=2026-01-01&end_date=2026-01-05&status=closed");
    EXPECT_EQ(history->rowWidgets().size(), 3) << "the unknown status is not a closed one";
    EXPECT_EQ(history->pageLabel()->text(), u"Page 1 of 1"_s);
    EXPECT_FALSE(history->previousButton()->isEnabled());
    EXPECT_FALSE(history->nextButton()->isEnabled());
    EXPECT_TRUE(history->clearDatesButton()->isVisible());

    // A range without sessions.
    nextRange = CashDrawerHistoryRange{QDate(2020, 1, 1), QDate(2020, 1, 31)};
    clickAndSettle(history->dateRangeButton());
    EXPECT_TRUE(history->emptyLabel()->isVisible());
    EXPECT_EQ(history->emptyLabel()->text(), u"No sessions match these filters."_s);
    EXPECT_TRUE(history->rowWidgets().isEmpty());

    // A cancelled picker changes nothing.
    nextRange.reset();
    const int asks = restaurant.count("GET", path());
    QTest::mouseClick(history->dateRangeButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(restaurant.count("GET", path()), asks);

    clickAndSettle(history->clearDatesButton());
    EXPECT_EQ(lastHistory().rawQuery, "page=1&per_page=25&status=closed");
    EXPECT_FALSE(history->clearDatesButton()->isVisible());
    EXPECT_FALSE(history->emptyLabel()->isVisible());
}

TEST_F(CashDrawerHistoryScreenTest, WhileLoadingTheOldRowsStayAndTheFiltersWait)
{
    restaurant.onFilter(
        "GET", path(),
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            if (request.queryValue(u"page"_s) == u"2"_s)
                answer.delay = 3s;
            return answer;
        });
    CashDrawerHistoryScreen *history = open();
    QTest::mouseClick(history->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", path()) == 2; }));
    drainEvents();
    EXPECT_TRUE(history->progressBar()->isVisible());
    EXPECT_EQ(history->rowWidgets().size(), 25) << "the old rows stay under the bar";
    EXPECT_FALSE(history->emptyLabel()->isVisible());
    EXPECT_FALSE(chip(u"Open"_s)->isEnabled());
    EXPECT_FALSE(history->dateRangeButton()->isEnabled());
    EXPECT_FALSE(history->previousButton()->isEnabled());
    EXPECT_FALSE(history->nextButton()->isEnabled());
    clock.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    drainEvents();
    EXPECT_EQ(history->pageLabel()->text(), u"Page 2 of 4"_s);
    EXPECT_TRUE(chip(u"Open"_s)->isEnabled());

    // A failed load: the banner, the rows kept, and "Retry" loads the same page again.
    restaurant.onJson("GET", path(), Json{{"message", "History is unavailable."}}, 500);
    history->controller().reload();
    ASSERT_TRUE(waitUntil([&] { return settled() && history->errorBanner()->isVisible(); }));
    EXPECT_EQ(history->errorText()->text(), u"History is unavailable."_s);
    EXPECT_EQ(history->errorText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(history->rowWidgets().size(), 25);
    restaurant.clearRoutes();
    registerDemoRestaurantRoutes(restaurant);
    clickAndSettle(history->retryButton());
    EXPECT_EQ(lastHistory().queryValue(u"page"_s), u"2"_s);
    EXPECT_FALSE(history->errorBanner()->isVisible());
}

TEST_F(CashDrawerHistoryScreenTest, DetailsOfferTheReportOfTheSessionsKind)
{
    CashDrawerHistoryScreen *history = open();
    ASSERT_TRUE(container.read(cashDrawerProvider).canManage());

    struct Case {
        int row;
        QString title;
        QString report;
        bool forceClose;
        bool final;
        QString id;
    };
    const Case cases[] = {
        {0, u"Open \u2022 Fathimath Zahir"_s, u"X report / print"_s, true, false,
         u"cds-bistro-1"_s},
        {2, u"Closed \u2022 Fathimath Zahir"_s, u"Z report / print"_s, false, true,
         u"cds-bistro-0b"_s},
        {4, u"Closed \u2022 Ahmed Rizwan"_s, u"X report / print"_s, false, false,
         u"cds-bistro-0r"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(titleOf(history->rowWidgets().value(c.row)), c.title);
        CashDrawerSessionDetailsDialog *shown = details(c.row);
        ASSERT_NE(shown, nullptr);
        const QStringList texts = shownTexts(shown);
        EXPECT_TRUE(texts.contains(u"Session "_s + c.id)) << texts.join(u" | "_s).toStdString();
        auto *heading = shown->findChild<QLabel *>(u"cashHistorySessionId"_s);
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_EQ(shown->reportButton()->text(), c.report);
        EXPECT_EQ(shown->forceCloseButton() != nullptr, c.forceClose);
        if (c.id == u"cds-bistro-0b"_s) {
            EXPECT_TRUE(texts.contains(u"Closed 3 Jan 2026, 23:30"_s));
            EXPECT_TRUE(texts.contains(u"Notes: Short 10.00: change given twice at the bar."_s));
            EXPECT_TRUE(texts.contains(u"Manager approval: 601"_s));
            EXPECT_TRUE(texts.contains(u"Over / short"_s));
            saveOverHost(history, shown, u"cash_drawer_history_details"_s);
        }
        shown->reportButton()->click();
        ASSERT_TRUE(waitUntil([&] { return asked.size() == (&c - cases) + 1; }));
        EXPECT_EQ(asked.last().final, c.final);
        EXPECT_EQ(asked.last().sessionId, c.id);
        ASSERT_TRUE(
            waitUntil([] { return shownTopLevel<CashDrawerSessionDetailsDialog>() == nullptr; }));
    }
}

TEST_F(CashDrawerHistoryScreenTest, ForceCloseChecksItsFieldsAndPostsOnceThenReloads)
{
    CashDrawerHistoryScreen *history = open();
    CashDrawerForceCloseDialog *dialog = forceCloseOfTheOpenSession();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shownTexts(dialog).contains(
        u"Use only for an abandoned session. Count actual cash; this does not transfer cash or "
        "invent a balanced count."_s));
    EXPECT_TRUE(shownTexts(dialog).contains(u"MVR "_s)) << "the count's currency";

    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(dialog->countProblem()->text(), u"Enter the physical cash count"_s);
    EXPECT_TRUE(dialog->countProblem()->isVisible());
    EXPECT_EQ(dialog->reasonProblem()->text(), u"A reason is required"_s);
    QTest::keyClicks(dialog->countField(), u"-1"_s);
    QTest::keyClicks(dialog->reasonField(), u"   "_s);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(dialog->countProblem()->isVisible());
    EXPECT_TRUE(dialog->reasonProblem()->isVisible());
    EXPECT_EQ(restaurant.count("POST", kCashHistoryScreenForceClose), 0);

    dialog->countField()->clear();
    QTest::keyClicks(dialog->countField(), u"0"_s);
    dialog->reasonField()->clear();
    QTest::keyClicks(dialog->reasonField(), u"Drawer left open overnight"_s);
    drainEvents();
    EXPECT_FALSE(dialog->countProblem()->isVisible()) << "0 is a count";
    EXPECT_FALSE(dialog->reasonProblem()->isVisible());
    saveOverHost(history, dialog, u"cash_drawer_force_close"_s);

    // While it is saved the dialog cannot be left and nothing can be pressed twice.
    restaurant.onFilter(
        "POST", kCashHistoryScreenForceClose,
        [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            answer.delay = 2s;
            return answer;
        });
    const QPointer<CashDrawerForceCloseDialog> alive(dialog);
    const int reloads = restaurant.count("GET", path());
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return restaurant.count("POST", kCashHistoryScreenForceClose) == 1; }));
    drainEvents();
    EXPECT_EQ(dialog->submitButton()->text(), u"Saving\u2026"_s);
    EXPECT_FALSE(dialog->submitButton()->isEnabled());
    EXPECT_FALSE(dialog->cancelButton()->isEnabled());
    EXPECT_FALSE(dialog->countField()->isEnabled());
    dialog->reject();
    QTest::keyClick(dialog, Qt::Key_Escape);
    drainEvents();
    EXPECT_TRUE(dialog->isVisible());

    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !alive || !alive->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", path()) > reloads && settled(); }));
    drainEvents();
    const QList<RecordedRequest> posts = restaurant.requests("POST", kCashHistoryScreenForceClose);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().path, u"/api/v1/cash-drawer/cds-bistro-1/force-close"_s);
    EXPECT_FALSE(posts.first().header("Idempotency-Key").isEmpty());
    EXPECT_EQ(posts.first().json(), (Json{{"closing_amount", 0},
                                          {"reason", "Drawer left open overnight"},
                                          {"notes", "Drawer left open overnight"}}));
    EXPECT_EQ(titleOf(history->rowWidgets().first()), u"Closed \u2022 Fathimath Zahir"_s)
        << "the reloaded page shows the session closed";
    EXPECT_EQ(lastHistory().queryValue(u"page"_s), u"1"_s);
}

TEST_F(CashDrawerHistoryScreenTest, ARestaurantSwitchWhileForceClosingSendsNothing)
{
    // The other restaurant has no sessions.
    restaurant.onFilter(
        "GET", path(),
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            if (request.header("X-Restaurant-Id") != "22")
                return next();
            return FakeResponse::json(
                200, Json{{"data", {{"data", Json::array()}, {"meta", {{"last_page", 1}}}}}});
        });
    CashDrawerHistoryScreen *history = open();
    clickAndSettle(chip(u"Open"_s));
    CashDrawerForceCloseDialog *dialog = forceCloseOfTheOpenSession();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->countField(), u"1500"_s);
    QTest::keyClicks(dialog->reasonField(), u"Drawer left open"_s);

    const int asks = restaurant.count("GET", path());
    switchRestaurant(u"22"_s);
    ASSERT_TRUE(waitUntil([&] { return restaurant.count("GET", path()) > asks && settled(); }));
    EXPECT_EQ(lastHistory().header("X-Restaurant-Id"), "22");
    EXPECT_EQ(lastHistory().rawQuery, "page=1&per_page=25&status=open") << "the filter stays";

    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(dialog->errorLabel()->text(), u"Restaurant changed. Close this dialog."_s);
    EXPECT_TRUE(dialog->errorLabel()->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(restaurant.count("POST", kCashHistoryScreenForceClose), 0);
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return shownTopLevel<CashDrawerForceCloseDialog>() == nullptr; }));
    EXPECT_TRUE(history->emptyLabel()->isVisible());
}

} // namespace kelvra::test
