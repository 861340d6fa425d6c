#include "features/register/ui/pos_receipt_dialog.h"

#include "features/register/state/pos_receipt_actions.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "services/connectivity_service.h"
#include "ui_common/buttons.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *posReceiptDialogNote(const QString &text, QWidget *parent, const QString &name)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(name);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

} // namespace

PosReceiptDialog::PosReceiptDialog(QWidget *parent, ProviderContainer &container,
                                   PosReceiptDialogArgs args)
    : QDialog(parent)
    , m_container(container)
    , m_model(std::move(args))
{
    setObjectName(u"posReceiptDialog"_s);
    setWindowTitle(m_model.title());
    setFixedWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    m_title = plainLabel(m_model.title(), this);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(m_title);

    if (m_model.isSms()) {
        m_phoneRow = new QWidget(this);
        auto *phoneLayout = new QVBoxLayout(m_phoneRow);
        phoneLayout->setContentsMargins(0, 0, 0, 0);
        phoneLayout->setSpacing(4);
        QLabel *caption = plainLabel(u"Phone Number"_s, m_phoneRow);
        caption->setProperty("textStyle", u"labelMedium"_s);
        phoneLayout->addWidget(caption);
        auto *line = new QHBoxLayout;
        line->setSpacing(8);
        m_countryButton = new QToolButton(m_phoneRow);
        m_countryButton->setObjectName(u"countryButton"_s);
        m_countryButton->setFixedWidth(112);
        line->addWidget(m_countryButton);
        m_phone = new QLineEdit(m_phoneRow);
        m_phone->setObjectName(u"phoneField"_s);
        m_phone->setPlaceholderText(u"Enter your phone number"_s);
        m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        line->addWidget(m_phone, 1);
        m_countryButton->setMinimumHeight(m_phone->sizeHint().height());
        phoneLayout->addLayout(line);
        m_phoneError = new QLabel(m_phoneRow);
        m_phoneError->setObjectName(u"phoneFieldError"_s);
        m_phoneError->setProperty("error", true);
        m_phoneError->setProperty("textStyle", u"bodySmall"_s);
        m_phoneError->setTextFormat(Qt::PlainText);
        phoneLayout->addWidget(m_phoneError);
        layout->addWidget(m_phoneRow);
        connect(m_countryButton, &QToolButton::clicked, this,
                &PosReceiptDialog::openCountryChooser);
        connect(m_phone, &QLineEdit::textEdited, this, [this](const QString &text) {
            m_model.setNationalNumber(text);
            refresh();
        });
        connect(m_phone, &QLineEdit::returnPressed, this, &PosReceiptDialog::send);
    } else {
        QLabel *caption = plainLabel(u"Email address"_s, this);
        caption->setProperty("textStyle", u"labelMedium"_s);
        layout->addWidget(caption);
        m_email = new QLineEdit(this);
        m_email->setObjectName(u"emailField"_s);
        m_email->setPlaceholderText(u"Email address"_s);
        m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        layout->addWidget(m_email);
        connect(m_email, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_model.setRecipient(text); });
        connect(m_email, &QLineEdit::returnPressed, this, &PosReceiptDialog::send);
    }

    m_note = posReceiptDialogNote(u"Sends only the selected receipt channel. This does not "
                                  u"subscribe the customer to marketing."_s,
                                  this, u"channelNote"_s);
    layout->addWidget(m_note);
    m_waiting = posReceiptDialogNote(u"Digital delivery will wait until the sale synchronizes "
                                     u"and the register is online."_s,
                                     this, u"waitingNote"_s);
    layout->addWidget(m_waiting);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"progress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(4);
    layout->addWidget(m_progress);
    m_submitted = posReceiptDialogNote(u"This receipt request has already been submitted."_s, this,
                                       u"submittedNote"_s);
    layout->addWidget(m_submitted);
    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"errorText"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::text, QString(), this);
    m_close->setObjectName(u"closeButton"_s);
    m_close->setAutoDefault(false);
    m_send = makeButton(ButtonKind::filled, QString(), this);
    m_send->setObjectName(u"sendButton"_s);
    m_send->setAutoDefault(false);
    buttons->addWidget(m_close);
    buttons->addWidget(m_send);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &PosReceiptDialog::reject);
    connect(m_send, &QPushButton::clicked, this, &PosReceiptDialog::send);

    m_online = m_container.read(isOnlineProvider);
    m_onlineSubscription = m_container.listen(isOnlineProvider, [this](const bool *, bool online) {
        m_online = online;
        refresh();
    });
    refresh();
    if (m_email)
        m_email->setFocus();
    m_tasks.start(load(), u"[Receipt] saved request"_s);
}

PosReceiptDialog::~PosReceiptDialog() = default;

QStringList PosReceiptDialog::shownNotes() const
{
    QStringList texts;
    for (const QLabel *label : {m_note, m_waiting, m_submitted, m_error}) {
        if (!label->isHidden() && !label->text().isEmpty())
            texts.append(label->text());
    }
    return texts;
}

QCoro::Task<> PosReceiptDialog::load()
{
    const TaskScope::Token open = m_tasks.token();
    std::optional<Json> saved;
    std::optional<QString> failure;
    try {
        auto reading = savedPosReceiptRequest(m_container, m_model.args().requestKey);
        saved = co_await std::move(reading);
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!open)
        co_return;
    if (failure)
        m_model.loadFailed(*failure);
    else
        m_model.loaded(saved);
    refresh();
}

void PosReceiptDialog::send()
{
    const std::optional<QString> recipient = m_model.beginSend();
    refresh();
    if (recipient)
        m_tasks.start(runSend(*recipient), u"[Receipt] send"_s);
}

QCoro::Task<> PosReceiptDialog::runSend(QString recipient)
{
    const TaskScope::Token open = m_tasks.token();
    const PosReceiptDialogArgs &args = m_model.args();
    std::optional<PosReceiptResult> result;
    QString failure;
    try {
        // The service of the context signed in now; the online state as it is now.
        auto requesting = requestPosReceipt(m_container, args.channel, args.offline, args.orderId,
                                            recipient, args.requestKey);
        result = co_await std::move(requesting);
    } catch (...) {
        failure = userMessage(std::current_exception());
    }
    if (!open)
        co_return;
    m_model.sendEnded();
    if (result) {
        m_resultMessage = PosReceiptDialogModel::resultMessage(*result);
        accept();
        co_return;
    }
    m_model.sendFailed(recipient, failure);
    refresh();
}

void PosReceiptDialog::reject()
{
    if (m_model.sending())
        return;
    QDialog::reject();
}

void PosReceiptDialog::openCountryChooser()
{
    auto *sheet = new CountryChooserSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &CountryChooserSheet::chosen, this, [this](const PhoneCountry &country) {
        m_model.setCountry(country);
        refresh();
    });
    sheet->open();
}

void PosReceiptDialog::refresh()
{
    const bool sending = m_model.sending();
    const bool locked = m_model.locked();
    const bool loading = m_model.loading();
    if (m_email) {
        if (m_email->text() != m_model.recipient())
            m_email->setText(m_model.recipient());
        m_email->setEnabled(!sending && !locked && !loading);
    }
    if (m_phoneRow) {
        // The phone field appears once the saved request is known.
        m_phoneRow->setVisible(!loading);
        const PhoneCountry &country = m_model.country();
        m_countryButton->setText(country.flag + u" +"_s + country.callingCode);
        if (m_phone->text() != m_model.nationalNumber())
            m_phone->setText(m_model.nationalNumber());
        m_phone->setEnabled(!sending && !locked);
        m_countryButton->setEnabled(!sending && !locked);
        const QString fieldError = m_model.phoneFieldError();
        m_phoneError->setText(fieldError);
        m_phoneError->setVisible(!fieldError.isEmpty());
    }
    m_waiting->setVisible(m_model.showsWaitingNote(m_online));
    m_progress->setVisible(sending || loading);
    m_submitted->setVisible(m_model.submitted());
    m_error->setText(m_model.error().value_or(QString()));
    m_error->setVisible(m_model.error().has_value());
    m_close->setText(m_model.closeLabel());
    m_close->setEnabled(!sending);
    m_send->setText(m_model.sendLabel());
    m_send->setVisible(!m_model.submitted());
    m_send->setEnabled(!sending && !loading);
    adjustSize();
}

namespace {

QCoro::Task<> showReceiptDialog(QWidget *parent, ProviderContainer &container,
                                PosReceiptDialogArgs args)
{
    QPointer<QWidget> anchor = parent;
    QPointer<PosReceiptDialog> dialog = new PosReceiptDialog(parent, container, std::move(args));
    auto showing = showModal(dialog);
    co_await std::move(showing);
    if (!dialog)
        co_return;
    const std::optional<QString> message = dialog->resultMessage();
    dialog->deleteLater();
    if (message && anchor)
        SnackBar::show(anchor, *message);
}

const PosReceiptDialogRegistration kPosReceiptDialogRegistration(showReceiptDialog);

} // namespace

} // namespace kelvra

#include "moc_pos_receipt_dialog.cpp"
