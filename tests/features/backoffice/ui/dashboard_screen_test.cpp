// The back-office dashboard against the demo retail backend over loopback: the period it asks
// for, its presets and refresh, its failures, its layout by width, the change chips, the sales
// trend and the cards' actions.

#include "features/backoffice/ui/dashboard_cards.h"
#include "features/backoffice/ui/dashboard_screen.h"
#include "features/backoffice/ui/dashboard_trend_card.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/notification_session_fixture.h"
#include "support/scoped_time_zone.h"
#include "support/widget_snapshot.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace dash = kelvra::dashboard_ui;

namespace {

const QString kDashboardRoute = QStringLiteral("/api/v1/analytics/dashboard");

DashboardSnapshot snapshotOf(const Json &data)
{
    return DashboardSnapshot::fromJson(data, QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
}

class DashboardScreenTest : public NotificationSessionFixture {
protected:
    DashboardScreenTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        registerDemoDashboardRoutes(retail);
        router = makeAppRouter({}, {}, QStringLiteral("/backoffice/dashboard"));
    }
    ~DashboardScreenTest() override
    {
        screen.reset();
        holder.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    DashboardScreen *show(int width = 1280, int height = 900)
    {
        screen = std::make_unique<DashboardScreen>(container, *router);
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        return screen.get();
    }
    bool waitFor(DashboardScreen::Content content)
    {
        return waitUntil([&] { return screen->content() == content; });
    }
    // A widget on its own top-level holder of the given width.
    template<typename W> W *place(W *widget, int width, int height = 400)
    {
        holder = std::make_unique<QWidget>();
        widget->setParent(holder.get());
        holder->resize(width, height);
        widget->setGeometry(0, 0, width, height);
        holder->show();
        drainEvents();
        return widget;
    }
    // A 640 x 360 trend card in MVR of the ten days from 1 May 2025 (revenue 100 rising by 150 a
    // day, 3 orders rising by one) against the ten days before, each as `previousDay` gives it.
    dash::SalesTrendCard *placeTenDayTrend(const std::function<Json(int day)> &previousDay)
    {
        Json current = Json::array();
        Json previous = Json::array();
        for (int day = 0; day < 10; ++day) {
            current.push_back(
                {{"date", QDate(2025, 5, 1 + day).toString(Qt::ISODate).toStdString()},
                 {"revenue", 100 + day * 150},
                 {"orders", 3 + day}});
            Json before = {{"date", QDate(2025, 4, 21 + day).toString(Qt::ISODate).toStdString()}};
            before.update(previousDay(day));
            previous.push_back(std::move(before));
        }
        const DashboardSalesSeries series = DashboardSalesSeries::fromJson(
            Json{{"current", current}, {"previous", previous}}, QDateTime());
        return place(new dash::SalesTrendCard(series, QStringLiteral("MVR")), 640, 360);
    }
    QString snackText() const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            for (SnackBar *bar : top->findChildren<SnackBar *>()) {
                if (bar->isVisible())
                    return bar->text();
            }
        }
        return {};
    }
    dash::CardContext context()
    {
        return dash::CardContext{&container, router.get(), QStringLiteral("MVR")};
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<DashboardScreen> screen;
    std::unique_ptr<QWidget> holder;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(DashboardScreenTest, FirstOpenAsksForTheLastThirtyDaysAndShowsEverySection)
{
    show();
    ASSERT_TRUE(waitFor(DashboardScreen::Content::body));
    const RecordedRequest request = retail.lastRequest();
    const QDateTime now = clock.now();
    EXPECT_EQ(QDateTime::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODateWithMs),
              now);
    EXPECT_EQ(QDateTime::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODateWithMs),
              now.addSecs(-30 * 24 * 3600));
    EXPECT_EQ(screen->preset(), DashboardRangePreset::days30);
    EXPECT_TRUE(screen->header()->presets()->segment(DashboardRangePreset::days30)->isChecked());
    EXPECT_EQ(screen->header()->periodLabel()->text(),
              dashboardPeriodText(DashboardRange(now.addSecs(-30 * 24 * 3600), now)));

    dash::DashboardBody *body = screen->body();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(waitUntil([&] { return body->isWide(); }));
    const QList<dash::KpiCard *> cards = body->kpiGrid()->cards();
    ASSERT_EQ(cards.size(), 6);
    QStringList labels;
    for (dash::KpiCard *card : cards)
        labels << card->label();
    EXPECT_EQ(labels, QStringList({"Sales before refunds", "Orders", "Avg order value",
                                   "New customers", "Pending payments", "Awaiting fulfillment"}));
    EXPECT_TRUE(cards[0]->chip()) << "the demo's change against the previous period";
    EXPECT_TRUE(cards[0]->value().startsWith(QStringLiteral("MVR "))) << "no store currency";
    EXPECT_EQ(cards[4]->value(), "15") << "the book's orders waiting for payment";
    EXPECT_EQ(cards[4]->caption(), "Action needed");
    EXPECT_TRUE(cards[3]->caption().endsWith(QStringLiteral(" returning")));
    EXPECT_EQ(body->findChildren<dash::SalesTrendCard *>().size(), 1);
    EXPECT_EQ(body->findChildren<dash::SalesComparisonCard *>().size(), 1);
    EXPECT_EQ(body->findChildren<dash::PendingOrdersCard *>().size(), 2);
    EXPECT_EQ(body->findChildren<dash::OrdersByStatusCard *>().size(), 2);
    drainEvents();
    saveSnapshot(screen.get(), QStringLiteral("dashboard_wide"));

    screen->resize(600, 1400);
    EXPECT_TRUE(waitUntil([&] { return !body->isWide(); }));
    EXPECT_FALSE(screen->header()->presets()->isSegmented());
    drainEvents();
    EXPECT_LT(body->kpiGrid()->columns(), 3);
    saveSnapshot(screen.get(), QStringLiteral("dashboard_narrow"));
}

TEST_F(DashboardScreenTest, LayoutFollowsTheWidth)
{
    show(1000);
    EXPECT_TRUE(screen->header()->presets()->isSegmented());
    screen->resize(999, 900);
    drainEvents();
    EXPECT_FALSE(screen->header()->presets()->isSegmented());

    const DashboardSnapshot snapshot =
        snapshotOf(Json{{"customers", {{"total", 1200}, {"new", 1200}, {"returning", 300}}}});
    dash::KpiGrid *grid = place(new dash::KpiGrid(snapshot, QStringLiteral("MVR")), 380);
    EXPECT_EQ(grid->columns(), 2);
    holder->resize(379, 400);
    grid->resize(379, 400);
    drainEvents();
    EXPECT_EQ(grid->columns(), 1);
    EXPECT_EQ(grid->cards()[3]->value(), "1,200");
    EXPECT_EQ(grid->cards()[3]->caption(), "1200 total · 300 returning");

    dash::KpiCard *card =
        place(new dash::KpiCard(QStringLiteral("Orders"), QStringLiteral("12"), LineIcon::wallet,
                                Qt::red, QStringLiteral("Action needed"), std::nullopt),
              219, 120);
    EXPECT_TRUE(card->isCompact());
    EXPECT_FALSE(card->captionShown()) << "a 219-pixel card hides its caption";
    card->resize(220, 120);
    drainEvents();
    EXPECT_TRUE(card->captionShown());
}

TEST_F(DashboardScreenTest, RefreshMovesAPresetsEndButLeavesACustomRange)
{
    show();
    ASSERT_TRUE(waitFor(DashboardScreen::Content::body));
    await(screen->setPreset(DashboardRangePreset::days7));
    ASSERT_TRUE(waitFor(DashboardScreen::Content::body));
    const int before = retail.count("GET", kDashboardRoute);
    clock.advance(std::chrono::minutes(5));
    QTest::mouseClick(screen->header()->refreshButton(), Qt::LeftButton);
    EXPECT_EQ(screen->content(), DashboardScreen::Content::loading)
        << "a new range shows the placeholder";
    ASSERT_TRUE(waitFor(DashboardScreen::Content::body));
    EXPECT_EQ(retail.count("GET", kDashboardRoute), before + 1);
    EXPECT_EQ(QDateTime::fromString(retail.lastRequest().queryValue(QStringLiteral("to")),
                                    Qt::ISODateWithMs),
              clock.now());

    // Custom: the picker gives 3 to 5 May as whole days, and refresh then sends nothing.
    startDetached(screen->setPreset(DashboardRangePreset::custom), QStringLiteral("pick"));
    DateRangeDialog *dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = screen->findChild<DateRangeDialog *>();
        return dialog && dialog->isVisible();
    }));
    const int year = clock.now().toLocalTime().date().year();
    EXPECT_EQ(dialog->startEdit()->minimumDate(), QDate(year - 5, 1, 1));
    EXPECT_EQ(dialog->endEdit()->maximumDate(), QDate(year + 1, 12, 31));
    EXPECT_EQ(dialog->startDay(), clock.now().toLocalTime().addSecs(-7 * 86400).date())
        << "opens on the last seven days";
    dialog->startEdit()->setDate(QDate(year, 5, 3));
    dialog->endEdit()->setDate(QDate(year, 5, 5));
    dialog->accept();
    ASSERT_TRUE(waitUntil([&] { return screen->preset() == DashboardRangePreset::custom; }));
    EXPECT_EQ(screen->range().start(), QDateTime(QDate(year, 5, 3), QTime(0, 0)));
    EXPECT_EQ(screen->range().end(), QDateTime(QDate(year, 5, 5), QTime(23, 59, 59, 999)));
    ASSERT_TRUE(waitFor(DashboardScreen::Content::body));
    const int custom = retail.count("GET", kDashboardRoute);
    clock.advance(std::chrono::minutes(5));
    screen->refresh();
    drainEvents();
    EXPECT_EQ(retail.count("GET", kDashboardRoute), custom) << "Refresh sends nothing";
    EXPECT_EQ(screen->content(), DashboardScreen::Content::body);
}

TEST_F(DashboardScreenTest, FailuresShowTheErrorBoxAndRetryReloads)
{
    retail.on("GET", kDashboardRoute, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(500, Json{{"message", "Server Error"}});
    });
    show();
    ASSERT_TRUE(waitFor(DashboardScreen::Content::error));
    dash::ErrorBox *box = screen->errorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->message().isEmpty());
    EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("errorTitle"))->text(),
              "Failed to load dashboard");

    // A staff member without a report permission meets the server's own sentence.
    retail.on("GET", kDashboardRoute, [](const RecordedRequest &, const RouteParams &) {
        return FakeResponse::json(403, Json{{"message", "You may not view the dashboard."}});
    });
    QTest::mouseClick(box->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return screen->errorBox() &&
               screen->errorBox()->message() == QStringLiteral("You may not view the dashboard.");
    }));
    EXPECT_EQ(retail.count("GET", kDashboardRoute), 2);
}

TEST_F(DashboardScreenTest, ChangeChipsCompareOnlyTheCurrentColumnWithThePrevious)
{
    const DashboardSnapshot snapshot = snapshotOf(
        Json{{"sales", {{"gross_sales", 10}, {"change_pct", -0.04}}},
             {"sales_comparison",
              {{"current", {{"gross_sales", 150}, {"orders", 5}, {"avg_order_value", 0}}},
               {"previous", {{"gross_sales", 200}, {"orders", 0}, {"avg_order_value", 0}}},
               {"previous_2", {{"gross_sales", 90}}}}}});
    dash::KpiGrid *grid = place(new dash::KpiGrid(snapshot, QStringLiteral("MVR")), 1200);
    dash::DeltaChip *kpiChip = grid->cards()[0]->chip();
    ASSERT_NE(kpiChip, nullptr);
    EXPECT_EQ(kpiChip->text(), "0.0%");
    EXPECT_FALSE(kpiChip->rise()) << "a tiny fall is still red";

    auto *card = place(new dash::SalesComparisonCard(snapshot.salesComparison(), "MVR"), 1200);
    EXPECT_TRUE(card->sideBySide());
    const QList<dash::ComparisonColumn *> columns = card->columns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[2]->label(), "2 periods ago");
    const QList<dash::ComparisonRow *> rows = columns[0]->rows();
    ASSERT_EQ(rows.size(), 6);
    ASSERT_NE(rows[0]->chip(), nullptr);
    EXPECT_EQ(rows[0]->chip()->text(), "25.0%");
    EXPECT_FALSE(rows[0]->chip()->rise()) << "200 to 150 falls";
    EXPECT_EQ(rows[1]->chip(), nullptr) << "0 to 5 shows no chip";
    ASSERT_NE(rows[2]->chip(), nullptr);
    EXPECT_TRUE(rows[2]->chip()->rise()) << "0 to 0 is a green 0.0%";
    for (dash::ComparisonRow *row : columns[1]->rows())
        EXPECT_EQ(row->chip(), nullptr) << "only the current column compares";
    card->resize(700, 600);
    drainEvents();
    EXPECT_FALSE(card->sideBySide());
}

TEST_F(DashboardScreenTest, TheTrendRepaintsOnlyWhenItsPointChanges)
{
    const kelvra::test::ScopedTimeZone zone("UTC");
    auto *card = placeTenDayTrend([](int) { return Json{{"revenue", 4000}}; });
    EXPECT_EQ(card->summary(), "MVR 7,750.00 · 75 orders");
    EXPECT_EQ(card->legend()->peakText(), "Peak: MVR 1,450.00");
    EXPECT_EQ(card->chart()->painter().axisTop(), 5000) << "the previous period's 4000 counts";
    EXPECT_FALSE(card->chart()->painter().previousPoints.isEmpty());

    const int before = card->chart()->repaints();
    const double width = card->chart()->width();
    for (int move = 0; move < 20; ++move)
        card->updateHover(QPointF(44 + move * (width - 56) / 19, 50));
    EXPECT_EQ(card->chart()->repaints() - before, 10) << "one repaint per point, not per move";
    card->updateHover(QPointF(dashboard_trend::xFor(4, 10, width), 80));
    EXPECT_EQ(card->hoverIndex(), 4);
    const std::optional<QRectF> box =
        card->chart()->painter().readoutBox(QSizeF(card->chart()->size()));
    ASSERT_TRUE(box);
    EXPECT_GE(box->left(), 44);
    EXPECT_LE(box->right(), 44 + dashboard_trend::plotWidth(width));
    EXPECT_EQ(card->chart()->painter().readoutText(), "May 5 · MVR 700.00");
    saveSnapshot(card, QStringLiteral("dashboard_trend"));

    card->legend()->previousToggle()->click();
    drainEvents();
    EXPECT_FALSE(card->showPrevious());
    EXPECT_TRUE(card->chart()->painter().previousPoints.isEmpty()) << "no dashed line";
    EXPECT_EQ(card->chart()->painter().axisTop(), 2000) << "rescaled to the current values";
    EXPECT_EQ(card->hoverIndex(), 4) << "the read-out stays";
    saveSnapshot(card, QStringLiteral("dashboard_trend_without_previous"));

    card->ordersSegment()->click();
    EXPECT_EQ(card->shownMetric(), dash::TrendMetric::orders);
    EXPECT_EQ(card->summary(), "75 orders · MVR 7,750.00");
    EXPECT_EQ(card->legend()->dotLabel(), "Daily orders");
    EXPECT_EQ(card->legend()->peakText(), "Peak: 12");
    EXPECT_EQ(card->chart()->painter().axisTop(), 20);
}

TEST_F(DashboardScreenTest, TheTrendDrawsItsChartOnceForManyMovesAndAgainWhenItChanges)
{
    const kelvra::test::ScopedTimeZone zone("UTC");
    auto *card = placeTenDayTrend([](int day) {
        return Json{{"revenue", 4000 - day * 300}, {"orders", 12 - day}};
    });
    dash::SalesTrendChart *chart = card->chart();
    const auto drawn = [&](const dash::SalesTrendPainter &painter) {
        QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter canvas(&image);
        painter.paint(canvas, QSizeF(chart->size()));
        return image;
    };
    // The chart's painting against one that draws every layer itself: pixels apart by more
    // than rounding.
    const auto differences = [&] {
        dash::SalesTrendPainter direct = chart->painter();
        direct.cache.reset();
        const QImage expected = drawn(direct);
        const QImage actual = drawn(chart->painter());
        int count = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QColor a = expected.pixelColor(x, y);
                const QColor b = actual.pixelColor(x, y);
                count += std::abs(a.red() - b.red()) > 2 || std::abs(a.green() - b.green()) > 2 ||
                                 std::abs(a.blue() - b.blue()) > 2
                             ? 1
                             : 0;
            }
        }
        return count;
    };
    const auto hoverAt = [&](int index) {
        card->updateHover(QPointF(dashboard_trend::xFor(index, 10, chart->width()), 80));
    };

    hoverAt(2);
    EXPECT_EQ(differences(), 0);
    const int renders = chart->layerCache().renders();
    for (int index : {4, 7}) {
        hoverAt(index);
        EXPECT_EQ(differences(), 0) << index;
    }
    EXPECT_EQ(chart->layerCache().renders(), renders) << "the moves reuse the drawn chart";
    EXPECT_EQ(chart->painter().readoutText(), "May 8 · MVR 1,150.00");

    card->ordersSegment()->click();
    EXPECT_EQ(card->hoverIndex(), 7);
    EXPECT_EQ(chart->painter().readoutText(), "May 8 · 10 orders");
    EXPECT_EQ(differences(), 0) << "the orders' lines, not the revenue's";
    EXPECT_EQ(chart->layerCache().renders(), renders + 1);

    card->legend()->previousToggle()->click();
    drainEvents();
    EXPECT_EQ(differences(), 0) << "without the dashed line";

    holder->resize(900, 360);
    card->setGeometry(0, 0, 900, 360);
    drainEvents();
    hoverAt(3);
    EXPECT_EQ(chart->painter().readoutText(), "May 4 · 6 orders");
    EXPECT_EQ(differences(), 0) << "at the new width";
}

TEST_F(DashboardScreenTest, ALonePointOfTheTrendIsDrawn)
{
    const kelvra::test::ScopedTimeZone zone("UTC");
    const DashboardSalesSeries series = DashboardSalesSeries::fromJson(
        Json{{"current", {{{"date", "2025-05-01"}, {"revenue", 900}, {"orders", 4}}}},
             {"previous", {{{"date", "2025-04-30"}, {"revenue", 600}, {"orders", 3}}}}},
        QDateTime());
    dash::SalesTrendPainter painter;
    painter.points = series.current();
    painter.previousPoints = series.previous();
    painter.lineColor = QColor(255, 0, 0);
    painter.fillColor = QColor(255, 0, 0, 40);
    painter.previousColor = QColor(0, 0, 255);
    painter.gridColor = QColor(200, 200, 200);
    painter.labelColor = Qt::black;
    const QSize size(400, 200);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter canvas(&image);
        painter.paint(canvas, QSizeF(size));
    }
    // The pixels near where each lone point stands, in its own colour.
    const auto near = [&](const QPointF &centre, auto matches) {
        int count = 0;
        for (int y = int(centre.y()) - 8; y <= int(centre.y()) + 8; ++y)
            for (int x = int(centre.x()) - 8; x <= int(centre.x()) + 8; ++x)
                count += image.rect().contains(x, y) && matches(image.pixelColor(x, y)) ? 1 : 0;
        return count;
    };
    const double top = painter.axisTop();
    const QPointF current(dashboard_trend::xFor(0, 1, size.width()),
                          dashboard_trend::yFor(900, top, size.height()));
    const QPointF previous(dashboard_trend::xFor(0, 1, size.width()),
                           dashboard_trend::yFor(600, top, size.height()));
    EXPECT_GE(near(current, [](const QColor &c) { return c.red() > 200 && c.green() < 80; }), 20)
        << "the day's figure is marked";
    EXPECT_GE(near(previous, [](const QColor &c) { return c.blue() > 200 && c.red() < 80; }), 8)
        << "and the previous period's";
}

TEST_F(DashboardScreenTest, TheAwaitingCardListsWhatWaitsAndACountIsNeverNone)
{
    show();
    ASSERT_TRUE(waitFor(DashboardScreen::Content::body));
    // The book's online orders waiting to be sent: three listed, the rest behind the button.
    dash::PendingOrdersCard *awaiting = nullptr;
    for (dash::PendingOrdersCard *card : screen->body()->findChildren<dash::PendingOrdersCard *>())
        if (card->rows().size() == 3)
            awaiting = card;
    ASSERT_NE(awaiting, nullptr);
    EXPECT_GT(awaiting->countText().toInt(), 3);
    EXPECT_EQ(awaiting->findChild<dash::EmptyState *>(), nullptr);
    EXPECT_NE(awaiting->moreButton(), nullptr);

    struct Case {
        int count;
        const char *more; // nullptr: no button
        bool saysNone;
    };
    for (const Case &c : {Case{3, "+3 more — view all", false}, Case{0, nullptr, true}}) {
        SCOPED_TRACE(c.count);
        const DashboardSnapshot snapshot =
            snapshotOf(Json{{"pending_fulfillments", {{"count", c.count}}}});
        auto *card =
            place(new dash::PendingOrdersCard(QStringLiteral("Awaiting fulfillment"),
                                              QStringLiteral("No orders awaiting fulfillment."),
                                              LineIcon::localShipping, Qt::darkYellow,
                                              snapshot.pendingFulfillments(),
                                              dash::PendingKind::fulfillment, context()),
                  500, 400);
        EXPECT_EQ(card->findChild<dash::EmptyState *>() != nullptr, c.saysNone);
        EXPECT_EQ(card->moreButton() ? card->moreButton()->text() : QString(),
                  c.more ? QString::fromUtf8(c.more) : QString());
    }
}

TEST_F(DashboardScreenTest, TopMoversBarsFollowTheUnitsTheyRankBy)
{
    const DashboardSnapshot snapshot =
        snapshotOf(Json{{"top_products",
                         {{{"title", "Soap"}, {"quantity", 40}, {"revenue", 120}},
                          {{"title", "Rice"}, {"quantity", 10}, {"revenue", 800}},
                          {{"title", "Tea"}, {"quantity", 0}, {"revenue", 0}}}}});
    auto *top = place(new dash::TopProductsCard(
                          snapshot.topProducts(),
                          DashboardRange(snapshot.periodFrom(), snapshot.periodTo()), context()),
                      500, 600);
    EXPECT_EQ(top->rows(),
              QStringList({"Soap | MVR 120.00 | 40 sold | 1000",
                           "Rice | MVR 800.00 | 10 sold | 250", "Tea | MVR 0.00 | 0 sold | 0"}));
}

TEST_F(DashboardScreenTest, DashesFollowThePathAndRestartOnEachContour)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(20, 0);
    path.moveTo(0, 10);
    path.lineTo(3, 10);
    const QPainterPath dashes = dash::dashPath(path);
    // 0-5, 9-14, 18-20 on the first contour; 0-3 on the second.
    QList<QPair<double, double>> pieces;
    for (int i = 0; i < dashes.elementCount(); ++i) {
        const QPainterPath::Element e = dashes.elementAt(i);
        if (e.isMoveTo())
            pieces.append({e.x, e.x});
        else
            pieces.last().second = e.x;
    }
    EXPECT_EQ(pieces, (QList<QPair<double, double>>{{0, 5}, {9, 14}, {18, 20}, {0, 3}}));
}

TEST_F(DashboardScreenTest, CardsListTheirRowsAndLeadOn)
{
    const kelvra::test::ScopedTimeZone zone("UTC");
    Json waiting = Json::array();
    for (int i = 1; i <= 5; ++i)
        waiting.push_back({{"id", "ord-" + std::to_string(i)},
                           {"order_number", 1000 + i},
                           {"total_price", 10 * i},
                           {"financial_status", i == 1 ? "" : "pending"}});
    waiting[1]["email"] = "walk-in@example.mv";
    const DashboardSnapshot snapshot = snapshotOf(
        Json{{"period", {{"from", "2025-05-01T00:00:00Z"}, {"to", "2025-05-31T23:59:59Z"}}},
             {"pending_payments", {{"count", 7}, {"orders", waiting}}},
             {"orders_by_status", {{"pending", 12}, {"paid", 12}, {"refunded", 6}}},
             {"recent_orders",
              {{{"order_number", "R-1"},
                {"total_price", 10},
                {"created_at", "2025-03-05T15:04:00Z"},
                {"customer", {{"name", ""}}}}}},
             {"top_products",
              {{{"title", "Rice"}, {"revenue", 0}, {"quantity", 1}},
               {{"title", "Tea"}, {"revenue", 0}, {"quantity", 2}},
               {{"title", "Oil"}, {"revenue", 0}, {"quantity", 3}},
               {{"title", "Soap"}, {"revenue", 0}, {"quantity", 4}}}}});

    auto *pending =
        place(new dash::PendingOrdersCard(QStringLiteral("Pending payments"),
                                          QStringLiteral("No orders awaiting payment."),
                                          LineIcon::wallet, Qt::red, snapshot.pendingPayments(),
                                          dash::PendingKind::payment, context()),
              500, 600);
    EXPECT_EQ(pending->countText(), "7") << "the server's count, not the listed five";
    ASSERT_EQ(pending->rowTaps().size(), 5);
    ASSERT_NE(pending->moreButton(), nullptr);
    EXPECT_EQ(pending->moreButton()->text(), "+2 more — view all");
    EXPECT_EQ(pending->rows()[0], "#1001 | pending | MVR 10.00") << "an empty status is pending";
    EXPECT_EQ(pending->rows()[1], "#1002 · walk-in@example.mv | pending | MVR 20.00");

    auto *status =
        place(new dash::OrdersByStatusCard(snapshot.ordersByStatus(),
                                           QStringLiteral("Orders by payment status"), context()),
              500);
    const QList<dash::StatusLegend *> legends = status->legends();
    ASSERT_EQ(legends.size(), 3);
    EXPECT_EQ(legends[0]->label(), "Pending") << "equal counts keep the answer's order";
    EXPECT_EQ(legends[1]->label(), "Paid");
    EXPECT_EQ(legends[0]->figures(), "12 · 40%");
    EXPECT_EQ(legends[0]->color(), dash::OrdersByStatusCard::palette()[0]);
    EXPECT_EQ(legends[1]->color(), dash::OrdersByStatusCard::palette()[1]);
    auto *none = place(
        new dash::OrdersByStatusCard({}, QStringLiteral("Orders by fulfillment"), context()), 500);
    EXPECT_EQ(none->header()->actionButton(), nullptr);
    EXPECT_EQ(none->findChild<dash::EmptyState *>()->message(), "No orders to break down.");

    auto *recent = place(new dash::RecentOrdersCard(snapshot.recentOrders(), context()), 500);
    EXPECT_EQ(recent->rows(), QStringList({"#R-1 ·  | Mar 5 3:04 PM | MVR 10.00"}));
    auto *noRecent = place(new dash::RecentOrdersCard({}, context()), 500);
    EXPECT_EQ(noRecent->findChild<dash::EmptyState *>()->message(), "No recent orders.");

    auto *top = place(new dash::TopProductsCard(
                          snapshot.topProducts(),
                          DashboardRange(snapshot.periodFrom(), snapshot.periodTo()), context()),
                      500, 600);
    EXPECT_EQ(top->rows()[0], "Rice | MVR 0.00 | 1 sold | 250")
        << "all revenues 0: the bars still draw the units";
    const QList<dash::RankBadge *> badges = top->badges();
    ASSERT_EQ(badges.size(), 4);
    EXPECT_TRUE(badges[2]->highlighted());
    EXPECT_FALSE(badges[3]->highlighted());
    top->header()->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return router->location().startsWith("/backoffice/products"); }));
    const RouterState &state = router->state();
    EXPECT_EQ(state.queryParameter(QStringLiteral("view")), "top-movers");
    EXPECT_EQ(
        QDateTime::fromString(*state.queryParameter(QStringLiteral("from")), Qt::ISODateWithMs),
        snapshot.periodFrom())
        << "the top movers tab opens on the period the server answered for";
}

TEST_F(DashboardScreenTest, QuickActionsLeadToTheRegisterProductsAndReceiving)
{
    auto *card = place(new dash::QuickActionsCard(context()), 500, 400);
    const QList<dash::QuickActionTile *> tiles = card->tiles();
    QStringList titles;
    for (const dash::QuickActionTile *tile : tiles)
        titles << tile->title();
    ASSERT_EQ(titles, QStringList({"Open register", "Manage products", "Receive stock"}));
    QTest::mouseClick(tiles[2], Qt::LeftButton, {}, tiles[2]->rect().center());
    ASSERT_TRUE(waitUntil([&] { return router->location() == "/backoffice/inventory"; }));
    EXPECT_EQ(container.read(inventorySectionProvider), InventorySection::receive)
        << "the workspace opens on receiving";
}

TEST_F(DashboardScreenTest, APendingOrderOpensItsSheetOrSaysWhyNot)
{
    QStringList opened;
    container.overrideProvider(orderDetailsSheetOpenerProvider, [&](Ref &) {
        return OrderDetailsSheetOpener(
            [&](QWidget *, const OrderModel &order) { opened << order.displayOrderNumber(); });
    });
    retail.on("GET", QStringLiteral("/api/v1/orders/:id"),
              [](const RecordedRequest &, const RouteParams &params) {
                  const QString id = params.value(QStringLiteral("id"));
                  if (id == QStringLiteral("gone"))
                      return FakeResponse::json(200, Json{{"data", nullptr}});
                  if (id == QStringLiteral("boom"))
                      return FakeResponse::json(500, Json{{"message", "Database down"}});
                  return FakeResponse::json(
                      200, Json{{"data", {{"id", id.toStdString()}, {"order_number", 1002}}}});
              });
    const DashboardSnapshot snapshot =
        snapshotOf(Json{{"pending_payments",
                         {{"count", 3},
                          {"orders",
                           {{{"id", "ord-1002"}, {"order_number", "1002"}},
                            {{"id", "gone"}, {"order_number", "9"}},
                            {{"id", "boom"}, {"order_number", "10"}}}}}}});
    auto *card = place(new dash::PendingOrdersCard(
                           QStringLiteral("Pending payments"), QString(), LineIcon::wallet, Qt::red,
                           snapshot.pendingPayments(), dash::PendingKind::payment, context()),
                       500, 500);
    EXPECT_EQ(card->moreButton(), nullptr) << "nothing more than listed";
    QTest::mouseClick(card->rowTaps()[0], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList({"#1002"}));

    QTest::mouseClick(card->rowTaps()[1], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == QStringLiteral("Order not found"); }));
    QTest::mouseClick(card->rowTaps()[2], Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText().startsWith("Failed to open order: "); }));
    EXPECT_EQ(opened.size(), 1);

    const int asked = retail.count("GET", QStringLiteral("/api/v1/orders/:id"));
    await(card->openOrder(QString()));
    EXPECT_EQ(retail.count("GET", QStringLiteral("/api/v1/orders/:id")), asked)
        << "an empty id opens nothing";
}
