#pragma once
// Taking payment at the demo bistro's order screen offscreen: the screen with "Pay" handed in,
// a customer display and a document service that record what they are asked and can be told
// to never answer (a device that hangs), and the finders the payment tests share.

#include "features/customer_display/state/customer_display_provider.h"
#include "features/restaurant/orders/ui/order_check_actions.h"
#include "features/restaurant/orders/ui/order_payment.h"
#include "features/restaurant/orders/ui/restaurant_payment_sheet.h"
#include "features/restaurant/orders/ui/restaurant_receipt_dialog.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "features/restaurant/state/order_entry_fixture.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/shared_result.h"
#include "services/multi_window/multi_window_service.h"
#include "support/manual_animation_driver.h"
#include "support/shown_texts.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <memory>

namespace kelvra::test {

// A device call that waits until the test lets it go.
class PaymentTestGate {
public:
    bool holding() const { return m_held != nullptr; }
    void hold() { m_held = std::make_shared<SharedResult<void>>(); }
    void release()
    {
        if (m_held)
            m_held->setDone();
        m_held.reset();
    }
    QCoro::Task<> pass()
    {
        if (const std::shared_ptr<SharedResult<void>> held = m_held)
            co_await held->wait();
    }

private:
    std::shared_ptr<SharedResult<void>> m_held;
};

// An open customer display that keeps every message it is sent.
class PaymentTestDisplay final : public MultiWindowService {
public:
    bool isCustomerDisplayOpen() const override { return true; }
    QCoro::Task<> updateCustomerDisplayCart(Json) override
    {
        ++carts;
        co_await gate.pass();
    }
    QCoro::Task<> sendToCustomerDisplay(QString method, Json argument) override
    {
        if (method == QStringLiteral("setDisplayMode"))
            modes << QString::fromStdString(argument.get<std::string>());
        co_await gate.pass();
    }

    PaymentTestGate gate;
    int carts = 0;
    QStringList modes;
};

class PaymentTestDocuments final : public RestaurantDocumentService {
public:
    struct Printed {
        RestaurantDocument document;
        QString orderId;
        QString orderNumber;
        bool system;
    };
    QCoro::Task<bool> print(RestaurantDocument document, QString orderId, QString orderNumber,
                            std::optional<QString>, bool, bool system) override
    {
        printed.append({document, orderId, orderNumber, system});
        co_await gate.pass();
        if (failure)
            std::rethrow_exception(failure);
        co_return answer;
    }
    QCoro::Task<QByteArray> loadPdf(RestaurantDocument, QString orderId, std::optional<QString>,
                                    std::optional<QString>, bool) override
    {
        loaded << orderId;
        if (failure)
            std::rethrow_exception(failure);
        co_return QByteArray(pdf);
    }
    QCoro::Task<Json> profile() override { co_return Json(profileAnswer); }
    QCoro::Task<> saveProfile(QString, int) override { co_return; }
    QCoro::Task<QList<Json>> history() override { co_return {}; }

    PaymentTestGate gate;
    QList<Printed> printed;
    QStringList loaded;
    bool answer = true;
    // Raised by print and loadPdf when set.
    std::exception_ptr failure;
    QByteArray pdf = QByteArrayLiteral("%PDF-1.4 receipt");
    Json profileAnswer = Json{{"destination", "system"}, {"copies", 1}};
};

class OrderPaymentFixture : public OrderEntryFixture {
protected:
    OrderPaymentFixture()
    {
        container.overrideProvider(
            multiWindowServiceProvider,
            [this](Ref &) -> std::shared_ptr<MultiWindowService> { return display; });
        container.overrideProvider(
            restaurantDocumentServiceProvider,
            [this](Ref &) -> std::shared_ptr<RestaurantDocumentService> { return papers; });
        router = orderEntryRouter();
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
    }
    ~OrderPaymentFixture() override
    {
        display->gate.release();
        papers->gate.release();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget) && !widget->parent())
                delete widget;
        }
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    // The order screen on the table of `orderId` (the bistro's seated orders), "Pay" handed in.
    TableOrderScreen *
    open(const QString &orderId,
         RestaurantPaymentSheet::Options options = RestaurantPaymentSheet::Options())
    {
        std::optional<TableModel> table;
        for (const TableModel &candidate : container.read(floorPlanProvider).tables)
            if (candidate.currentOrderId() == orderId)
                table = candidate;
        EXPECT_TRUE(table) << orderId.toStdString() << " is seated";
        if (!table)
            return nullptr;
        return openOn({*table, orderId, std::nullopt}, std::move(options));
    }
    TableOrderScreen *
    openOn(RestaurantOrderEntryArgs args,
           RestaurantPaymentSheet::Options options = RestaurantPaymentSheet::Options())
    {
        router->push(QStringLiteral("/restaurant/order/x"), args);
        TableOrderExtensions extensions;
        if (options.openCashDrawer || options.transferWait)
            extensions.pay = [options](TableOrderScreen &shown) {
                openOrderPaymentWith(shown, options);
            };
        else
            extensions.pay = openOrderPayment;
        extensions.paySplitCheck = openCheckPayment;
        extensions.printSplitCheck = printOrderSplitCheck;
        screen = std::make_unique<TableOrderScreen>(container, *router, std::move(args),
                                                    std::move(extensions));
        screen->resize(1280, 900);
        screen->show();
        EXPECT_TRUE(waitUntil([this] {
            return screen->state().order().has_value() && !screen->state().showsProgress() &&
                   !container.read(restaurantMenuProvider).isLoading;
        }));
        QCoreApplication::processEvents();
        return screen.get();
    }
    // Presses "Pay" and waits for the sheet.
    RestaurantPaymentSheet *pay()
    {
        QPushButton *button = screen->findChild<QPushButton *>(QStringLiteral("orderPay"));
        EXPECT_TRUE(button && button->isEnabled());
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        auto *sheet = waitForTopLevel<RestaurantPaymentSheet>();
        // The slide up ends: the sheet rests on the window's bottom edge.
        animations.step(std::chrono::milliseconds(400));
        animations.step(std::chrono::milliseconds(400));
        return sheet;
    }
    RestaurantReceiptCompletionDialog *receiptDialog()
    {
        return waitForTopLevel<RestaurantReceiptCompletionDialog>();
    }
    // The visible snack bar over `window`, null without one.
    static SnackBar *snackOver(QWidget *window)
    {
        for (SnackBar *bar : window->findChildren<SnackBar *>())
            if (bar->isVisible())
                return bar;
        return nullptr;
    }
    QList<RecordedRequest> payments(const QString &orderId)
    {
        return restaurant.requests("POST", QStringLiteral("/api/v1/orders/") + orderId +
                                               QStringLiteral("/payment"));
    }

    ManualAnimationDriver animations;
    std::shared_ptr<PaymentTestDisplay> display = std::make_shared<PaymentTestDisplay>();
    std::shared_ptr<PaymentTestDocuments> papers = std::make_shared<PaymentTestDocuments>();
    std::unique_ptr<Router> router;
    std::unique_ptr<TableOrderScreen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace kelvra::test
