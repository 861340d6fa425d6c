#pragma once
// The marketing hub's "Discounts" tab: the store's discounts under a status, a type and a
// search by name or code, counted, one card each with its type, value, trigger, scope, usage
// and limits, and per discount "Applications", "Edit" and "Delete"; "New discount" opens the
// editor. Only shows the holder's state and calls its actions.

#include "data/models/marketing_management_models.h"
#include "features/marketing/ui/marketing_admin_list.h"
#include "features/marketing/ui/marketing_admin_widgets.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ListBody;
class MarketingFilterBar;
class ProviderContainer;

// One discount's card.
class DiscountCard : public MarketingCard {
    Q_OBJECT
public:
    explicit DiscountCard(QWidget *parent = nullptr);

    struct Actions {
        std::function<void()> edit;
        std::function<void()> applications;
        std::function<void()> remove;
    };
    void bind(const AdminDiscountCode &discount, const QString &currency, Actions actions);

    QString title() const;
    QString subtitle() const;
    QString window() const;
};

class DiscountCodesManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit DiscountCodesManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~DiscountCodesManagementScreen() override;

    QLineEdit *searchField() const { return m_search; }
    QToolButton *clearSearchButton() const { return m_clearSearch; }
    QComboBox *statusFilter() const { return m_status; }
    QComboBox *typeFilter() const { return m_type; }
    MarketingFilterBar *filterBar() const { return m_bar; }
    QLabel *errorBanner() const { return m_banner; }
    QLabel *emptyMessage() const { return m_empty; }
    QStackedWidget *body() const;
    MarketingListView *list() const { return m_list; }
    QPushButton *newButton() const { return m_new; }
    DiscountCard *cardAt(int row) const;
    const TaskScope &tasks() const { return m_tasks; }

    // The currency the tab shows amounts in: the store's, else "MVR".
    QString currency() const;

    void openEditor(std::optional<AdminDiscountCode> discount);
    void openApplications(const AdminDiscountCode &discount);
    void askDelete(const AdminDiscountCode &discount);

private:
    void sync();

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_state;
    QLabel *m_banner;
    QComboBox *m_status = nullptr;
    QComboBox *m_type = nullptr;
    MarketingFilterBar *m_bar = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clearSearch = nullptr;
    ListBody *m_body = nullptr;
    QLabel *m_empty = nullptr;
    MarketingRowsModel<AdminDiscountCode> *m_model = nullptr;
    MarketingListView *m_list = nullptr;
    QPushButton *m_new = nullptr;
};

} // namespace kelvra
