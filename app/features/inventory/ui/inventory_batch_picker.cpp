#include "features/inventory/ui/inventory_batch_picker.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/inventory/ui/inventory_batch_rows.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

OpeningBatchPrompt::OpeningBatchPrompt(ProviderContainer &container, UnbatchedStockArgs key,
                                       QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_key(std::move(key))
{
    setObjectName(u"openingBatchPrompt"_s);
    const ColorScheme &colors = appliedTheme().colors();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.secondaryContainer);
    setPalette(palette);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    m_sentence = plainLabel(QString(), this);
    m_sentence->setObjectName(u"openingBatchSentence"_s);
    m_sentence->setWordWrap(true);
    column->addWidget(m_sentence);
    m_open = makeButton(ButtonKind::filled, lineIcon(LineIcon::productBox, colors.onPrimary),
                        u"Create opening batch"_s, this);
    m_open->setObjectName(u"openingBatchButton"_s);
    connect(m_open, &QPushButton::clicked, this, &OpeningBatchPrompt::open);
    column->addWidget(m_open, 0, Qt::AlignLeft);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(u"openingBatchMessage"_s);
    m_message->setWordWrap(true);
    QPalette error = m_message->palette();
    error.setColor(QPalette::WindowText, colors.error);
    m_message->setPalette(error);
    column->addWidget(m_message);
    m_watch = m_container.listen(unbatchedStockProvider(m_key), [this](auto, auto) { draw(); });
    draw();
}

void OpeningBatchPrompt::draw()
{
    const AsyncValue<QList<UnbatchedStock>> value = m_container.read(unbatchedStockProvider(m_key));
    // A reload keeps the last list; a failure with none before counts as nothing to open.
    if (const QList<UnbatchedStock> *list = value.valueOrNull(); list && !value.hasError())
        m_lastList = *list;
    else if (!value.isLoading() && value.hasError() && !value.valueOrNull())
        m_lastList.clear();
    const bool hasEntry = !m_lastList.isEmpty();
    setVisible(hasEntry || !m_shownMessage.isEmpty());
    m_sentence->setVisible(hasEntry);
    m_open->setVisible(hasEntry);
    if (hasEntry)
        m_sentence->setText(openingBatchPromptSentence(m_lastList.first()));
    m_open->setEnabled(!m_busy);
    m_open->setText(m_busy ? u"Creating…"_s : u"Create opening batch"_s);
    m_message->setText(m_shownMessage);
    m_message->setVisible(!m_shownMessage.isEmpty());
}

void OpeningBatchPrompt::open()
{
    if (m_busy)
        return;
    m_busy = true;
    m_shownMessage.clear();
    draw();
    m_tasks.start(runOpen(), u"OpeningBatchPrompt.open"_s);
}

QCoro::Task<> OpeningBatchPrompt::runOpen()
{
    QPointer<OpeningBatchPrompt> self(this);
    if (m_requestId.isEmpty())
        m_requestId = newIdempotencyKey();
    std::optional<QStringList> variants;
    if (m_key.variantId)
        variants = QStringList{*m_key.variantId};
    std::optional<QString> message;
    try {
        auto opening = openLegacyStock(m_container, m_key.locationId, variants, m_requestId);
        const OpeningBatchResult result = co_await std::move(opening);
        if (!self)
            co_return;
        m_requestId.clear();
        if (!result.skippedReasons.isEmpty())
            message = result.skippedReasons.first();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        if (!keepsWriteKey(failure))
            m_requestId.clear();
        message = failureSentence(failure);
    }
    m_busy = false;
    m_shownMessage = message.value_or(QString());
    draw();
}

InventoryBatchPickerDialog::InventoryBatchPickerDialog(ProviderContainer &container,
                                                       QString variantId, QString locationId,
                                                       QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_key{variantId, locationId}
{
    setObjectName(u"inventoryBatchPicker"_s);
    setWindowTitle(u"Choose an active batch at this location"_s);
    auto *column = new QVBoxLayout(this);
    QLabel *title = styledPlainLabel(windowTitle(), u"titleLarge"_s, this);
    title->setObjectName(u"batchPickerTitle"_s);
    column->addWidget(title);
    auto *content = new QWidget(this);
    content->setFixedSize(480, 360);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    m_prompt =
        new OpeningBatchPrompt(m_container, UnbatchedStockArgs{locationId, variantId}, content);
    inner->addWidget(m_prompt);

    m_body = new QStackedWidget(content);
    m_loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(m_loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), m_loading), 0, Qt::AlignCenter);
    m_body->addWidget(m_loading);
    m_failure = new QWidget(m_body);
    auto *failureColumn = new QVBoxLayout(m_failure);
    m_message = plainLabel(QString(), m_failure);
    m_message->setObjectName(u"batchPickerMessage"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    failureColumn->addStretch();
    failureColumn->addWidget(m_message);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, m_failure);
    m_retry->setObjectName(u"batchPickerRetry"_s);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(variantBatchSummaryProvider(m_key)); });
    failureColumn->addWidget(m_retry, 0, Qt::AlignCenter);
    failureColumn->addStretch();
    m_body->addWidget(m_failure);
    auto *scroll = new QScrollArea(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHost = new QWidget(scroll);
    m_listColumn = new QVBoxLayout(m_listHost);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_listColumn->addStretch();
    scroll->setWidget(m_listHost);
    m_body->addWidget(scroll);
    inner->addWidget(m_body, 1);
    column->addWidget(content);

    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"batchPickerCancel"_s);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(m_cancel, 0, Qt::AlignRight);

    m_watch =
        m_container.listen(variantBatchSummaryProvider(m_key), [this](auto, auto) { draw(); });
    draw();
}

bool InventoryBatchPickerDialog::isLoadingShown() const
{
    return m_body->currentWidget() == m_loading;
}

void InventoryBatchPickerDialog::draw()
{
    const AsyncValue<QList<VariantBatchSummaryRow>> value =
        m_container.read(variantBatchSummaryProvider(m_key));
    const QList<VariantBatchSummaryRow> *list = value.valueOrNull();
    if (value.hasError() && !value.isLoading()) {
        m_message->setText(u"Unable to load batches: "_s + failureSentence(value.error()));
        m_retry->show();
        m_body->setCurrentWidget(m_failure);
        return;
    }
    if (!list) {
        if (!value.hasError())
            m_body->setCurrentWidget(m_loading);
        return;
    }
    qDeleteAll(m_rows);
    m_rows.clear();
    m_shownRows = *list;
    if (list->isEmpty()) {
        m_message->setText(u"No active batches. Receive stock into a batch first."_s);
        m_retry->hide();
        m_body->setCurrentWidget(m_failure);
        return;
    }
    for (int index = 0; index < list->size(); ++index) {
        const VariantBatchSummaryRow &row = list->at(index);
        QPointer<InventoryBatchPickerDialog> self(this);
        QWidget *widget = inventoryBatchRow(
            m_listHost,
            InventoryBatchRowParts{row.batchNumber().value_or(QString()), batchPickerSubtitle(row),
                                   QString(), LineIcon::flask, std::nullopt},
            [self, index] {
                if (self)
                    self->pick(index);
            });
        m_listColumn->insertWidget(m_listColumn->count() - 1, widget);
        m_rows << widget;
    }
    m_body->setCurrentIndex(2);
}

void InventoryBatchPickerDialog::pick(int index)
{
    if (index < 0 || index >= m_shownRows.size())
        return;
    // A row whose totals are no numbers cannot name what it holds: it is not taken.
    const std::optional<InventoryBatchSelection> selection =
        batchSelectionOf(m_shownRows.at(index));
    if (!selection)
        return;
    m_selection = selection;
    accept();
}

QCoro::Task<std::optional<InventoryBatchSelection>> pickInventoryBatch(QWidget *context,
                                                                       ProviderContainer &container,
                                                                       QString variantId,
                                                                       QString locationId)
{
    const VariantBatchSummaryArgs summary{variantId, locationId};
    const UnbatchedStockArgs unbatched{locationId, variantId};
    container.invalidate(variantBatchSummaryProvider(summary));
    container.invalidate(unbatchedStockProvider(unbatched));
    QPointer<InventoryBatchPickerDialog> dialog(
        new InventoryBatchPickerDialog(container, std::move(variantId), std::move(locationId),
                                       context ? context->window() : nullptr));
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    const int result = co_await showModal(dialog.data());
    if (!dialog)
        co_return std::nullopt;
    std::optional<InventoryBatchSelection> chosen;
    if (result == QDialog::Accepted)
        chosen = dialog->selection();
    dialog->deleteLater();
    co_return chosen;
}

} // namespace kelvra

#include "moc_inventory_batch_picker.cpp"
