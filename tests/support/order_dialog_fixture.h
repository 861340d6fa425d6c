#pragma once
// An order's dialogs over the real session holder on the loopback backends: staff signed in at
// store "s1" on the retail backend, the light theme, the connectivity service online and a
// 1280 x 800 window to open the dialogs over; TearDown deletes the dialogs a test left open.

#include "foundation/theme/app_theme.h"
#include "foundation/utils/json.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/theme_applier.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kelvra::test {

class OrderDialogFixture : public SessionRestoreFixture {
protected:
    OrderDialogFixture()
        : session(overrideAuth(
              container, AuthState({.status = AuthStatus::staffLoggedIn,
                                    .selectedStore =
                                        StoreModel({.id = "s1", .name = "Mart", .currency = "MVR"}),
                                    .selectedStoreBackend = StoreBackend::retail})))
    {}
    // The window is sized, not shown: a test fills it first, then calls showWindow().
    void SetUp() override
    {
        m_sheet = qApp->styleSheet();
        applyTheme(*qApp, AppTheme::light());
        connectivity = container.read(connectivityServiceProvider);
        ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
        window.setGeometry(0, 0, 1280, 800);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                delete w;
        }
        drainEvents();
        qApp->setStyleSheet(m_sheet);
    }

    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The order at `path` as the backend serves it now.
    Json servedOrderAt(const QString &path)
    {
        RecordedRequest read;
        read.method = "GET";
        read.path = path;
        read.rawPath = path.toUtf8();
        return json::member(retail.dispatch(read).body, "data");
    }
    // Shows `dialog` and saves `host` dimmed with it over its middle, as the user sees it; the
    // dialog stays shown.
    static QString saveShownOver(QWidget *host, QDialog *dialog, const QString &name)
    {
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        drainEvents();
        return saveOverHost(host, dialog, name);
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::shared_ptr<ConnectivityService> connectivity;
    QWidget window;

private:
    QString m_sheet;
};

} // namespace kelvra::test
