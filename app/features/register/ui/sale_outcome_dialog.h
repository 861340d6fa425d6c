#pragma once
// The outcome of a recorded sale: a check mark, the title, the offline badge, the order
// number, the change to hand back, and the receipt choices (print, e-mail, text, none). It
// stays until "Done / New sale" or "No digital receipt"; a click outside or Escape does not
// close it, so the cashier always sees the change.

#include "features/register/state/sale_outcome.h"
#include "features/register/state/sale_submission.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QPropertyAnimation;
class QPushButton;

namespace kelvra {

class CheckoutModel;
class ProviderContainer;

// The green round check mark; grows in with an elastic curve.
class SaleCheckMark : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    explicit SaleCheckMark(QWidget *parent = nullptr);
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_progress = 0;
};

class SaleOutcomeDialog : public QDialog {
    Q_OBJECT
public:
    // `container` and `model` outlive the dialog. `onFinish` runs after the dialog closed by
    // "Done / New sale" or "No digital receipt" (the way back to the register).
    SaleOutcomeDialog(QWidget *parent, ProviderContainer &container, CheckoutModel &model,
                      SaleOutcome outcome, std::function<void()> onFinish);
    ~SaleOutcomeDialog() override;

    const SaleOutcome &outcome() const { return m_outcome; }
    const SaleOutcomeView &view() const { return m_view; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *offlineBadge() const { return m_badge; }
    QLabel *orderLabel() const { return m_order; }
    QWidget *changePanel() const { return m_changePanel; }
    QLabel *changeLabel() const { return m_change; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *emailButton() const { return m_email; }
    QPushButton *textButton() const { return m_text; }
    QPushButton *noReceiptButton() const { return m_noReceipt; }
    QLabel *channelsHint() const { return m_hint; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *proofButton() const { return m_proof; }
    TaskScope &tasks() { return m_tasks; }
    // Ends the entry animation at once (pictures and tests).
    void finishAnimation();

    // Prints the sale's receipt: the receipt printer, else the system dialog. Stays open.
    void print();
    // The e-receipt dialog for "mail" or "sms"; one request id per order and channel.
    void sendDigitalReceipt(const QString &channel);
    // Closes and goes back to the register.
    void finishSale();
    // The payment-proof sheet for the transfer legs' total; the dialog stays open.
    void uploadProof();
    // Escape and clicks outside never close it.
    void reject() override {}

private:
    QCoro::Task<> runDigitalReceipt(QString channel);

    ProviderContainer &m_container;
    CheckoutModel &m_model;
    SaleOutcome m_outcome;
    SaleOutcomeView m_view;
    std::function<void()> m_onFinish;
    TaskScope m_tasks;

    SaleCheckMark *m_mark = nullptr;
    QPropertyAnimation *m_markAnimation = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_badge = nullptr;
    QLabel *m_order = nullptr;
    QWidget *m_changePanel = nullptr;
    QLabel *m_change = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_email = nullptr;
    QPushButton *m_text = nullptr;
    QPushButton *m_noReceipt = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_done = nullptr;
    QPushButton *m_proof = nullptr;
};

// The checkout's error banner: a tinted box with an error icon, the text and a close button
// that clears it. Hidden without a text.
class PaymentErrorBanner : public QWidget {
    Q_OBJECT
public:
    explicit PaymentErrorBanner(QWidget *parent = nullptr);
    void setMessage(const std::optional<QString> &message);
    QString message() const;
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void closeRequested();

private:
    QLabel *m_text = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace kelvra
