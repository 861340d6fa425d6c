#pragma once
// The checkout's order summary in its two forms (beside the tender column on a wide window,
// above it on a narrow one) and the payment progress card at the head of the tender column.
// Both are redrawn from the cart and the CheckoutModel on every change.

#include "features/register/ui/payment_figures.h"

#include <QtWidgets/QFrame>

class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CheckoutAddressSection;
class ProviderContainer;

class PaymentOrderCard : public QFrame {
    Q_OBJECT
public:
    PaymentOrderCard(ProviderContainer &container, bool compact, QWidget *parent = nullptr);

    void refresh(const PaymentSummaryInput &input);

    bool isCompact() const { return m_compact; }
    QLabel *itemCountLabel() const { return m_count; }
    // The value and the label of a summary or total row by its key; null when not shown.
    QLabel *rowValue(const QString &key) const;
    QLabel *rowLabel(const QString &key) const;
    QStringList rowKeys() const;
    int lineCount() const;
    // The wide form's inner list of lines (at most 300 high); null in the compact form.
    QScrollArea *linesScroll() const { return m_linesScroll; }
    QWidget *customerStrip() const { return m_customer; }
    CheckoutAddressSection *addressSection() const { return m_address; }

private:
    void rebuildCustomer(const CartState &cart);
    void rebuildLines(const CartState &cart, const QString &currency);
    void rebuildSummary(const PaymentSummaryInput &input);
    QWidget *summaryRow(const PaymentSummaryRow &row, const char *role, bool emphasised,
                        QWidget *parent);

    bool m_compact;
    QLabel *m_count = nullptr;
    QWidget *m_customer = nullptr;
    QVBoxLayout *m_customerLayout = nullptr;
    CheckoutAddressSection *m_address = nullptr;
    QScrollArea *m_linesScroll = nullptr;
    QWidget *m_lines = nullptr;
    QVBoxLayout *m_linesLayout = nullptr;
    QWidget *m_summary = nullptr;
    QVBoxLayout *m_summaryLayout = nullptr;
};

class PaymentProgressCard : public QFrame {
    Q_OBJECT
public:
    explicit PaymentProgressCard(QWidget *parent = nullptr);

    void refresh(const PaymentProgress &progress, const QString &currency);

    bool isReady() const { return m_ready; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *remainingLabel() const { return m_remaining; }
    QLabel *totalLabel() const { return m_total; }
    QProgressBar *bar() const { return m_bar; }
    QLabel *paidLabel() const { return m_paid; }

private:
    bool m_ready = false;
    QLabel *m_title = nullptr;
    QLabel *m_remaining = nullptr;
    QWidget *m_totalBox = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_check = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_paid = nullptr;
};

// Plain text in a theme text role; every label of the checkout is made this way.
QLabel *paymentText(const QString &text, const char *role, QWidget *parent);
// Deletes every item of a layout and the widgets in it.
void clearPaymentLayout(QLayout *layout);
QString paymentCss(const QColor &color);

} // namespace kelvra
