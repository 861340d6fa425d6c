#pragma once
// The customer list's rows: a list model that grows by whole pages (a page appended is one
// row insertion, anything else a reset) and a scrolling column that holds customer rows for
// the rows in view only, reusing the rows scrolled away (the shared pooled list), with a small ring
// after the last row while more pages may come. A shop can hold 100,000 customers.

#include "data/models/customer_model.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/pooled_list_view.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtWidgets/QFrame>

#include <functional>

class QLabel;

namespace kelvra {

class ElidedLabel;
class OrderPill;

class CustomersListModel : public PagedRowsModel<CustomerModel, PagedRows<CustomerModel>> {
    Q_OBJECT
public:
    explicit CustomersListModel(QObject *parent = nullptr);

    void setCustomers(const PagedRows<CustomerModel> &customers) { setRows(customers); }
    const PagedRows<CustomerModel> &customers() const { return rows(); }
    const CustomerModel &customerAt(int row) const { return rows().at(row); }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// The avatar's initials in a filled circle, painted once per look.
class CustomerInitialsAvatar : public QWidget {
    Q_OBJECT
public:
    explicit CustomerInitialsAvatar(QWidget *parent = nullptr);

    void setInitials(const QString &initials);
    const QString &initials() const { return m_initials; }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
};

// A wallet mark and "used / limit CUR" in the colour of the account's state.
class CustomerCreditChip : public QWidget {
    Q_OBJECT
public:
    explicit CustomerCreditChip(QWidget *parent = nullptr);

    // The colour follows the account: error above the limit, orange from three quarters,
    // else the primary colour.
    void setCredit(double used, double limit, const QString &currency);
    const QString &text() const { return m_text; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

class CustomerListTile : public ListTapRow {
    Q_OBJECT
public:
    // `onTap` runs on a click anywhere on the row, or Enter / Space while it has focus; none
    // leaves the row untappable.
    CustomerListTile(const CustomerModel &customer, const QString &currency,
                     std::function<void()> onTap, QWidget *parent = nullptr);

    // Shows another customer in the same row, so a scrolling list reuses its rows.
    void bind(const CustomerModel &customer, const QString &currency, std::function<void()> onTap);

    CustomerInitialsAvatar *avatar() const { return m_avatar; }
    QLabel *nameLabel() const;
    QLabel *contactLabel() const;
    // The tags shown, at most three.
    QList<OrderPill *> tags() const { return m_shownTags; }
    QLabel *ordersLabel() const { return m_orders; }
    QLabel *spentLabel() const { return m_spent; }
    CustomerCreditChip *creditChip() const { return m_credit; }
    QLabel *marketingMark() const { return m_marketing; }

protected:
    std::function<void()> tapAction() const override { return m_onTap; }

private:
    std::function<void()> m_onTap;
    CustomerInitialsAvatar *m_avatar = nullptr;
    ElidedLabel *m_name = nullptr;
    ElidedLabel *m_contact = nullptr;
    QWidget *m_tagRow = nullptr;
    QList<OrderPill *> m_tagPills;
    QList<OrderPill *> m_shownTags;
    QLabel *m_orders = nullptr;
    QLabel *m_spent = nullptr;
    CustomerCreditChip *m_credit = nullptr;
    QLabel *m_marketing = nullptr;
};

class CustomersListView : public PooledListView {
    Q_OBJECT
public:
    explicit CustomersListView(CustomersListModel *model, QWidget *parent = nullptr);
    ~CustomersListView() override;

    // The currency of the amounts; the rows in view show it at once.
    void setCurrency(const QString &currency);
    // Empty: rows are not tappable.
    void setOnTap(std::function<void(const CustomerModel &)> onTap);

    // The row of a built tile; null for one scrolled away.
    CustomerListTile *tileAt(int row) const;

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    std::function<void()> tapFor(const QString &id) const;

    CustomersListModel *m_model;
    QString m_currency;
    std::function<void(const CustomerModel &)> m_onTap;
};

} // namespace kelvra
