#pragma once
// The back office's customer list ("/customers"): a header with the count and the import,
// export and refresh actions, the search field, the All / With credit / Marketing chips, the
// rows with endless scrolling and pull-to-refresh, and the "New customer" button. The rows
// live in the list holder for the whole sign-in; the filter and the search field's text live
// as long as the screen.

#include "features/customers/state/customer_list_rules.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QMap>
#include <QtWidgets/QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class CustomersListModel;
class CustomersListView;
class ListBody;
class ListingExportButton;
class ProgressRing;
class ProviderContainer;
class Router;

class CustomersAdminScreen : public QWidget {
    Q_OBJECT
public:
    CustomersAdminScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~CustomersAdminScreen() override;

    enum class Body { loading, empty, list };
    Body body() const;
    CustomerListFilter filter() const { return m_filter; }

    QLabel *countBadge() const { return m_count; }
    // Offered with "customers:write" once the import screen is built.
    QToolButton *importButton() const { return m_import; }
    ListingExportButton *exportButton() const { return m_export; }
    QToolButton *refreshButton() const { return m_refresh; }
    ProgressRing *refreshRing() const { return m_refreshing; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearAction() const { return m_clear; }
    QPushButton *filterChip(CustomerListFilter filter) const { return m_chips.value(filter); }
    QWidget *errorBanner() const { return m_errorBanner; }
    QLabel *errorText() const { return m_errorText; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyLine() const { return m_emptyLine; }
    CustomersListModel *model() const { return m_model; }
    CustomersListView *list() const { return m_list; }
    // Offered with the right to create customers once the editor is built.
    QPushButton *newCustomerButton() const { return m_newCustomer; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void redrawInTheme();
    void sync();
    void syncPerms();
    void selectFilter(CustomerListFilter filter);
    void refresh(const QString &origin);
    bool offers(const QString &location) const;

    ProviderContainer &m_container;
    Router &m_router;
    CustomerListFilter m_filter = CustomerListFilter::all;
    QLabel *m_count = nullptr;
    QToolButton *m_import = nullptr;
    ListingExportButton *m_export = nullptr;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshing = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_searchMark = nullptr;
    QAction *m_clear = nullptr;
    QMap<CustomerListFilter, QPushButton *> m_chips;
    QWidget *m_errorBanner = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_errorText = nullptr;
    ListBody *m_body = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyLine = nullptr;
    CustomersListModel *m_model = nullptr;
    CustomersListView *m_list = nullptr;
    QPushButton *m_newCustomer = nullptr;
    Subscription m_state;
    Subscription m_auth;
    Subscription m_canManage;
    Subscription m_canWrite;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw{this, [this] { redrawInTheme(); }};
};

} // namespace kelvra
