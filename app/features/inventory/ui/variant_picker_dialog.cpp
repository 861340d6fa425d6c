#include "features/inventory/ui/variant_picker_dialog.h"

#include "data/api/failure_sentence.h"
#include "data/models/product_image_url.h"
#include "features/inventory/state/inventory_section_provider.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/manual_barcode_entry_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_image.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <map>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QToolButton *pickerIconButton(LineIcon icon, const QString &toolTip, const QString &name,
                              QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setAutoRaise(true);
    button->setIcon(QIcon(lineIconPixmap(icon, appliedTheme().colors().onSurface, 20,
                                         parent ? parent->devicePixelRatioF() : 1.0)));
    return button;
}

} // namespace

VariantPickerDialog::VariantPickerDialog(ProviderContainer &container,
                                         std::optional<QString> locationId, bool canCreate,
                                         QWidget *parent)
    : QDialog(parent)
    , m_locationId(std::move(locationId))
    , m_canCreate(canCreate)
{
    setObjectName(u"variantPickerDialog"_s);
    setWindowTitle(u"Select product"_s);
    resize(560, 640);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *title = plainLabel(u"Select product"_s, this);
    title->setProperty("textStyle", u"titleLarge"_s);
    header->addWidget(title, 1);
    if (m_canCreate) {
        m_newProduct =
            makeButton(ButtonKind::text,
                       QIcon(lineIconPixmap(LineIcon::plus, appliedTheme().colors().primary, 18,
                                            devicePixelRatioF())),
                       u"New product"_s, this);
        m_newProduct->setObjectName(u"newProductButton"_s);
        m_newProduct->setAutoDefault(false);
        connect(m_newProduct, &QPushButton::clicked, this, [this] { createProduct(); });
        header->addWidget(m_newProduct);
    }
    QToolButton *close = pickerIconButton(LineIcon::close, u"Close"_s, u"closeButton"_s, this);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"variantSearchField"_s);
    m_search->setPlaceholderText(u"Search by name, SKU or barcode"_s);
    m_search->setAccessibleName(u"Search by name, SKU or barcode"_s);
    m_search->addAction(QIcon(lineIconPixmap(LineIcon::search, appliedTheme().colors().onSurface,
                                             18, devicePixelRatioF())),
                        QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_clear = pickerIconButton(LineIcon::close, u"Clear"_s, u"clearButton"_s, this);
    m_clear->hide();
    searchRow->addWidget(m_clear);
    m_scan = pickerIconButton(LineIcon::barcodeScanner, u"Scan barcode"_s, u"scanButton"_s, this);
    searchRow->addWidget(m_scan);
    layout->addLayout(searchRow);

    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(u"variantList"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listHost = new QWidget(scroll);
    m_listColumn = new QVBoxLayout(m_listHost);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(0);
    m_listColumn->addStretch(1);
    scroll->setWidget(m_listHost);
    layout->addWidget(scroll, 1);

    m_state = new QWidget(this);
    auto *stateColumn = new QVBoxLayout(m_state);
    stateColumn->setAlignment(Qt::AlignCenter);
    m_spinner = new ProgressRing(20, 2.0, QColor(), m_state);
    stateColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_message = plainLabel(QString(), m_state);
    m_message->setObjectName(u"variantPickerMessage"_s);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    stateColumn->addWidget(m_message);
    m_create = makeButton(ButtonKind::filled,
                          QIcon(lineIconPixmap(LineIcon::plus, appliedTheme().colors().onPrimary,
                                               18, devicePixelRatioF())),
                          QString(), m_state);
    m_create->setObjectName(u"createProductButton"_s);
    m_create->setAutoDefault(false);
    connect(m_create, &QPushButton::clicked, this, [this] { createProduct(); });
    stateColumn->addWidget(m_create, 0, Qt::AlignHCenter);
    m_retry = makeButton(ButtonKind::outlined, u"Retry"_s, m_state);
    m_retry->setObjectName(u"retryButton"_s);
    m_retry->setAutoDefault(false);
    connect(m_retry, &QPushButton::clicked, this, [this] { runServerSearch(); });
    stateColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    layout->addWidget(m_state, 1);

    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString &text) { onQueryChanged(text); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { onSearchSubmitted(); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_search->clear();
        onQueryChanged(QString());
    });
    connect(m_scan, &QToolButton::clicked, this,
            [this] { m_tasks.start(scan(), u"[Inventory] variant picker scan"_s); });

    m_controller =
        std::make_unique<VariantPickerController>(container, m_locationId, [this] { draw(); });
    if (!m_locationId) {
        m_catalogueWatch =
            container.listen(inventoryCatalogueProvider, [this](auto, auto) { draw(); });
    }
    m_search->setFocus();
    draw();
}

VariantPickerDialog::~VariantPickerDialog()
{
    if (m_controller)
        m_controller->close();
}

void VariantPickerDialog::done(int result)
{
    // Nothing that comes back later may draw or pick.
    m_controller->close();
    m_catalogueWatch.close();
    QDialog::done(result);
}

void VariantPickerDialog::onQueryChanged(const QString &text)
{
    m_controller->queryChanged(text);
}

void VariantPickerDialog::runServerSearch()
{
    m_controller->runServerSearch(m_controller->query().trimmed());
}

bool VariantPickerDialog::tryPickByCode(const QString &code)
{
    std::optional<PickedVariant> picked = m_controller->pickByCode(code);
    if (!picked)
        return false;
    pick(std::move(*picked));
    return true;
}

void VariantPickerDialog::onSearchSubmitted()
{
    const QString text = m_search->text().trimmed();
    // A code that matches nothing is already being searched as typed.
    if (!text.isEmpty())
        tryPickByCode(text);
}

QCoro::Task<> VariantPickerDialog::scan()
{
    QPointer<VariantPickerDialog> self(this);
    const std::optional<QString> code = co_await showBarcodeScannerDialog(this);
    if (!self || !isVisible() || !code || code->isEmpty())
        co_return;
    if (tryPickByCode(*code))
        co_return;
    m_search->setText(*code);
    onQueryChanged(*code);
}

void VariantPickerDialog::createProduct()
{
    m_result = Result::createProduct;
    m_picked.reset();
    accept();
}

void VariantPickerDialog::pick(PickedVariant variant)
{
    m_result = Result::picked;
    m_picked = std::move(variant);
    accept();
}

void VariantPickerDialog::draw()
{
    if (!m_controller)
        return;
    m_clear->setVisible(!m_controller->query().isEmpty());
    // The rows and the dividers between them go; the stretch at the end stays.
    m_rows.clear();
    while (m_listColumn->count() > 1) {
        QLayoutItem *item = m_listColumn->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }

    const QList<VariantCandidate> candidates = m_controller->candidates();
    int at = 0;
    for (const VariantCandidate &candidate : candidates) {
        const ProductModel &product = *candidate.product;
        const VariantModel &variant = *candidate.variant;
        if (at > 0) {
            QFrame *line = divider(m_listHost);
            line->setObjectName(u"variantRowDivider"_s);
            m_listColumn->insertWidget(m_listColumn->count() - 1, line);
        }
        PickedVariant picked = PickedVariant::of(product, variant);
        auto *row = new TapFrame([this, picked] { pick(picked); }, m_listHost);
        row->setObjectName(u"variantRow"_s);
        row->setProperty("variantId", variant.id());
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(8, 8, 8, 8);
        ProductImageThumb::Config thumb;
        thumb.imageUrl = picked.imageUrl;
        thumb.size = 44;
        thumb.round = true;
        thumb.title = product.title();
        thumb.moreUrls = picked.imageUrls;
        rowLayout->addWidget(new ProductImageThumb(thumb, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = plainLabel(product.title(), row);
        title->setObjectName(u"variantRowTitle"_s);
        auto *subtitle = plainLabel(VariantPickerController::subtitle(product, variant), row);
        subtitle->setObjectName(u"variantRowSubtitle"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        rowLayout->addLayout(texts, 1);
        auto *stock = plainLabel(m_controller->stockText(variant), row);
        stock->setObjectName(u"variantRowStock"_s);
        stock->setProperty("textStyle", u"bodySmall"_s);
        rowLayout->addWidget(stock);
        m_listColumn->insertWidget(m_listColumn->count() - 1, row);
        m_rows << row;
        ++at;
    }

    const bool empty = candidates.isEmpty();
    m_scroll->setVisible(!empty);
    m_state->setVisible(empty);
    if (!empty)
        return;
    m_spinner->hide();
    m_create->hide();
    m_retry->hide();
    if (m_controller->isSearching()) {
        m_spinner->show();
        m_message->setText(u"Searching…"_s);
    } else if (m_controller->error()) {
        m_message->setText(u"Unable to load products: "_s + failureSentence(m_controller->error()));
        m_retry->show();
    } else {
        m_message->setText(u"No matching products"_s);
        if (m_canCreate) {
            const QString query = m_controller->query();
            m_create->setText(withoutMnemonic(query.isEmpty() ? u"Create a product"_s
                                                              : u"Create \""_s + query + u'"'));
            m_create->show();
        }
    }
}

namespace {

// One opening of the dialog: the pick, a request for a product, or nothing.
struct VariantPickerRound {
    std::optional<PickedVariant> picked;
    bool asksForNewProduct = false;
};

QCoro::Task<VariantPickerRound> openVariantPickerOnce(QWidget *context,
                                                      ProviderContainer &container, bool canCreate,
                                                      std::optional<QString> locationId)
{
    QPointer<VariantPickerDialog> dialog =
        new VariantPickerDialog(container, std::move(locationId), canCreate, context);
    co_await showModal(dialog);
    VariantPickerRound round;
    if (dialog) {
        round.picked = dialog->picked();
        round.asksForNewProduct = dialog->asksForNewProduct();
        dialog->deleteLater();
    }
    co_return round;
}

} // namespace

QCoro::Task<std::optional<PickedVariant>> showVariantPicker(QWidget *context,
                                                            ProviderContainer &container,
                                                            Router *router,
                                                            std::optional<QString> locationId)
{
    QPointer<QWidget> caller(context);
    QPointer<Router> routing(router);
    while (caller) {
        const bool canCreate =
            routing && container.read(inventoryCanCreateProductsProvider) &&
            container.read(builtScreensProvider).offers(*routing, u"/products/new"_s);
        VariantPickerRound round =
            co_await openVariantPickerOnce(caller, container, canCreate, locationId);
        if (!round.asksForNewProduct)
            co_return caller ? round.picked : std::nullopt;
        if (!caller || !routing)
            co_return std::nullopt;
        QSet<QString> known;
        if (!locationId)
            known = variantIdsOf(container.read(inventoryCatalogueProvider));
        co_await routing->pushUntilLeft(u"/products/new"_s,
                                        QVariantMap{{u"suppressOpeningStock"_s, true}});
        if (!caller)
            co_return std::nullopt;
        if (locationId)
            continue;
        if (const auto refresh = container.read(inventoryCatalogueRefreshProvider)) {
            co_await (*refresh)();
            if (!caller)
                co_return std::nullopt;
        }
        const QList<PickedVariant> fresh =
            variantsNotIn(container.read(inventoryCatalogueProvider), known);
        if (fresh.size() == 1)
            co_return fresh.first();
    }
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_variant_picker_dialog.cpp"
