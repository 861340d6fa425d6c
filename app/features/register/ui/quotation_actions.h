#pragma once
// Saving the register's cart as a quotation without giving the cart up: the create, the
// "Quotation saved" dialog, sharing the quotation's PDF and opening the quotation. Every step
// after an await goes on only while the register is still shown.

#include "data/models/quotation_model.h"
#include "data/models/sale/cart_state.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>

class QPushButton;

namespace kelvra {

class ProviderContainer;

class QuotationSavedDialog : public QDialog {
    Q_OBJECT
public:
    // Result codes beside QDialog::Rejected (continue selling).
    enum Choice { SharePdf = 2, View = 3 };

    // `offerView` only when the quotation's screen is built.
    QuotationSavedDialog(const QuotationModel &quotation, bool offerView,
                         QWidget *parent = nullptr);

    QPushButton *continueButton() const { return m_continue; }
    QPushButton *shareButton() const { return m_share; }
    // Null when not offered.
    QPushButton *viewButton() const { return m_view; }

private:
    QPushButton *m_continue = nullptr;
    QPushButton *m_share = nullptr;
    QPushButton *m_view = nullptr;
};

class QuotationActions {
public:
    using Share = std::function<QCoro::Task<>(QByteArray bytes, QString fileName)>;

    // `screen` is the register; `share` hands the PDF on (the platform's by default).
    QuotationActions(ProviderContainer &container, QWidget *screen, Share share = {});

    // The cart as the panel showed it when the button was pressed; an empty cart does
    // nothing. The cart is never changed.
    QCoro::Task<> _saveCartAsQuotation(CartState cart);
    QCoro::Task<> _showQuotationSavedDialog(QuotationModel quotation);
    QCoro::Task<> _shareQuotationPdf(QuotationModel quotation);

private:
    bool screenShown() const;

    ProviderContainer &m_container;
    QPointer<QWidget> m_screen;
    Share m_share;
};

} // namespace kelvra
