#include "features/inventory/ui/create_stock_transfer_screen.h"

#include "data/api/failure_sentence.h"
#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "features/inventory/ui/variant_picker_dialog.h"
#include "foundation/constants/app_routes.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/selected_location_notifier.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QStandardItemModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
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

enum CreateTransferPage { createLoadingPage, createFailurePage, createFormPage };

QLabel *createTransferFieldLabel(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    Q_UNUSED(icon);
    return label;
}

// "Quantity": one field, pre-filled "1"; OK only with a positive number.
class TransferQuantityDialog final : public QDialog {
public:
    explicit TransferQuantityDialog(QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"transferQuantityDialog"_s);
        setWindowTitle(u"Quantity"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        auto *title = plainLabel(u"Quantity"_s, this);
        title->setProperty("textStyle", u"titleLarge"_s);
        column->addWidget(title);
        column->addWidget(plainLabel(u"Units to transfer"_s, this));
        m_field = new QLineEdit(u"1"_s, this);
        m_field->setObjectName(u"transferQuantityField"_s);
        m_field->setAccessibleName(u"Units to transfer"_s);
        m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_field->selectAll();
        column->addWidget(m_field);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
        cancel->setAutoDefault(false);
        QPushButton *ok = makeButton(ButtonKind::filled, u"OK"_s, this);
        ok->setObjectName(u"transferQuantityOk"_s);
        ok->setAutoDefault(false);
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        column->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
        connect(m_field, &QLineEdit::returnPressed, this, [this] { confirm(); });
        m_field->setFocus();
    }

    QLineEdit *field() const { return m_field; }
    const std::optional<TransferQuantity> &quantity() const { return m_quantity; }

private:
    void confirm()
    {
        m_quantity = positiveTransferQuantity(m_field->text().trimmed());
        if (!m_quantity) {
            SnackBar::show(this, QString::fromLatin1(transfer_texts::positiveQuantity));
            return;
        }
        accept();
    }

    QLineEdit *m_field = nullptr;
    std::optional<TransferQuantity> m_quantity;
};

} // namespace

CreateStockTransferScreen::CreateStockTransferScreen(ProviderContainer &container, Router *router,
                                                     TransferBatchPicker pickBatch, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_pickBatch(std::move(pickBatch))
{
    setObjectName(u"createStockTransferScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({u"backButton"_s, LineIcon::arrowBack, u"Back"_s});
    bar->addTitle(u"New transfer"_s);
    column->addWidget(bar);
    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router)
            m_router->pop();
    });

    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);
    auto *loading = new QWidget(m_stack);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);
    m_message = plainLabel(QString(), m_stack);
    m_message->setObjectName(u"createTransferMessage"_s);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_stack->addWidget(m_message);

    auto *form = new QWidget(m_stack);
    auto *formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(form);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(16, 16, 16, 16);
    pageColumn->setSpacing(12);

    auto *card = new QFrame(page);
    card->setProperty("card", true);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->addWidget(
        createTransferFieldLabel(LineIcon::warehouse, u"Origin location"_s, card));
    m_origin = new QComboBox(card);
    m_origin->setObjectName(u"originField"_s);
    m_origin->setAccessibleName(u"Origin location"_s);
    cardColumn->addWidget(m_origin);
    cardColumn->addWidget(
        createTransferFieldLabel(LineIcon::place, u"Destination location"_s, card));
    m_destination = new QComboBox(card);
    m_destination->setObjectName(u"destinationField"_s);
    m_destination->setAccessibleName(u"Destination location"_s);
    cardColumn->addWidget(m_destination);
    cardColumn->addWidget(createTransferFieldLabel(LineIcon::note, u"Notes (optional)"_s, card));
    m_notes = new QPlainTextEdit(card);
    m_notes->setObjectName(u"notesField"_s);
    m_notes->setAccessibleName(u"Notes (optional)"_s);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 16);
    cardColumn->addWidget(m_notes);
    pageColumn->addWidget(card);

    auto *heading = new QHBoxLayout;
    m_itemsHeading = plainLabel(QString(), page);
    m_itemsHeading->setObjectName(u"itemsHeading"_s);
    m_itemsHeading->setProperty("textStyle", u"titleMedium"_s);
    heading->addWidget(m_itemsHeading, 1);
    m_addItem = makeButton(ButtonKind::elevated, lineIcon(LineIcon::plus, colors.onSurface),
                           u"Add item"_s, page);
    m_addItem->setObjectName(u"addItemButton"_s);
    m_addItem->setAutoDefault(false);
    heading->addWidget(m_addItem);
    pageColumn->addLayout(heading);
    m_linesColumn = new QVBoxLayout;
    m_linesColumn->setSpacing(8);
    pageColumn->addLayout(m_linesColumn);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    formColumn->addWidget(scroll, 1);

    auto *bottom = new QFrame(form);
    bottom->setObjectName(u"createTransferBar"_s);
    bottom->setProperty("card", true);
    auto *bottomRow = new QHBoxLayout(bottom);
    m_count = plainLabel(QString(), bottom);
    m_count->setObjectName(u"lineCount"_s);
    bottomRow->addWidget(m_count, 1);
    m_createRing = new ProgressRing(16, 2.0, colors.onPrimary, bottom);
    m_createRing->hide();
    bottomRow->addWidget(m_createRing);
    m_create = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                          u"Create as draft"_s, bottom);
    m_create->setObjectName(u"createDraftButton"_s);
    m_create->setAutoDefault(false);
    bottomRow->addWidget(m_create);
    formColumn->addWidget(bottom);
    m_stack->addWidget(form);

    connect(m_addItem, &QPushButton::clicked, this,
            [this] { m_tasks.start(addItem(), u"[Inventory] transfer line"_s); });
    connect(m_create, &QPushButton::clicked, this,
            [this] { m_tasks.start(createDraft(), u"[Inventory] new transfer"_s); });
    connect(m_origin, &QComboBox::currentIndexChanged, this, [this](int) { drawLocations(); });

    // Leaving while the create runs would lose its answer.
    if (m_router)
        m_router->setLeaveGuard(this, [this] { return !isBusy(); });
    m_watches.push_back(
        m_container.listen(locationsProvider, [this](auto, auto) { drawLocations(); }));
    m_watches.push_back(
        m_container.listen(stockTransferControllerProvider, [this](auto, auto) { sync(); }));
    m_watches.push_back(
        m_container.listen(canWriteInventoryProvider, [this](auto, auto) { sync(); }));
    drawLocations();
    drawLines();
}

CreateStockTransferScreen::~CreateStockTransferScreen() = default;

bool CreateStockTransferScreen::isBusy() const
{
    return m_container.read(stockTransferControllerProvider).isBusy();
}

std::optional<QString> CreateStockTransferScreen::originId() const
{
    const QString id = m_origin->currentData().toString();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

std::optional<QString> CreateStockTransferScreen::destinationId() const
{
    const QString id = m_destination->currentData().toString();
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

void CreateStockTransferScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

void CreateStockTransferScreen::drawLocations()
{
    const AsyncValue<QList<LocationModel>> value = m_container.read(locationsProvider);
    if (const QList<LocationModel> *locations = value.valueOrNull()) {
        if (*locations != m_locations) {
            const std::optional<QString> origin = originId();
            const std::optional<QString> destination = destinationId();
            m_locations = *locations;
            const QSignalBlocker quietOrigin(m_origin);
            const QSignalBlocker quietDestination(m_destination);
            m_origin->clear();
            m_destination->clear();
            m_origin->addItem(QString(), QString());
            m_destination->addItem(QString(), QString());
            for (const LocationModel &location : m_locations) {
                m_origin->addItem(location.name(), location.id());
                m_destination->addItem(location.name(), location.id());
            }
            m_origin->setCurrentIndex(std::max(0, m_origin->findData(origin.value_or(QString()))));
            m_destination->setCurrentIndex(
                std::max(0, m_destination->findData(destination.value_or(QString()))));
        }
        // Once, with the first locations: the working location as origin.
        if (!m_originPreset) {
            m_originPreset = true;
            if (const std::optional<QString> working =
                    m_container.read(inventoryLocationIdProvider)) {
                const int at = m_origin->findData(*working);
                if (at > 0) {
                    const QSignalBlocker quiet(m_origin);
                    m_origin->setCurrentIndex(at);
                }
            }
        }
        // The origin cannot also be the destination chosen now.
        if (auto *model = qobject_cast<QStandardItemModel *>(m_destination->model())) {
            const std::optional<QString> origin = originId();
            for (int row = 1; row < model->rowCount(); ++row) {
                QStandardItem *item = model->item(row);
                const bool isOrigin = origin && item->data(Qt::UserRole).toString() == *origin;
                item->setEnabled(!isOrigin);
            }
        }
        m_stack->setCurrentIndex(createFormPage);
    } else if (value.hasError()) {
        m_message->setText(u"Error: "_s + failureSentence(value.error()));
        m_stack->setCurrentIndex(createFailurePage);
    } else {
        m_stack->setCurrentIndex(createLoadingPage);
    }
    sync();
}

void CreateStockTransferScreen::drawLines()
{
    for (QWidget *card : std::as_const(m_cards))
        card->deleteLater();
    m_cards.clear();
    while (QLayoutItem *item = m_linesColumn->takeAt(0))
        delete item;
    if (m_lines.isEmpty()) {
        auto *empty = new QFrame;
        empty->setObjectName(u"noItemsCard"_s);
        empty->setProperty("card", true);
        auto *emptyRow = new QHBoxLayout(empty);
        emptyRow->addWidget(plainLabel(u"No items yet"_s, empty));
        m_linesColumn->addWidget(empty);
        m_cards << empty;
    }
    for (qsizetype at = 0; at < m_lines.size(); ++at) {
        const DraftTransferLine &line = m_lines[at];
        auto *card = new QFrame;
        card->setObjectName(u"transferLineCard"_s);
        card->setProperty("card", true);
        auto *row = new QHBoxLayout(card);
        ProductImageThumb::Config thumb;
        thumb.imageUrl = line.imageUrl;
        thumb.size = 44;
        thumb.round = true;
        thumb.title = line.productTitle;
        thumb.moreUrls = line.imageUrls;
        row->addWidget(new ProductImageThumb(thumb, card));
        auto *texts = new QVBoxLayout;
        auto *title = plainLabel(line.productTitle, card);
        title->setObjectName(u"lineTitle"_s);
        texts->addWidget(title);
        const QString subtitle = transferLineSubtitle(line.variantTitle, line.sku);
        if (!subtitle.isEmpty()) {
            auto *sub = plainLabel(subtitle, card);
            sub->setObjectName(u"lineSubtitle"_s);
            sub->setProperty("muted", true);
            texts->addWidget(sub);
        }
        row->addLayout(texts, 1);
        auto *quantity = plainLabel(line.quantity.text(), card);
        quantity->setObjectName(u"lineQuantity"_s);
        row->addWidget(quantity);
        auto *remove = new QToolButton(card);
        remove->setObjectName(u"removeLineButton"_s);
        remove->setToolTip(u"Remove"_s);
        remove->setAutoRaise(true);
        remove->setIcon(lineIcon(LineIcon::bin, appliedTheme().colors().error));
        const QString variantId = line.variantId;
        connect(remove, &QToolButton::clicked, this, [this, variantId] {
            if (isBusy())
                return;
            for (qsizetype i = 0; i < m_lines.size(); ++i) {
                if (m_lines[i].variantId == variantId) {
                    m_lines.removeAt(i);
                    break;
                }
            }
            drawLines();
        });
        row->addWidget(remove);
        m_linesColumn->addWidget(card);
        m_cards << card;
    }
    m_itemsHeading->setText(u"Items ("_s + QString::number(m_lines.size()) + u')');
    m_count->setText(QString::number(m_lines.size()) + u" items"_s);
    sync();
}

void CreateStockTransferScreen::sync()
{
    const bool busy = isBusy();
    const bool mayWrite = m_container.read(canWriteInventoryProvider);
    m_origin->setEnabled(!busy && m_lines.isEmpty());
    m_destination->setEnabled(!busy);
    m_notes->setReadOnly(busy);
    m_addItem->setEnabled(!busy && mayWrite);
    m_create->setEnabled(!busy && mayWrite);
    m_createRing->setVisible(busy);
    m_create->setIcon(busy ? QIcon() : lineIcon(LineIcon::save, appliedTheme().colors().onPrimary));
    for (QWidget *card : std::as_const(m_cards)) {
        if (auto *remove = card->findChild<QToolButton *>(u"removeLineButton"_s))
            remove->setEnabled(!busy);
    }
}

QCoro::Task<std::optional<TransferQuantity>> CreateStockTransferScreen::askQuantity()
{
    QPointer<TransferQuantityDialog> dialog = new TransferQuantityDialog(this);
    const int result = co_await showModal(dialog);
    std::optional<TransferQuantity> quantity;
    if (dialog) {
        if (result == QDialog::Accepted)
            quantity = dialog->quantity();
        dialog->deleteLater();
    }
    co_return quantity;
}

QCoro::Task<> CreateStockTransferScreen::addItem()
{
    QPointer<CreateStockTransferScreen> self(this);
    const std::optional<QString> origin = originId();
    if (!origin) {
        snack(QString::fromLatin1(transfer_texts::selectOriginFirst));
        co_return;
    }
    try {
        auto picking = showVariantPicker(this, m_container, m_router, *origin);
        const std::optional<PickedVariant> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        std::optional<QString> batchId;
        auto tracking = transferTracksBatches(m_container);
        const bool tracked = co_await std::move(tracking);
        if (!self)
            co_return;
        if (tracked) {
            auto choosing = m_pickBatch(this, m_container, *picked, *origin);
            const std::optional<TransferBatchChoice> choice = co_await std::move(choosing);
            if (!self || !choice)
                co_return;
            batchId = choice->batchId;
        }
        if (hasDraftLineFor(m_lines, picked->variantId)) {
            snack(QString::fromLatin1(transfer_texts::duplicateVariant));
            co_return;
        }
        const std::optional<TransferQuantity> quantity = co_await askQuantity();
        if (!self || !quantity)
            co_return;
        m_lines << DraftTransferLine::of(*picked, *quantity, std::move(batchId));
        drawLines();
    } catch (...) {
        if (self)
            snack(u"Unable to prepare transfer: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> CreateStockTransferScreen::createDraft()
{
    QPointer<CreateStockTransferScreen> self(this);
    const auto built =
        buildCreateTransferRequest(originId(), destinationId(), m_notes->toPlainText(), m_lines);
    if (const QString *refusal = std::get_if<QString>(&built)) {
        snack(*refusal);
        co_return;
    }
    const CreateStockTransferRequest request = std::get<CreateStockTransferRequest>(built);
    const QString key = m_createKey.sending(request);
    auto controller = m_container.notifier(stockTransferControllerProvider);
    std::exception_ptr failure;
    std::optional<StockTransfer> created;
    try {
        created = co_await controller->create(request, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        // A definite refusal: the next attempt is another write.
        if (!keepsWriteKey(failure))
            m_createKey.refused(request);
        snack(u"Failed: "_s + failureSentence(failure));
        co_return;
    }
    snack(u"Transfer "_s + transferTitle(*created) + u" created"_s);
    if (!m_router)
        co_return;
    try {
        m_router->replace(AppRoutes::inventoryTransferDetail(created->id()));
    } catch (const InvalidPathArgument &) {
        // An answer without an id leaves the form where it is.
    }
}

} // namespace kelvra

#include "moc_create_stock_transfer_screen.cpp"
