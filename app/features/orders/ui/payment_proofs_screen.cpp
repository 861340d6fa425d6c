#include "features/orders/ui/payment_proofs_screen.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/payment_proof_repository.h"
#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/refund_form.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "features/orders/ui/order_sheet_shell.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/external_url_opener.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/payment_proof_provider.h"
#include "session/session_context.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

SnackBarOptions proofSnack(SnackBarTone tone)
{
    SnackBarOptions options;
    options.tone = tone;
    return options;
}

constexpr int kProofReasonLimit = 500;
constexpr qint64 kProofDateRangeSeconds = 31536000; // 365 days
const QStringList kProofFileExtensions{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"pdf"_s};

QLabel *proofBold(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// Names `dialog`, makes it delete itself when closed and heads it with `title`; its column.
QVBoxLayout *proofDialogColumn(QDialog *dialog, const QString &objectName, const QString &title)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    QLabel *heading = proofBold(title, dialog);
    heading->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(heading);
    return layout;
}

// A small rounded chip: white-on-tint text in `color`.
QLabel *proofChip(const QString &text, const QColor &color, QWidget *parent)
{
    QLabel *chip = plainLabel(text, parent);
    chip->setObjectName(u"proofChip"_s);
    chip->setStyleSheet(
        u"QLabel#proofChip { color: %1; background: %2; border-radius: 8px; padding: 2px 8px; }"_s
            .arg(color.name(), orderSheetTint(color, 40).name(QColor::HexArgb)));
    return chip;
}

// The grey label in a fixed column, the value on the rest of the line.
QWidget *proofRow(const QString &label, const QString &value, QWidget *parent,
                  const QColor &valueColor = QColor())
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"proofRow"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *name = orderSheetText(label, u"bodyMedium"_s, true, row);
    name->setFixedWidth(110);
    QLabel *shown = plainLabel(value, row);
    shown->setWordWrap(true);
    if (valueColor.isValid())
        shown->setStyleSheet(u"color: %1;"_s.arg(valueColor.name()));
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(shown, 1);
    return row;
}

QColor proofStatusColor(const PaymentProofModel &proof)
{
    if (proof.isApproved())
        return kOrderSheetGreen;
    if (proof.isRejected())
        return appliedTheme().colors().error;
    const ColorScheme &colors = appliedTheme().colors();
    return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
}

bool proofIsPending(const PaymentProofModel &proof)
{
    return proof.verificationStatus() == u"pending"_s;
}

// The calls as plain coroutines over copies: each holds what it needs until it ends.
QCoro::Task<> proofApproveCall(std::shared_ptr<PaymentProofRepository> repository, bool markPaid,
                               QString orderId, QString proofId, QString key)
{
    co_await repository->approve(markPaid, std::move(orderId), std::move(proofId), std::move(key));
}

QCoro::Task<> proofRejectCall(std::shared_ptr<PaymentProofRepository> repository, QString orderId,
                              QString proofId, QString reason)
{
    co_await repository->reject(std::move(orderId), std::move(proofId), std::move(reason));
}

QCoro::Task<> proofDeleteCall(std::shared_ptr<PaymentProofRepository> repository, QString orderId,
                              QString proofId)
{
    co_await repository->remove(std::move(orderId), std::move(proofId));
}

} // namespace

// ---- card --------------------------------------------------------------------------------

PaymentProofCard::PaymentProofCard(const PaymentProofModel &proof, bool canReview, bool busy,
                                   QWidget *parent)
    : QFrame(parent)
    , m_id(proof.id())
{
    setObjectName(u"paymentProofCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    const LineIcon kind = proof.isImage() ? LineIcon::photoLibrary
                          : proof.isPdf() ? LineIcon::longReceipt
                                          : LineIcon::uploadFile;
    auto *mark = new QLabel(this);
    mark->setPixmap(lineIconPixmap(kind, colors.primary, 22, devicePixelRatioF()));
    header->addWidget(mark);
    const QString name = proof.originalName() && !proof.originalName()->isEmpty()
                             ? *proof.originalName()
                             : u"Receipt"_s;
    QLabel *title = proofBold(name, this);
    title->setObjectName(u"proofName"_s);
    title->setToolTip(name);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    m_status = proofChip(proof.verificationStatus().toUpper(), proofStatusColor(proof), this);
    header->addWidget(m_status);
    layout->addLayout(header);

    if (proof.transferReference())
        layout->addWidget(proofRow(u"Reference"_s, *proof.transferReference(), this));
    if (proof.bankAccountTo())
        layout->addWidget(proofRow(u"To Account"_s, *proof.bankAccountTo(), this));
    if (proof.amountCents())
        layout->addWidget(proofRow(u"Amount"_s, formatAmountCents(*proof.amountCents()), this));
    if (proof.transferDate())
        layout->addWidget(proofRow(u"Transfer Date"_s, proofDateText(*proof.transferDate()), this));
    if (proof.notes() && !proof.notes()->isEmpty())
        layout->addWidget(proofRow(u"Notes"_s, *proof.notes(), this));
    if (proof.rejectionReason())
        layout->addWidget(proofRow(u"Rejection"_s, *proof.rejectionReason(), this, colors.error));

    auto *buttons = new QWidget(this);
    auto *flow = new OrderFlowLayout(buttons, 8);
    if (proof.fileUrl()) {
        m_view = makeButton(ButtonKind::text, lineIcon(LineIcon::eye, colors.primary), u"View"_s,
                            buttons);
        m_view->setObjectName(u"proofView"_s);
        flow->addWidget(m_view);
        connect(m_view, &QPushButton::clicked, this, &PaymentProofCard::viewRequested);
    }
    if (canReview && proofIsPending(proof)) {
        m_approve = makeButton(ButtonKind::filled, u"Approve"_s, buttons);
        m_approve->setObjectName(u"proofApprove"_s);
        m_reject = makeButton(ButtonKind::outlined, u"Reject"_s, buttons);
        m_reject->setObjectName(u"proofReject"_s);
        m_reject->setStyleSheet(
            u"QPushButton { color: %1; border-color: %1; }"_s.arg(colors.error.name()));
        m_delete = makeButton(ButtonKind::text, u"Delete"_s, buttons);
        m_delete->setObjectName(u"proofDelete"_s);
        m_delete->setStyleSheet(u"QPushButton { color: %1; }"_s.arg(colors.error.name()));
        for (QPushButton *button : {m_approve, m_reject, m_delete}) {
            button->setEnabled(!busy);
            flow->addWidget(button);
        }
        connect(m_approve, &QPushButton::clicked, this, &PaymentProofCard::approveRequested);
        connect(m_reject, &QPushButton::clicked, this, &PaymentProofCard::rejectRequested);
        connect(m_delete, &QPushButton::clicked, this, &PaymentProofCard::deleteRequested);
    }
    if (flow->count() > 0)
        layout->addWidget(buttons);
    else
        buttons->hide();
}

// ---- upload dialog -----------------------------------------------------------------------

UploadProofDialog::UploadProofDialog(QDateTime now, QWidget *parent)
    : QDialog(parent)
    , m_now(std::move(now))
{
    setObjectName(u"uploadProofDialog"_s);
    setWindowTitle(u"Upload Payment Proof"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    QLabel *heading = proofBold(u"Upload Payment Proof"_s, this);
    heading->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(heading);

    m_fileButton = makeButton(ButtonKind::outlined, lineIcon(LineIcon::uploadFile, colors.primary),
                              QString(), this);
    m_fileButton->setObjectName(u"proofFileButton"_s);
    connect(m_fileButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickFile(), u"[Orders] proof file"_s); });
    layout->addWidget(m_fileButton);

    const auto field = [this, layout](const QString &label, const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(label);
        edit->setAccessibleName(label);
        layout->addWidget(edit);
        return edit;
    };
    m_reference = field(u"Transfer reference"_s, u"proofReference"_s);
    m_bankAccount = field(u"Bank account (to)"_s, u"proofBankAccount"_s);
    m_amount = field(u"Amount"_s, u"proofAmount"_s);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *dateRow = new QHBoxLayout;
    auto *calendar = new QLabel(this);
    calendar->setPixmap(
        lineIconPixmap(LineIcon::dateRange, colors.onSurface, 20, devicePixelRatioF()));
    dateRow->addWidget(calendar);
    m_dateLabel = plainLabel(QString(), this);
    m_dateLabel->setObjectName(u"proofDateLabel"_s);
    dateRow->addWidget(m_dateLabel, 1);
    m_pickDate = makeButton(ButtonKind::text, u"Pick"_s, this);
    m_pickDate->setObjectName(u"proofPickDate"_s);
    connect(m_pickDate, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickDate(), u"[Orders] proof date"_s); });
    dateRow->addWidget(m_pickDate);
    layout->addLayout(dateRow);

    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(u"proofNotes"_s);
    m_notes->setPlaceholderText(u"Notes"_s);
    m_notes->setAccessibleName(u"Notes"_s);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    layout->addWidget(m_notes);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, layout, u"Upload"_s, u"proofUploadConfirm"_s);
    m_upload = buttons.confirm;
    connect(m_upload, &QPushButton::clicked, this, &QDialog::accept);
    refresh();
}

void UploadProofDialog::refresh()
{
    m_fileButton->setText(m_filePath ? m_fileName : u"Choose receipt (jpg/png/pdf)"_s);
    m_dateLabel->setText(m_transferDate ? m_transferDate->toString(Qt::ISODate)
                                        : u"Transfer date"_s);
    m_upload->setEnabled(m_filePath.has_value());
}

QCoro::Task<> UploadProofDialog::pickFile()
{
    QPointer<UploadProofDialog> self(this);
    auto picking = filePicker().pickFile(this, u"Choose receipt"_s, kProofFileExtensions);
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_filePath = picked->path;
    m_fileName = picked->name;
    refresh();
}

QCoro::Task<> UploadProofDialog::pickDate()
{
    QPointer<UploadProofDialog> self(this);
    const QDate last = m_now.date();
    const QDate first = m_now.addSecs(-kProofDateRangeSeconds).date();
    auto picking = filePicker().pickDate(this, m_transferDate.value_or(last), first, last);
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked || *picked < first || *picked > last)
        co_return;
    m_transferDate = *picked;
    refresh();
}

PaymentProofUploadForm UploadProofDialog::result() const
{
    return PaymentProofUploadForm{m_filePath.value_or(QString()),
                                  m_fileName,
                                  m_reference->text(),
                                  m_bankAccount->text(),
                                  m_amount->text(),
                                  m_notes->toPlainText(),
                                  m_transferDate};
}

// ---- screen ------------------------------------------------------------------------------

PaymentProofsScreen::PaymentProofsScreen(ProviderContainer &container, QString orderId,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_orderId(std::move(orderId))
{
    setObjectName(u"paymentProofsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new OrderSheetShell(this);
    layout->addWidget(m_shell);
    connect(m_shell, &OrderSheetShell::closeRequested, this, [this] {
        if (m_close)
            m_close();
    });
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"proofsRefresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    m_refresh->setToolTip(u"Refresh"_s);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_container.invalidate(paymentProofsProvider(m_orderId));
        m_container.invalidate(proofOrderProvider(m_orderId));
    });
    m_shell->addHeaderAction(m_refresh);

    m_upload = makeButton(ButtonKind::filled, lineIcon(LineIcon::cloudUpload, colors.onPrimary),
                          u"Upload"_s, this);
    m_upload->setObjectName(u"proofsUpload"_s);
    connect(m_upload, &QPushButton::clicked, this,
            [this] { m_tasks.start(uploadProof(), u"[Orders] proof upload"_s); });

    m_currency = orderSheetCurrency(container.read(sessionContextProvider));
    m_proofs =
        container.listen(paymentProofsProvider(m_orderId),
                         [this](const AsyncValue<QList<PaymentProofModel>> *,
                                const AsyncValue<QList<PaymentProofModel>> &) { rebuild(); });
    m_order =
        container.listen(proofOrderProvider(m_orderId),
                         [this](const AsyncValue<std::optional<OrderModel>> *,
                                const AsyncValue<std::optional<OrderModel>> &) { rebuild(); });
    m_auth = container.listen(sessionContextProvider,
                              [this](const AuthState *, const AuthState &) { rebuild(); });
    rebuild();
}

PaymentProofsScreen::~PaymentProofsScreen()
{
    m_tasks.end();
    m_proofs.close();
    m_order.close();
    m_auth.close();
}

QList<PaymentProofCard *> PaymentProofsScreen::cards() const
{
    return m_shell->body() ? m_shell->body()->findChildren<PaymentProofCard *>()
                           : QList<PaymentProofCard *>();
}

QWidget *PaymentProofsScreen::summaryCard() const
{
    return m_shell->body() ? m_shell->body()->findChild<QWidget *>(u"proofOrderSummary"_s)
                           : nullptr;
}

void PaymentProofsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeUpload();
}

void PaymentProofsScreen::placeUpload()
{
    m_upload->adjustSize();
    m_upload->move(width() - m_upload->width() - 16, height() - m_upload->height() - 16);
    m_upload->raise();
}

void PaymentProofsScreen::rebuild()
{
    const PaymentProofPerms perms =
        resolvePaymentProofPerms(m_container.read(sessionContextProvider));
    m_upload->setVisible(perms.canUpload);
    m_upload->setEnabled(!m_uploading);
    const AsyncValue<std::optional<OrderModel>> order =
        m_container.read(proofOrderProvider(m_orderId));
    const std::optional<OrderModel> *loaded = order.valueOrNull();
    m_shell->setTitle(loaded && loaded->has_value()
                          ? u"Payment proofs \u00b7 "_s + (*loaded)->displayOrderNumber()
                          : u"Payment proofs"_s);
    m_shell->setBody(buildBody());
    placeUpload();
}

QWidget *PaymentProofsScreen::buildSummary(const OrderModel &order)
{
    auto *card = new OrderSheetCard;
    card->setObjectName(u"proofOrderSummary"_s);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *mark = new QLabel(card);
    mark->setPixmap(lineIconPixmap(LineIcon::longReceipt, appliedTheme().colors().onSurface, 20,
                                   card->devicePixelRatioF()));
    header->addWidget(mark);
    header->addWidget(proofBold(u"Order "_s + order.displayOrderNumber(), card), 1);
    header->addWidget(
        proofChip(order.financialStatus().toUpper(), appliedTheme().colors().primary, card));
    card->entries()->addLayout(header);
    card->entries()->addWidget(proofRow(u"Customer"_s, refundCustomerText(order), card));
    // The order's own currency; the store's when the order names none.
    const QString currency =
        order.currency() && !order.currency()->isEmpty() ? *order.currency() : m_currency;
    card->entries()->addWidget(
        proofRow(u"Total"_s, currency + u' ' + order.totalPrice().amountText(), card));
    return card;
}

QWidget *PaymentProofsScreen::buildBody()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *body = new QWidget;
    body->setObjectName(u"paymentProofsBody"_s);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 8, 16, 88); // room under the floating button
    layout->setSpacing(12);
    const AsyncValue<QList<PaymentProofModel>> proofs =
        m_container.read(paymentProofsProvider(m_orderId));
    if (!proofs.hasValue() && proofs.isLoading()) {
        layout->addStretch(1);
        layout->addWidget(new ProgressRing(32, 3.0, QColor(), body), 0, Qt::AlignCenter);
        layout->addStretch(1);
        return body;
    }
    if (proofs.hasError() && !proofs.isLoading()) {
        layout->addStretch(1);
        auto *mark = new QLabel(body);
        mark->setPixmap(
            lineIconPixmap(LineIcon::error, colors.error, 48, body->devicePixelRatioF()));
        layout->addWidget(mark, 0, Qt::AlignHCenter);
        QLabel *text = plainLabel(describe(proofs.error()), body);
        text->setObjectName(u"proofsErrorText"_s);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
        QPushButton *retry = makeButton(ButtonKind::filled, u"Retry"_s, body);
        retry->setObjectName(u"proofsRetry"_s);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_container.invalidate(paymentProofsProvider(m_orderId)); });
        layout->addWidget(retry, 0, Qt::AlignHCenter);
        layout->addStretch(2);
        return body;
    }
    const AsyncValue<std::optional<OrderModel>> order =
        m_container.read(proofOrderProvider(m_orderId));
    if (const std::optional<OrderModel> *loaded = order.valueOrNull(); loaded && *loaded) {
        QWidget *summary = buildSummary(**loaded);
        summary->setParent(body);
        layout->addWidget(summary);
    }
    const QList<PaymentProofModel> list =
        proofs.hasValue() ? proofs.value() : QList<PaymentProofModel>();
    if (list.isEmpty()) {
        auto *empty = new QWidget(body);
        empty->setObjectName(u"proofsEmpty"_s);
        auto *emptyLayout = new QVBoxLayout(empty);
        emptyLayout->setContentsMargins(0, 32, 0, 0);
        auto *mark = new QLabel(empty);
        mark->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.onSurfaceVariant, 48,
                                       empty->devicePixelRatioF()));
        emptyLayout->addWidget(mark, 0, Qt::AlignHCenter);
        QLabel *title = proofBold(u"No payment proofs yet"_s, empty);
        title->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(title);
        QLabel *hint = orderSheetText(u"Tap Upload to attach a bank transfer receipt."_s,
                                      u"bodyMedium"_s, true, empty);
        hint->setAlignment(Qt::AlignCenter);
        emptyLayout->addWidget(hint);
        layout->addWidget(empty);
    }
    const bool canReview =
        resolvePaymentProofPerms(m_container.read(sessionContextProvider)).canReview;
    for (const PaymentProofModel &proof : list) {
        auto *card = new PaymentProofCard(proof, canReview, m_busy.contains(proof.id()), body);
        const QString id = proof.id();
        connect(card, &PaymentProofCard::viewRequested, this,
                [this, id] { m_tasks.start(viewProof(id), u"[Orders] proof view"_s); });
        connect(card, &PaymentProofCard::approveRequested, this,
                [this, id] { m_tasks.start(approveProof(id), u"[Orders] proof approve"_s); });
        connect(card, &PaymentProofCard::rejectRequested, this,
                [this, id] { m_tasks.start(rejectProof(id), u"[Orders] proof reject"_s); });
        connect(card, &PaymentProofCard::deleteRequested, this,
                [this, id] { m_tasks.start(deleteProof(id), u"[Orders] proof delete"_s); });
        layout->addWidget(card);
    }
    layout->addStretch(1);
    return body;
}

std::optional<PaymentProofModel> PaymentProofsScreen::proof(const QString &proofId) const
{
    const AsyncValue<QList<PaymentProofModel>> proofs =
        m_container.read(paymentProofsProvider(m_orderId));
    if (proofs.hasValue()) {
        for (const PaymentProofModel &candidate : proofs.value()) {
            if (candidate.id() == proofId)
                return candidate;
        }
    }
    return std::nullopt;
}

void PaymentProofsScreen::reloadProofs()
{
    m_container.invalidate(paymentProofsProvider(m_orderId));
}

QCoro::Task<> PaymentProofsScreen::viewProof(QString proofId)
{
    const std::optional<PaymentProofModel> found = proof(proofId);
    if (!found || !found->fileUrl())
        co_return;
    const std::optional<QUrl> url = openableProofUrl(found->fileUrl());
    if (!url) {
        SnackBar::show(this, QString::fromLatin1(kProofLinkRefusedText),
                       proofSnack(SnackBarTone::error));
        co_return;
    }
    if (const ExternalUrlOpener open = m_container.read(externalUrlOpenerProvider))
        open(*url);
}

QCoro::Task<bool> PaymentProofsScreen::runOnProof(QString proofId, QString failureLabel,
                                                  QString success, QCoro::Task<> call)
{
    QPointer<PaymentProofsScreen> self(this);
    m_busy.insert(proofId);
    rebuild();
    std::exception_ptr failure;
    try {
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    m_busy.remove(proofId);
    if (failure) {
        rebuild();
        SnackBar::show(this, failureLabel + u" failed: "_s + describe(failure),
                       proofSnack(SnackBarTone::error));
        co_return false;
    }
    reloadProofs();
    SnackBar::show(this, success);
    co_return true;
}

QCoro::Task<> PaymentProofsScreen::approveProof(QString proofId)
{
    if (m_busy.contains(proofId))
        co_return;
    QPointer<PaymentProofsScreen> self(this);
    auto *dialog = new QDialog(this);
    QVBoxLayout *layout =
        proofDialogColumn(dialog, u"approveProofDialog"_s, u"Approve payment proof"_s);
    QLabel *text =
        plainLabel(u"Approve this proof and (optionally) mark the order as paid?"_s, dialog);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *markPaid = new QCheckBox(u"Mark order as paid"_s, dialog);
    markPaid->setObjectName(u"proofMarkPaid"_s);
    markPaid->setChecked(true);
    layout->addWidget(markPaid);
    const OrderDialogButtons buttons =
        addOrderDialogButtons(dialog, layout, u"Approve"_s, u"proofApproveConfirm"_s);
    bool marked = true;
    connect(buttons.confirm, &QPushButton::clicked, dialog, [dialog, markPaid, &marked] {
        marked = markPaid->isChecked();
        dialog->accept();
    });
    const int answer = co_await showModal(dialog);
    if (!self || answer != QDialog::Accepted)
        co_return;
    const std::shared_ptr<PaymentProofRepository> repository =
        m_container.read(paymentProofRepositoryProvider);
    const QString orderId = m_orderId;
    // Approving may mark the order paid: one key for this approval, so a resend is one.
    const QString key = newIdempotencyKey();
    if (m_busy.contains(proofId))
        co_return;
    const bool approved =
        co_await runOnProof(proofId, u"Approve"_s, u"Approved"_s,
                            proofApproveCall(repository, marked, orderId, proofId, key));
    // The server marked the order paid: the summary must not go on calling it pending.
    if (self && approved && marked)
        m_container.invalidate(proofOrderProvider(orderId));
}

QCoro::Task<> PaymentProofsScreen::rejectProof(QString proofId)
{
    if (m_busy.contains(proofId))
        co_return;
    QPointer<PaymentProofsScreen> self(this);
    auto *dialog = new QDialog(this);
    QVBoxLayout *layout =
        proofDialogColumn(dialog, u"rejectProofDialog"_s, u"Reject payment proof"_s);
    layout->addWidget(orderSheetText(u"Reason"_s, u"bodySmall"_s, true, dialog));
    auto *reason = new QLineEdit(dialog);
    reason->setObjectName(u"proofRejectReason"_s);
    reason->setAccessibleName(u"Reason"_s);
    reason->setPlaceholderText(u"Why is this proof being rejected?"_s);
    reason->setMaxLength(kProofReasonLimit);
    layout->addWidget(reason);
    QLabel *counter =
        orderSheetText(u"0/%1"_s.arg(kProofReasonLimit), u"bodySmall"_s, true, dialog);
    counter->setAlignment(Qt::AlignRight);
    layout->addWidget(counter);
    connect(reason, &QLineEdit::textChanged, counter, [counter](const QString &typed) {
        counter->setText(u"%1/%2"_s.arg(typed.size()).arg(kProofReasonLimit));
    });
    const OrderDialogButtons buttons =
        addOrderDialogButtons(dialog, layout, u"Reject"_s, u"proofRejectConfirm"_s);
    QString typed;
    connect(buttons.confirm, &QPushButton::clicked, dialog, [dialog, reason, &typed] {
        typed = reason->text().trimmed();
        dialog->accept();
    });
    reason->setFocus();
    const int answer = co_await showModal(dialog);
    if (!self || answer != QDialog::Accepted || typed.isEmpty())
        co_return;
    const std::shared_ptr<PaymentProofRepository> repository =
        m_container.read(paymentProofRepositoryProvider);
    const QString orderId = m_orderId;
    if (m_busy.contains(proofId))
        co_return;
    co_await runOnProof(proofId, u"Reject"_s, u"Rejected"_s,
                        proofRejectCall(repository, orderId, proofId, typed));
}

QCoro::Task<> PaymentProofsScreen::deleteProof(QString proofId)
{
    if (m_busy.contains(proofId))
        co_return;
    QPointer<PaymentProofsScreen> self(this);
    const bool yes =
        co_await confirm(this, u"Delete payment proof?"_s, u"This action cannot be undone."_s,
                         u"Delete"_s, u"Cancel"_s, true);
    if (!self || !yes)
        co_return;
    const std::shared_ptr<PaymentProofRepository> repository =
        m_container.read(paymentProofRepositoryProvider);
    const QString orderId = m_orderId;
    if (m_busy.contains(proofId))
        co_return;
    co_await runOnProof(proofId, u"Delete"_s, u"Deleted"_s,
                        proofDeleteCall(repository, orderId, proofId));
}

QCoro::Task<> PaymentProofsScreen::uploadProof()
{
    if (m_uploading)
        co_return;
    QPointer<PaymentProofsScreen> self(this);
    auto *dialog = new UploadProofDialog(m_container.read(clockProvider)->now(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    std::optional<PaymentProofUploadForm> answer;
    connect(dialog, &QDialog::accepted, this, [dialog, &answer] { answer = dialog->result(); });
    co_await showModal(dialog);
    if (!self || !answer)
        co_return;
    const std::shared_ptr<PaymentProofRepository> repository =
        m_container.read(paymentProofRepositoryProvider);
    m_uploading = true;
    m_upload->setEnabled(false);
    std::exception_ptr failure;
    try {
        auto sending =
            repository->upload(m_orderId, paymentProofUploadFrom(*answer), newIdempotencyKey());
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_uploading = false;
    m_upload->setEnabled(true);
    if (failure) {
        SnackBar::show(this, u"Upload failed: "_s + describe(failure),
                       proofSnack(SnackBarTone::error));
        co_return;
    }
    reloadProofs();
    SnackBar::show(this, u"Payment proof uploaded"_s);
}

QCoro::Task<> showPaymentProofsSheet(QWidget *caller, ProviderContainer &container, QString orderId)
{
    auto *screen = new PaymentProofsScreen(container, std::move(orderId));
    QPointer<BottomSheet> sheet = openOrderScreenSheet(caller, screen, u"paymentProofsSheet"_s);
    screen->setCloseHandler([sheet] {
        if (sheet)
            sheet->reject();
    });
    co_await sheet->execAsync();
}

} // namespace kelvra

#include "moc_payment_proofs_screen.cpp"
