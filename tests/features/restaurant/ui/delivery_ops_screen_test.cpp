// The hub's delivery board offscreen over the demo bistro on loopback: the cards with their
// chips, drivers and steps, a step pressed on its card, the fail dialog's trimmed reason (a
// blank one sending nothing), a row without an id whose steps send nothing, and the empty tabs.

#include "features/restaurant/guests/ui/delivery_ops_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/delivery_provider.h"
#include "features/restaurant/shell/ui/restaurant_management_screen.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/demo_routes.h"
#include "support/session_holder_fixture.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

DeliveryFailDialog *shownFailDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<DeliveryFailDialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QStringList deliveryStepLabels(const ServiceBoardRow &row)
{
    QStringList labels;
    for (const ServiceBoardStep &step : row.steps)
        labels.append(step.label);
    return labels;
}

class DeliveryOpsScreenTest : public SessionHolderFixture {
protected:
    DeliveryOpsScreenTest()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, u"21"_s);
        registerDemoRestaurantDeliveryRoutes(restaurant);
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
    }
    ~DeliveryOpsScreenTest() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }
    void open()
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new DeliveryOpsScreen(container, &window);
        column->addWidget(screen);
        window.resize(900, 900);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] { return screen->tasks().isIdle(); });
        drainEvents();
    }
    int rowOf(const QString &id)
    {
        ServiceBoardModel *model = screen->model(DeliveryOpsScreen::deliveriesTab);
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->row(row).id == id)
                return row;
        return -1;
    }
    const ServiceBoardRow &row(const QString &id)
    {
        return screen->model(DeliveryOpsScreen::deliveriesTab)->row(rowOf(id));
    }
    // Presses the step on its painted card, as a tap does.
    void press(const QString &id, const QString &label)
    {
        QListView *list = screen->list(DeliveryOpsScreen::deliveriesTab);
        list->scrollTo(list->model()->index(rowOf(id), 0));
        drainEvents();
        const QRect at = screen->stepRect(rowOf(id), label);
        ASSERT_FALSE(at.isEmpty()) << label.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    }

    QWidget window;
    DeliveryOpsScreen *screen = nullptr;
    QString m_sheet;
};

} // namespace

TEST_F(DeliveryOpsScreenTest, CardsShowTheirStatusDriverAndStepsAndAStepMovesTheDelivery)
{
    open();
    ASSERT_EQ(screen->model(DeliveryOpsScreen::deliveriesTab)->rowCount(), 7);
    EXPECT_EQ(deliveryStepLabels(row(u"dl-4"_s)),
              (QStringList{u"Arrived"_s, u"Delivered"_s, u"Failed"_s}));
    EXPECT_EQ(deliveryStepLabels(row(u"dl-5"_s)), (QStringList{u"Delivered"_s, u"Failed"_s}));
    EXPECT_TRUE(deliveryStepLabels(row(u"dl-6"_s)).isEmpty());
    EXPECT_EQ(row(u"dl-3"_s).chip, u"picked up"_s);
    EXPECT_EQ(row(u"dl-3"_s).lines.last(), u"Driver: Mariyam Shaheen"_s);
    EXPECT_EQ(row(u"dl-1"_s).lines.last(), u"Driver: Unassigned"_s);
    EXPECT_EQ(row(u"dl-1"_s).title, u"Order #R-5101"_s);
    EXPECT_EQ(screen->figures()->value(0)->text(), u"5"_s);
    EXPECT_EQ(screen->figures()->label(1)->text(), u"Completed today"_s);
    EXPECT_EQ(screen->figures()->value(2)->text(), u"34m"_s);
    const ColorScheme &colors = appliedTheme().colors();
    ServiceBoardModel *drivers = screen->model(DeliveryOpsScreen::driversTab);
    ASSERT_EQ(drivers->rowCount(), 4);
    EXPECT_EQ(drivers->row(1).avatarFill, colors.primary) << "the available driver";
    EXPECT_NE(drivers->row(0).avatarFill, colors.primary);
    EXPECT_EQ(drivers->row(0).lines, QStringList{u"busy · scooter"_s});
    EXPECT_EQ(screen->model(DeliveryOpsScreen::zonesTab)->row(0).lines,
              QStringList{u"Fee: 25 · Min: 100"_s});
    saveSnapshot(&window, u"delivery_ops"_s);

    press(u"dl-1"_s, u"Picked Up"_s);
    settle();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/delivery/:id/picked-up"_s), 1);
    EXPECT_EQ(row(u"dl-1"_s).chip, u"picked up"_s) << "the reload shows the step";
    EXPECT_EQ(deliveryStepLabels(row(u"dl-1"_s)), (QStringList{u"In Transit"_s, u"Failed"_s}));
}

TEST_F(DeliveryOpsScreenTest, TheFailDialogSendsTheTrimmedReasonAndABlankOneNothing)
{
    open();
    press(u"dl-4"_s, u"Failed"_s);
    waitUntil([] { return shownFailDialog() != nullptr; });
    DeliveryFailDialog *dialog = shownFailDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), u"Mark as failed"_s);
    dialog->reasonField()->setText(u"  Gate closed  "_s);
    dialog->confirmButton()->click();
    settle();
    const auto sent = restaurant.requests("POST", u"/api/v1/delivery/:id/failed"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().body, R"({"reason":"Gate closed"})");
    EXPECT_EQ(row(u"dl-4"_s).chip, u"failed"_s);

    press(u"dl-5"_s, u"Failed"_s);
    waitUntil([] { return shownFailDialog() != nullptr; });
    ASSERT_NE(shownFailDialog(), nullptr);
    shownFailDialog()->reasonField()->setText(u"   "_s);
    shownFailDialog()->confirmButton()->click();
    settle();
    EXPECT_EQ(restaurant.count("POST", u"/api/v1/delivery/:id/failed"_s), 1)
        << "a blank reason sends nothing";
    EXPECT_FALSE(screen->errorBand()->isVisible());
}

TEST_F(DeliveryOpsScreenTest, ARowWithoutAnIdSendsNoStepAndEmptyTabsSaySo)
{
    restaurant.onJson(
        "GET", u"/api/v1/delivery"_s,
        Json{{"data", Json::array({{{"order_number", "R-9"}, {"status", "pending"}}})}});
    restaurant.onJson("GET", u"/api/v1/delivery/zones"_s, Json{{"data", Json::array()}});
    open();
    ASSERT_EQ(screen->model(DeliveryOpsScreen::deliveriesTab)->rowCount(), 1);
    restaurant.clearRequests();
    QListView *list = screen->list(DeliveryOpsScreen::deliveriesTab);
    QSignalSpy chosen(qobject_cast<ServiceBoardDelegate *>(list->itemDelegate()),
                      &ServiceBoardDelegate::stepChosen);
    const QRect at = screen->stepRect(0, u"Picked Up"_s);
    ASSERT_FALSE(at.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    settle();
    EXPECT_EQ(chosen.count(), 0) << "its steps are disabled";
    EXPECT_TRUE(restaurant.requests().isEmpty());
    EXPECT_EQ(shownFailDialog(), nullptr);
    EXPECT_FALSE(screen->errorBand()->isVisible()) << "the step is disabled, not failed";
    screen->tabs()->setCurrentIndex(DeliveryOpsScreen::zonesTab);
    drainEvents();
    EXPECT_TRUE(screen->emptyText(DeliveryOpsScreen::zonesTab)->isVisible());
    EXPECT_EQ(screen->emptyText(DeliveryOpsScreen::zonesTab)->text(), u"No zones configured"_s);
}

TEST_F(DeliveryOpsScreenTest, AFailedLoadShowsItsBandAndTheCloseButtonClearsIt)
{
    restaurant.on("GET", u"/api/v1/delivery/drivers"_s,
                  FakeResponse::json(500, Json{{"message", "Drivers are down."}}));
    open();
    EXPECT_TRUE(screen->errorBand()->isVisible());
    EXPECT_TRUE(screen->refreshButton()->isEnabled()) << "refresh works again at once";
    screen->errorBand()->closeButton()->click();
    drainEvents();
    EXPECT_FALSE(screen->errorBand()->isVisible());
}

TEST_F(DeliveryOpsScreenTest, TheHubsServiceGroupOffersDeliveryAndCatering)
{
    const BuiltScreens built = container.read(builtScreensProvider);
    QList<RestaurantManagementPage> service;
    for (const RestaurantManagementGroup &group : builtRestaurantManagementGroups(built))
        if (group.label == u"Service"_s)
            service = group.pages;
    EXPECT_TRUE(service.contains(RestaurantManagementPage{u"delivery"_s, u"Delivery"_s}));
    EXPECT_TRUE(service.contains(RestaurantManagementPage{u"catering"_s, u"Catering"_s}));
}
