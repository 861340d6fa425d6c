#include "features/orders/ui/delivery_address_dialog.h"

#include "features/orders/state/order_correction_calls.h"
#include "features/orders/ui/order_correction_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kDeliveryReasonLength = 255;

QLineEdit *deliveryAddressInput(QWidget *parent, QVBoxLayout *layout, const QString &objectName,
                                const QString &label, int maxLength, QLabel **error)
{
    QLabel *caption = plainLabel(label, parent);
    caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(caption);
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setMaxLength(maxLength);
    layout->addWidget(field);
    *error = correctionErrorLine(objectName + u"Error"_s, parent);
    layout->addWidget(*error);
    return field;
}

} // namespace

DeliveryAddressDialog::DeliveryAddressDialog(DeliveryAddressInputs inputs, QWidget *parent)
    : QDialog(parent)
    , m_inputs(std::move(inputs))
{
    m_controller =
        new PreviewCommitController(m_inputs.onPreview, m_inputs.onCommit, {"before", "after"},
                                    deliveryAddressPreviewReader(m_inputs.currency), this);
    const ColorScheme &colors = appliedTheme().colors();
    setObjectName(u"deliveryAddressDialog"_s);
    setWindowTitle(u"Add delivery address"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(8);
    m_title = plainLabel(deliveryAddressTitle(m_inputs.order), this);
    m_title->setObjectName(u"deliveryAddressTitle"_s);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    m_title->setWordWrap(true);
    outer->addWidget(m_title);
    m_errorLabel = correctionErrorLine(u"deliveryAddressError"_s, this);
    outer->addWidget(m_errorLabel);

    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    m_content = content;
    const QScreen *screen = parent && parent->screen() ? parent->screen() : nullptr;
    const int available = screen ? screen->availableSize().width() : 1280;
    content->setFixedWidth(std::clamp(available - 40, 280, 520));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->setSpacing(4);

    const DeliveryAddressDraft start = deliveryAddressStart(m_inputs.order);
    for (const DeliveryAddressField &field : deliveryAddressFields()) {
        QLabel *error = nullptr;
        QLineEdit *input =
            deliveryAddressInput(content, layout, field.key, field.label, field.maxLength, &error);
        input->setText(start.values.value(field.key));
        m_fields.insert(field.key, input);
        m_fieldErrors.insert(field.key, error);
        if (field.key == u"province_code"_s) {
            // Codes are capitals as they are typed.
            connect(input, &QLineEdit::textEdited, this, [input](const QString &text) {
                const QString upper = text.toUpper();
                if (upper == text)
                    return;
                const int cursor = input->cursorPosition();
                input->setText(upper);
                input->setCursorPosition(cursor);
            });
        }
        connect(input, &QLineEdit::textEdited, this, &DeliveryAddressDialog::edited);
    }

    QLabel *countryCaption = plainLabel(u"Country"_s, content);
    countryCaption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(countryCaption);
    m_country = new QLineEdit(content);
    m_country->setObjectName(u"country"_s);
    m_country->setAccessibleName(u"Country"_s);
    m_country->setReadOnly(true);
    m_country->setCursor(Qt::PointingHandCursor);
    m_country->setPlaceholderText(u"Select country"_s);
    m_country->installEventFilter(this);
    QAction *arrow = m_country->addAction(lineIcon(LineIcon::dropDown, colors.onSurfaceVariant),
                                          QLineEdit::TrailingPosition);
    connect(arrow, &QAction::triggered, this, &DeliveryAddressDialog::pickCountry);
    layout->addWidget(m_country);
    m_countryError = correctionErrorLine(u"countryError"_s, content);
    layout->addWidget(m_countryError);
    m_countryName = start.country;
    m_countryCode = start.countryCode;
    showCountry();

    QLabel *reasonError = nullptr;
    m_reason = deliveryAddressInput(content, layout, u"reason"_s, u"Reason"_s,
                                    kDeliveryReasonLength, &reasonError);
    m_reasonError = reasonError;
    connect(m_reason, &QLineEdit::textEdited, this, &DeliveryAddressDialog::edited);

    m_previewBox = new QWidget(this);
    m_previewBox->setObjectName(u"deliveryAddressPreview"_s);
    m_previewRows = new QVBoxLayout(m_previewBox);
    m_previewRows->setContentsMargins(0, 0, 0, 0);
    m_previewRows->setSpacing(2);
    layout->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(content->width() + 12);
    outer->addWidget(scroll, 1);
    // The figures stay in view beside the button that confirms them.
    outer->addWidget(m_previewBox);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 8, 0, 0);
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    actions->addWidget(m_cancel);
    m_primary = makeButton(ButtonKind::filled, u"Review totals"_s, this);
    m_primary->setObjectName(u"primaryButton"_s);
    m_primary->setAutoDefault(false);
    auto *ringLayout = new QHBoxLayout(m_primary);
    ringLayout->setContentsMargins(12, 0, 0, 0);
    m_primaryRing = new ProgressRing(16, 2.0, colors.onSurfaceVariant, m_primary);
    m_primaryRing->setObjectName(u"primaryBusy"_s);
    ringLayout->addWidget(m_primaryRing, 0, Qt::AlignLeft | Qt::AlignVCenter);
    ringLayout->addStretch(1);
    m_primaryRing->hide();
    actions->addWidget(m_primary);
    outer->addLayout(actions);

    connect(m_cancel, &QPushButton::clicked, this, &DeliveryAddressDialog::reject);
    connect(m_primary, &QPushButton::clicked, this, &DeliveryAddressDialog::pressPrimary);
    connect(m_controller, &PreviewCommitController::changed, this, [this] {
        rebuildPreview();
        refresh();
        fitContent();
    });
    rebuildPreview();
    refresh();
    fitContent();
}

DeliveryAddressDialog::~DeliveryAddressDialog()
{
    m_tasks.end();
    m_controller->close();
}

void DeliveryAddressDialog::showCountry()
{
    m_country->setText(m_countryName.trimmed().isEmpty()
                           ? QString()
                           : m_countryName + u" ("_s + m_countryCode.value_or(QString()) + u')');
}

bool DeliveryAddressDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_country && m_country->isEnabled()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            pickCountry();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Down || key == Qt::Key_F4 ||
                key == Qt::Key_Return || key == Qt::Key_Enter) {
                pickCountry();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

CountryChooserSheet *DeliveryAddressDialog::countryChooser() const
{
    return m_chooser;
}

void DeliveryAddressDialog::pickCountry()
{
    if (m_chooser || m_controller->isLocked())
        return;
    auto *sheet = new CountryChooserSheet(this, CountryChooserSheet::Mode::namesOnly);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser = sheet;
    connect(sheet, &CountryChooserSheet::chosen, this,
            [this](const PhoneCountry &country) { chooseCountry(country.name, country.isoCode); });
    sheet->open();
}

void DeliveryAddressDialog::chooseCountry(const QString &name, const QString &isoCode)
{
    if (m_controller->isLocked())
        return;
    m_countryName = name;
    m_countryCode = isoCode;
    showCountry();
    edited();
}

Json DeliveryAddressDialog::payload() const
{
    DeliveryAddressDraft draft;
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        draft.values.insert(it.key(), it.value()->text());
    draft.country = m_countryName;
    draft.countryCode = m_countryCode;
    draft.reason = m_reason->text();
    return deliveryAddressPayload(draft);
}

bool DeliveryAddressDialog::validate()
{
    bool valid = true;
    for (const DeliveryAddressField &field : deliveryAddressFields()) {
        QLineEdit *input = m_fields.value(field.key);
        const std::optional<QString> message = deliveryAddressFieldError(field, input->text());
        showCorrectionFieldError(input, m_fieldErrors.value(field.key), message);
        valid = valid && !message;
    }
    const std::optional<QString> country = deliveryAddressCountryError(m_countryCode);
    showCorrectionFieldError(m_country, m_countryError, country);
    const DeliveryAddressField reasonField{u"reason"_s, u"Reason"_s, true};
    const std::optional<QString> reason = deliveryAddressFieldError(reasonField, m_reason->text());
    showCorrectionFieldError(m_reason, m_reasonError, reason);
    return valid && !country && !reason;
}

void DeliveryAddressDialog::pressPrimary()
{
    if (m_controller->isSubmitting() || m_controller->isClosed())
        return;
    if (m_controller->hasPreview())
        m_tasks.start(confirmTask(), u"[Orders] delivery address commit"_s);
    else
        m_tasks.start(reviewTask(), u"[Orders] delivery address preview"_s);
}

QCoro::Task<> DeliveryAddressDialog::reviewTask()
{
    if (m_controller->isLocked() || !validate())
        co_return;
    auto reviewing = m_controller->review(payload());
    co_await std::move(reviewing);
}

QCoro::Task<> DeliveryAddressDialog::confirmTask()
{
    const TaskScope::Token open = m_tasks.token();
    auto confirming = m_controller->confirm();
    std::optional<Json> committed = co_await std::move(confirming);
    if (!open || !committed)
        co_return;
    m_result = std::move(*committed);
    m_controller->close();
    accept();
}

void DeliveryAddressDialog::edited()
{
    m_controller->invalidate();
    refresh();
}

void DeliveryAddressDialog::fitContent()
{
    fitCorrectionContent(this, m_scroll, m_content);
}

void DeliveryAddressDialog::rebuildPreview()
{
    clearCorrectionRows(m_previewRows);
    const std::optional<CorrectionPreview> &preview = m_controller->preview();
    m_previewBox->setVisible(preview.has_value());
    if (!preview)
        return;
    m_previewRows->addWidget(divider(m_previewBox));
    QLabel *heading = plainLabel(u"Review delivery tax and balance"_s, m_previewBox);
    heading->setObjectName(u"previewHeading"_s);
    heading->setProperty("textStyle", u"titleSmall"_s);
    m_previewRows->addWidget(heading);
    for (const CorrectionPreviewRow &row : preview->rows)
        m_previewRows->addWidget(correctionPreviewRow(row, m_previewBox));
    QLabel *note =
        plainLabel(u"Tax is recalculated for this destination. Shipping price is not rerated."_s,
                   m_previewBox);
    note->setObjectName(u"previewNote"_s);
    note->setProperty("textStyle", u"bodySmall"_s);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    m_previewRows->addWidget(note);
}

QStringList DeliveryAddressDialog::previewTexts() const
{
    QStringList texts;
    if (const std::optional<CorrectionPreview> &preview = m_controller->preview()) {
        for (const CorrectionPreviewRow &row : preview->rows)
            texts << row.label + u": "_s + row.amount;
    }
    return texts;
}

void DeliveryAddressDialog::refresh()
{
    const bool locked = m_controller->isLocked();
    const bool submitting = m_controller->isSubmitting();
    const std::optional<QString> &error = m_controller->error();
    m_errorLabel->setText(error.value_or(QString()));
    m_errorLabel->setVisible(error.has_value());
    for (QLineEdit *input : std::as_const(m_fields))
        input->setEnabled(!locked);
    m_country->setEnabled(!locked);
    m_reason->setEnabled(!locked);
    m_cancel->setEnabled(!locked);
    const ColorScheme &colors = appliedTheme().colors();
    if (m_controller->isOutcomeUncertain()) {
        m_primary->setText(u"Retry confirmation"_s);
        m_primary->setIcon(lineIcon(LineIcon::check, colors.onPrimary));
    } else if (m_controller->hasPreview()) {
        m_primary->setText(u"Confirm address"_s);
        m_primary->setIcon(lineIcon(LineIcon::check, colors.onPrimary));
    } else {
        m_primary->setText(u"Review totals"_s);
        m_primary->setIcon(lineIcon(LineIcon::calculator, colors.onPrimary));
    }
    if (submitting)
        m_primary->setIcon(QIcon());
    m_primaryRing->setVisible(submitting);
    m_primary->setEnabled(!submitting);
}

void DeliveryAddressDialog::reject()
{
    if (m_controller->isLocked())
        return;
    m_controller->close();
    QDialog::reject();
}

void DeliveryAddressDialog::closeEvent(QCloseEvent *event)
{
    if (m_controller->isLocked() && !m_result) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<std::optional<Json>> showDeliveryAddressDialog(QWidget *parent,
                                                           DeliveryAddressInputs inputs)
{
    auto running = runCorrectionDialog(new DeliveryAddressDialog(std::move(inputs), parent));
    co_return co_await std::move(running);
}

QCoro::Task<bool> addOrderDeliveryAddress(QPointer<QWidget> parent, ProviderContainer &container,
                                          OrderModel order)
{
    if (!parent)
        co_return false;
    const PreviewCommitCalls calls = deliveryAddressCalls(container, order.id());
    const QString currency = order.currency().value_or(QString()).trimmed().isEmpty()
                                 ? u"MVR"_s
                                 : order.currency()->trimmed();
    auto asking = showDeliveryAddressDialog(
        parent, {std::move(order), currency, calls.preview, calls.commit});
    const std::optional<Json> stored = co_await std::move(asking);
    co_return stored.has_value();
}

} // namespace kelvra

#include "moc_delivery_address_dialog.cpp"
