#pragma once
// The reports page: "Reports" over the tab host when the user holds a reports scope, else the
// restricted view. The host lists each built tab only to its scope ("Insurance" once the store's
// settings switch it on) and makes a tab's page when it is first shown, dropping it when another
// is chosen.

#include "features/reports/state/report_format.h"
#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>

class QTabBar;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class ReportsDashboard : public QWidget {
    Q_OBJECT
public:
    explicit ReportsDashboard(ProviderContainer &container, QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    QWidget *page() const { return m_page; }
    QStringList tabTitles() const;

private:
    void rebuildTabs();
    void showTab(int index);

    ProviderContainer &m_container;
    QTabBar *m_tabs = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_page;
    QList<ReportTabEntry> m_entries;
    Subscription m_auth;
    Subscription m_insurance;
};

class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ReportsDashboard *dashboard() const { return m_dashboard; }

private:
    void rebuildBody();

    ProviderContainer &m_container;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<ReportsDashboard> m_dashboard;
    Subscription m_auth;
    std::optional<bool> m_allowed;
};

} // namespace kelvra
