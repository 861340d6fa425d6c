// The rail at the default window width in both themes: every label fits its item, text and
// icons stand out from the rail, and a theme change restyles it at once.

#include "data/local/qt_printers.h"
#include "features/auth/state/auth_provider.h"
#include "features/backoffice/ui/backoffice_rail.h"
#include "features/backoffice/ui/backoffice_screens.h"
#include "features/backoffice/ui/backoffice_shell_screen.h"
#include "features/navigation/state/app_router.h"
#include "foundation/router/router.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "support/async_test.h"
#include "support/notification_session_fixture.h"
#include "support/rendered_contrast.h"
#include "support/warning_capture.h"
#include "support/widget_snapshot.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/router/router_view.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class BackofficeRailTest : public NotificationSessionFixture {
protected:
    BackofficeRailTest()
    {
        m_sheet = qApp->styleSheet();
        m_palette = QApplication::palette();
        answerUnread(0);
        auth->set(AuthState({.status = AuthStatus::staffLoggedIn,
                             .selectedStore = StoreModel({.id = "7", .name = "Reef Mart"}),
                             .staff = StaffModel({.id = "s1", .name = "Aisha", .role = "admin"}),
                             .selectedStoreBackend = StoreBackend::retail}));
        container.overrideProvider(builtScreensProvider,
                                   [](Ref &) { return BuiltScreens::everything(); });
    }
    ~BackofficeRailTest() override
    {
        view.reset();
        waitUntil([] { return runningBackgroundTasks() == 0; });
        drainEvents(20);
        qApp->setStyleSheet(m_sheet);
        QApplication::setPalette(m_palette);
    }

    BackofficeRail *showRail(const QString &location = QStringLiteral("/backoffice/orders"))
    {
        view.reset();
        router = makeAppRouter({}, {}, location);
        ScreenRegistry registry;
        addBackOfficeScreens(registry, container);
        view = std::make_unique<RouterView>(*router, registry);
        view->resize(1280, 800);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        auto *shell = view->findChild<BackofficeShellScreen *>();
        return shell ? shell->rail() : nullptr;
    }

    // Every item: its label fits the item's width and height, and label and icon meet the
    // contrast of readable text (4.5) and of a control (3) against the rail behind them.
    void expectReadable(BackofficeRail *rail, const QString &what)
    {
        drainEvents();
        const QImage picture = rail->grab().toImage();
        const int frame = rail->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QList<QAbstractButton *> items = rail->items();
        ASSERT_EQ(items.size(), 12) << what.toStdString();
        for (QAbstractButton *item : items) {
            SCOPED_TRACE((what + QStringLiteral(" ") + item->text()).toStdString());
            const QFontMetrics metrics(item->font());
            const bool under = !rail->isExpanded();
            const int room = under ? item->width() - 2 * frame
                                   : item->width() - 2 * frame - item->iconSize().width() - 4;
            // A label broken at a space measures line by line.
            const QStringList lines = item->text().split(QLatin1Char('\n'));
            EXPECT_LE(lines.size(), under ? 2 : 1);
            for (const QString &line : lines)
                EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
            if (under) {
                EXPECT_LE(item->iconSize().height() + lines.size() * metrics.height(),
                          item->height() - 2 * frame);
            }
            EXPECT_EQ(item->accessibleName().toStdString(),
                      item->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString());

            const QRect box(item->mapTo(rail, QPoint(0, 0)), item->size());
            const QColor background = picture.pixelColor(box.right() - 1, box.top() + 1);
            QRect text;
            QRect icon;
            if (under) {
                icon = QRect(box.left(), box.top(), box.width(), box.height() / 2);
                text = QRect(box.left(), box.center().y() + 4, box.width(),
                             box.bottom() - box.center().y() - 4);
            } else {
                icon = QRect(box.left() + 4, box.top(), item->iconSize().width() + 8, box.height());
                text = QRect(icon.right() + 1, box.top(), box.right() - icon.right(), box.height());
            }
            EXPECT_GE(contrastRatio(strongestAgainst(picture, text, background), background), 4.5);
            EXPECT_GE(contrastRatio(strongestAgainst(picture, icon, background), background), 3.0);
        }
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<RouterView> view;

private:
    QString m_sheet;
    QPalette m_palette;
};

} // namespace

TEST_F(BackofficeRailTest, LabelsFitAndStandOutInBothThemes)
{
    WarningCapture warnings;
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        SCOPED_TRACE(theme->name().toStdString());
        applyTheme(*qApp, *theme);
        BackofficeRail *rail = showRail();
        ASSERT_NE(rail, nullptr);
        expectReadable(rail, QStringLiteral("collapsed"));
        saveSnapshot(view.get(), QStringLiteral("backoffice_rail_collapsed_") + theme->name());
        QTest::mouseClick(rail->toggleButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return rail->width() == BackofficeRail::kExpandedWidth; }));
        expectReadable(rail, QStringLiteral("expanded"));
        saveSnapshot(view.get(), QStringLiteral("backoffice_rail_expanded_") + theme->name());
    }
    // The current label is drawn bold: the longest one must fit bold too.
    BackofficeRail *rail = showRail(QStringLiteral("/backoffice/customers"));
    ASSERT_NE(rail, nullptr);
    if (rail->isExpanded())
        QTest::mouseClick(rail->toggleButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return rail->width() == BackofficeRail::kCollapsedWidth; }));
    expectReadable(rail, QStringLiteral("collapsed at the customers"));
    EXPECT_EQ(warnings.all().toStdString(), "") << "building the rail logs nothing";
}

TEST_F(BackofficeRailTest, AThemeChangeRestylesTheRailAtOnce)
{
    const struct {
        const AppTheme *from;
        const AppTheme *to;
    } changes[] = {{&AppTheme::light(), &AppTheme::dark()},
                   {&AppTheme::dark(), &AppTheme::light()}};
    for (const auto &change : changes) {
        SCOPED_TRACE(change.to->name().toStdString());
        applyTheme(*qApp, *change.from);
        BackofficeRail *rail = showRail();
        ASSERT_NE(rail, nullptr);
        applyTheme(*qApp, *change.to);
        expectReadable(rail, QStringLiteral("after the change"));
        saveSnapshot(view.get(),
                     QStringLiteral("backoffice_rail_after_change_to_") + change.to->name());
    }
}
