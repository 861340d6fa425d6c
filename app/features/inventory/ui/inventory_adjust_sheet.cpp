#include "features/inventory/ui/inventory_adjust_sheet.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/ui/inventory_batch_picker.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

InventoryAdjustSheet::InventoryAdjustSheet(ProviderContainer &container, InventoryLevel level,
                                           QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
    , m_level(std::move(level))
{
    setObjectName(u"inventoryAdjustSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(10);

    m_settingsRetry = makeButton(ButtonKind::text, QString(), content);
    m_settingsRetry->setObjectName(u"adjustSettingsRetry"_s);
    connect(m_settingsRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(inventorySettingsProvider); });
    column->addWidget(m_settingsRetry);

    m_title = styledPlainLabel(m_level.productTitle(), u"titleMedium"_s, content);
    m_title->setObjectName(u"adjustTitle"_s);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    column->addWidget(m_title);
    m_info = styledPlainLabel(adjustSheetInfoLine(m_level), u"bodySmall"_s, content);
    m_info->setObjectName(u"adjustInfo"_s);
    m_info->setProperty("muted", true);
    m_info->setWordWrap(true);
    column->addWidget(m_info);

    m_batchButton =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::flask, colors.onSurfaceVariant),
                   QString(), content);
    m_batchButton->setObjectName(u"adjustBatch"_s);
    connect(m_batchButton, &QPushButton::clicked, this, &InventoryAdjustSheet::chooseBatch);
    column->addWidget(m_batchButton);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_adjustMode = makeButton(ButtonKind::outlined, u"Adjust"_s, content);
    m_setMode = makeButton(ButtonKind::outlined, u"Set"_s, content);
    m_adjustMode->setObjectName(u"adjustModeAdjust"_s);
    m_setMode->setObjectName(u"adjustModeSet"_s);
    for (QPushButton *segment : {m_adjustMode, m_setMode}) {
        segment->setCheckable(true);
        segments->addWidget(segment, 1);
    }
    connect(m_adjustMode, &QPushButton::clicked, this,
            [this] { setMode(InventoryMutationMode::adjust); });
    connect(m_setMode, &QPushButton::clicked, this,
            [this] { setMode(InventoryMutationMode::set); });
    column->addLayout(segments);

    m_quantityLabel = styledPlainLabel(QString(), u"bodySmall"_s, content);
    m_quantityLabel->setObjectName(u"adjustQuantityLabel"_s);
    column->addWidget(m_quantityLabel);
    auto *quantityRow = new QHBoxLayout;
    m_minus = makeButton(ButtonKind::outlined, lineIcon(LineIcon::minus, colors.onSurface),
                         QString(), content);
    m_minus->setObjectName(u"adjustMinus"_s);
    m_plus = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.onSurface), QString(),
                        content);
    m_plus->setObjectName(u"adjustPlus"_s);
    m_quantity = new QLineEdit(u"1"_s, content);
    m_quantity->setObjectName(u"adjustQuantity"_s);
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont large = m_quantity->font();
    large.setPointSizeF(large.pointSizeF() * 1.6);
    m_quantity->setFont(large);
    m_quantity->setMinimumHeight(48);
    connect(m_minus, &QPushButton::clicked, this, [this] { bump(-1); });
    connect(m_plus, &QPushButton::clicked, this, [this] { bump(1); });
    connect(m_quantity, &QLineEdit::textChanged, this, [this] { redraw(); });
    quantityRow->addWidget(m_minus);
    quantityRow->addWidget(m_quantity, 1);
    quantityRow->addWidget(m_plus);
    column->addLayout(quantityRow);

    column->addWidget(styledPlainLabel(u"Reason"_s, u"bodySmall"_s, content));
    m_reason = new QComboBox(content);
    m_reason->setObjectName(u"adjustReason"_s);
    for (const AdjustmentReason reason : allAdjustmentReasons())
        m_reason->addItem(adjustmentReasonLabel(reason), int(reason));
    column->addWidget(m_reason);

    auto *box = new QFrame(content);
    box->setObjectName(u"adjustPreviewBox"_s);
    box->setFrameShape(QFrame::StyledPanel);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->addWidget(plainLabel(u"New available"_s, box));
    boxRow->addStretch();
    m_base = plainLabel(QString(), box);
    m_base->setObjectName(u"adjustBase"_s);
    m_preview = plainLabel(QString(), box);
    m_preview->setObjectName(u"adjustPreview"_s);
    for (QLabel *label : {m_base, m_preview}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        boxRow->addWidget(label);
    }
    // Room for a figure with a fraction and a sign as the text changes.
    m_preview->setMinimumWidth(72);
    m_preview->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(box);

    m_submit = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary), QString(),
                          content);
    m_submit->setObjectName(u"adjustSubmit"_s);
    connect(m_submit, &QPushButton::clicked, this, &InventoryAdjustSheet::submit);
    column->addWidget(m_submit);
    setContent(content);

    m_settingsWatch =
        m_container.listen(inventorySettingsProvider, [this](auto, auto) { redraw(); });
    m_locationWatch =
        m_container.listen(inventoryLocationIdProvider, [this](auto, auto) { redraw(); });
    m_rightsWatch = m_container.listen(canWriteInventoryProvider, [this](auto, auto) { redraw(); });
    m_controllerWatch = m_container.listen(inventoryMutationControllerProvider, [](auto, auto) {});
    redraw();
}

AdjustSheetInputs InventoryAdjustSheet::inputs() const
{
    AdjustSheetInputs inputs;
    inputs.mode = m_mode;
    inputs.text = m_quantity->text();
    inputs.batch = m_batch;
    inputs.levelAvailable = m_level.available().toDouble();
    inputs.levelOnHand = m_level.onHand().toDouble();
    inputs.submitting = m_submitting;
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    inputs.settingsLoaded = settings.hasValue();
    inputs.batchTracking = settings.hasValue() && settings.valueOrNull()->batchTrackingEnabled();
    inputs.hasLocation = m_container.read(inventoryLocationIdProvider).has_value();
    inputs.canWrite = m_container.read(canWriteInventoryProvider);
    return inputs;
}

void InventoryAdjustSheet::redraw()
{
    const AdjustSheetInputs now = inputs();
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    m_settingsRetry->setVisible(settings.hasError() && !settings.isLoading());
    if (settings.hasError())
        m_settingsRetry->setText(u"Unable to load inventory settings: "_s +
                                 failureSentence(settings.error()) + u". Retry"_s);
    m_batchButton->setText(m_batch ? u"Batch "_s + m_batch->batchNumber + u" · Available "_s +
                                         stockQuantityText(m_batch->totalAvailable)
                                   : u"Choose batch (required for batch-tracked stock)"_s);
    m_batchButton->setEnabled(!m_submitting && now.hasLocation);
    const bool adjusting = m_mode == InventoryMutationMode::adjust;
    m_adjustMode->setChecked(adjusting);
    m_setMode->setChecked(!adjusting);
    m_adjustMode->setEnabled(!m_submitting);
    m_setMode->setEnabled(!m_submitting);
    m_minus->setVisible(adjusting);
    m_plus->setVisible(adjusting);
    m_minus->setEnabled(!m_submitting);
    m_plus->setEnabled(!m_submitting);
    m_quantityLabel->setText(adjusting ? u"Adjustment (+/-)"_s : u"New quantity"_s);
    m_quantity->setEnabled(!m_submitting);
    m_reason->setEnabled(!m_submitting);
    const double preview = adjustSheetPreview(now);
    m_base->setText(stockQuantityText(adjustSheetBase(now)) + u" → "_s);
    m_preview->setText(stockQuantityText(preview));
    QPalette palette = m_preview->palette();
    palette.setColor(QPalette::WindowText, preview < 0 ? appliedTheme().colors().error
                                                       : appliedTheme().colors().onSurface);
    m_preview->setPalette(palette);
    m_preview->setProperty("negative", preview < 0);
    m_submit->setText(m_submitting ? u"…"_s
                                   : (adjusting ? u"Apply adjustment"_s : u"Set quantity"_s));
    m_submit->setEnabled(adjustSheetCanSubmit(now));
}

void InventoryAdjustSheet::setMode(InventoryMutationMode mode)
{
    if (m_submitting)
        return;
    m_mode = mode;
    redraw();
}

void InventoryAdjustSheet::setBatch(InventoryBatchSelection batch)
{
    m_batch = std::move(batch);
    redraw();
}

void InventoryAdjustSheet::bump(int step)
{
    if (m_submitting)
        return;
    m_quantity->setText(bumpedStockQuantityText(m_quantity->text(), step));
}

void InventoryAdjustSheet::chooseBatch()
{
    if (m_submitting || !m_container.read(inventoryLocationIdProvider))
        return;
    m_tasks.start(runChooseBatch(), u"InventoryAdjustSheet.chooseBatch"_s);
}

QCoro::Task<> InventoryAdjustSheet::runChooseBatch()
{
    QPointer<InventoryAdjustSheet> self(this);
    const QString locationId = *m_container.read(inventoryLocationIdProvider);
    auto picking = pickInventoryBatch(this, m_container, m_level.variantId(), locationId);
    const std::optional<InventoryBatchSelection> picked = co_await std::move(picking);
    if (!self || !picked || !isVisible())
        co_return;
    setBatch(*picked);
}

void InventoryAdjustSheet::submit()
{
    // The one gate against a second write: set before anything is awaited.
    if (!adjustSheetCanSubmit(inputs()))
        return;
    m_tasks.start(runSubmit(), u"InventoryAdjustSheet.submit"_s);
}

QCoro::Task<> InventoryAdjustSheet::runSubmit()
{
    const AdjustSheetInputs now = inputs();
    const std::optional<double> number = typedStockQuantity(now.text);
    if (!number)
        co_return;
    m_submitting = true;
    redraw();
    QPointer<InventoryAdjustSheet> self(this);
    QPointer<QWidget> anchor(parentWidget());
    InventoryQuantityChange change;
    change.variantId = m_level.variantId();
    change.change = *number;
    change.reason = AdjustmentReason(m_reason->currentData().toInt());
    change.locationId = m_container.read(inventoryLocationIdProvider);
    if (m_batch)
        change.batchId = m_batch->batchId;
    change.expectedOnHand = adjustSheetExpectedOnHand(now);
    const auto body = std::make_pair(m_mode, change);
    InventoryQuantityAction action{change, m_retryKey.sending(body)};
    const auto controller = m_container.notifier(inventoryMutationControllerProvider);
    const QString title = m_level.productTitle();
    try {
        auto writing = m_mode == InventoryMutationMode::set
                           ? controller->setQuantity(std::move(action))
                           : controller->adjustQuantity(std::move(action));
        const InventoryMutationResult result = co_await std::move(writing);
        if (!self || !isVisible())
            co_return;
        accept();
        if (anchor)
            SnackBar::show(anchor, adjustSheetDoneText(title, result.previousQuantity(),
                                                       result.resultingQuantity()));
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        if (!keepsWriteKey(failure))
            m_retryKey.refused(body);
        m_submitting = false;
        redraw();
        if (isVisible())
            SnackBar::show(this, u"Failed: "_s + failureSentence(failure));
    }
}

InventoryAdjustSheet *showAdjustSheet(QWidget *context, ProviderContainer &container,
                                      const InventoryLevel &level)
{
    auto *sheet = new InventoryAdjustSheet(container, level, context ? context->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

} // namespace kelvra

#include "moc_inventory_adjust_sheet.cpp"
