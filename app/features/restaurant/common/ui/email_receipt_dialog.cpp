#include "features/restaurant/common/ui/email_receipt_dialog.h"

#include "foundation/errors/exceptions.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcRestaurantReceiptEmail, "kelvra.restaurant.receipt_email")
}

EmailRestaurantReceiptDialog::EmailRestaurantReceiptDialog(QWidget *parent, SendAction sendAction,
                                                           std::optional<QString> initialAddress,
                                                           QString documentWord)
    : QDialog(parent)
    , m_sendAction(std::move(sendAction))
    , m_form(std::move(documentWord))
{
    setObjectName(u"emailRestaurantReceiptDialog"_s);
    setWindowTitle(m_form.title());
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    QLabel *title = plainLabel(m_form.title(), this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);
    QLabel *explanation = plainLabel(m_form.explanation(), this);
    explanation->setProperty("textStyle", u"bodyMedium"_s);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    QLabel *caption = plainLabel(u"Recipient email"_s, this);
    caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(caption);
    m_address = new QLineEdit(initialAddress.value_or(QString()), this);
    m_address->setObjectName(u"recipientEmail"_s);
    m_address->setMaxLength(255);
    m_address->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    layout->addWidget(m_address);
    m_fieldError = plainLabel(QString(), this);
    m_fieldError->setObjectName(u"recipientEmailError"_s);
    m_fieldError->setProperty("error", true);
    m_fieldError->setProperty("textStyle", u"bodySmall"_s);
    m_fieldError->hide();
    layout->addWidget(m_fieldError);
    m_failure = plainLabel(QString(), this);
    m_failure->setObjectName(u"sendFailure"_s);
    m_failure->setProperty("error", true);
    m_failure->setWordWrap(true);
    m_failure->hide();
    layout->addWidget(m_failure);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    m_send = makeButton(ButtonKind::filled, QString(), this);
    m_send->setObjectName(u"sendButton"_s);
    m_send->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &EmailRestaurantReceiptDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &EmailRestaurantReceiptDialog::send);
    connect(m_address, &QLineEdit::returnPressed, this, &EmailRestaurantReceiptDialog::send);
    refresh();
}

EmailRestaurantReceiptDialog::~EmailRestaurantReceiptDialog() = default;

void EmailRestaurantReceiptDialog::send()
{
    if (m_form.sending())
        return;
    // Checked only on send, never while typing.
    const std::optional<QString> invalid =
        EmailRestaurantReceiptForm::validateAddress(m_address->text());
    m_fieldError->setText(invalid.value_or(QString()));
    m_fieldError->setVisible(invalid.has_value());
    if (invalid)
        return;
    const QString address = m_form.begin(m_address->text());
    refresh();
    m_tasks.start(runSend(address), u"[Restaurant] email receipt"_s);
}

QCoro::Task<> EmailRestaurantReceiptDialog::runSend(QString address)
{
    const TaskScope::Token open = m_tasks.token();
    std::exception_ptr failure;
    try {
        // A send action that refuses before starting its task counts as a failed send.
        auto sending = m_sendAction(address);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (open) {
            m_form.ended();
            accept();
        }
        co_return;
    }
    qCWarning(lcRestaurantReceiptEmail).noquote()
        << "Emailing restaurant receipt failed:" << describe(failure);
    if (!open)
        co_return;
    m_form.failed(m_form.failureText(failure));
    m_form.ended();
    refresh();
}

void EmailRestaurantReceiptDialog::reject()
{
    if (m_form.sending())
        return;
    QDialog::reject();
}

void EmailRestaurantReceiptDialog::refresh()
{
    const bool sending = m_form.sending();
    m_address->setEnabled(!sending);
    m_cancel->setEnabled(!sending);
    m_send->setEnabled(!sending);
    m_send->setText(m_form.sendLabel());
    m_failure->setText(m_form.failure().value_or(QString()));
    m_failure->setVisible(m_form.failure().has_value());
}

QCoro::Task<bool>
showEmailRestaurantReceiptDialog(QWidget *parent,
                                 EmailRestaurantReceiptDialog::SendAction sendAction,
                                 std::optional<QString> initialAddress, QString documentWord)
{
    QPointer<EmailRestaurantReceiptDialog> dialog = new EmailRestaurantReceiptDialog(
        parent, std::move(sendAction), std::move(initialAddress), std::move(documentWord));
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_email_receipt_dialog.cpp"
