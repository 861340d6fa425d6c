#include "ui_common/manual_barcode_entry_dialog.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace kelvra {

ManualBarcodeEntryDialog::ManualBarcodeEntryDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("manualBarcodeEntryDialog"));
    setWindowTitle(QStringLiteral("Enter Barcode"));
    setMinimumWidth(380);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    // Grows with the error text instead of squeezing it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *heading = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(
        lineIconPixmap(LineIcon::barcodeScanner, colors.primary, 24, devicePixelRatioF()));
    heading->addWidget(icon);
    auto *title = plainLabel(QStringLiteral("Enter Barcode"), this);
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->addWidget(title, 1);
    layout->addLayout(heading);

    auto *explanation = plainLabel(
        QStringLiteral("Use a USB barcode scanner or enter the barcode manually. Camera scanning "
                       "is available only on supported mobile devices."),
        this);
    explanation->setWordWrap(true);
    explanation->setProperty("muted", true);
    layout->addWidget(explanation);

    layout->addWidget(plainLabel(QStringLiteral("Barcode / SKU"), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("barcodeField"));
    m_field->setAccessibleName(QStringLiteral("Barcode / SKU"));
    m_field->setPlaceholderText(QStringLiteral("Scan with USB scanner or type barcode"));
    layout->addWidget(m_field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_search = makeButton(ButtonKind::filled, QStringLiteral("Search"), this);
    m_search->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_search);
    layout->addLayout(buttons);

    connect(m_field, &QLineEdit::returnPressed, this, &ManualBarcodeEntryDialog::search);
    connect(m_search, &QPushButton::clicked, this, &ManualBarcodeEntryDialog::search);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_field->setFocus();
}

QString ManualBarcodeEntryDialog::code() const
{
    return m_field->text().trimmed();
}

void ManualBarcodeEntryDialog::search()
{
    // Blank input keeps the dialog open.
    if (!code().isEmpty())
        accept();
}

QCoro::Task<std::optional<QString>> showManualBarcodeEntryDialog(QWidget *parent)
{
    QPointer<ManualBarcodeEntryDialog> dialog = new ManualBarcodeEntryDialog(parent);
    const int result = co_await showModal(dialog);
    std::optional<QString> code;
    if (dialog) {
        if (result == QDialog::Accepted)
            code = dialog->code();
        dialog->deleteLater();
    }
    co_return code;
}

QCoro::Task<std::optional<QString>> showBarcodeScannerDialog(QWidget *parent)
{
    co_return co_await showManualBarcodeEntryDialog(parent);
}

} // namespace kelvra

#include "moc_manual_barcode_entry_dialog.cpp"
