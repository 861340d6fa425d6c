#pragma once
// The small controls of the new order screen: the section card, the channel and payment
// chips, the fulfilment segments, the location chooser, the pickup time row, the discounts,
// the totals and the customer card. Each shows what the screen gives it and reports a choice
// by a signal; none adds anything up or decides what a choice changes.

#include "data/models/customer_model.h"
#include "data/models/location_model.h"
#include "features/orders/state/new_order_draft.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

enum class LineIcon;
class OrderFlowLayout;

// "EEE d MMM, HH:mm", as the pickup row and the note write a pickup time.
QString newOrderPickupText(const QDateTime &at);

// A card with an icon, a bold title, an optional muted subtitle and its content below.
class NewOrderSectionCard : public QFrame {
    Q_OBJECT
public:
    NewOrderSectionCard(LineIcon icon, const QString &title, const QString &subtitle = {},
                        QWidget *parent = nullptr);
    QVBoxLayout *body() const { return m_body; }
    void setSubtitle(const QString &subtitle);
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QVBoxLayout *m_body = nullptr;
};

// Choice chips that wrap over several rows; exactly one shows selected, and tapping any chip,
// the selected one included, reports its value.
class NewOrderChips : public QWidget {
    Q_OBJECT
public:
    struct Option {
        int value = 0;
        QString label;
        std::optional<LineIcon> icon;
    };
    explicit NewOrderChips(QWidget *parent = nullptr);
    void setOptions(const QList<Option> &options, int selected);
    QList<QAbstractButton *> chips() const { return m_chips; }
    QAbstractButton *chip(const QString &label) const;
    QString selectedLabel() const;

Q_SIGNALS:
    void chosen(int value);

private:
    OrderFlowLayout *m_flow = nullptr;
    QList<QAbstractButton *> m_chips;
};

// The channel chips in their fixed order.
QList<NewOrderChips::Option> newOrderChannelOptions();
// The payment chips of the modes on offer.
QList<NewOrderChips::Option> newOrderPaymentOptions(const QList<NewOrderPayment> &modes);

// "Decide later", "Pickup", "Ship": one always selected.
class NewOrderFulfilmentPicker : public QWidget {
    Q_OBJECT
public:
    explicit NewOrderFulfilmentPicker(QWidget *parent = nullptr);
    void setMode(NewOrderFulfilment mode);
    QAbstractButton *segment(NewOrderFulfilment mode) const;

Q_SIGNALS:
    void chosen(kelvra::NewOrderFulfilment mode);

private:
    QButtonGroup *m_group = nullptr;
};

// A drop-down of the store's active locations (narrowed to pickup ones when preferred and
// there are any), or a card while loading, on failure or with none.
class NewOrderLocationDropdown : public QFrame {
    Q_OBJECT
public:
    struct Source {
        bool loading = true;
        std::optional<QString> error;
        QList<LocationModel> locations;
    };
    NewOrderLocationDropdown(const QString &label, LineIcon icon, bool preferPickup,
                             QWidget *parent = nullptr);
    void setSource(const Source &source, const std::optional<QString> &selected);
    // Shows `selected` chosen (nothing when it is not offered) without reporting a choice.
    void select(const std::optional<QString> &selected);
    QComboBox *combo() const { return m_combo; }
    QLabel *stateLabel() const { return m_state; }
    QStringList offeredIds() const;

Q_SIGNALS:
    void chosen(const QString &id);

private:
    bool m_preferPickup;
    QLabel *m_state = nullptr;
    QLabel *m_detail = nullptr;
    QComboBox *m_combo = nullptr;
    bool m_filling = false;
};

// "Set pickup time (optional)", or the time with a clear button; the row asks for a time.
class NewOrderPickupCard : public QFrame {
    Q_OBJECT
public:
    explicit NewOrderPickupCard(QWidget *parent = nullptr);
    void setPickupAt(const std::optional<QDateTime> &at);
    QPushButton *row() const { return m_row; }
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void pickRequested();
    void clearRequested();

private:
    QPushButton *m_row = nullptr;
    QToolButton *m_clear = nullptr;
};

class NewOrderDiscountsSection : public QWidget {
    Q_OBJECT
public:
    explicit NewOrderDiscountsSection(QWidget *parent = nullptr);
    void setValues(bool skip, const QString &currency);
    QCheckBox *skipSwitch() const { return m_skip; }
    QLineEdit *manualField() const { return m_manual; }
    QLineEdit *codeField() const { return m_code; }

Q_SIGNALS:
    void skipChanged(bool skip);
    void manualEdited(const QString &text);
    void codeEdited(const QString &text);

private:
    QCheckBox *m_skip = nullptr;
    QLabel *m_manualLabel = nullptr;
    QLineEdit *m_manual = nullptr;
    QLineEdit *m_code = nullptr;
};

// The figures come from the screen; the card only shows them.
struct NewOrderTotals {
    qint64 subtotal = 0;
    qint64 automaticDiscount = 0;
    qint64 manualDiscount = 0;
    qint64 shipping = 0;
    std::optional<QString> shippingLabel;
    // The store's tax on the lines, shown when there is any; the caption says "(incl.)" when
    // prices hold it.
    qint64 tax = 0;
    QString taxLabel = QStringLiteral("Tax");
    qint64 total = 0;
    bool busy = false;
};

class NewOrderTotalsCard : public QFrame {
    Q_OBJECT
public:
    explicit NewOrderTotalsCard(QWidget *parent = nullptr);
    void setTotals(const NewOrderTotals &totals, const std::function<QString(qint64)> &money);
    // The label and amount of each row shown, top to bottom.
    QList<QPair<QString, QString>> rows() const;
    QProgressBar *busyBar() const { return m_busy; }

private:
    QVBoxLayout *m_rows = nullptr;
    QProgressBar *m_busy = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLabel *m_total = nullptr;
};

class NewOrderCustomerCard : public QFrame {
    Q_OBJECT
public:
    explicit NewOrderCustomerCard(QWidget *parent = nullptr);
    void setCustomer(const std::optional<CustomerModel> &customer);
    QPushButton *row() const { return m_row; }
    QLabel *badge() const { return m_badge; }
    QLabel *title() const { return m_title; }
    QLabel *subtitle() const { return m_subtitle; }
    QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    void pickRequested();
    void clearRequested();

private:
    QPushButton *m_row = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QToolButton *m_clear = nullptr;
};

} // namespace kelvra
