// The back office's quotation list offscreen against the loopback backend: the search sent
// once after the typing stops (on the fake clock), the statistics band and the chips' counts,
// the bulk actions with their questions and messages, what a user without the right to
// write sees, the error and empty views, paging near the end, opening a row, and the list
// pictured in both themes.

#include "features/quotations/ui/quotation_detail_dialogs.h"
#include "features/quotations/ui/quotations_screen.h"

#include "features/navigation/state/app_router.h"
#include "features/quotations/state/quotations_provider.h"
#include "features/quotations/ui/quotations_list_view.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/cut_texts.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/app_bar.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

const QString kQuotationsScreenList = QStringLiteral("/api/v1/quotations");
const QString kQuotationsScreenStats = QStringLiteral("/api/v1/quotations/stats");
const QString kQuotationsScreenBulk = QStringLiteral("/api/v1/quotations/bulk");

Json quotationsScreenRecord(int n)
{
    static const char *const statuses[] = {"draft",    "sent",     "pending_approval",
                                           "accepted", "declined", "converted"};
    Json quotation = {
        {"id", "q" + std::to_string(n)}, {"quotation_number", "Q-" + std::to_string(1000 + n)},
        {"status", statuses[n % 6]},     {"total", 1234.5 + n},
        {"issue_date", "2026-12-01"},    {"requires_approval", n % 6 == 2}};
    if (n % 3 != 0)
        quotation["currency"] = "EUR";
    if (n % 4 == 0)
        quotation["customer_name"] = "Aminath Rasheed " + std::to_string(n);
    else if (n % 4 == 1)
        quotation["customer_email"] = "buyer" + std::to_string(n) + "@example.mv";
    if (n % 2 == 0)
        quotation["valid_until"] = n % 4 == 0 ? "2026-12-17" : "2027-01-15";
    return quotation;
}

template<typename T> T *quotationsShownDialog()
{
    T *found = nullptr;
    waitUntil(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<T *>(top); dialog && dialog->isVisible())
                    found = dialog;
                for (T *child : top->findChildren<T *>()) {
                    if (child->isVisible())
                        found = child;
                }
            }
            return found != nullptr;
        },
        3s);
    return found;
}

class QuotationsScreenTest : public SessionRestoreFixture {
protected:
    QuotationsScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({QStringLiteral("quotations:write")});
        retail.on("GET", kQuotationsScreenStats,
                  [this](const RecordedRequest &, const RouteParams &) {
                      if (statsFail)
                          return FakeResponse::json(500, Json{{"message", "Stats are resting"}});
                      return FakeResponse::json(200, Json{{"data", stats}});
                  });
        retail.on(
            "GET", kQuotationsScreenList,
            [this](const RecordedRequest &request, const RouteParams &) {
                if (listFails)
                    return FakeResponse::json(500, Json{{"message", "Server down"}});
                const int page = request.queryValue(QStringLiteral("page")).toInt();
                const int shown = request.hasQueryItem(QStringLiteral("search")) ? matching : total;
                Json rows = Json::array();
                for (int n = (page - 1) * 25 + 1; n <= std::min(shown, page * 25); ++n)
                    rows.push_back(quotationsScreenRecord(n));
                return FakeResponse::json(200, Json{{"data", rows},
                                                    {"meta",
                                                     {{"current_page", page},
                                                      {"last_page", std::max(1, (shown + 24) / 25)},
                                                      {"total", shown}}}});
            });
        retail.on("POST", kQuotationsScreenBulk,
                  [this](const RecordedRequest &, const RouteParams &) {
                      if (bulkFails)
                          return FakeResponse::json(
                              422, Json{{"message", "Some quotations are converted"}});
                      return FakeResponse::json(200, Json{{"data", {{"queued", true}}}})
                          .withDelay(bulkDelay);
                  });
    }
    ~QuotationsScreenTest() override
    {
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions, const char *role = "manager")
    {
        StaffModel staff({.id = "4", .name = "Aisha", .role = role});
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel(
                                 {.id = "11", .name = "Kelvra Demo Mart", .currency = u"MVR"_qs}),
                             .staff = staff,
                             .selectedStoreBackend = StoreBackend::retail,
                             .permissions = std::move(permissions)}));
    }

    QuotationsScreen *show(QSize size = {1024, 768})
    {
        router = makeAppRouter({}, {}, QStringLiteral("/quotations"));
        screen = std::make_unique<QuotationsScreen>(container, *router);
        screen->resize(size);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        EXPECT_TRUE(settled());
        // The last answer's texts are laid out on the turns after it.
        drainEvents();
        return screen.get();
    }
    QuotationsListState state() { return container.read(quotationsListProvider); }
    bool settled()
    {
        return waitUntil(
            [this] {
                return !state().isLoading && !state().isLoadingMore &&
                       !container.read(quotationsStatsProvider).isLoading() &&
                       container.notifier(quotationsListProvider)->tasks().isIdle() &&
                       screen->tasks().isIdle();
            },
            5s);
    }
    int listRequests() { return retail.count("GET", kQuotationsScreenList); }
    RecordedRequest lastList() { return retail.requests("GET", kQuotationsScreenList).last(); }
    QuotationListTile *row(int index)
    {
        QuotationListTile *tile = screen->list()->tileAt(index);
        EXPECT_NE(tile, nullptr) << "row " << index << " is in view";
        return tile;
    }
    void longPress(QWidget *target)
    {
        QTest::mousePress(target, Qt::LeftButton, {}, QPoint(40, 20));
        clock.advance(500ms);
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(40, 20));
        drainEvents();
    }
    void rightClick(QWidget *target)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 20),
                                target->mapToGlobal(QPoint(30, 20)));
        QApplication::sendEvent(target, &event);
        drainEvents();
    }
    QString snack() { return shownSnack(screen.get()); }
    // Label and figure of each tile of the band, as shown.
    QStringList statTiles()
    {
        drainEvents();
        QStringList out;
        for (QFrame *tile : screen->statsBand()->findChildren<QFrame *>(u"quotationStatTile"_qs)) {
            if (!tile->isVisibleTo(screen->statsBand()))
                continue;
            const QString label = tile->findChild<QLabel *>(u"quotationStatLabel"_qs)->text();
            const QString figure = tile->findChild<QLabel *>(u"quotationStatFigure"_qs)->text();
            out << label + u' ' + figure +
                       (tile->property("highlighted").toBool() ? u"*"_qs : u""_qs);
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Router> router;
    std::unique_ptr<QuotationsScreen> screen;
    Json stats = Json::parse(R"({"by_status": [{"status": "draft", "count": "7"},
        {"status": "sent", "count": 7.9}, {"status": "accepted", "count": 2}],
        "expiring_soon": 3, "pending_approval": 0})");
    bool statsFail = false;
    bool listFails = false;
    bool bulkFails = false;
    std::chrono::milliseconds bulkDelay{0};
    int total = 30;
    int matching = 4;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(QuotationsScreenTest, TheSearchGoesOutOnce350MsAfterTheLastKey)
{
    QuotationsScreen *shown = show();
    ASSERT_EQ(listRequests(), 1);
    QTest::keyClicks(shown->searchField(), u"a"_qs);
    clock.advance(200ms);
    QTest::keyClicks(shown->searchField(), u"b "_qs);
    EXPECT_TRUE(shown->clearAction()->isVisible());
    clock.advance(349ms);
    drainEvents();
    EXPECT_EQ(listRequests(), 1) << "still typing";
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastList().queryValue(u"search"_qs), u"ab"_qs);
    EXPECT_EQ(lastList().queryValue(u"page"_qs), u"1"_qs);
    EXPECT_EQ(shown->model()->rowCount(), matching);
    clock.advance(2s);
    drainEvents();
    EXPECT_EQ(listRequests(), 2) << "exactly one request";

    // The clear button goes through the same wait and drops the search.
    shown->clearAction()->trigger();
    EXPECT_TRUE(shown->searchField()->text().isEmpty());
    EXPECT_FALSE(shown->clearAction()->isVisible());
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 3; }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(lastList().hasQueryItem(u"search"_qs));

    // Blanks only: the filter is already without search, so nothing is sent.
    QTest::keyClicks(shown->searchField(), u"   "_qs);
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(listRequests(), 3);
}

TEST_F(QuotationsScreenTest, TheBandAndTheChipsShowTheStatisticsFigures)
{
    QuotationsScreen *shown = show();
    EXPECT_EQ(statTiles(),
              (QStringList{u"Draft 7"_qs, u"Sent 7"_qs, u"Accepted 2"_qs, u"Expiring 3*"_qs}))
        << "a text figure, a cut decimal, no pending tile at 0";
    EXPECT_EQ(shown->statusChip(QuotationStatus::draft)->text(), u"Draft 7"_qs);
    EXPECT_EQ(shown->statusChip(QuotationStatus::sent)->text(), u"Sent 7"_qs);
    EXPECT_EQ(shown->statusChip(QuotationStatus::viewed)->text(), u"Viewed"_qs);
    EXPECT_EQ(shown->statusChip(std::nullopt)->text(), u"All 16"_qs);
    EXPECT_EQ(shown->expiringChip()->text(), u"Expiring soon"_qs);
    EXPECT_TRUE(shown->statusChip(std::nullopt)->isChecked());

    stats = Json::parse(R"({"by_status": {"draft": 1}, "expiring_soon": 0,
        "pending_approval": "2"})");
    container.invalidate(quotationsStatsProvider);
    ASSERT_TRUE(settled());
    EXPECT_EQ(statTiles(), (QStringList{u"Draft 1"_qs, u"Sent 0"_qs, u"Accepted 0"_qs,
                                        u"Expiring 0"_qs, u"Pending approval 2*"_qs}));
    EXPECT_EQ(shown->statusChip(QuotationStatus::draft)->text(), u"Draft 1"_qs);

    // A failed statistics request leaves the band out; the rows stay.
    statsFail = true;
    container.invalidate(quotationsStatsProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(quotationsStatsProvider).hasError(); }));
    drainEvents();
    EXPECT_FALSE(shown->statsBand()->isVisibleTo(shown));
    EXPECT_EQ(shown->content(), QuotationsScreen::Content::list);
    EXPECT_EQ(shown->statusChip(QuotationStatus::draft)->text(), u"Draft"_qs);
}

TEST_F(QuotationsScreenTest, ABulkDeclineAsksTheReasonAndStartsTheListOver)
{
    QuotationsScreen *shown = show();
    const int statsBefore = retail.count("GET", kQuotationsScreenStats);
    QTest::mouseClick(shown->statusChip(QuotationStatus::sent), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastList().queryValue(u"status"_qs), u"sent"_qs);
    EXPECT_TRUE(shown->statusChip(QuotationStatus::sent)->isChecked());
    EXPECT_FALSE(shown->statusChip(std::nullopt)->isChecked());

    EXPECT_FALSE(shown->selectionBar()->isVisible());
    longPress(row(0));
    ASSERT_TRUE(shown->selectionMode());
    EXPECT_FALSE(shown->newQuotationButton()->isVisible());
    EXPECT_TRUE(row(0)->tick()->isVisible());
    EXPECT_TRUE(row(0)->tick()->isChecked());
    // A right click does what the long press does; a tap adds the next row.
    QTest::mouseClick(row(2), Qt::LeftButton);
    rightClick(row(1));
    EXPECT_EQ(shown->selectedIds(), (QStringList{u"q1"_qs, u"q3"_qs, u"q2"_qs}));
    QTest::mouseClick(row(2), Qt::LeftButton);
    EXPECT_EQ(shown->selectedIds(), (QStringList{u"q1"_qs, u"q2"_qs}));
    EXPECT_EQ(shown->selectionTitle()->text(), u"2 selected"_qs);
    EXPECT_EQ(router->location(), u"/quotations"_qs) << "taps select, they open nothing";

    // Cancel ends the action.
    shown->declineButton()->click();
    auto *reason = quotationsShownDialog<QuotationDeclineReasonDialog>();
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->windowTitle(), u"Decline reason"_qs);
    EXPECT_EQ(reason->field()->placeholderText(), u"Optional reason shared with the customer"_qs);
    reason->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown->tasks().isIdle(); }));
    EXPECT_EQ(retail.count("POST", kQuotationsScreenBulk), 0);

    // An empty reason is still sent.
    shown->declineButton()->click();
    reason = quotationsShownDialog<QuotationDeclineReasonDialog>();
    ASSERT_NE(reason, nullptr);
    QTest::keyClicks(reason->field(), u"   "_qs);
    reason->submitButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snack() == u"Bulk decline queued (2)"_qs; }));
    ASSERT_TRUE(settled());
    const RecordedRequest bulk = retail.requests("POST", kQuotationsScreenBulk).last();
    EXPECT_EQ(bulk.json(), Json::parse(R"({"action": "decline", "ids": ["q1", "q2"],
        "reason": ""})"));
    EXPECT_FALSE(shown->selectionMode());
    EXPECT_FALSE(shown->selectionBar()->isVisible());
    EXPECT_TRUE(shown->newQuotationButton()->isVisible());
    EXPECT_TRUE(shown->statusChip(std::nullopt)->isChecked()) << "the chips go back to All";
    EXPECT_FALSE(shown->statusChip(QuotationStatus::sent)->isChecked());
    EXPECT_FALSE(lastList().hasQueryItem(u"status"_qs));
    EXPECT_EQ(lastList().queryValue(u"page"_qs), u"1"_qs);
    EXPECT_GT(retail.count("GET", kQuotationsScreenStats), statsBefore) << "the band reloads";
    EXPECT_FALSE(row(0)->tick()->isVisible());
}

TEST_F(QuotationsScreenTest, ABulkDeleteAsksFirstAndAFailureKeepsTheSelection)
{
    QuotationsScreen *shown = show();
    longPress(row(0));
    QTest::mouseClick(row(1), Qt::LeftButton);
    ASSERT_EQ(shown->selectedIds().size(), 2);

    shown->deleteButton()->click();
    auto *question = quotationsShownDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(shownTexts(question).contains(u"Delete 2 quotations?"_qs));
    EXPECT_EQ(question->confirmButton()->text(), u"Delete"_qs);
    question->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shown->tasks().isIdle(); }));
    EXPECT_EQ(retail.count("POST", kQuotationsScreenBulk), 0) << "Cancel sends nothing";
    EXPECT_TRUE(shown->selectionMode());

    bulkFails = true;
    shown->deleteButton()->click();
    question = quotationsShownDialog<ConfirmDialog>();
    ASSERT_NE(question, nullptr);
    question->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return snack().startsWith(u"Bulk delete failed: "_qs); }));
    EXPECT_TRUE(snack().contains(u"Some quotations are converted"_qs)) << snack().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown->tasks().isIdle(); }));
    EXPECT_EQ(retail.requests("POST", kQuotationsScreenBulk).last().json(),
              Json::parse(R"({"action": "delete", "ids": ["q1", "q2"]})"));
    EXPECT_TRUE(shown->selectionMode());
    EXPECT_EQ(shown->selectedIds(), (QStringList{u"q1"_qs, u"q2"_qs}));
    EXPECT_TRUE(shown->deleteButton()->isEnabled()) << "ready to try again";

    // Send runs at once; the close button ends the selection.
    bulkFails = false;
    bulkDelay = 1s;
    shown->sendButton()->click();
    ASSERT_TRUE(waitUntil([&] { return retail.count("POST", kQuotationsScreenBulk) == 2; }));
    for (QToolButton *button : {shown->sendButton(), shown->declineButton(), shown->deleteButton()})
        EXPECT_FALSE(button->isEnabled()) << "while the action runs";
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(250ms);
        return snack() == u"Bulk send queued (2)"_qs;
    }));
    EXPECT_EQ(retail.requests("POST", kQuotationsScreenBulk).last().json(),
              Json::parse(R"({"action": "send", "ids": ["q1", "q2"]})"));
    ASSERT_TRUE(settled());
    longPress(row(3));
    ASSERT_TRUE(shown->selectionMode());
    shown->closeSelectionButton()->click();
    EXPECT_FALSE(shown->selectionMode());
    EXPECT_TRUE(shown->selectedIds().isEmpty());
}

TEST_F(QuotationsScreenTest, AUserWhoMayNotWriteOnlyOpensQuotations)
{
    signIn({QStringLiteral("quotations:read")}, "cashier");
    QuotationsScreen *shown = show();
    EXPECT_FALSE(shown->newQuotationButton()->isVisible());
    longPress(row(0));
    EXPECT_FALSE(shown->selectionMode());
    rightClick(row(0));
    EXPECT_FALSE(shown->selectionMode());
    EXPECT_FALSE(shown->selectionBar()->isVisible());
    EXPECT_EQ(router->location(), u"/quotations"_qs) << "the long press is no tap";

    QTest::mouseClick(row(1), Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/quotations/q2"_qs);
}

TEST_F(QuotationsScreenTest, TheNewQuotationButtonAndARowOpenTheirPages)
{
    QuotationsScreen *shown = show();
    ASSERT_TRUE(shown->newQuotationButton()->isVisible());
    QTest::mouseClick(shown->newQuotationButton(), Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/quotations/new"_qs);
    router->pop();
    QTest::mouseClick(row(0), Qt::LeftButton);
    EXPECT_EQ(router->location(), u"/quotations/q1"_qs);
}

TEST_F(QuotationsScreenTest, AFailedFirstPageShowsWhyAndRetries)
{
    listFails = true;
    QuotationsScreen *shown = show();
    ASSERT_EQ(shown->content(), QuotationsScreen::Content::error);
    EXPECT_TRUE(shownTexts(shown).contains(u"Failed to load quotations"_qs));
    EXPECT_TRUE(shown->errorText()->text().contains(u"Server down"_qs))
        << shown->errorText()->text().toStdString();
    EXPECT_TRUE(shown->errorText()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(shown->errorText()->isVisible());
    EXPECT_TRUE(cutTexts(shown).isEmpty()) << cutTexts(shown).join(u'\n').toStdString();
    EXPECT_FALSE(saveSnapshot(shown, u"quotations_list_error"_qs).isEmpty());

    listFails = false;
    QTest::mouseClick(shown->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->content(), QuotationsScreen::Content::list);
    EXPECT_EQ(shown->model()->rowCount(), 25);
}

TEST_F(QuotationsScreenTest, TheEmptyViewTellsNoneFromNoMatch)
{
    total = 0;
    matching = 0;
    QuotationsScreen *shown = show();
    ASSERT_EQ(shown->content(), QuotationsScreen::Content::empty);
    EXPECT_EQ(shown->emptyTitle()->text(), u"No quotations yet"_qs);
    EXPECT_EQ(shown->emptyLine()->text(),
              u"Create a quotation to send a price proposal to a customer before turning it "
              u"into an order."_qs);

    QTest::mouseClick(shown->expiringChip(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 2; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastList().queryValue(u"expiring_soon"_qs), u"1"_qs);
    EXPECT_TRUE(shown->expiringChip()->isChecked());
    EXPECT_EQ(shown->emptyTitle()->text(), u"No quotations yet"_qs) << "expiring alone";

    QTest::keyClicks(shown->searchField(), u"zz"_qs);
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([&] { return listRequests() == 3; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown->emptyTitle()->text(), u"No quotations match your filters"_qs);
    EXPECT_EQ(shown->emptyLine()->text(), u"Try clearing the filters or search."_qs);
    EXPECT_TRUE(cutTexts(shown).isEmpty()) << cutTexts(shown).join(u'\n').toStdString();
    EXPECT_FALSE(saveSnapshot(shown, u"quotations_list_empty"_qs).isEmpty());
}

TEST_F(QuotationsScreenTest, ScrollingNearTheEndAsksTheNextPageAndRowsAreReused)
{
    total = 60;
    QuotationsScreen *shown = show();
    ASSERT_EQ(shown->model()->rowCount(), 25);
    EXPECT_LT(shown->list()->tileCount(), 25) << "rows far below the view are not built";
    QScrollBar *bar = shown->list()->verticalScrollBar();
    bar->setValue(bar->maximum() - 300);
    drainEvents();
    EXPECT_EQ(listRequests(), 1) << "not yet within 240 px of the end";
    bar->setValue(bar->maximum() - 230);
    ASSERT_TRUE(waitUntil([&] { return shown->model()->rowCount() == 50; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(lastList().queryValue(u"page"_qs), u"2"_qs);
    // The filter header stays at the top while the band has scrolled away.
    EXPECT_EQ(shown->searchField()->parentWidget()->y(), 0);
    EXPECT_LT(shown->statsBand()->mapTo(shown, QPoint(0, 0)).y() + shown->statsBand()->height(), 0);
    for (int i = 0; i < shown->model()->rowCount(); ++i) {
        if (QuotationListTile *tile = shown->list()->tileAt(i)) {
            EXPECT_EQ(tile->quotationId(), u"q"_qs + QString::number(i + 1)) << "row " << i;
        }
    }
    EXPECT_LT(shown->list()->tilesMade(), 25) << "tiles scrolled away are reused";
}

TEST_F(QuotationsScreenTest, RowsArePicturedInBothThemesWithNothingCut)
{
    clock.setNow(QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::LocalTime));
    QuotationsScreen *shown = show();
    ASSERT_EQ(shown->content(), QuotationsScreen::Content::list);
    QuotationListTile *first = row(0);
    EXPECT_EQ(first->numberLabel()->text(), u"Q-1001"_qs);
    EXPECT_EQ(first->totalLabel()->text(), u"EUR 1,235.50"_qs);
    EXPECT_EQ(first->customerLabel()->text(), u"buyer1@example.mv"_qs);
    EXPECT_EQ(row(2)->totalLabel()->text(), u"USD 1,237.50"_qs) << "no currency";
    EXPECT_EQ(row(1)->customerLabel()->text(), u"Walk-in"_qs);
    QStringList pills;
    for (OrderPill *pill : row(3)->pills())
        pills << pill->text();
    EXPECT_EQ(pills, (QStringList{u"Declined"_qs, u"Issued Dec 1, 2026"_qs,
                                  u"Valid until Dec 17, 2026"_qs}));
    const ColorScheme &colors = appliedTheme().colors();
    EXPECT_EQ(row(3)->pills().at(0)->color(), colors.error);
    EXPECT_EQ(row(3)->pills().at(2)->color(),
              colors.tertiary.isValid() ? colors.tertiary : colors.secondary)
        << "expires within four days";
    EXPECT_EQ(row(1)->pills().at(2)->color(), colors.onSurfaceVariant);
    QStringList awaiting;
    for (OrderPill *pill : row(1)->pills())
        awaiting << pill->text();
    EXPECT_TRUE(awaiting.contains(u"Awaiting approval"_qs)) << awaiting.join(u", ").toStdString();

    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        applyTheme(*qApp, *theme);
        drainEvents();
        const bool light = theme == &AppTheme::light();
        EXPECT_TRUE(cutTexts(shown).isEmpty()) << cutTexts(shown).join(u'\n').toStdString();
        EXPECT_FALSE(
            saveSnapshot(shown, light ? u"quotations_list_light"_qs : u"quotations_list_dark"_qs)
                .isEmpty());
    }
    longPress(row(0));
    QTest::mouseClick(row(1), Qt::LeftButton);
    drainEvents();
    EXPECT_TRUE(cutTexts(shown).isEmpty()) << cutTexts(shown).join(u'\n').toStdString();
    EXPECT_FALSE(saveSnapshot(shown, u"quotations_list_selection_dark"_qs).isEmpty());
    applyTheme(*qApp, AppTheme::light());
    drainEvents();
}
