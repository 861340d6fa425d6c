#include "features/restaurant/orders/ui/restaurant_barcode_scan_dialog.h"

#include "features/settings/state/scanner_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock_provider.h"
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

RestaurantBarcodeScanDialog::RestaurantBarcodeScanDialog(ProviderContainer &container,
                                                         QWidget *parent)
    : QDialog(parent)
    , m_state(container.notifier(scannerConfigProvider), *container.read(clockProvider))
{
    setObjectName(QStringLiteral("restaurantBarcodeScanDialog"));
    setWindowTitle(QStringLiteral("Scan menu item"));
    // The content is at most 440 wide; the margins come on top.
    setMinimumWidth(440 + 48);
    setMaximumWidth(440 + 48);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    // Grows with the error text instead of squeezing it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    auto *title = plainLabel(QStringLiteral("Scan menu item"), this);
    title->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(title);
    auto *line = plainLabel(
        QStringLiteral("Scan with a USB keyboard-wedge scanner or enter a barcode below."), this);
    line->setWordWrap(true);
    line->setProperty("muted", true);
    layout->addWidget(line);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("barcodeField"));
    m_field->setPlaceholderText(QStringLiteral("Barcode"));
    m_field->setAccessibleName(QStringLiteral("Barcode"));
    m_field->setMaxLength(kMaxCodeLength);
    m_field->addAction(lineIcon(LineIcon::barcodeScanner, colors.onSurfaceVariant),
                       QLineEdit::LeadingPosition);
    layout->addWidget(m_field);

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(QStringLiteral("barcodeError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: %1;").arg(colors.error.name()));
    m_error->hide();
    layout->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    m_find = makeButton(ButtonKind::filled, lineIcon(LineIcon::search, colors.onPrimary),
                        QStringLiteral("Find item"), this);
    m_find->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_find);
    layout->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state.textChanged(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { startDetachedSubmit(false); });
    connect(m_find, &QPushButton::clicked, this, [this] { startDetachedSubmit(true); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_field->setFocus();
}

void RestaurantBarcodeScanDialog::startDetachedSubmit(bool explicitManualEntry)
{
    m_submissions.start(submit(explicitManualEntry), QStringLiteral("[Scanner] dialog submit"));
}

QCoro::Task<> RestaurantBarcodeScanDialog::submit(bool explicitManualEntry)
{
    QPointer<RestaurantBarcodeScanDialog> self(this);
    auto submitting = m_state.submit(explicitManualEntry, [self]() -> std::optional<QString> {
        if (!self)
            return std::nullopt;
        return self->m_field->text();
    });
    const std::optional<QString> code = co_await std::move(submitting);
    if (!self)
        co_return;
    showState();
    if (!code)
        co_return;
    m_code = code;
    accept();
    if (self)
        m_state.setBusy(false);
}

void RestaurantBarcodeScanDialog::showState()
{
    const std::optional<QString> &error = m_state.errorText();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_cancel->setEnabled(!m_state.busy());
    m_find->setEnabled(!m_state.busy());
}

QCoro::Task<std::optional<QString>> showRestaurantBarcodeScanDialog(QWidget *parent,
                                                                    ProviderContainer &container)
{
    QPointer<RestaurantBarcodeScanDialog> dialog =
        new RestaurantBarcodeScanDialog(container, parent);
    const int result = co_await showModal(dialog);
    std::optional<QString> code;
    if (dialog) {
        if (result == QDialog::Accepted)
            code = dialog->code();
        dialog->deleteLater();
    }
    co_return code;
}

} // namespace kelvra

#include "moc_restaurant_barcode_scan_dialog.cpp"
