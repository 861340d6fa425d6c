#pragma once
// One restaurant screen at a time on a window over the demo bistro on loopback, for tests that
// destroy the screen while one of its dialogs is open or a write it started is in flight.

#include "foundation/utils/async/background_task.h"
#include "session/auth_state.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <chrono>

namespace kelvra::test {

template<typename Dialog> Dialog *screenGoneShownDialog()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<Dialog *>(top); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

template<typename Dialog> Dialog *screenGoneAwaitDialog()
{
    waitUntil([] { return screenGoneShownDialog<Dialog>() != nullptr; });
    return screenGoneShownDialog<Dialog>();
}

class ScreenGoneFixture : public SessionHolderFixture {
public:
    // How long a held-back answer waits on the test clock.
    static constexpr std::chrono::seconds heldBack{5};

    ScreenGoneFixture()
    {
        store->set(QStringLiteral("auth_token_restaurant"), QStringLiteral("demo-restaurant.1001"));
        store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("21"));
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.resize(1100, 900);
    }
    ~ScreenGoneFixture() override
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog *>(top))
                top->close();
        delete screen;
        drainEvents();
    }
    // Once the routes are in: signs in at the bistro and shows the window.
    void startBistro()
    {
        start(AuthState({.status = AuthStatus::staffLoggedIn,
                         .selectedStore = StoreModel({.id = "21", .name = "Bistro"}),
                         .selectedStoreBackend = StoreBackend::restaurant}));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    template<typename Screen> Screen *show()
    {
        m_runningBefore = runningBackgroundTasks();
        auto *made = new Screen(container, &window);
        window.layout()->addWidget(made);
        screen = made;
        drainEvents();
        waitUntil([made] { return made->tasks().isIdle(); });
        drainEvents();
        return made;
    }
    // The answers to this write wait, so it is still in flight when the screen goes.
    void holdBack(const QByteArray &method, const QString &route)
    {
        restaurant.onFilter(
            method, route,
            [](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
                return next().withDelay(heldBack);
            });
    }
    // Destroys the screen, lets held-back answers through and every flow run to its end.
    void destroyScreen()
    {
        delete screen;
        drainEvents();
        clock.advance(heldBack);
        waitUntil([this] { return runningBackgroundTasks() <= m_runningBefore; });
        drainEvents();
    }
    bool saidAnything() const { return !window.findChildren<SnackBar *>().isEmpty(); }

    QWidget window;
    QPointer<QWidget> screen;

private:
    // Work still running from before the screen was shown is not the screen's.
    int m_runningBefore = 0;
};

} // namespace kelvra::test
