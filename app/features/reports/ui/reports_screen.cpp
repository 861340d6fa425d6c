#include "features/reports/ui/reports_screen.h"

#include "data/repositories/insurance_repository.h"
#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_tabs_provider.h"
#include "features/reports/ui/expenses_report_tab.h"
#include "features/reports/ui/finance_report_tabs.h"
#include "features/reports/ui/insurance_report_tab.h"
#include "features/reports/ui/inventory_reconciliation_tab.h"
#include "features/reports/ui/inventory_reports_tab.h"
#include "features/reports/ui/orders_list_report_tab.h"
#include "features/reports/ui/pos_reports_tab.h"
#include "features/reports/ui/profitability_report_tab.h"
#include "features/reports/ui/sale_profitability_tab.h"
#include "features/reports/ui/sales_by_product_tab.h"
#include "features/reports/ui/sales_reports_tab.h"
#include "foundation/state/provider_container.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QWidget *reportsAccessDenied()
{
    auto *box = new QWidget;
    box->setObjectName(u"reportsAccessDenied"_s);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *lock = new QLabel(box);
    lock->setPixmap(lineIconPixmap(LineIcon::lock, box->palette().color(QPalette::Mid), 64));
    column->addWidget(lock, 0, Qt::AlignHCenter);
    auto *title = new QLabel(u"Reports are restricted"_s, box);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 4);
    title->setFont(bold);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *text = new QLabel(u"Your account does not have the \"reports:read\" ability. Ask a "
                            u"store admin to grant reporting access."_s,
                            box);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    return box;
}

// The page of a built tab; the module lists the same names among the built screens.
QWidget *reportTabPage(ProviderContainer &container, const QString &screen)
{
    if (screen == u"SalesReportsTab"_s)
        return new SalesReportsTab(container);
    if (screen == u"OrdersListReportTab"_s)
        return new OrdersListReportTab(container);
    if (screen == u"SalesByProductTab"_s)
        return new SalesByProductTab(container);
    if (screen == u"TaxReportTab"_s)
        return new TaxReportTab(container);
    if (screen == u"RefundsReportTab"_s)
        return new RefundsReportTab(container);
    if (screen == u"CustomersReportTab"_s)
        return new CustomersReportTab(container);
    if (screen == u"StaffReportTab"_s)
        return new StaffReportTab(container);
    if (screen == u"InsuranceReportTab"_s)
        return new InsuranceReportTab(container);
    if (screen == u"PosReportsTab"_s)
        return new PosReportsTab(container);
    if (screen == u"ProfitabilityReportTab"_s)
        return new ProfitabilityReportTab(container);
    if (screen == u"SaleProfitabilityTab"_s)
        return new SaleProfitabilityTab(container);
    if (screen == u"ExpensesReportTab"_s)
        return new ExpensesReportTab(container);
    if (screen == u"InventoryReportsTab"_s)
        return new InventoryReportsTab(container);
    if (screen == u"InventoryReconciliationTab"_s)
        return new InventoryReconciliationTab(container);
    return nullptr;
}

// The user's tabs whose pages are built; the others stay hidden.
QList<ReportTabEntry> builtReportTabs(ProviderContainer &container, bool insuranceOn)
{
    const BuiltScreens built = container.read(builtScreensProvider);
    QList<ReportTabEntry> entries;
    for (const ReportTabEntry &entry : reportTabsFor(container.read(authProvider), insuranceOn)) {
        if (built.contains(entry.screen))
            entries.append(entry);
    }
    return entries;
}

} // namespace

ReportsDashboard::ReportsDashboard(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"reportsDashboard"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"reportsTabs"_s);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_layout->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, &ReportsDashboard::showTab);
    m_auth = m_container.listen(authProvider,
                                [this](const AuthState *, const AuthState &) { rebuildTabs(); });
    m_insurance =
        m_container.listen(insuranceSettingsProvider,
                           [this](const AsyncValue<InsuranceSettings> *,
                                  const AsyncValue<InsuranceSettings> &) { rebuildTabs(); });
    rebuildTabs();
}

QStringList ReportsDashboard::tabTitles() const
{
    QStringList titles;
    for (const ReportTabEntry &entry : m_entries)
        titles << entry.title;
    return titles;
}

void ReportsDashboard::rebuildTabs()
{
    const QList<ReportTabEntry> entries = builtReportTabs(
        m_container, reportsInsuranceOn(m_container.read(insuranceSettingsProvider)));
    const QString selected =
        m_tabs->currentIndex() >= 0 && m_tabs->currentIndex() < m_entries.size()
            ? m_entries[m_tabs->currentIndex()].title
            : QString();
    if (tabTitles() ==
            [&entries] {
                QStringList titles;
                for (const ReportTabEntry &entry : entries)
                    titles << entry.title;
                return titles;
            }() &&
        m_page)
        return;
    m_entries = entries;
    const QSignalBlocker quiet(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    int keep = 0;
    for (int i = 0; i < m_entries.size(); ++i) {
        m_tabs->addTab(m_entries[i].title);
        if (m_entries[i].title == selected)
            keep = i;
    }
    m_tabs->setCurrentIndex(keep);
    showTab(m_entries.isEmpty() ? -1 : keep);
}

void ReportsDashboard::showTab(int index)
{
    if (m_page)
        m_page->deleteLater();
    m_page = nullptr;
    if (index < 0 || index >= m_entries.size())
        return;
    m_page = reportTabPage(m_container, m_entries[index].screen);
    if (m_page)
        m_layout->addWidget(m_page, 1);
}

ReportsScreen::ReportsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"reportsScreen"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Reports"_s);
    m_layout->addWidget(bar);
    m_auth = m_container.listen(authProvider,
                                [this](const AuthState *, const AuthState &) { rebuildBody(); });
    rebuildBody();
}

void ReportsScreen::rebuildBody()
{
    const AuthState auth = m_container.read(authProvider);
    bool allowed = auth.canViewAnyReport();
    // No built tab of this user's scope: nothing to show but the restriction. The rail does
    // not offer the reports to such a user.
    if (allowed)
        allowed = !builtReportTabs(m_container, false).isEmpty();
    if (m_allowed == allowed && m_body)
        return;
    m_allowed = allowed;
    if (m_body)
        m_body->deleteLater();
    if (allowed) {
        m_dashboard = new ReportsDashboard(m_container, this);
        m_body = m_dashboard;
    } else {
        m_dashboard = nullptr;
        m_body = reportsAccessDenied();
    }
    m_layout->addWidget(m_body, 1);
}

} // namespace kelvra

#include "moc_reports_screen.cpp"
