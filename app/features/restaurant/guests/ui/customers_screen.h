#pragma once
// The restaurant home's "Customers" page: the customer book searched on Enter beside the chosen
// customer's points, visits, spend, recent orders and reservations, with the customer dialog,
// the points dialog, the VIP mark and deletion. From 900 px the list and the detail stand side
// by side; below that one of them shows.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CustomersNotifier;
class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;

// The list pane's rows: a customer's name, contact line and points, and the selected one.
class RestaurantCustomersListModel final : public QAbstractListModel {
public:
    enum Role { subtitleRole = Qt::UserRole + 1, pointsRole, vipRole, selectedRole, idRole };
    using QAbstractListModel::QAbstractListModel;
    void setCustomers(QList<RestaurantCustomerRecord> customers, QString selectedId);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<RestaurantCustomerRecord> m_customers;
    QString m_selectedId;
};

// "Add Points" / "Redeem Points": a whole number of at least 1 and an optional reason.
class CustomerPointsDialog final : public QDialog {
    Q_OBJECT
public:
    CustomerPointsDialog(bool redeem, QWidget *parent);
    QLineEdit *pointsField() const { return m_points; }
    QLineEdit *reasonField() const { return m_reason; }
    QLabel *pointsProblem() const { return m_problem; }
    QPushButton *confirmButton() const { return m_confirm; }
    int points() const;
    std::optional<QString> reason() const;

private:
    void check();
    QLineEdit *m_points;
    QLineEdit *m_reason;
    QLabel *m_problem;
    QPushButton *m_confirm;
};

// "Add Customer" / "Edit Customer": a required name, the phone, e-mail and notes.
class CustomerEditDialog final : public QDialog {
    Q_OBJECT
public:
    CustomerEditDialog(const std::optional<RestaurantCustomerRecord> &customer, QWidget *parent);
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *emailField() const { return m_email; }
    QLineEdit *notesField() const { return m_notes; }
    QLabel *nameProblem() const { return m_problem; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    void check();
    QLineEdit *m_name;
    QLineEdit *m_phone;
    QLineEdit *m_email;
    QLineEdit *m_notes;
    QLabel *m_problem;
    QPushButton *m_confirm;
};

class CustomersScreen final : public QWidget {
    Q_OBJECT
public:
    explicit CustomersScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~CustomersScreen() override;

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    QWidget *detail() const { return m_detail; }
    bool showsDetailAlone() const { return m_showDetail && !wide(); }
    // The row's customer chosen, as a tap does.
    void chooseRow(int row);
    // The actions row's buttons by label: "Edit", "Add Points", "Redeem Points", "Mark VIP" or
    // "Remove VIP", "Delete".
    QPushButton *action(const QString &label) const;
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::shared_ptr<CustomersNotifier> holder() const;
    bool wide() const;
    void present();
    void layoutPanes();
    void showDetailContent();
    void openCustomerDialog(std::optional<RestaurantCustomerRecord> customer);
    void openPoints(bool redeem);
    void confirmDelete();

    ProviderContainer &m_container;
    bool m_showDetail = false;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    QWidget *m_listPane = nullptr;
    QWidget *m_divider = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_listBody = nullptr;
    QListView *m_list = nullptr;
    RestaurantCustomersListModel *m_model = nullptr;
    QWidget *m_detail = nullptr;
    QStackedWidget *m_detailBody = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_add = nullptr;
    QList<QPushButton *> m_actions;
    Subscription m_state;
    TaskScope m_tasks;
};

} // namespace kelvra
