#pragma once
// A restaurant back-office page offscreen in a window of its own, signed in to the demo bistro
// ("21") on the real session holder: the light theme while it runs, and the page's work
// settled before it goes. A test registers its routes and starts the session it needs.

#include "foundation/theme/app_theme.h"
#include "support/async_test.h"
#include "support/session_holder_fixture.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace kelvra::test {

template<class Screen> class RestaurantBoardScreenFixture : public SessionHolderFixture {
protected:
    RestaurantBoardScreenFixture()
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token_restaurant"), QStringLiteral("demo-restaurant.1001"));
        store->set(QStringLiteral("selected_restaurant_id"), QStringLiteral("21"));
    }
    ~RestaurantBoardScreenFixture() override
    {
        if (screen)
            waitUntil([this] { return screen->tasks().isIdle(); });
        delete screen;
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    // `settled`: until the first load has landed.
    void open(bool settled = true, QSize size = QSize(900, 900))
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        screen = new Screen(container, &window);
        column->addWidget(screen);
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (settled)
            settle();
    }
    void settle()
    {
        drainEvents();
        waitUntil([this] { return screen->tasks().isIdle(); });
        drainEvents();
    }

    QWidget window;
    Screen *screen = nullptr;

private:
    QString m_sheet;
};

} // namespace kelvra::test
