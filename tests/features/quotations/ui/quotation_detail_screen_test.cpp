// The quotation page offscreen against the loopback backend on a fake clock: the cards as the
// server's quotation fills them, the bar by status and permission, each action through the
// one runner (its messages, the reads it repeats, the keys it keeps for a retry), the prompts
// that may end an action before it starts, leaving after a delete, Back, the PDF's name and
// the public link, and pictures in both themes.

#include "features/navigation/state/app_router.h"
#include "features/quotations/state/quotation_detail_controller.h"
#include "features/quotations/state/quotations_provider.h"
#include "features/quotations/ui/quotation_detail_action_bar.h"
#include "features/quotations/ui/quotation_detail_dialogs.h"
#include "features/quotations/ui/quotation_detail_screen.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "services/connectivity_service.h"
#include "support/cut_texts.h"
#include "support/session_restore_fixture.h"
#include "support/shown_texts.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/busy_overlay.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QClipboard>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kQuotationDetailOne = QStringLiteral("/api/v1/quotations/:id");
const QString kQuotationDetailActivity = QStringLiteral("/api/v1/quotations/:id/activity");
const QString kQuotationDetailList = QStringLiteral("/api/v1/quotations");
const QString kQuotationDetailStats = QStringLiteral("/api/v1/quotations/stats");
// The page's own quotation; the pattern above also matches the statistics.
const QString kQuotationDetailQ1 = QStringLiteral("/api/v1/quotations/q1");

Json quotationDetailJson()
{
    return {{"id", "q1"},
            {"quotation_number", "Q-2026-0042"},
            {"status", "sent"},
            {"public_url", "https://shop.example/q/tok42"},
            {"currency", "EUR"},
            {"customer_name", "Aisha Ibrahim"},
            {"customer_email", "aisha@example.mv"},
            {"customer_phone", ""},
            {"subtotal", 1250.5},
            {"total_discount", 25},
            {"coupon_code", "WINTER"},
            {"coupon_discount", 0},
            {"total_tax", 9},
            {"total", 1234.5},
            {"paid_amount", 0},
            {"requires_approval", true},
            {"issue_date", "2026-12-13"},
            {"valid_until", "2027-01-12T00:00:00Z"},
            {"note", "Delivery to the north harbour, gate 3."},
            {"items",
             {{{"id", "l1"},
               {"title", "Arabica beans, single origin"},
               {"variant_title", "1 kg bag"},
               {"sku", "COF-1K"},
               {"unit_price", 32},
               {"quantity", 2.5},
               {"line_total", 80}},
              {{"id", "l2"},
               {"title", "Yellowfin tuna"},
               {"variant_title", "Default Title"},
               {"unit_price", 18.4},
               {"quantity", 1.25},
               {"sold_by_weight", true},
               {"line_total", 23}},
              {{"id", "l3"},
               {"title", "Espresso machine"},
               {"unit_price", 1147.5},
               {"quantity", 1},
               {"line_total", 1147.5}}}}};
}

// Every snack bar as it comes up, in order, so a message replaced at once is still seen.
class QuotationSnackLog : public QObject {
public:
    QuotationSnackLog() { qApp->installEventFilter(this); }
    ~QuotationSnackLog() override { qApp->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *bar = qobject_cast<SnackBar *>(watched))
                texts << bar->text();
        }
        return false;
    }
};

class QuotationDetailScreenTest : public SessionRestoreFixture {
protected:
    QuotationDetailScreenTest()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        signIn({QStringLiteral("quotations:write")});
        connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        retail.on("GET", kQuotationDetailOne, [this](const RecordedRequest &, const RouteParams &) {
            return FakeResponse::json(200, {{"data", quotation}});
        });
        retail.on("GET", kQuotationDetailActivity,
                  [this](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, {{"data", activity}});
                  });
        retail.onJson("GET", kQuotationDetailList, {{"data", Json::array()}, {"meta", nullptr}});
        retail.onJson("GET", kQuotationDetailStats, {{"data", {{"by_status", Json::object()}}}});
    }
    ~QuotationDetailScreenTest() override
    {
        waitUntil([this] { return retail.pendingResponses() == 0; }, std::chrono::seconds(1));
        drainEvents();
        listWatch.close();
        statsWatch.close();
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    void signIn(QStringList permissions) { auth->set(retailStaffSession(std::move(permissions))); }

    // The page as the router opens it at `location`, with `beneath` under it when given.
    QuotationDetailScreen *show(const QString &beneath = {})
    {
        router = makeAppRouter({}, {}, beneath.isEmpty() ? u"/quotations/q1"_s : beneath);
        if (!beneath.isEmpty())
            router->push(u"/quotations/q1"_s);
        screen = std::make_unique<QuotationDetailScreen>(container, *router, u"q1"_s);
        screen->controller().setShare([this](QByteArray bytes, QString name) -> QCoro::Task<> {
            shared << name;
            sharedBytes = bytes;
            co_return;
        });
        screen->resize(1024, 768);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    bool loaded()
    {
        return waitUntil([this] { return screen->showsContent(); });
    }
    bool idle()
    {
        return waitUntil([this] {
            return screen->controller().tasks().isIdle() && !screen->controller().isBusy() &&
                   retail.pendingResponses() == 0;
        });
    }
    // The list and the statistics as the list screen beneath would watch them.
    void watchListAndStats()
    {
        listWatch = container.listen(quotationsListProvider, [](const QuotationsListState *,
                                                                const QuotationsListState &) {});
        statsWatch =
            container.listen(quotationsStatsProvider, [](const AsyncValue<QuotationStats> *,
                                                         const AsyncValue<QuotationStats> &) {});
        ASSERT_TRUE(waitUntil([this] {
            return retail.count("GET", kQuotationDetailList) == 1 &&
                   retail.count("GET", kQuotationDetailStats) == 1;
        }));
    }
    void press(QuotationControl control)
    {
        QAbstractButton *button = screen->actionBar()->button(control);
        ASSERT_NE(button, nullptr) << quotationControlLabel(control).toStdString();
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    void choose(QuotationMenuItem item)
    {
        QAction *action = screen->actionBar()->menuAction(item);
        ASSERT_NE(action, nullptr) << quotationMenuItemLabel(item).toStdString();
        action->trigger();
    }
    template<typename D> D *dialog()
    {
        D *found = nullptr;
        waitUntil([&] {
            found = screen->findChild<D *>();
            return found && found->isVisible();
        });
        return found;
    }
    int writes() const
    {
        int count = 0;
        for (const RecordedRequest &request : retail.requests())
            count += request.method != "GET" ? 1 : 0;
        return count;
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::shared_ptr<ConnectivityService> connectivity;
    std::unique_ptr<Router> router;
    std::unique_ptr<QuotationDetailScreen> screen;
    Subscription listWatch;
    Subscription statsWatch;
    QuotationSnackLog snacks;
    Json quotation = quotationDetailJson();
    Json activity = Json::array();
    QStringList shared;
    QByteArray sharedBytes;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(QuotationDetailScreenTest, TheCardsShowTheQuotationAsTheServerReturnedIt)
{
    show();
    EXPECT_EQ(screen->titleLabel()->text(), "Quotation");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->titleLabel()->text(), "Q-2026-0042");
    EXPECT_EQ(screen->cardTitles(),
              (QStringList{"Header", "Customer", "Items (3)", "Totals", "Notes", "Activity log"}));
    EXPECT_EQ(screen->cardTexts(u"Header"_s),
              (QStringList{"Q-2026-0042", "Sent", "Issued", "Dec 13, 2026", "Valid until",
                           "Jan 12, 2027", "Total", "EUR 1,234.50", "Requires approval", "Yes"}));
    EXPECT_EQ(screen->cardTexts(u"Customer"_s),
              (QStringList{"Customer", "Aisha Ibrahim", "aisha@example.mv"}));
    EXPECT_EQ(screen->cardTexts(u"Items (3)"_s),
              (QStringList{"Items (3)", "Arabica beans, single origin",
                           u"1 kg bag \u2022 SKU COF-1K \u2022 2.5 \u00d7 EUR 32.00"_s, "EUR 80.00",
                           "Yellowfin tuna", u"1.250 kg \u00d7 EUR 18.40"_s, "EUR 23.00",
                           "Espresso machine", u"1 \u00d7 EUR 1,147.50"_s, "EUR 1,147.50"}));
    EXPECT_EQ(screen->cardTexts(u"Totals"_s),
              (QStringList{"Subtotal", "EUR 1,250.50", "Discount", "- EUR 25.00", "Tax", "EUR 9.00",
                           "Total", "EUR 1,234.50"}))
        << "a coupon of 0 and nothing paid leave their rows out";
    EXPECT_EQ(screen->cardTexts(u"Notes"_s),
              (QStringList{"Note", "Delivery to the north harbour, gate 3."}));
    EXPECT_EQ(screen->actionBar()->buttonLabels(),
              (QStringList{"PDF", "Copy link", "Edit", "More", "Decline", "Accept", "Resend"}));

    // The activity is read from the start and shown once expanded.
    EXPECT_EQ(retail.count("GET", kQuotationDetailActivity), 1);
    EXPECT_FALSE(screen->isActivityExpanded());
    // Its answer may come after the quotation's.
    EXPECT_TRUE(waitUntil([this] {
        return screen->activityTexts() == QStringList{"No activity yet"};
    })) << screen->activityTexts().join(u" | ").toStdString();
    screen->findChild<QToolButton *>(u"quotationActivityToggle"_s)->click();
    EXPECT_TRUE(screen->isActivityExpanded());
    drainEvents();
    EXPECT_TRUE(screen->findChild<QWidget *>(u"quotationActivityBody"_s)->isVisible());
    EXPECT_TRUE(cutTexts(screen.get()).isEmpty())
        << cutTexts(screen.get()).join(u'\n').toStdString();
    saveSnapshot(screen.get(), u"quotation_detail_light"_s);

    QMenu *menu = screen->actionBar()->moreMenu();
    EXPECT_EQ(screen->actionBar()->menuItems(),
              (QList<QuotationMenuItem>{QuotationMenuItem::duplicate, QuotationMenuItem::regenerate,
                                        QuotationMenuItem::remove}));
    menu->popup(screen->mapToGlobal(QPoint(600, 500)));
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    saveSnapshot(menu, u"quotation_detail_more_menu"_s);
    menu->hide();
}

TEST_F(QuotationDetailScreenTest, ThePageInTheDarkThemeWithActivityAndAReadOnlyUser)
{
    applyTheme(*qApp, AppTheme::dark());
    signIn({});
    quotation["status"] = "partially_converted";
    quotation["converted_order_id"] = "SO-77";
    quotation["is_partially_converted"] = true;
    quotation["terms"] = "Prices hold for 30 days.";
    quotation["paid_amount"] = 400;
    quotation["balance_due"] = 834.5;
    activity = {{{"event", "quotation.sent"}, {"created_at", "2026-12-13T09:15:00Z"}},
                {{"action", "viewed"}, {"at", "2026-12-14 10:02"}},
                {{"note", "no title"}}};
    show();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(waitUntil([this] { return screen->activityTexts().size() == 6; }));
    EXPECT_EQ(screen->activityTexts(), (QStringList{"quotation.sent", "2026-12-13T09:15:00Z",
                                                    "viewed", "2026-12-14 10:02", "", ""}))
        << "the server's texts as they came; an entry with neither shows empty texts";
    EXPECT_EQ(screen->actionBar()->buttonLabels(), (QStringList{"PDF", "Copy link"}));
    const QStringList header = screen->cardTexts(u"Header"_s);
    EXPECT_TRUE(header.contains(u"Partially converted"_s) && header.contains(u"SO-77"_s));
    const QStringList totals = screen->cardTexts(u"Totals"_s);
    EXPECT_EQ(totals.mid(totals.size() - 4),
              (QStringList{"Paid", "EUR 400.00", "Balance due", "EUR 834.50"}));
    EXPECT_EQ(screen->cardTexts(u"Notes"_s),
              (QStringList{"Note", "Delivery to the north harbour, gate 3.", "Terms",
                           "Prices hold for 30 days."}));
    screen->setActivityExpanded(true);
    drainEvents();
    EXPECT_TRUE(cutTexts(screen.get()).isEmpty())
        << cutTexts(screen.get()).join(u'\n').toStdString();
    saveSnapshot(screen.get(), u"quotation_detail_dark"_s);
    QScrollBar *scroll = screen->contentArea()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    drainEvents();
    saveSnapshot(screen.get(), u"quotation_detail_dark_end"_s);
}

TEST_F(QuotationDetailScreenTest, AFailedLoadSaysSoAndRefreshKeepsTheShownQuotation)
{
    retail.onSequence("GET", kQuotationDetailOne,
                      {FakeResponse::json(404, {{"message", "Quotation not found"}}),
                       FakeResponse::json(200, {{"data", quotation}}),
                       FakeResponse::json(200, {{"data", quotation}}).withDelay(1s)});
    show();
    ASSERT_TRUE(waitUntil([this] { return screen->errorLabel()->isVisible(); }));
    EXPECT_TRUE(screen->errorLabel()->text().startsWith(u"Failed: "_s));
    EXPECT_TRUE(screen->errorLabel()->text().contains(u"Quotation not found"_s));
    EXPECT_EQ(screen->titleLabel()->text(), "Quotation");
    EXPECT_FALSE(screen->actionBar()->isVisible());

    screen->refreshButton()->click();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->titleLabel()->text(), "Q-2026-0042");

    // While the next answer is on its way the quotation stays.
    screen->refreshButton()->click();
    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(screen->showsContent());
    EXPECT_EQ(screen->titleLabel()->text(), "Q-2026-0042");
    clock.advance(1s);
    ASSERT_TRUE(idle());
    EXPECT_EQ(retail.count("GET", kQuotationDetailOne), 3);
    EXPECT_EQ(retail.count("GET", kQuotationDetailActivity), 1)
        << "Refresh leaves the log as it is";
}

TEST_F(QuotationDetailScreenTest, ConvertTellsItsOutcomeThenTheOrderAndReadsEverythingAgain)
{
    quotation["status"] = "accepted";
    Json converted = quotation;
    converted["status"] = "converted";
    converted["converted_order_id"] = "o1";
    retail.onSequence(
        "POST", u"/api/v1/quotations/:id/convert"_s,
        {FakeResponse::json(503, {{"message", "Service Unavailable"}}),
         FakeResponse::json(200, {{"data",
                                   {{"quotation", converted},
                                    {"order", {{"id", "o1"}, {"order_number", "SO-1"}}}}}})});
    show();
    ASSERT_TRUE(loaded());
    watchListAndStats();
    EXPECT_EQ(screen->actionBar()->buttonLabels(),
              (QStringList{"PDF", "Copy link", "More", "Convert to order"}));

    // An answer that may not tell the truth keeps the key for the next press.
    press(QuotationControl::convert);
    ASSERT_TRUE(idle());
    ASSERT_EQ(snacks.texts.size(), 1);
    EXPECT_TRUE(snacks.texts.last().startsWith(u"Convert failed: "_s))
        << snacks.texts.last().toStdString();
    ASSERT_TRUE(screen->controller().convertKey());
    EXPECT_EQ(retail.count("GET", kQuotationDetailQ1), 1) << "a failure reads nothing again";

    retail.onJson("GET", kQuotationDetailOne, {{"data", converted}});
    press(QuotationControl::convert);
    ASSERT_TRUE(idle());
    EXPECT_EQ(snacks.texts.mid(1), (QStringList{"Convert complete", "Order SO-1 created"}));
    const QList<RecordedRequest> posts =
        retail.requests("POST", u"/api/v1/quotations/:id/convert"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_FALSE(posts.at(0).header("idempotency-key").isEmpty());
    EXPECT_EQ(posts.at(1).header("idempotency-key"), posts.at(0).header("idempotency-key"));
    EXPECT_EQ(posts.at(1).json(), Json::object());
    EXPECT_FALSE(screen->controller().convertKey()) << "a success ends the key";

    ASSERT_TRUE(waitUntil([this] {
        return retail.count("GET", kQuotationDetailQ1) == 2 &&
               retail.count("GET", kQuotationDetailList) == 2 &&
               retail.count("GET", kQuotationDetailStats) == 2;
    }));
    ASSERT_TRUE(waitUntil([this] {
        return screen->shownQuotation() &&
               screen->shownQuotation()->status() == QuotationStatus::converted;
    }));
    EXPECT_EQ(screen->actionBar()->buttonLabels(), (QStringList{"PDF", "Copy link", "More"}));
    EXPECT_EQ(retail.count("GET", kQuotationDetailActivity), 1);
}

TEST_F(QuotationDetailScreenTest, DuplicateOpensTheCopyInPlaceAndARefusalEndsItsKey)
{
    retail.onSequence("POST", u"/api/v1/quotations/:id/duplicate"_s,
                      {FakeResponse::json(422, {{"message", "Quotation has no lines"}}),
                       FakeResponse::json(201, {{"data", [] {
                                                     Json copy = quotationDetailJson();
                                                     copy["id"] = "q2";
                                                     copy["status"] = "draft";
                                                     return copy;
                                                 }()}})});
    show(u"/quotations"_s);
    ASSERT_TRUE(loaded());
    choose(QuotationMenuItem::duplicate);
    ASSERT_TRUE(idle());
    ASSERT_EQ(snacks.texts.size(), 1);
    EXPECT_TRUE(snacks.texts.first().startsWith(u"Duplicate failed: "_s));
    EXPECT_TRUE(snacks.texts.first().contains(u"Quotation has no lines"_s));
    EXPECT_FALSE(screen->controller().duplicateKey()) << "a refusal is a definite answer";
    EXPECT_EQ(router->location(), "/quotations/q1");

    choose(QuotationMenuItem::duplicate);
    ASSERT_TRUE(idle());
    EXPECT_EQ(snacks.texts.last(), "Duplicate complete");
    const QList<RecordedRequest> posts =
        retail.requests("POST", u"/api/v1/quotations/:id/duplicate"_s);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_NE(posts.at(1).header("idempotency-key"), posts.at(0).header("idempotency-key"));
    EXPECT_EQ(router->location(), "/quotations/q2");
    EXPECT_FALSE(router->canPop()) << "the copy replaces the page";
}

TEST_F(QuotationDetailScreenTest, AFailedDeleteStaysAndAConfirmedDeleteLeavesLikeBack)
{
    retail.onSequence(
        "DELETE", kQuotationDetailOne,
        {FakeResponse::json(409, {{"message", "Quotation is locked"}}), FakeResponse::empty(204)});
    show();
    ASSERT_TRUE(loaded());

    choose(QuotationMenuItem::remove);
    ConfirmDialog *confirm = dialog<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(shownTexts(confirm).contains(u"Delete this quotation?"_s));
    EXPECT_EQ(confirm->confirmButton()->text(), "Delete");
    EXPECT_EQ(confirm->cancelButton()->text(), "Cancel");
    saveOverHost(screen.get(), confirm, u"quotation_detail_delete_confirm"_s);
    confirm->confirmButton()->click();
    ASSERT_TRUE(idle());
    ASSERT_EQ(snacks.texts.size(), 1);
    EXPECT_TRUE(snacks.texts.first().startsWith(u"Delete failed: "_s));
    EXPECT_TRUE(snacks.texts.first().contains(u"Quotation is locked"_s));
    EXPECT_EQ(router->location(), "/quotations/q1") << "a failed delete stays on the page";
    EXPECT_TRUE(screen->showsContent());

    choose(QuotationMenuItem::remove);
    confirm = dialog<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([this] { return router->location() == u"/quotations"_s; }));
    EXPECT_EQ(snacks.texts.at(1), "Delete complete");
    EXPECT_EQ(retail.count("DELETE", kQuotationDetailOne), 2);
}

TEST_F(QuotationDetailScreenTest, DeclineSendsTheTrimmedReasonOrNoneAndCancelsCallNothing)
{
    retail.on("POST", u"/api/v1/quotations/:id/decline"_s,
              [this](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, {{"data", quotation}});
              });
    show();
    ASSERT_TRUE(loaded());

    // Cancelling either prompt sends nothing.
    press(QuotationControl::decline);
    auto *prompt = dialog<QuotationDeclineReasonDialog>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->field()->placeholderText(), "Optional message");
    saveOverHost(screen.get(), prompt, u"quotation_detail_decline_prompt"_s);
    prompt->cancelButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !screen->findChild<QuotationDeclineReasonDialog *>(); }));
    choose(QuotationMenuItem::remove);
    ConfirmDialog *confirm = dialog<ConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    confirm->cancelButton()->click();
    ASSERT_TRUE(idle());
    EXPECT_EQ(writes(), 0);
    EXPECT_TRUE(snacks.texts.isEmpty());
    EXPECT_FALSE(screen->controller().isBusy());

    const std::vector<std::pair<QString, Json>> cases = {
        {u"   \n "_s, Json::object()},
        {u"  Too pricey \n"_s, Json{{"reason", "Too pricey"}}},
    };
    const QString declinePath = u"/api/v1/quotations/:id/decline"_s;
    for (const auto &[typed, body] : cases) {
        const int before = retail.count("POST", declinePath);
        press(QuotationControl::decline);
        prompt = dialog<QuotationDeclineReasonDialog>();
        ASSERT_NE(prompt, nullptr);
        prompt->field()->setPlainText(typed);
        prompt->submitButton()->click();
        ASSERT_TRUE(waitUntil([&] { return retail.count("POST", declinePath) == before + 1; }));
        EXPECT_EQ(retail.requests("POST", declinePath).last().json(), body);
        ASSERT_TRUE(idle());
        EXPECT_EQ(snacks.texts.last(), "Decline complete");
    }
}

TEST_F(QuotationDetailScreenTest, ASecondActionWhileOneRunsDoesNothing)
{
    retail.on("POST", u"/api/v1/quotations/:id/accept"_s,
              [this](const RecordedRequest &, const RouteParams &) {
                  return FakeResponse::json(200, {{"data", quotation}}).withDelay(1s);
              });
    show();
    ASSERT_TRUE(loaded());
    press(QuotationControl::accept);
    ASSERT_TRUE(waitUntil([this] { return retail.pendingResponses() == 1; }));
    EXPECT_TRUE(screen->controller().isBusy());
    EXPECT_TRUE(screen->busyLayer()->isVisible());
    for (QuotationControl control :
         {QuotationControl::pdf, QuotationControl::accept, QuotationControl::resend})
        EXPECT_FALSE(screen->actionBar()->button(control)->isEnabled());
    EXPECT_TRUE(screen->backButton()->isEnabled()) << "the title bar stays usable";

    // Pressed anyway (the cover takes real presses): nothing is sent, nothing is asked.
    screen->controller().press(QuotationControl::resend, *screen->shownQuotation());
    screen->controller().press(QuotationControl::decline, *screen->shownQuotation());
    screen->controller().choose(QuotationMenuItem::duplicate);
    drainEvents();
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(screen->findChild<QuotationDeclineReasonDialog *>(), nullptr);
    saveSnapshot(screen.get(), u"quotation_detail_busy"_s);

    clock.advance(1s);
    ASSERT_TRUE(idle());
    EXPECT_EQ(snacks.texts, QStringList{"Accept complete"});
    EXPECT_FALSE(screen->busyLayer()->isVisible());
    EXPECT_TRUE(screen->actionBar()->button(QuotationControl::accept)->isEnabled());
}

TEST_F(QuotationDetailScreenTest, ThePdfIsSharedUnderTheNumberAsOneCleanName)
{
    quotation["quotation_number"] = "Q/2024:7";
    retail.on("GET", u"/api/v1/quotations/:id/pdf"_s,
              FakeResponse::raw(200, QByteArrayLiteral("%PDF-1.4 q1"), "application/pdf"));
    show();
    ASSERT_TRUE(loaded());
    press(QuotationControl::pdf);
    ASSERT_TRUE(idle());
    EXPECT_EQ(shared, QStringList{"Q_2024_7.pdf"});
    EXPECT_EQ(sharedBytes, QByteArrayLiteral("%PDF-1.4 q1"));
    EXPECT_EQ(snacks.texts, QStringList{"Download PDF complete"});

    // Nothing arrives, nothing is shared.
    retail.onJson("GET", u"/api/v1/quotations/:id/pdf"_s, {{"message", "Renderer down"}}, 500);
    press(QuotationControl::pdf);
    ASSERT_TRUE(idle());
    EXPECT_EQ(shared.size(), 1);
    EXPECT_TRUE(snacks.texts.last().startsWith(u"Download PDF failed: "_s));
}

TEST_F(QuotationDetailScreenTest, CopyLinkEditAndBackNeedNoServer)
{
    show();
    ASSERT_TRUE(loaded());
    press(QuotationControl::copyLink);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://shop.example/q/tok42");
    EXPECT_EQ(snacks.texts, QStringList{"Public link copied"});

    press(QuotationControl::edit);
    EXPECT_EQ(router->location(), "/quotations/q1/edit");
    ASSERT_TRUE(router->pop());

    // Opened in place of another page: nothing to pop, so Back goes to the list.
    EXPECT_FALSE(router->canPop());
    screen->backButton()->click();
    EXPECT_EQ(router->location(), "/quotations");
    EXPECT_EQ(writes(), 0);
}

TEST_F(QuotationDetailScreenTest, BackReturnsToThePageBeneath)
{
    show(u"/orders"_s);
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(router->canPop());
    screen->backButton()->click();
    EXPECT_EQ(router->location(), "/orders");
}
