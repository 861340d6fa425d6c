#pragma once
// The reports screen at Kelvra Demo Mart in US dollars, on 20 May 2024, over the demo backend's
// profit, stock and expense reports, offscreen: opening a tab by its title, reading its tiles,
// sections and tables, and the files saved in Downloads.

#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_screen.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/theme/app_theme.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/temp_home.h"
#include "support/test_auth_notifier.h"
#include "support/widget_snapshot.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace kelvra::test {

class StockProfitReportsFixture : public BackendSessionFixture {
protected:
    StockProfitReportsFixture()
        : holder(overrideAuth(container))
    {
        using namespace Qt::StringLiterals;
        clock.setNow(QDateTime(QDate(2024, 5, 20), QTime(15, 30)));
        useStore(QString::fromLatin1(demo::kMartId));
        registerDemoStockProfitReportRoutes(retail, registerDemoExpenseRoutes(retail));
        container.overrideProvider(localFileOpenerProvider, [](Ref &) -> LocalFileOpener {
            return [](const QString &) { return true; };
        });
        QDir(tempHome()).mkpath(u"Downloads"_s);
        applyTheme(*qApp, AppTheme::light());
    }
    ~StockProfitReportsFixture() override
    {
        window.reset();
        drainEvents();
    }
    // The store the requests name, as a sign-in leaves it.
    void useStore(const QString &id, QStringList permissions = {QStringLiteral("reports:read")})
    {
        holder->set(AuthState(
            {.status = AuthStatus::staffLoggedIn,
             .selectedStore = StoreModel({.id = id, .name = "Kelvra Demo Mart", .currency = "USD"}),
             .selectedStoreBackend = StoreBackend::retail,
             .permissions = std::move(permissions)}));
        await(store->write(StorageKeys::storeId, id));
    }
    ReportsScreen *showScreen(int width = 1280)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *screen = new ReportsScreen(container, window.get());
        layout->addWidget(screen);
        window->resize(width, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return screen;
    }
    // Opens the tab titled `title`; waits until nothing in it loads.
    template<typename Tab> Tab *open(ReportsScreen *screen, const QString &title)
    {
        const int index = int(screen->dashboard()->tabTitles().indexOf(title));
        EXPECT_GE(index, 0) << title.toStdString();
        window->findChild<QTabBar *>(QStringLiteral("reportsTabs"))->setCurrentIndex(index);
        drainEvents();
        Tab *tab = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            tab = window->findChild<Tab *>();
            return tab && settled(tab);
        })) << title.toStdString();
        return tab;
    }
    static bool settled(QWidget *within)
    {
        drainEvents(2);
        return within->findChildren<QWidget *>(QStringLiteral("reportLoading")).isEmpty() &&
               repliesInFlight() == 0;
    }
    static QStringList labels(QWidget *within, const char *name)
    {
        QStringList found;
        for (QLabel *label : within->findChildren<QLabel *>(QString::fromLatin1(name)))
            found << label->text();
        return found;
    }
    static ReportSection *sectionIn(QWidget *within, const QString &title)
    {
        for (ReportSection *section : within->findChildren<ReportSection *>()) {
            if (labels(section, "reportSectionTitle").value(0) == title)
                return section;
        }
        return nullptr;
    }
    static SimpleTable *tableIn(QWidget *within, const QString &title)
    {
        ReportSection *section = sectionIn(within, title);
        return section ? section->findChild<SimpleTable *>() : nullptr;
    }
    static QStringList row(SimpleTable *table, int at)
    {
        QStringList cells;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            cells << table->model()->index(at, i).data().toString();
        return cells;
    }
    static QStringList headers(SimpleTable *table)
    {
        QStringList heads;
        for (int i = 0; i < table->model()->columnCount(); ++i)
            heads << table->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        return heads;
    }
    QStringList downloads() const
    {
        return QDir(tempHome() + QStringLiteral("/Downloads")).entryList(QDir::Files, QDir::Name);
    }
    int gets(const QString &report) const
    {
        return retail.count("GET", QStringLiteral("/api/v1/reports/") + report);
    }
    RecordedRequest lastGet(const QString &report) const
    {
        return retail.requests("GET", QStringLiteral("/api/v1/reports/") + report).last();
    }

    std::shared_ptr<TestAuthNotifier> holder;
    std::unique_ptr<QWidget> window;
};

} // namespace kelvra::test
