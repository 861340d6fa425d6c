#pragma once
// The vendor, category and recurring-schedule screens offscreen against the demo expense
// routes: an owner of Kelvra Demo Mart signed in, the light theme, and the screen made at
// 700x900 and settled once its list stopped loading.

#include "data/models/staff_model.h"
#include "data/models/store_model.h"
#include "foundation/theme/app_theme.h"
#include "session/auth_state.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <memory>
#include <optional>

namespace kelvra::test {

template<class Screen> class ExpenseSettingScreenFixture : public SessionRestoreFixture {
protected:
    ExpenseSettingScreenFixture()
        : auth(overrideAuth(container))
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        applyTheme(*qApp, AppTheme::light());
        store->set(QStringLiteral("auth_token"), QStringLiteral("staff-token"));
        signIn({}, "owner");
        registerDemoExpenseRoutes(retail);
    }
    ~ExpenseSettingScreenFixture() override
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
        screen.reset();
        drainEvents();
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }
    void signIn(QStringList permissions, const char *role,
                std::optional<QString> currency = QStringLiteral("MVR"))
    {
        StaffModel staff({.id = "4", .name = "Aisha", .role = role});
        auth->set(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel(
                 {.id = "11", .name = "Kelvra Demo Mart", .currency = std::move(currency)}),
             .staff = staff,
             .selectedStoreBackend = StoreBackend::retail,
             .permissions = std::move(permissions)}));
    }
    void show()
    {
        screen = std::make_unique<Screen>(container);
        screen->resize(700, 900);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        settle();
    }
    // True once the screen's list has stopped loading.
    virtual bool listSettled() = 0;
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] {
            drainEvents();
            return listSettled();
        }));
        drainEvents();
    }

    std::shared_ptr<TestAuthNotifier> auth;
    std::unique_ptr<Screen> screen;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace kelvra::test
