#include "features/register/ui/payment_proof_upload_sheet.h"

#include "data/repositories/payment_proof_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/payment_proof_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QUuid>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

namespace kelvra {

namespace {

const QStringList kPaymentProofImageTypes{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                          QStringLiteral("png"), QStringLiteral("webp")};

QPushButton *paymentProofSourceTile(LineIcon icon, const QString &caption, QWidget *parent)
{
    auto *tile = makeButton(ButtonKind::outlined, QString(), parent);
    tile->setAutoDefault(false);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(8, 12, 8, 12);
    auto *glyph = new QLabel(tile);
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    glyph->setPixmap(lineIconPixmap(icon, appliedTheme().colors().primary, 28));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    auto *label = plainLabel(caption, tile);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    tile->setMinimumHeight(column->sizeHint().height() + 24);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    tile->setAccessibleName(caption);
    return tile;
}

QLineEdit *paymentProofField(const QString &objectName, const QString &label, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    return field;
}

// The label above its field.
QVBoxLayout *paymentProofColumn(const QString &label, QWidget *field, QWidget *parent)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(plainLabel(label, parent));
    column->addWidget(field);
    return column;
}

std::optional<QString> paymentProofText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

PaymentProofUploadSheet::PaymentProofUploadSheet(QWidget *parent, ProviderContainer &container,
                                                 std::optional<double> suggestedAmount,
                                                 QString orderId)
    : BottomSheet(parent)
    , m_container(container)
    , m_orderId(std::move(orderId))
    , m_requestId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("paymentProofUploadSheet"));
    setWindowTitle(QStringLiteral("Upload Payment Proof"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    auto *glyph = new QLabel(content);
    glyph->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.primary, 24));
    titleRow->addWidget(glyph);
    auto *title = plainLabel(QStringLiteral("Upload Payment Proof"), content);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto *sources = new QHBoxLayout;
    m_gallery = paymentProofSourceTile(LineIcon::photoLibrary, QStringLiteral("Gallery"), content);
    m_gallery->setObjectName(QStringLiteral("proofGallery"));
    m_fileButton = paymentProofSourceTile(LineIcon::uploadFile, QStringLiteral("File"), content);
    m_fileButton->setObjectName(QStringLiteral("proofFile"));
    sources->addWidget(m_gallery, 1);
    sources->addWidget(m_fileButton, 1);
    layout->addLayout(sources);

    m_fileBox = new QWidget(content);
    m_fileBox->setObjectName(QStringLiteral("proofChosenFile"));
    m_fileBox->setProperty("card", true);
    auto *fileRow = new QHBoxLayout(m_fileBox);
    fileRow->setContentsMargins(12, 8, 12, 8);
    auto *check = new QLabel(m_fileBox);
    check->setPixmap(lineIconPixmap(LineIcon::checkCircle, material::green700(), 20));
    fileRow->addWidget(check);
    m_fileLabel = plainLabel(QString(), m_fileBox);
    m_fileLabel->setObjectName(QStringLiteral("proofFileName"));
    m_fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileRow->addWidget(m_fileLabel, 1);
    m_fileBox->hide();
    layout->addWidget(m_fileBox);

    m_reference = paymentProofField(QStringLiteral("proofReference"),
                                    QStringLiteral("Transfer reference"), content);
    layout->addLayout(
        paymentProofColumn(QStringLiteral("Transfer reference"), m_reference, content));
    m_bankAccount = paymentProofField(QStringLiteral("proofBankAccount"),
                                      QStringLiteral("Bank account (to)"), content);
    layout->addLayout(
        paymentProofColumn(QStringLiteral("Bank account (to)"), m_bankAccount, content));
    m_amount = paymentProofField(QStringLiteral("proofAmount"), QStringLiteral("Amount"), content);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (suggestedAmount)
        m_amount->setText(QString::number(*suggestedAmount, 'f', 2));
    layout->addLayout(paymentProofColumn(QStringLiteral("Amount"), m_amount, content));

    auto *dateRow = new QHBoxLayout;
    auto *calendar = new QLabel(content);
    calendar->setPixmap(lineIconPixmap(LineIcon::dateRange, colors.onSurfaceVariant, 20));
    dateRow->addWidget(calendar);
    m_dateLabel = plainLabel(QStringLiteral("Transfer date"), content);
    m_dateLabel->setObjectName(QStringLiteral("proofDate"));
    dateRow->addWidget(m_dateLabel, 1);
    m_pickDate = makeButton(ButtonKind::text, QStringLiteral("Pick"), content);
    m_pickDate->setObjectName(QStringLiteral("proofPickDate"));
    m_pickDate->setAutoDefault(false);
    dateRow->addWidget(m_pickDate);
    layout->addLayout(dateRow);

    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(QStringLiteral("proofNotes"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 28);
    layout->addLayout(paymentProofColumn(QStringLiteral("Notes"), m_notes, content));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), content);
    m_cancel->setObjectName(QStringLiteral("proofCancel"));
    m_cancel->setAutoDefault(false);
    m_upload = makeButton(ButtonKind::filled, QStringLiteral("Upload"), content);
    m_upload->setObjectName(QStringLiteral("proofUpload"));
    m_upload->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_upload);
    layout->addLayout(buttons);
    setContent(content);

    connect(m_gallery, &QPushButton::clicked, this, [this] { pickGallery(); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] { pickFile(); });
    connect(m_pickDate, &QPushButton::clicked, this, [this] { pickDate(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_upload, &QPushButton::clicked, this, [this] { upload(); });
    refresh();
}

void PaymentProofUploadSheet::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_fileBox->setVisible(m_file.has_value());
    if (m_file) {
        QString text = m_file->name;
        if (m_file->size > 0)
            text += QStringLiteral("  ·  %1 KB").arg(double(m_file->size) / 1024.0, 0, 'f', 1);
        m_fileLabel->setText(text);
        m_fileLabel->setToolTip(m_file->name);
    }
    m_dateLabel->setText(m_transferDate ? m_transferDate->toString(Qt::ISODate)
                                        : QStringLiteral("Transfer date"));
    m_cancel->setEnabled(!m_uploading);
    m_upload->setEnabled(m_file.has_value() && !m_uploading);
    m_upload->setText(m_uploading ? QStringLiteral("Uploading…") : QStringLiteral("Upload"));
    m_upload->setIcon(m_uploading ? QIcon() : lineIcon(LineIcon::cloudUpload, colors.onPrimary));
}

QCoro::Task<void> PaymentProofUploadSheet::pick(const QString &title, const QStringList &extensions,
                                                bool gallery)
{
    QPointer<PaymentProofUploadSheet> self(this);
    std::optional<PickedFile> picked;
    try {
        picked = co_await filePicker().pickFile(this, title, extensions);
    } catch (const std::exception &failure) {
        if (self && gallery)
            SnackBar::show(
                self,
                QStringLiteral("Gallery unavailable: %1").arg(QString::fromUtf8(failure.what())),
                liftedSnackOptions(SnackBarTone::error, std::nullopt));
        co_return;
    }
    if (!self || !picked)
        co_return;
    // Refused from its size, before a byte is read.
    if (picked->size > kPaymentProofMaxBytes) {
        SnackBar::show(self,
                       QStringLiteral("This file is larger than 10 MB. Choose a smaller file."),
                       liftedSnackOptions(SnackBarTone::warning, std::nullopt));
        co_return;
    }
    m_file = std::move(picked);
    refresh();
}

QCoro::Task<void> PaymentProofUploadSheet::pickGallery()
{
    co_await pick(QStringLiteral("Images"), kPaymentProofImageTypes, true);
}

QCoro::Task<void> PaymentProofUploadSheet::pickFile()
{
    QStringList types = kPaymentProofImageTypes;
    types << QStringLiteral("pdf");
    co_await pick(QStringLiteral("Payment proof"), types, false);
}

QCoro::Task<void> PaymentProofUploadSheet::pickDate()
{
    QPointer<PaymentProofUploadSheet> self(this);
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    const QDate first = now.addSecs(-365LL * 24 * 3600).date();
    const QDate today = now.date();
    const std::optional<QDate> picked =
        co_await filePicker().pickDate(this, m_transferDate.value_or(today), first, today);
    if (!self || !picked || !picked->isValid())
        co_return;
    m_transferDate = std::clamp(*picked, first, today);
    refresh();
}

QCoro::Task<void> PaymentProofUploadSheet::upload()
{
    if (!m_file || m_file->name.isEmpty() || m_file->path.isEmpty() || m_uploading)
        co_return;
    QPointer<PaymentProofUploadSheet> self(this);
    QPointer<QWidget> beneath = parentWidget();
    m_uploading = true;
    refresh();
    PaymentProofUpload request;
    request.filePath = m_file->path;
    request.fileName = m_file->name;
    // To the cent as typed; anything else is no amount and is left out.
    if (const std::optional<qint64> cents =
            readTypedDecimal(m_amount->text(), typedMoneyRule()).scaled)
        request.amount = centsToDouble(*cents);
    request.bankAccountTo = paymentProofText(m_bankAccount->text());
    request.transferReference = paymentProofText(m_reference->text());
    request.notes = paymentProofText(m_notes->toPlainText());
    if (m_transferDate)
        request.transferDate = m_transferDate->startOfDay();
    std::optional<QString> failure;
    try {
        std::shared_ptr<PaymentProofRepository> repository =
            m_container.read(paymentProofRepositoryProvider);
        co_await repository->upload(m_orderId, std::move(request), m_requestId);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (failure) {
        m_uploading = false;
        refresh();
        SnackBar::show(self, QStringLiteral("Upload failed: %1").arg(*failure),
                       liftedSnackOptions(SnackBarTone::error, std::nullopt));
        co_return;
    }
    m_uploaded = true;
    // Shown by the screen beneath, so it outlives the sheet.
    if (beneath)
        SnackBar::show(beneath, QStringLiteral("Payment proof uploaded"),
                       liftedSnackOptions(SnackBarTone::success, std::nullopt));
    accept();
}

QCoro::Task<bool> showPaymentProofUploadSheet(QWidget *parent, ProviderContainer &container,
                                              std::optional<double> suggestedAmount,
                                              QString orderId)
{
    QPointer<PaymentProofUploadSheet> sheet =
        new PaymentProofUploadSheet(parent, container, suggestedAmount, std::move(orderId));
    co_await showModal(sheet);
    if (!sheet)
        co_return false;
    const bool uploaded = sheet->uploaded();
    sheet->deleteLater();
    co_return uploaded;
}

} // namespace kelvra

#include "moc_payment_proof_upload_sheet.cpp"
