#include "features/inventory/ui/inventory_cost_corrections_screen.h"

#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

enum CostCorrectionsPage { costGatePage, costLoadingPage, costEditorPage };

constexpr int kCorrectionReasonLimit = 500;

const QString kCostAccessText = u"Cost corrections require inventory read/write and product write "
                                u"access, plus an online connection."_s;
const QString kCostSettingsFailedText = u"Costing capabilities could not be loaded."_s;
const QString kCostUnavailableText = u"Cost corrections are unavailable on this backend version."_s;

enum class NoticeTone { warning, information };

// A message in a rounded box: error container colours for a warning, tertiary ones for
// information.
QLabel *inlineNotice(const QString &text, NoticeTone tone, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *label = plainLabel(text, parent);
    label->setObjectName(tone == NoticeTone::warning ? u"costWarningNotice"_s
                                                     : u"costInfoNotice"_s);
    label->setWordWrap(true);
    // The theme has no container tones of these: a light wash of the colour over the surface.
    const QColor ink = tone == NoticeTone::warning ? colors.error : colors.tertiary;
    const auto wash = [&](int of, int ink_) { return (of * 85 + ink_ * 15) / 100; };
    const QColor back(wash(colors.surface.red(), ink.red()),
                      wash(colors.surface.green(), ink.green()),
                      wash(colors.surface.blue(), ink.blue()));
    const QColor text_ =
        tone == NoticeTone::warning ? colors.error.darker(140) : colors.tertiary.darker(140);
    label->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 8px; "
                         u"padding: 8px 12px; }"_s.arg(back.name(), text_.name()));
    return label;
}

QLabel *costMuted(const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QLineEdit *costField(const QString &name, const QString &text, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"^\\d*\\.?\\d{0,6}$"_s), field));
    return field;
}

// One item of the preview.
QWidget *previewLine(const CostCorrectionPreviewItem &item, const QString &draftTitle,
                     const QString &currency, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(u"costPreviewLine"_s);
    auto *column = new QVBoxLayout(line);
    column->setContentsMargins(0, 4, 0, 4);
    const QString title =
        !draftTitle.isEmpty() ? draftTitle : item.variantId.value_or(u"Variant"_s);
    auto *heading = plainLabel(title, line);
    heading->setObjectName(u"costPreviewLineTitle"_s);
    heading->setProperty("textStyle", u"titleSmall"_s);
    column->addWidget(heading);
    const auto add = [&](const QString &text) {
        auto *label = plainLabel(text, line);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    add(u"Cost "_s + costCorrectionMicrosText(item.oldCostMicros) + u" → "_s +
        costCorrectionMicrosText(item.newCostMicros) + u" · "_s +
        item.oldCostMode.value_or(u"unknown"_s) + u" → "_s +
        item.newCostMode.value_or(u"unknown"_s));
    const bool derived = item.newCostMode == u"derived"_s;
    if (derived) {
        QString base = u"Base item: "_s + item.parentProductTitle.value_or(u"Linked base item"_s);
        if (item.parentVariantTitle)
            base += u" · "_s + *item.parentVariantTitle;
        add(base);
        add(u"Pack cost = "_s + costCorrectionMicrosText(item.parentUnitCostMicros) + u" per "_s +
            item.baseUnitCode.value_or(u"base unit"_s) + u" × "_s +
            costCorrectionPackQuantityText(item.packQuantity) + u" + "_s +
            costCorrectionMicrosText(item.newPackagingCostMicros) + u" packaging = "_s +
            costCorrectionMicrosText(item.newCostMicros));
    }
    if (item.oldPackagingCostMicros || item.newPackagingCostMicros)
        add(u"Packaging cost "_s + costCorrectionMicrosText(item.oldPackagingCostMicros) +
            u" → "_s + costCorrectionMicrosText(item.newPackagingCostMicros));
    add(derived ? u"Calculated from linked base cost; future base-cost changes update this pack."_s
                : u"Manual cost entered for this variant."_s);
    add(u"Physical quantity: "_s + costCorrectionCostText(item.physicalQuantity.value_or(0)) +
        u" · Revalued quantity: "_s + costCorrectionCostText(item.revaluationQuantity.value_or(0)) +
        u" · Impact: "_s + costCorrectionMoneyText(currency, item.revaluationDeltaMicros));
    if (item.currentCostRevaluationDeltaMicros)
        add(u"Theoretical catalogue-cost impact: "_s +
            costCorrectionMoneyText(currency, item.currentCostRevaluationDeltaMicros));
    if (!item.changed)
        add(u"No effective cost change is expected for this variant."_s);
    return line;
}

} // namespace

CorrectionDraftCard::CorrectionDraftCard(CostCorrectionDraftSeed seed, bool derivedAllowed,
                                         QWidget *parent)
    : QFrame(parent)
    , m_seed(std::move(seed))
    , m_derived(m_seed.derived)
{
    setObjectName(u"correctionDraftCard"_s);
    setProperty("card", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *title = plainLabel(m_seed.title, this);
    title->setObjectName(u"correctionDraftTitle"_s);
    title->setProperty("textStyle", u"titleSmall"_s);
    top->addWidget(title, 1);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"correctionRemoveButton"_s);
    m_remove->setToolTip(u"Remove variant"_s);
    m_remove->setAutoRaise(true);
    m_remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    top->addWidget(m_remove);
    column->addLayout(top);
    column->addWidget(costMuted(
        m_seed.isPackVariant ? u"Pack of "_s + QString::number(m_seed.packQuantity) +
                                   u" · shared base stock (parent details shown in preview)"_s
                             : u"Base variant"_s,
        this));
    if (derivedAllowed) {
        column->addWidget(plainLabel(u"Cost mode"_s, this));
        m_mode = new QComboBox(this);
        m_mode->setObjectName(u"correctionModeField"_s);
        m_mode->setAccessibleName(u"Cost mode"_s);
        m_mode->addItem(u"Manual cost"_s, u"manual"_s);
        m_mode->addItem(u"Derived pack cost"_s, u"derived"_s);
        if (!m_seed.isPackVariant) {
            if (auto *model = qobject_cast<QStandardItemModel *>(m_mode->model()))
                model->item(1)->setEnabled(false);
        }
        m_mode->setCurrentIndex(m_derived ? 1 : 0);
        connect(m_mode, &QComboBox::activated, this, [this](int at) {
            m_derived = m_mode->itemData(at).toString() == u"derived"_s;
            sync();
            Q_EMIT changed();
        });
        column->addWidget(m_mode);
    }
    m_manualBox = new QWidget(this);
    auto *manualColumn = new QVBoxLayout(m_manualBox);
    manualColumn->setContentsMargins(0, 0, 0, 0);
    const QString manualLabel =
        u"New cost price * (current "_s +
        costCorrectionCostText(m_seed.currentCostCents
                                   ? std::optional<double>(centsToDouble(*m_seed.currentCostCents))
                                   : std::nullopt) +
        u')';
    auto *manualTitle = plainLabel(manualLabel, m_manualBox);
    manualTitle->setObjectName(u"correctionManualLabel"_s);
    manualColumn->addWidget(manualTitle);
    m_manual = costField(u"correctionManualField"_s, m_seed.manualCostText, m_manualBox);
    m_manual->setAccessibleName(manualLabel);
    manualColumn->addWidget(m_manual);
    manualColumn->addWidget(
        costMuted(u"Enter the unit cost explicitly, up to 6 decimals."_s, m_manualBox));
    column->addWidget(m_manualBox);
    m_packagingBox = new QWidget(this);
    auto *packagingColumn = new QVBoxLayout(m_packagingBox);
    packagingColumn->setContentsMargins(0, 0, 0, 0);
    packagingColumn->addWidget(plainLabel(u"Packaging cost (optional)"_s, m_packagingBox));
    m_packaging =
        costField(u"correctionPackagingField"_s, m_seed.packagingCostText, m_packagingBox);
    m_packaging->setAccessibleName(u"Packaging cost (optional)"_s);
    packagingColumn->addWidget(m_packaging);
    packagingColumn->addWidget(
        costMuted(u"The backend preview derives the final pack cost from its linked parent."_s,
                  m_packagingBox));
    column->addWidget(m_packagingBox);
    connect(m_manual, &QLineEdit::textChanged, this, [this] { Q_EMIT changed(); });
    connect(m_packaging, &QLineEdit::textChanged, this, [this] { Q_EMIT changed(); });
    connect(m_remove, &QToolButton::clicked, this, [this] { Q_EMIT removeRequested(); });
    sync();
}

CostCorrectionDraftInput CorrectionDraftCard::input() const
{
    return CostCorrectionDraftInput{&m_seed, m_derived, m_manual->text(), m_packaging->text()};
}

void CorrectionDraftCard::sync()
{
    m_manualBox->setVisible(!m_derived);
    m_packagingBox->setVisible(m_derived);
}

InventoryCostCorrectionsScreen::InventoryCostCorrectionsScreen(ProviderContainer &container,
                                                               Router *router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryCostCorrectionsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({u"backButton"_s, LineIcon::arrowBack, u"Back"_s});
    bar->addTitle(u"Cost corrections"_s);
    column->addWidget(bar);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router)
            m_router->pop();
    });

    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);
    auto *gate = new QWidget(m_stack);
    auto *gateColumn = new QVBoxLayout(gate);
    gateColumn->addStretch(1);
    m_gate = plainLabel(QString(), gate);
    m_gate->setObjectName(u"costGateText"_s);
    m_gate->setAlignment(Qt::AlignCenter);
    m_gate->setWordWrap(true);
    gateColumn->addWidget(m_gate);
    m_retry =
        makeButton(ButtonKind::text, lineIcon(LineIcon::refresh, colors.primary), u"Retry"_s, gate);
    m_retry->setObjectName(u"costRetryButton"_s);
    gateColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    gateColumn->addStretch(1);
    m_stack->addWidget(gate);
    auto *loading = new QWidget(m_stack);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto *scroll = new QScrollArea(m_stack);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 16);
    pageColumn->setSpacing(12);
    pageColumn->addWidget(inlineNotice(
        u"Preview current stock impact before applying. Manual costs are entered explicitly; "
        u"derived costs are available only for linked pack variants. No unit conversion is "
        u"inferred."_s,
        NoticeTone::information, page));
    auto *heading = new QHBoxLayout;
    m_heading = plainLabel(QString(), page);
    m_heading->setObjectName(u"costVariantsHeading"_s);
    m_heading->setProperty("textStyle", u"titleMedium"_s);
    heading->addWidget(m_heading, 1);
    m_addVariant = makeButton(ButtonKind::elevated, lineIcon(LineIcon::plus, colors.onSurface),
                              u"Add variant"_s, page);
    m_addVariant->setObjectName(u"costAddVariantButton"_s);
    m_addVariant->setAutoDefault(false);
    heading->addWidget(m_addVariant);
    pageColumn->addLayout(heading);
    auto *empty = new QFrame(page);
    empty->setObjectName(u"costEmptyCard"_s);
    empty->setProperty("card", true);
    auto *emptyRow = new QHBoxLayout(empty);
    emptyRow->addWidget(plainLabel(u"Add one or more variants to prepare a correction."_s, empty));
    m_empty = empty;
    pageColumn->addWidget(empty);
    m_draftColumn = new QVBoxLayout;
    m_draftColumn->setSpacing(8);
    pageColumn->addLayout(m_draftColumn);

    pageColumn->addWidget(plainLabel(u"Reason for correction *"_s, page));
    m_reason = new QPlainTextEdit(page);
    m_reason->setObjectName(u"costReasonField"_s);
    m_reason->setAccessibleName(u"Reason for correction *"_s);
    m_reason->setPlaceholderText(u"For example: supplier invoice cost was entered incorrectly"_s);
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 2 + 16);
    pageColumn->addWidget(m_reason);
    m_reasonCounter = costMuted(QString(), page);
    m_reasonCounter->setAlignment(Qt::AlignRight);
    pageColumn->addWidget(m_reasonCounter);
    m_error = inlineNotice(QString(), NoticeTone::warning, page);
    m_error->setObjectName(u"costErrorNotice"_s);
    pageColumn->addWidget(m_error);
    m_previewColumn = new QVBoxLayout;
    pageColumn->addLayout(m_previewColumn);

    auto *buttons = new QHBoxLayout;
    m_previewRing = new ProgressRing(20, 2.0, QColor(), page);
    m_previewRing->hide();
    buttons->addWidget(m_previewRing);
    m_preview = makeButton(ButtonKind::filled, lineIcon(LineIcon::eye, colors.onPrimary),
                           u"Preview impact"_s, page);
    m_preview->setObjectName(u"costPreviewButton"_s);
    m_preview->setAutoDefault(false);
    buttons->addWidget(m_preview);
    m_apply = makeButton(ButtonKind::elevated, lineIcon(LineIcon::check, colors.onSurface),
                         u"Apply correction"_s, page);
    m_apply->setObjectName(u"costApplyButton"_s);
    m_apply->setAutoDefault(false);
    buttons->addWidget(m_apply);
    buttons->addStretch(1);
    pageColumn->addLayout(buttons);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    m_stack->addWidget(scroll);

    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(inventorySettingsProvider); });
    connect(m_addVariant, &QPushButton::clicked, this,
            [this] { m_tasks.start(addVariant(), u"[Inventory] cost correction variant"_s); });
    connect(m_preview, &QPushButton::clicked, this,
            [this] { m_tasks.start(preview(), u"[Inventory] cost correction preview"_s); });
    connect(m_apply, &QPushButton::clicked, this,
            [this] { m_tasks.start(apply(), u"[Inventory] cost correction apply"_s); });
    // Typing the reason only re-reads whether apply is possible; the preview stays.
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_reason->toPlainText();
        if (text.size() > kCorrectionReasonLimit) {
            const QSignalBlocker quiet(m_reason);
            m_reason->setPlainText(text.left(kCorrectionReasonLimit));
            m_reason->moveCursor(QTextCursor::End);
        }
        sync();
    });

    const auto redraw = [this](auto, auto) { sync(); };
    m_watches.push_back(m_container.listen(canCorrectInventoryCostsProvider, redraw));
    m_watches.push_back(m_container.listen(inventorySettingsProvider, redraw));
    m_watches.push_back(m_container.listen(costCorrectionsControllerProvider, redraw));
    m_watches.push_back(m_container.listen(sessionContextProvider, redraw));
    drawDrafts();
}

InventoryCostCorrectionsScreen::~InventoryCostCorrectionsScreen() = default;

QString InventoryCostCorrectionsScreen::gateText() const
{
    return m_stack->currentIndex() == costGatePage ? m_gate->text() : QString();
}

bool InventoryCostCorrectionsScreen::derivedAllowed() const
{
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    const InventorySettings *values = settings.hasError() ? nullptr : settings.valueOrNull();
    return values && inventoryCapabilityEnabled(*values, u"derived_pack_costs"_s);
}

bool InventoryCostCorrectionsScreen::isExpired() const
{
    const CostCorrectionsState &state = m_container.read(costCorrectionsControllerProvider);
    return state.preview && state.preview->isExpired(m_container.read(clockProvider)->now());
}

QString InventoryCostCorrectionsScreen::currency() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = session.selectedStore();
    return store ? store->currency().value_or(QString()) : QString();
}

void InventoryCostCorrectionsScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

void InventoryCostCorrectionsScreen::sync()
{
    // Gating, in order: access, the settings, the capability.
    const AsyncValue<InventorySettings> settings = m_container.read(inventorySettingsProvider);
    if (!m_container.read(canCorrectInventoryCostsProvider)) {
        m_gate->setText(kCostAccessText);
        m_retry->hide();
        m_stack->setCurrentIndex(costGatePage);
        return;
    }
    if (settings.hasError()) {
        m_gate->setText(kCostSettingsFailedText);
        m_retry->show();
        m_stack->setCurrentIndex(costGatePage);
        return;
    }
    const InventorySettings *values = settings.valueOrNull();
    if (!values) {
        m_stack->setCurrentIndex(costLoadingPage);
        return;
    }
    if (!inventoryCapabilityEnabled(*values, u"cost_corrections"_s)) {
        m_gate->setText(kCostUnavailableText);
        m_retry->hide();
        m_stack->setCurrentIndex(costGatePage);
        return;
    }
    m_stack->setCurrentIndex(costEditorPage);

    const CostCorrectionsState &state = m_container.read(costCorrectionsControllerProvider);
    if (state.preview != m_shownPreview || m_previewCard == nullptr) {
        m_shownPreview = state.preview;
        drawPreview();
    } else if (m_previewCard) {
        // The expired notice follows the clock on every redraw.
        drawPreview();
    }
    m_error->setVisible(state.error.has_value());
    m_error->setText(state.error.value_or(QString()));
    m_heading->setText(u"Variants ("_s + QString::number(m_drafts.size()) + u')');
    m_reasonCounter->setText(QString::number(m_reason->toPlainText().size()) + u" / "_s +
                             QString::number(kCorrectionReasonLimit));
    m_addVariant->setEnabled(!state.busy);
    m_preview->setText(state.preview ? u"Refresh preview"_s : u"Preview impact"_s);
    m_preview->setVisible(!state.busy);
    m_previewRing->setVisible(state.busy);
    m_preview->setEnabled(!state.busy && !m_drafts.isEmpty());
    m_apply->setEnabled(state.preview && !isExpired() &&
                        !m_reason->toPlainText().trimmed().isEmpty() && !state.busy);
}

void InventoryCostCorrectionsScreen::drawDrafts()
{
    m_empty->setVisible(m_drafts.isEmpty());
    sync();
}

void InventoryCostCorrectionsScreen::drawPreview()
{
    if (m_previewCard) {
        m_previewCard->deleteLater();
        m_previewCard = nullptr;
    }
    if (!m_shownPreview)
        return;
    const CostCorrectionPreview &preview = *m_shownPreview;
    const QString money = currency();
    auto *card = new QFrame;
    card->setObjectName(u"costPreviewCard"_s);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    auto *title = plainLabel(u"Preview — no changes applied"_s, card);
    title->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(title);
    if (preview.valuationBasis)
        column->addWidget(plainLabel(u"Valuation basis: "_s + *preview.valuationBasis, card));
    if (preview.expiresAt)
        column->addWidget(plainLabel(u"Preview expires: "_s + *preview.expiresAt, card));
    if (isExpired())
        column->addWidget(inlineNotice(u"This preview has expired. Refresh it before applying."_s,
                                       NoticeTone::warning, card));
    bool unknown = preview.hasUnknownCosts;
    for (const CostCorrectionPreviewItem &item : preview.items)
        unknown = unknown || !item.revaluationDeltaMicros;
    if (unknown)
        column->addWidget(inlineNotice(
            u"Some current costs are unknown; their revaluation impact cannot be calculated."_s,
            NoticeTone::information, card));
    if (preview.historicalEstimatesMayChange)
        column->addWidget(inlineNotice(
            u"Historical estimated profit may change for legacy sales without cost snapshots "
            u"because they use live catalogue costs. Existing snapshotted sales, batches, and "
            u"receipts are not rewritten."_s,
            NoticeTone::warning, card));
    for (const CostCorrectionWarning &warning : preview.warnings) {
        if (!warning.message)
            continue;
        if (preview.historicalEstimatesMayChange &&
            (warning.code == u"historical_estimates_may_change"_s ||
             warning.message->contains(u"historical estimated profit"_s, Qt::CaseInsensitive)))
            continue;
        column->addWidget(inlineNotice(*warning.message, NoticeTone::warning, card));
    }
    for (const CostCorrectionPreviewItem &item : preview.items) {
        QString draftTitle;
        for (const CorrectionDraftCard *draft : std::as_const(m_drafts)) {
            if (item.variantId && draft->seed().variantId == *item.variantId)
                draftTitle = draft->seed().title;
        }
        column->addWidget(previewLine(item, draftTitle, money, card));
    }
    auto *divider = new QFrame(card);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto *total =
        plainLabel(u"Current-policy revaluation impact: "_s +
                       costCorrectionMoneyText(money, preview.totalRevaluationDeltaMicros),
                   card);
    total->setObjectName(u"costPreviewTotal"_s);
    column->addWidget(total);
    column->addWidget(costMuted(
        u"Revaluation impact follows the selected store policy. It is not a historical rewrite; "
        u"legacy sales with live catalogue estimates may recalculate estimated profit."_s,
        card));
    if (preview.totalCurrentCostRevaluationDeltaMicros)
        column->addWidget(plainLabel(
            u"Theoretical current-catalogue cost impact: "_s +
                costCorrectionMoneyText(money, preview.totalCurrentCostRevaluationDeltaMicros),
            card));
    m_previewColumn->addWidget(card);
    m_previewCard = card;
}

void InventoryCostCorrectionsScreen::draftsChanged()
{
    m_container.notifier(costCorrectionsControllerProvider)->draftsChanged();
    sync();
}

void InventoryCostCorrectionsScreen::addDraft(CostCorrectionDraftSeed seed)
{
    auto *card = new CorrectionDraftCard(std::move(seed), derivedAllowed(), this);
    connect(card, &CorrectionDraftCard::changed, this, [this] { draftsChanged(); });
    connect(card, &CorrectionDraftCard::removeRequested, this, [this, card] { removeDraft(card); });
    m_draftColumn->addWidget(card);
    m_drafts << card;
    m_empty->setVisible(false);
    draftsChanged();
}

void InventoryCostCorrectionsScreen::removeDraft(CorrectionDraftCard *card)
{
    m_drafts.removeOne(card);
    card->hide();
    card->deleteLater();
    m_empty->setVisible(m_drafts.isEmpty());
    draftsChanged();
}

QCoro::Task<> InventoryCostCorrectionsScreen::addVariant()
{
    QPointer<InventoryCostCorrectionsScreen> self(this);
    if (m_container.read(costCorrectionsControllerProvider).busy)
        co_return;
    auto picking = showVariantPicker(this, m_container, m_router);
    const std::optional<PickedVariant> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    for (const CorrectionDraftCard *draft : std::as_const(m_drafts)) {
        if (draft->seed().variantId == picked->variantId) {
            snack(u"That variant is already in this correction."_s);
            co_return;
        }
    }
    addDraft(CostCorrectionDraftSeed::of(*picked));
}

QCoro::Task<> InventoryCostCorrectionsScreen::preview()
{
    QPointer<InventoryCostCorrectionsScreen> self(this);
    if (m_drafts.isEmpty()) {
        snack(u"Add at least one variant."_s);
        co_return;
    }
    QList<CostCorrectionDraftInput> inputs;
    for (const CorrectionDraftCard *draft : std::as_const(m_drafts))
        inputs << draft->input();
    const auto built = buildCostCorrectionItems(inputs);
    if (const QString *refusal = std::get_if<QString>(&built)) {
        snack(*refusal);
        co_return;
    }
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    auto controller = m_container.notifier(costCorrectionsControllerProvider);
    co_await controller->preview(std::get<QList<CostCorrectionItem>>(built));
}

QCoro::Task<> InventoryCostCorrectionsScreen::apply()
{
    QPointer<InventoryCostCorrectionsScreen> self(this);
    const CostCorrectionsState state = m_container.read(costCorrectionsControllerProvider);
    if (!state.preview || isExpired()) {
        snack(u"Preview the correction again before applying."_s);
        co_return;
    }
    const QString reason = m_reason->toPlainText().trimmed();
    if (reason.isEmpty()) {
        snack(u"Enter a reason before applying the correction."_s);
        co_return;
    }
    auto asking = confirm(
        this, u"Apply cost correction?"_s,
        u"This changes variant costing data and may revalue current physical stock. Existing "
        u"sales cost snapshots, batches, and receipts remain unchanged. Historical estimated "
        u"profit for legacy sales without snapshots may change because those sales still use "
        u"live catalogue costs. The preview token is single-use."_s,
        u"Apply correction"_s, u"Review again"_s);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    auto controller = m_container.notifier(costCorrectionsControllerProvider);
    const std::optional<CostCorrectionApplyResult> result = co_await controller->apply(reason);
    if (!self || !result)
        co_return;
    for (CorrectionDraftCard *draft : std::as_const(m_drafts)) {
        draft->hide();
        draft->deleteLater();
    }
    m_drafts.clear();
    {
        const QSignalBlocker quiet(m_reason);
        m_reason->clear();
    }
    controller->clear();
    m_empty->setVisible(true);
    sync();
    QString text =
        u"Applied "_s + QString::number(result->itemCount.value_or(0)) + u" cost correction(s)"_s;
    if (result->auditId)
        text += u" · Audit "_s + *result->auditId;
    snack(text + u'.');
}

} // namespace kelvra

#include "moc_inventory_cost_corrections_screen.cpp"
