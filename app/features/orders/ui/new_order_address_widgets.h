#pragma once
// Where and how a hand-entered order ships and is billed: the shipping address card, the
// billing section with its "same as shipping" switch, the customer's saved addresses sheet,
// the shipping method card and the rates sheet. The screen holds the values and decides what
// is offered; these show them and answer a choice.

#include "data/models/customer_model.h"
#include "data/models/shipping_model.h"

#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class NewOrderShippingQuote;
class ProviderContainer;

// The title and the lines under it of an address as the cards show it.
QString newOrderAddressTitle(const CustomerAddress &address);
QString newOrderAddressLines(const CustomerAddress &address);
// The saved addresses sheet's title of the address at `position` (from 0).
QString newOrderSavedAddressTitle(const CustomerAddress &address, int position);

// An address, or the rows that add one; the shipping card and the billing section's body.
class NewOrderAddressCard : public QFrame {
    Q_OBJECT
public:
    NewOrderAddressCard(QString emptyTitle, QString swapTitle, QWidget *parent = nullptr);
    void setAddress(const std::optional<CustomerAddress> &address, bool offerSaved);
    QPushButton *mainRow() const { return m_main; }
    QPushButton *savedRow() const { return m_saved; }
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void editRequested();
    void clearRequested();
    void pickSavedRequested();

private:
    QString m_emptyTitle;
    QString m_swapTitle;
    QPushButton *m_main = nullptr;
    QToolButton *m_clear = nullptr;
    QFrame *m_rule = nullptr;
    QPushButton *m_saved = nullptr;
};

// "Add shipping address" / "Use a different saved address".
NewOrderAddressCard *newOrderShippingAddressCard(QWidget *parent = nullptr);

class NewOrderBillingSection : public QWidget {
    Q_OBJECT
public:
    explicit NewOrderBillingSection(QWidget *parent = nullptr);
    void setValues(bool sameAsShipping, bool hasShippingAddress,
                   const std::optional<CustomerAddress> &billing, bool offerSaved);
    QCheckBox *sameSwitch() const { return m_same; }
    QLabel *hintLabel() const { return m_hint; }
    NewOrderAddressCard *card() const { return m_card; }

Q_SIGNALS:
    void sameChanged(bool same);

private:
    QCheckBox *m_same = nullptr;
    QLabel *m_hint = nullptr;
    QFrame *m_rule = nullptr;
    NewOrderAddressCard *m_card = nullptr;
};

class NewOrderSavedAddressPicker : public QWidget {
    Q_OBJECT
public:
    NewOrderSavedAddressPicker(const QList<CustomerAddress> &addresses,
                               const std::optional<QString> &defaultId,
                               const std::optional<QString> &currentId, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }

Q_SIGNALS:
    void chosen(int index);

private:
    QListWidget *m_list = nullptr;
};

QCoro::Task<std::optional<CustomerAddress>>
askNewOrderSavedAddress(QWidget *parent, const QList<CustomerAddress> &addresses,
                        const std::optional<QString> &defaultId,
                        const std::optional<QString> &currentId);

class NewOrderShippingMethodCard : public QFrame {
    Q_OBJECT
public:
    explicit NewOrderShippingMethodCard(QWidget *parent = nullptr);
    void setValues(const std::optional<SelectedShippingMethod> &method, const QString &currency,
                   bool canChoose);
    QPushButton *row() const { return m_row; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void pickRequested();
    void removeRequested();

private:
    QPushButton *m_row = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QToolButton *m_remove = nullptr;
};

// The rates for one destination, asked once when the picker is made.
class NewOrderShippingPicker : public QWidget {
    Q_OBJECT
public:
    NewOrderShippingPicker(ProviderContainer &container, QString countryCode,
                           std::optional<QString> provinceCode, double orderTotal, QString currency,
                           std::optional<SelectedShippingMethod> current,
                           QWidget *parent = nullptr);
    ~NewOrderShippingPicker() override;
    QLabel *destinationLabel() const { return m_destination; }
    QListWidget *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    const NewOrderShippingQuote &quote() const { return *m_quote; }
    // Per rate row: name, the ETA and description line, the price, whether it is checked.
    struct RateRow {
        QString name;
        QString detail;
        QString price;
        bool checked = false;
    };
    QList<RateRow> rateRows() const { return m_rows; }

Q_SIGNALS:
    void chosen(const kelvra::SelectedShippingMethod &method);

private:
    void sync();

    std::unique_ptr<NewOrderShippingQuote> m_quote;
    QString m_currency;
    std::optional<SelectedShippingMethod> m_current;
    QLabel *m_destination = nullptr;
    QStackedWidget *m_body = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_empty = nullptr;
    QList<RateRow> m_rows;
};

QCoro::Task<std::optional<SelectedShippingMethod>>
askNewOrderShippingMethod(QWidget *parent, ProviderContainer &container, QString countryCode,
                          std::optional<QString> provinceCode, double orderTotal, QString currency,
                          std::optional<SelectedShippingMethod> current);

} // namespace kelvra
