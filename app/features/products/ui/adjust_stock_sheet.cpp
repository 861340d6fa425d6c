#include "features/products/ui/adjust_stock_sheet.h"

#include "data/api/failure_sentence.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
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

using namespace Qt::StringLiterals;

namespace kelvra {

AdjustStockSheet::AdjustStockSheet(ProviderContainer &container, AdjustStockTarget target,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_target(std::move(target))
    , m_form(m_target.variantId, m_target.locationId, m_target.onHand)
{
    setObjectName(u"adjustStockSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(12);
    auto *grip = new QFrame(this);
    grip->setFixedSize(40, 4);
    grip->setStyleSheet(u"background: %1; border-radius: 2px;"_s.arg(colors.outline.name()));
    column->addWidget(grip, 0, Qt::AlignHCenter);
    QLabel *title = plainLabel(m_target.displayTitle, this);
    title->setProperty("textStyle", u"titleMedium"_s);
    title->setWordWrap(true);
    column->addWidget(title);
    QStringList context;
    if (!m_target.sku.isEmpty())
        context << u"SKU "_s + m_target.sku;
    context << m_target.locationName << u"On hand "_s + stockFigureText(m_form.onHand());
    m_context = plainLabel(context.join(u" · "_s), this);
    m_context->setObjectName(u"adjustStockContext"_s);
    m_context->setProperty("muted", true);
    column->addWidget(m_context);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    m_adjustMode = makeButton(ButtonKind::outlined, u"Adjust"_s, this);
    m_setMode = makeButton(ButtonKind::outlined, u"Set"_s, this);
    for (QPushButton *segment : {m_adjustMode, m_setMode}) {
        segment->setCheckable(true);
        segments->addWidget(segment, 1);
    }
    connect(m_adjustMode, &QPushButton::clicked, this,
            [this] { setMode(StockMutationMode::adjust); });
    connect(m_setMode, &QPushButton::clicked, this, [this] { setMode(StockMutationMode::set); });
    column->addLayout(segments);

    m_quantityLabel = plainLabel(QString(), this);
    m_quantityLabel->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(m_quantityLabel);
    auto *quantityRow = new QHBoxLayout;
    m_minus = makeButton(ButtonKind::outlined, lineIcon(LineIcon::minus, colors.onSurface),
                         QString(), this);
    m_minus->setObjectName(u"adjustStockMinus"_s);
    m_plus = makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.onSurface), QString(),
                        this);
    m_plus->setObjectName(u"adjustStockPlus"_s);
    m_quantity = new QLineEdit(m_form.quantityText, this);
    m_quantity->setObjectName(u"adjustStockQuantity"_s);
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_quantity->setProperty("textStyle", u"headlineSmall"_s);
    connect(m_quantity, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form.quantityText = text;
        sync();
    });
    connect(m_minus, &QPushButton::clicked, this, [this] {
        m_form.bump(-1);
        m_quantity->setText(m_form.quantityText);
    });
    connect(m_plus, &QPushButton::clicked, this, [this] {
        m_form.bump(1);
        m_quantity->setText(m_form.quantityText);
    });
    quantityRow->addWidget(m_minus);
    quantityRow->addWidget(m_quantity, 1);
    quantityRow->addWidget(m_plus);
    column->addLayout(quantityRow);

    QLabel *reasonLabel = plainLabel(u"Reason"_s, this);
    reasonLabel->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(reasonLabel);
    m_reason = new QComboBox(this);
    m_reason->setObjectName(u"adjustStockReason"_s);
    for (const AdjustmentReason reason : allAdjustmentReasons())
        m_reason->addItem(adjustmentReasonLabel(reason), int(reason));
    connect(m_reason, &QComboBox::activated, this,
            [this](int at) { m_form.reason = AdjustmentReason(m_reason->itemData(at).toInt()); });
    column->addWidget(m_reason);

    auto *previewBox = new QFrame(this);
    previewBox->setProperty("card", true);
    auto *previewRow = new QHBoxLayout(previewBox);
    previewRow->addWidget(plainLabel(u"New on hand"_s, previewBox), 1);
    m_preview = plainLabel(QString(), previewBox);
    m_preview->setObjectName(u"adjustStockPreview"_s);
    m_preview->setProperty("textStyle", u"titleMedium"_s);
    previewRow->addWidget(m_preview);
    column->addWidget(previewBox);

    auto *buttons = new QHBoxLayout;
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, this);
    m_cancel->setObjectName(u"adjustStockCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &AdjustStockSheet::cancelled);
    buttons->addWidget(m_cancel, 1);
    m_ring = new ProgressRing(18, 2.0, QColor(), this);
    m_ring->hide();
    buttons->addWidget(m_ring);
    m_submit =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary), QString(), this);
    m_submit->setObjectName(u"adjustStockSubmit"_s);
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_tasks.start(submit(), u"adjust stock"_s); });
    buttons->addWidget(m_submit, 1);
    column->addLayout(buttons);
    setMode(StockMutationMode::adjust);
}

AdjustStockSheet::~AdjustStockSheet()
{
    m_tasks.end();
}

void AdjustStockSheet::setMode(StockMutationMode mode)
{
    // The typed text stays.
    m_form.mode = mode;
    sync();
}

void AdjustStockSheet::sync()
{
    const bool adjust = m_form.mode == StockMutationMode::adjust;
    m_adjustMode->setChecked(adjust);
    m_setMode->setChecked(!adjust);
    m_adjustMode->setEnabled(!m_busy);
    m_setMode->setEnabled(!m_busy);
    m_minus->setVisible(adjust);
    m_plus->setVisible(adjust);
    m_minus->setEnabled(!m_busy);
    m_plus->setEnabled(!m_busy);
    m_quantity->setEnabled(!m_busy);
    m_reason->setEnabled(!m_busy);
    m_quantityLabel->setText(adjust ? u"Adjustment (+/-)"_s : u"New quantity"_s);
    const double preview = m_form.preview();
    m_preview->setText(stockFigureText(m_form.onHand()) + u" → "_s + stockFigureText(preview));
    m_preview->setStyleSheet(preview < 0 ? u"color: %1;"_s.arg(appliedTheme().colors().error.name())
                                         : QString());
    m_submit->setText(adjust ? u"Apply adjustment"_s : u"Set quantity"_s);
    m_submit->setEnabled(!m_busy && m_form.canSubmit());
    m_cancel->setEnabled(!m_busy);
    m_ring->setVisible(m_busy);
}

QCoro::Task<> AdjustStockSheet::submit()
{
    if (m_busy || !m_form.entered())
        co_return;
    QPointer<AdjustStockSheet> self = this;
    m_busy = true;
    sync();
    const InventoryQuantityAction action = m_form.action();
    InventoryMutationResult result;
    std::exception_ptr failure;
    bool written = false;
    try {
        auto writing = submitStockChange(m_container, m_form.mode, action, m_target.productId,
                                         [&written] { written = true; });
        result = co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    if (failure) {
        // A write the server took keeps its id: sending it again books nothing twice.
        if (!written)
            m_form.failed(failure);
        sync();
        SnackBar::show(this, u"Failed: "_s + failureSentence(failure));
        co_return;
    }
    sync();
    Q_EMIT done(u"Stock updated: "_s + stockFigureText(result.previousQuantity()) + u" → "_s +
                stockFigureText(result.resultingQuantity()));
}

} // namespace kelvra

#include "moc_adjust_stock_sheet.cpp"
