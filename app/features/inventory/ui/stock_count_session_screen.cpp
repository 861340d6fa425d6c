#include "features/inventory/ui/stock_count_session_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_count_fill.h"
#include "features/inventory/ui/inventory_batch_picker.h"
#include "features/inventory/ui/stock_count_import_action.h"
#include "features/inventory/ui/stock_count_line_delegate.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QFrame *countCard(QWidget *parent, const QString &name)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("card", true);
    return card;
}

QHBoxLayout *countDialogButtons(QVBoxLayout *column)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    column->addLayout(buttons);
    return buttons;
}

// "Counted quantity" and "Update count": one field, OK only with a count.
class CountQuantityDialog final : public QDialog {
public:
    CountQuantityDialog(const QString &title, const QString &label, const QString &initial,
                        QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"countQuantityDialog"_s);
        setWindowTitle(title);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        auto *heading = plainLabel(title, this);
        heading->setProperty("textStyle", u"titleLarge"_s);
        column->addWidget(heading);
        column->addWidget(plainLabel(label, this));
        m_field = new QLineEdit(initial, this);
        m_field->setObjectName(u"countQuantityField"_s);
        m_field->setAccessibleName(label);
        m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_field->selectAll();
        column->addWidget(m_field);
        QHBoxLayout *buttons = countDialogButtons(column);
        QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
        cancel->setAutoDefault(false);
        QPushButton *ok = makeButton(ButtonKind::filled, u"OK"_s, this);
        ok->setObjectName(u"countQuantityOk"_s);
        ok->setAutoDefault(false);
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
        connect(m_field, &QLineEdit::returnPressed, this, [this] { confirm(); });
        m_field->setFocus();
    }

    const std::optional<double> &quantity() const { return m_quantity; }

private:
    void confirm()
    {
        m_quantity = parseCountQuantity(m_field->text());
        if (!m_quantity) {
            SnackBar::show(this, QString::fromLatin1(count_texts::badQuantity));
            return;
        }
        accept();
    }

    QLineEdit *m_field = nullptr;
    std::optional<double> m_quantity;
};

// "Item already in count": add to the line's count or replace it.
class DuplicateCountDialog final : public QDialog {
public:
    DuplicateCountDialog(const CountLine &line, const std::optional<QString> &batchNumber,
                         QWidget *parent)
        : QDialog(parent)
        , m_hasCount(line.counted.has_value())
    {
        setObjectName(u"duplicateCountDialog"_s);
        setWindowTitle(u"Item already in count"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        auto *heading = plainLabel(u"Item already in count"_s, this);
        heading->setProperty("textStyle", u"titleLarge"_s);
        column->addWidget(heading);
        QStringList parts{line.productTitle};
        if (line.variantTitle && !line.variantTitle->isEmpty() &&
            *line.variantTitle != u"Default"_s)
            parts << *line.variantTitle;
        if (batchNumber)
            parts << u"Batch "_s + *batchNumber;
        auto *what = plainLabel(parts.join(u" · "_s), this);
        what->setObjectName(u"duplicateItem"_s);
        QFont bold = what->font();
        bold.setWeight(QFont::DemiBold);
        what->setFont(bold);
        column->addWidget(what);
        auto *already = plainLabel(
            u"Already counted: "_s +
                (line.counted ? countFigureText(*line.counted) + u" units"_s : u"uncounted"_s),
            this);
        already->setObjectName(u"duplicateAlready"_s);
        already->setProperty("muted", true);
        column->addWidget(already);
        column->addWidget(plainLabel(u"Units found / counted"_s, this));
        m_field = new QLineEdit(this);
        m_field->setObjectName(u"duplicateQuantityField"_s);
        m_field->setAccessibleName(u"Units found / counted"_s);
        m_field->setPlaceholderText(u"Enter quantity"_s);
        m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        column->addWidget(m_field);
        const ColorScheme &colors = appliedTheme().colors();
        QHBoxLayout *buttons = countDialogButtons(column);
        QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
        cancel->setAutoDefault(false);
        buttons->addWidget(cancel);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        if (m_hasCount) {
            QPushButton *replace = makeButton(ButtonKind::text, u"Replace count"_s, this);
            replace->setObjectName(u"duplicateReplace"_s);
            replace->setAutoDefault(false);
            buttons->addWidget(replace);
            connect(replace, &QPushButton::clicked, this,
                    [this] { confirm(DuplicateCountMode::replace); });
        }
        QPushButton *main =
            m_hasCount ? makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                                    u"Add to existing"_s, this)
                       : makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary),
                                    u"Set count"_s, this);
        main->setObjectName(u"duplicateMain"_s);
        main->setAutoDefault(false);
        buttons->addWidget(main);
        connect(main, &QPushButton::clicked, this, [this] {
            confirm(m_hasCount ? DuplicateCountMode::add : DuplicateCountMode::replace);
        });
        m_field->setFocus();
    }

    const std::optional<DuplicateCountResult> &result() const { return m_result; }

private:
    void confirm(DuplicateCountMode mode)
    {
        const std::optional<double> quantity = parseCountQuantity(m_field->text());
        if (!quantity) {
            SnackBar::show(this, QString::fromLatin1(count_texts::badDuplicateQuantity));
            return;
        }
        m_result = DuplicateCountResult{*quantity, mode};
        accept();
    }

    bool m_hasCount = false;
    QLineEdit *m_field = nullptr;
    std::optional<DuplicateCountResult> m_result;
};

// "Count submitted": the total variance and each answered line.
class CountResultsDialog final : public QDialog {
public:
    CountResultsDialog(const StockCountResponse &answer, const QList<CountLine> &lines,
                       QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"countResultsDialog"_s);
        setWindowTitle(u"Count submitted"_s);
        const int width = parent ? parent->window()->width() : 1000;
        setFixedWidth(width < 480 ? std::max(200, width - 32) : 480);
        const ColorScheme &colors = appliedTheme().colors();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        auto *heading = plainLabel(u"Count submitted"_s, this);
        heading->setProperty("textStyle", u"titleLarge"_s);
        column->addWidget(heading);
        auto *total =
            plainLabel(u"Total variance: "_s + signedCountFigureText(answer.totalVariance()), this);
        total->setObjectName(u"countTotalVariance"_s);
        column->addWidget(total);
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *list = new QWidget(scroll);
        auto *listColumn = new QVBoxLayout(list);
        bool first = true;
        for (const StockCountResultLine &item : answer.items()) {
            if (!first) {
                auto *divider = new QFrame(list);
                divider->setFrameShape(QFrame::HLine);
                listColumn->addWidget(divider);
            }
            first = false;
            auto *row = new QWidget(list);
            row->setObjectName(u"countResultRow"_s);
            auto *rowLayout = new QHBoxLayout(row);
            auto *texts = new QVBoxLayout;
            auto *title = plainLabel(countResultTitle(lines, item.variantId()), row);
            title->setObjectName(u"countResultTitle"_s);
            texts->addWidget(title);
            auto *sub = plainLabel(u"Expected "_s + countFigureText(item.expected()) +
                                       u" · Counted "_s + countFigureText(item.counted()),
                                   row);
            sub->setProperty("muted", true);
            texts->addWidget(sub);
            rowLayout->addLayout(texts, 1);
            auto *variance = plainLabel(signedCountFigureText(item.variance()), row);
            variance->setObjectName(u"countResultVariance"_s);
            QFont bold = variance->font();
            bold.setWeight(QFont::DemiBold);
            variance->setFont(bold);
            const QColor tone = item.variance() < 0   ? colors.error
                                : item.variance() > 0 ? QColor(0x2e, 0x7d, 0x32)
                                                      : colors.onSurface;
            QPalette palette = variance->palette();
            palette.setColor(QPalette::WindowText, tone);
            variance->setPalette(palette);
            rowLayout->addWidget(variance);
            listColumn->addWidget(row);
        }
        listColumn->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
        QHBoxLayout *buttons = countDialogButtons(column);
        QPushButton *done = makeButton(ButtonKind::filled, u"Done"_s, this);
        done->setObjectName(u"countResultsDone"_s);
        done->setAutoDefault(false);
        buttons->addWidget(done);
        connect(done, &QPushButton::clicked, this, &QDialog::accept);
    }
};

} // namespace

StockCountSessionScreen::StockCountSessionScreen(ProviderContainer &container, Router *router,
                                                 std::optional<StockCountPrefill> prefill,
                                                 CountBatchPicker pickBatch,
                                                 CountPrefillLoader loadPrefill, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_pickBatch(pickBatch ? std::move(pickBatch) : CountBatchPicker(pickInventoryBatch))
    , m_loadPrefill(std::move(loadPrefill))
{
    setObjectName(u"stockCountSessionScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({u"backButton"_s, LineIcon::arrowBack, u"Back"_s});
    m_title = bar->addTitle(QString());
    m_title->setObjectName(u"countTitle"_s);
    addCountSheetMenu(bar);
    m_reset = bar->addButton(
        {u"countResetButton"_s, LineIcon::refresh, u"Reset and recount with fresh stock"_s});
    addPrefillMenu(bar);
    column->addWidget(bar);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router && !isBusy())
            m_router->pop();
    });
    connect(m_reset, &QToolButton::clicked, this,
            [this] { m_tasks.start(resetCount(), u"[Inventory] count reset"_s); });

    auto *page = new QWidget(this);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 8);
    pageColumn->setSpacing(12);

    QFrame *notesCard = countCard(page, u"countNotesCard"_s);
    auto *notesColumn = new QVBoxLayout(notesCard);
    auto *notesLabel = plainLabel(u"Session notes (optional)"_s, notesCard);
    notesLabel->setProperty("textStyle", u"labelLarge"_s);
    notesColumn->addWidget(notesLabel);
    m_notes = new QPlainTextEdit(notesCard);
    m_notes->setObjectName(u"countNotesField"_s);
    m_notes->setAccessibleName(u"Session notes (optional)"_s);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    notesColumn->addWidget(m_notes);
    pageColumn->addWidget(notesCard);

    if (prefill) {
        m_notes->setPlainText(u"Recount of lines reversed at "_s + prefill->locationName);
        QFrame *card = countCard(page, u"countPrefillCard"_s);
        card->setProperty("tone", u"secondaryContainer"_s);
        auto *cardColumn = new QVBoxLayout(card);
        auto *title =
            plainLabel(u"Pre-filled from the count reversed at "_s + prefill->locationName, card);
        title->setObjectName(u"countPrefillTitle"_s);
        title->setProperty("textStyle", u"titleSmall"_s);
        cardColumn->addWidget(title);
        auto *body = plainLabel(
            u"Apply only if these quantities were physically counted at this location. Expected "
            u"on hand is current stock here; edit or remove any line before applying."_s,
            card);
        body->setWordWrap(true);
        cardColumn->addWidget(body);
        pageColumn->addWidget(card);
        m_prefillCard = card;
    }

    auto *heading = new QHBoxLayout;
    m_heading = plainLabel(QString(), page);
    m_heading->setObjectName(u"countHeading"_s);
    m_heading->setProperty("textStyle", u"titleMedium"_s);
    heading->addWidget(m_heading, 1);
    m_addItem = makeButton(ButtonKind::elevated, lineIcon(LineIcon::plus, colors.onSurface),
                           u"Add item"_s, page);
    m_addItem->setObjectName(u"countAddItemButton"_s);
    m_addItem->setAutoDefault(false);
    heading->addWidget(m_addItem);
    pageColumn->addLayout(heading);

    QFrame *empty = countCard(page, u"countEmptyCard"_s);
    auto *emptyRow = new QHBoxLayout(empty);
    emptyRow->addWidget(plainLabel(u"No items counted yet"_s, empty));
    m_empty = empty;
    pageColumn->addWidget(empty);

    m_view = new QListView(page);
    m_view->setObjectName(u"countLinesView"_s);
    m_view->setModel(&m_lines);
    m_view->setUniformItemSizes(true);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setItemDelegate(new CountLineDelegate(
        [this](int row) { m_tasks.start(editCount(row), u"[Inventory] count edit"_s); },
        [this](int row) { removeLine(row); }, [this] { return isBusy(); }, m_view));
    pageColumn->addWidget(m_view, 1);
    column->addWidget(page, 1);

    auto *bottom = new QFrame(this);
    bottom->setObjectName(u"countBottomBar"_s);
    bottom->setProperty("card", true);
    auto *bottomRow = new QHBoxLayout(bottom);
    auto *counts = new QVBoxLayout;
    m_count = plainLabel(QString(), bottom);
    m_count->setObjectName(u"countLineCount"_s);
    counts->addWidget(m_count);
    m_noLocation = plainLabel(u"No location selected"_s, bottom);
    m_noLocation->setObjectName(u"countNoLocation"_s);
    QPalette warn = m_noLocation->palette();
    warn.setColor(QPalette::WindowText, colors.error);
    m_noLocation->setPalette(warn);
    counts->addWidget(m_noLocation);
    bottomRow->addLayout(counts, 1);
    m_submitRing = new ProgressRing(16, 2.0, colors.onPrimary, bottom);
    m_submitRing->hide();
    bottomRow->addWidget(m_submitRing);
    m_submit = makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary),
                          u"Submit count"_s, bottom);
    m_submit->setObjectName(u"countSubmitButton"_s);
    m_submit->setAutoDefault(false);
    bottomRow->addWidget(m_submit);
    column->addWidget(bottom);

    connect(m_addItem, &QPushButton::clicked, this,
            [this] { m_tasks.start(addItem(), u"[Inventory] count line"_s); });
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_tasks.start(submit(), u"[Inventory] count submit"_s); });
    connect(&m_lines, &StockCountLinesModel::sizeChanged, this, [this] { sync(); });

    // Leaving while the count is applied, or while a pre-fill loads, would lose its answer.
    if (m_router)
        m_router->setLeaveGuard(this, [this] { return !isBusy(); });
    const auto redraw = [this](auto, auto) { sync(); };
    m_watches.push_back(m_container.listen(stockCountControllerProvider, redraw));
    m_watches.push_back(m_container.listen(canWriteInventoryProvider, redraw));
    m_watches.push_back(m_container.listen(inventoryLocationProvider, redraw));
    m_watches.push_back(m_container.listen(inventoryLocationIdProvider, redraw));
    // "Load on-hand" takes the levels the workspace holds: kept loaded while counting.
    m_watches.push_back(m_container.listen(inventoryWorkspaceLevelsProvider, [](auto, auto) {}));
    sync();

    if (prefill && m_loadPrefill) {
        m_pendingPrefill = std::move(prefill);
        QTimer::singleShot(0, this, [this] { startPrefill(); });
    }
}

void StockCountSessionScreen::startPrefill()
{
    // Once, after the first frame.
    if (!m_pendingPrefill)
        return;
    StockCountPrefill prefill = std::move(*m_pendingPrefill);
    m_pendingPrefill.reset();
    m_tasks.start(runPrefill(std::move(prefill)), u"[Inventory] count prefill"_s);
}

StockCountSessionScreen::~StockCountSessionScreen() = default;

bool StockCountSessionScreen::isBusy() const
{
    return m_loading || m_container.read(stockCountControllerProvider).isBusy();
}

QString StockCountSessionScreen::locationName() const
{
    const std::optional<LocationModel> location = m_container.read(inventoryLocationProvider);
    return location ? location->name() : QString();
}

void StockCountSessionScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

void StockCountSessionScreen::sync()
{
    const bool busy = isBusy();
    const bool mayWrite = m_container.read(canWriteInventoryProvider);
    const bool hasLocation = m_container.read(inventoryLocationIdProvider).has_value();
    const std::optional<LocationModel> location = m_container.read(inventoryLocationProvider);
    m_title->setText(location ? u"Stock count · "_s + location->name() : u"Choose location"_s);
    m_sheetMenu->setEnabled(!busy && hasLocation && mayWrite);
    m_reset->setEnabled(!busy);
    m_prefillButton->setEnabled(!busy && mayWrite);
    m_prefillButton->setVisible(!m_loading);
    m_prefillRing->setVisible(m_loading);
    m_addItem->setEnabled(!busy);
    m_notes->setReadOnly(busy);
    m_heading->setText(u"Counted ("_s + QString::number(m_lines.size()) + u')');
    m_count->setText(QString::number(m_lines.size()) + u" items"_s);
    m_noLocation->setVisible(!hasLocation);
    m_empty->setVisible(m_lines.size() == 0);
    m_view->setVisible(m_lines.size() > 0);
    m_submit->setEnabled(!busy && hasLocation && mayWrite);
    m_submitRing->setVisible(busy);
    m_submit->setIcon(busy ? QIcon()
                           : lineIcon(LineIcon::check, appliedTheme().colors().onPrimary));
    m_view->viewport()->update();
}

void StockCountSessionScreen::removeLine(int row)
{
    if (isBusy())
        return;
    m_lines.remove(row);
}

QCoro::Task<> StockCountSessionScreen::runPrefill(StockCountPrefill prefill)
{
    QPointer<StockCountSessionScreen> self(this);
    // The working location is known once the store's locations are in.
    auto settling = countLocationsSettled(m_container);
    co_await std::move(settling);
    if (!self)
        co_return;
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    if (!location) {
        snack(QString::fromLatin1(count_texts::chooseLocationFirst));
        co_return;
    }
    m_loading = true;
    sync();
    try {
        auto loading = m_loadPrefill(m_container, std::move(prefill), *location);
        QList<CountLine> lines = co_await std::move(loading);
        if (!self)
            co_return;
        m_lines.replaceAll(std::move(lines));
    } catch (...) {
        if (self)
            snack(u"Unable to prepare count: "_s + failureSentence(std::current_exception()));
    }
    if (!self)
        co_return;
    m_loading = false;
    sync();
}

QCoro::Task<> StockCountSessionScreen::addItem()
{
    QPointer<StockCountSessionScreen> self(this);
    if (isBusy())
        co_return;
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    if (!location) {
        snack(QString::fromLatin1(count_texts::chooseLocationFirst));
        co_return;
    }
    try {
        auto picking = showVariantPicker(this, m_container, m_router);
        const std::optional<PickedVariant> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        auto tracking = countTracksBatches(m_container);
        const bool tracked = co_await std::move(tracking);
        if (!self)
            co_return;
        std::optional<InventoryBatchSelection> batch;
        double expected = 0;
        if (tracked) {
            auto choosing = m_pickBatch(this, m_container, picked->variantId, *location);
            batch = co_await std::move(choosing);
            if (!self || !batch)
                co_return;
            expected = batch->onHand();
        } else {
            auto reading = countExpectedOnHand(m_container, *location, picked->variantId);
            expected = co_await std::move(reading);
            if (!self)
                co_return;
        }
        const std::optional<QString> batchId =
            batch ? std::optional<QString>(batch->batchId) : std::nullopt;
        const int existing = m_lines.find(picked->variantId, batchId);
        if (existing >= 0) {
            std::optional<QString> batchNumber;
            if (batch)
                batchNumber = batch->batchNumber;
            QPointer<DuplicateCountDialog> dialog =
                new DuplicateCountDialog(m_lines.at(existing), batchNumber, this);
            const int answer = co_await showModal(dialog);
            std::optional<DuplicateCountResult> result;
            if (dialog) {
                if (answer == QDialog::Accepted)
                    result = dialog->result();
                dialog->deleteLater();
            }
            if (!self || !result)
                co_return;
            // The line may have gone while the prompt was open.
            const int row = m_lines.find(picked->variantId, batchId);
            if (row >= 0)
                snack(m_lines.applyDuplicate(row, *result));
            co_return;
        }
        QPointer<CountQuantityDialog> dialog = new CountQuantityDialog(
            u"Counted quantity"_s, u"Units counted for \""_s + picked->productTitle + u'"', u"0"_s,
            this);
        const int answer = co_await showModal(dialog);
        std::optional<double> quantity;
        if (dialog) {
            if (answer == QDialog::Accepted)
                quantity = dialog->quantity();
            dialog->deleteLater();
        }
        if (!self || !quantity)
            co_return;
        m_lines.append(CountLine::of(*picked, expected, batch, *quantity));
    } catch (...) {
        if (self)
            snack(u"Unable to prepare count: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> StockCountSessionScreen::editCount(int row)
{
    QPointer<StockCountSessionScreen> self(this);
    if (isBusy() || row < 0 || row >= m_lines.size())
        co_return;
    const CountLine line = m_lines.at(row);
    QPointer<CountQuantityDialog> dialog = new CountQuantityDialog(
        u"Update count"_s, line.productTitle, countFigureText(line.counted.value_or(0)), this);
    const int answer = co_await showModal(dialog);
    std::optional<double> quantity;
    if (dialog) {
        if (answer == QDialog::Accepted)
            quantity = dialog->quantity();
        dialog->deleteLater();
    }
    if (!self || !quantity)
        co_return;
    const int now = m_lines.find(line.variantId, line.batchId);
    if (now >= 0)
        m_lines.setCounted(now, *quantity);
}

QCoro::Task<> StockCountSessionScreen::resetCount()
{
    QPointer<StockCountSessionScreen> self(this);
    if (isBusy())
        co_return;
    auto asking = confirm(this, u"Discard count and start again?"_s,
                          u"Discard these counted quantities. Reload or add items and physically "
                          u"recount using fresh stock snapshots."_s,
                          u"Reset"_s, u"Keep count"_s, true);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    m_lines.clear();
    invalidateInventoryStock(m_container);
}

QCoro::Task<> StockCountSessionScreen::importCounts()
{
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    if (isBusy() || !location || !m_container.read(canWriteInventoryProvider))
        co_return;
    QPointer<StockCountSessionScreen> self(this);
    auto importing = importCountsFromFile(this, m_container, &m_lines, *location, [self](bool on) {
        if (!self)
            return;
        self->m_loading = on;
        self->sync();
    });
    co_await std::move(importing);
}

QCoro::Task<> StockCountSessionScreen::submit()
{
    QPointer<StockCountSessionScreen> self(this);
    if (isBusy())
        co_return;
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    if (!location)
        co_return;
    if (m_lines.size() == 0) {
        snack(QString::fromLatin1(count_texts::noLines));
        co_return;
    }
    if (m_lines.hasUncounted()) {
        snack(QString::fromLatin1(count_texts::uncountedLine));
        co_return;
    }
    try {
        if (m_lines.hasUnbatched()) {
            auto tracking = countTracksBatches(m_container);
            const bool tracked = co_await std::move(tracking);
            if (!self)
                co_return;
            if (tracked) {
                for (int row = 0; row < m_lines.size();) {
                    if (m_lines.at(row).batchId) {
                        ++row;
                        continue;
                    }
                    const CountLine line = m_lines.at(row);
                    snack(u"Choose the batch counted for \""_s + line.productTitle + u"\"."_s);
                    auto choosing = m_pickBatch(this, m_container, line.variantId, *location);
                    const std::optional<InventoryBatchSelection> batch =
                        co_await std::move(choosing);
                    if (!self)
                        co_return;
                    if (!batch) {
                        snack(QString::fromLatin1(count_texts::batchNotChosen));
                        co_return;
                    }
                    const int now = m_lines.find(line.variantId, std::nullopt);
                    if (now < 0)
                        continue;
                    if (const std::optional<QString> merged = m_lines.assignBatch(now, *batch)) {
                        snack(*merged);
                        row = now;
                    } else {
                        row = now + 1;
                    }
                }
            }
        }
    } catch (...) {
        if (self)
            snack(u"Failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    const QList<CountRequestLine> combined = combinedCountRequestLines(m_lines.lines());
    auto asking = confirm(this, u"Apply physical stock count?"_s,
                          countConfirmationText(locationName(), combined), u"Apply count"_s,
                          u"Review again"_s);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    QList<StockCountLineRequest> items;
    items.reserve(combined.size());
    for (const CountRequestLine &line : combined)
        items << line.request;
    const QString notes = m_notes->toPlainText().trimmed();
    StockCountRequest request(
        {.locationId = *location,
         .notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes),
         .items = std::move(items)});
    auto controller = m_container.notifier(stockCountControllerProvider);
    std::optional<StockCountResponse> answer;
    try {
        answer = co_await controller->submit(newStockCountAction(std::move(request)));
    } catch (...) {
        if (self)
            snack(u"Failed: "_s + failureSentence(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    QPointer<CountResultsDialog> results = new CountResultsDialog(*answer, m_lines.lines(), this);
    co_await showModal(results);
    if (results)
        results->deleteLater();
    if (self && m_router)
        m_router->pop();
}

} // namespace kelvra

#include "moc_stock_count_session_screen.cpp"
