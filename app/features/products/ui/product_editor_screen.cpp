#include "features/products/ui/product_editor_screen.h"

#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_editor_lookup.h"
#include "features/products/ui/images_manager_section.h"
#include "features/products/ui/local_images_section.h"
#include "features/products/ui/options_manager_section.h"
#include "features/products/ui/product_detail_fields.h"
#include "features/products/ui/variants_manager_section.h"
#include "features/register/state/product_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/html/safe_html_document.h"
#include "foundation/html/safe_html_export.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/rich_text/rich_text_editor.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/width_class.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtGui/QResizeEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kProductEditorMaxWidth = 1200;
constexpr int kProductEditorSideWidth = 320;
constexpr int kProductEditorDescriptionHeight = 180;
constexpr int kProductEditorTitleMaxLength = 255;
constexpr const char *kCostCorrectionsLocation = "/inventory/cost-corrections";

// A bordered, rounded panel, with a heading when given one.
QFrame *productEditorCard(const QString &heading, QWidget *parent, QVBoxLayout **content)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    if (!heading.isEmpty()) {
        QLabel *title = plainLabel(heading, card);
        title->setProperty("textStyle", u"titleMedium"_s);
        column->addWidget(title);
    }
    *content = column;
    return card;
}

QLabel *productEditorLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

} // namespace

ProductEditorScreen::ProductEditorScreen(ProviderContainer &container, Router &router,
                                         std::optional<QString> productId,
                                         bool suppressOpeningStock,
                                         std::optional<QString> duplicateFromId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_form(std::move(productId), std::move(duplicateFromId), suppressOpeningStock)
{
    setObjectName(u"productEditorScreen"_s);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {8, 8, 16, 8}, .themed = false});
    QToolButton *back =
        bar->addButton(AppBarButton{.objectName = u"productEditorBack"_s, .toolTip = u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] { leave(); });
    m_headerTitle = bar->addTitle(m_form.headerTitle(),
                                  AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s});
    m_statusChip = plainLabel(QString(), bar);
    m_statusChip->setObjectName(u"productEditorStatusChip"_s);
    m_statusChip->setStyleSheet(
        u"border: 1px solid %1; border-radius: 10px; padding: 2px 8px;"_s.arg(
            appliedTheme().colors().outline.name()));
    bar->addWidget(m_statusChip);
    bar->addStretch(1);
    const QColor onSurface = appliedTheme().colors().onSurface;
    m_headerOrder =
        makeButton(ButtonKind::text, lineIcon(LineIcon::cart, onSurface), u"Create order"_s, bar);
    m_headerOrder->setObjectName(u"productEditorCreateOrder"_s);
    connect(m_headerOrder, &QPushButton::clicked, this, [this] { handleCreateOrder(); });
    bar->addWidget(m_headerOrder);
    const EditorSaveActions actions = addEditorSaveActions(bar, u"productEditor"_s);
    m_headerCancel = actions.cancel;
    m_headerRing = actions.ring;
    m_headerSave = actions.save;
    connect(m_headerCancel, &QPushButton::clicked, this, [this] { leave(); });
    connect(m_headerSave, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"product editor save"_s); });
    m_root->addWidget(bar);

    m_loadingView = centredPage(new ProgressRing(32, 3.0, QColor()));
    m_loadingView->setParent(this);
    m_root->addWidget(m_loadingView, 1);

    m_errorView = new QWidget(this);
    auto *errorColumn = new QVBoxLayout(m_errorView);
    errorColumn->addStretch(1);
    auto *errorIcon = new QLabel(m_errorView);
    errorIcon->setPixmap(lineIcon(LineIcon::error, appliedTheme().colors().error).pixmap(40, 40));
    errorIcon->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(errorIcon);
    m_loadError = plainLabel(QString(), m_errorView);
    m_loadError->setObjectName(u"productEditorLoadError"_s);
    m_loadError->setAlignment(Qt::AlignCenter);
    m_loadError->setWordWrap(true);
    errorColumn->addWidget(m_loadError);
    m_retry = makeButton(ButtonKind::outlined, lineIcon(LineIcon::refresh, onSurface), u"Retry"_s,
                         m_errorView);
    m_retry->setObjectName(u"productEditorRetry"_s);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_tasks.start(loadProduct(), u"product editor load"_s); });
    auto *retryRow = new QHBoxLayout;
    retryRow->addStretch(1);
    retryRow->addWidget(m_retry);
    retryRow->addStretch(1);
    errorColumn->addLayout(retryRow);
    errorColumn->addStretch(1);
    m_root->addWidget(m_errorView, 1);

    m_scroll = makeEditorScroll(this, u"productEditorScroll"_s);
    m_root->addWidget(m_scroll, 1);

    m_stickyBar = new QWidget(this);
    m_stickyBar->setObjectName(u"productEditorStickySaveBar"_s);
    auto *sticky = new QVBoxLayout(m_stickyBar);
    sticky->setContentsMargins(16, 8, 16, 12);
    auto *stickyRow = new QHBoxLayout;
    m_barCancel = makeButton(ButtonKind::outlined, u"Cancel"_s, m_stickyBar);
    connect(m_barCancel, &QPushButton::clicked, this, [this] { leave(); });
    m_barOrder = makeButton(ButtonKind::outlined, u"Create order"_s, m_stickyBar);
    connect(m_barOrder, &QPushButton::clicked, this, [this] { handleCreateOrder(); });
    stickyRow->addWidget(m_barCancel, 1);
    stickyRow->addWidget(m_barOrder, 1);
    sticky->addLayout(stickyRow);
    auto *saveRow = new QHBoxLayout;
    m_barRing = new ProgressRing(18, 2.0, QColor(), m_stickyBar);
    m_barRing->hide();
    m_barSave = makeButton(ButtonKind::filled, QString(), m_stickyBar);
    m_barSave->setObjectName(u"productEditorBarSave"_s);
    connect(m_barSave, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"product editor save"_s); });
    saveRow->addWidget(m_barRing);
    saveRow->addWidget(m_barSave, 1);
    sticky->addLayout(saveRow);
    m_root->addWidget(m_stickyBar);

    m_busyWatch = m_container.listen(
        productCrudControllerProvider,
        [this](const ProductCrudState *, const ProductCrudState &) { syncBusy(); });

    const std::optional<QString> wanted = m_form.isEdit() ? m_form.productId() : m_form.sourceId();
    if (wanted && !takeListedProduct()) {
        // Until the form is filled, a list that comes to hold the product fills it at once,
        // the loader still waiting or not.
        const auto watch = [this](const ProductListState *, const ProductListState &) {
            if (takeListedProduct()) {
                buildForm();
                showBody();
                arrange();
            }
        };
        m_listWatches.push_back(m_container.listen(adminProductProvider, watch));
        m_listWatches.push_back(m_container.listen(productProvider, watch));
        m_tasks.start(loadProduct(), u"product editor load"_s);
    }
    if (m_form.isReady())
        buildForm();
    showBody();
    arrange();
}

bool ProductEditorScreen::takeListedProduct()
{
    if (m_form.isInitialized())
        return false;
    const std::optional<QString> wanted = m_form.isEdit() ? m_form.productId() : m_form.sourceId();
    if (!wanted)
        return false;
    const std::optional<ProductModel> found = findLoadedProduct(m_container, *wanted);
    if (!found)
        return false;
    if (m_form.isEdit())
        m_form.ensureInitialized(*found);
    else
        m_form.seedFromDuplicate(*found);
    // Filled once: later list changes never overwrite the form.
    for (Subscription &watch : m_listWatches)
        watch.close();
    return m_form.isInitialized();
}

ProductEditorScreen::~ProductEditorScreen()
{
    m_busyWatch.close();
    for (Subscription &watch : m_listWatches)
        watch.close();
    m_tasks.end();
    // The fields write into the form: they go while it is still there.
    delete m_scroll->takeWidget();
}

bool ProductEditorScreen::isBusy() const
{
    return m_container.read(productCrudControllerProvider).isLoading() || m_loading || m_saving;
}

bool ProductEditorScreen::canCreateOrders() const
{
    const SessionContext session = m_container.read(sessionContextProvider);
    const bool allowed = session.isAdmin() || session.hasPermission(u"orders:create"_s) ||
                         session.hasPermission(u"orders:write"_s);
    return m_form.isEdit() && allowed &&
           m_container.read(builtScreensProvider).offers(m_router, u"/orders/new"_s);
}

void ProductEditorScreen::leave()
{
    if (m_router.canPop())
        m_router.pop();
    else
        m_router.go(u"/products"_s);
}

void ProductEditorScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

QCoro::Task<> ProductEditorScreen::loadProduct()
{
    if (m_form.isInitialized() || m_loading)
        co_return;
    const bool edit = m_form.isEdit();
    const std::optional<QString> wanted = edit ? m_form.productId() : m_form.sourceId();
    if (!wanted)
        co_return;
    QPointer<ProductEditorScreen> self = this;
    m_loading = true;
    m_loadError->clear();
    showBody();
    std::optional<ProductModel> product;
    QString failure;
    try {
        auto loading = loadEditorProduct(m_container, *wanted);
        product = co_await std::move(loading);
    } catch (...) {
        failure = describe(std::current_exception());
    }
    if (!self)
        co_return;
    m_loading = false;
    if (!product) {
        m_loadError->setText(!failure.isEmpty() ? failure
                             : edit             ? u"Product details could not be loaded."_s
                                                : u"Source product could not be loaded."_s);
    } else if (edit) {
        rememberProduct(*product);
        m_form.ensureInitialized(*product);
    } else {
        m_form.seedFromDuplicate(*product);
    }
    if (m_form.isInitialized()) {
        for (Subscription &watch : m_listWatches)
            watch.close();
    }
    if (m_form.isReady() && !m_scroll->widget())
        buildForm();
    showBody();
    arrange();
}

void ProductEditorScreen::setDescription(const std::optional<QString> &html)
{
    SafeHtmlDocument *document = m_description->document();
    const QString text = html.value_or(QString()).trimmed();
    if (text.isEmpty()) {
        document->clear();
    } else {
        document->setHtml(text);
        // Markup the reader could not take opens as its text.
        if (document->toPlainText().trimmed().isEmpty() && !htmlTagsStripped(text).isEmpty())
            document->setPlainText(htmlTagsStripped(text));
    }
    document->setModified(false);
    QTextCursor start(document);
    m_description->editor()->setTextCursor(start);
}

ProductDescription ProductEditorScreen::description() const
{
    ProductDescription out;
    const SafeHtmlDocument *document = m_description->document();
    out.touched = document->isModified();
    const QString text = document->toPlainText().trimmed();
    if (text.isEmpty())
        return out;
    out.text = text;
    const QString html = exportSafeHtml(*document, compactSafeHtml()).trimmed();
    if (!html.isEmpty())
        out.html = html;
    return out;
}

void ProductEditorScreen::buildForm()
{
    delete m_scroll->takeWidget();
    m_rows.clear();
    auto *content = new QWidget;
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(16, 16, 16, 16);
    auto *frame = new QWidget(content);
    frame->setMaximumWidth(kProductEditorMaxWidth);
    centring->addStretch(0);
    centring->addWidget(frame, 1);
    centring->addStretch(0);
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight, frame);
    m_columns->setContentsMargins(0, 0, 0, 0);
    m_columns->setSpacing(16);
    m_main = new QWidget(frame);
    auto *main = new QVBoxLayout(m_main);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(16);
    m_side = new QWidget(frame);
    m_side->setObjectName(u"productEditorSide"_s);
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(16);
    m_columns->addWidget(m_main, 1);
    m_columns->addWidget(m_side, 0);

    // Details
    QVBoxLayout *details = nullptr;
    main->addWidget(productEditorCard(u"Details"_s, m_main, &details));
    details->addWidget(productEditorLabel(u"Title *"_s, m_main));
    m_title = new QLineEdit(m_form.title, m_main);
    m_title->setObjectName(u"productEditorTitle"_s);
    m_title->setMaxLength(kProductEditorTitleMaxLength);
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.title = text; });
    details->addWidget(m_title);
    m_titleError = fieldErrorLabel(m_main);
    details->addWidget(m_titleError);
    details->addWidget(productEditorLabel(u"Description"_s, m_main));
    m_description =
        new RichTextEditor(u"Add product details..."_s, kProductEditorDescriptionHeight, m_main);
    m_description->setObjectName(u"productEditorDescription"_s);
    m_description->setSentenceCapitalisation(true);
    details->addWidget(m_description);
    setDescription(m_form.descriptionToShow());

    if (!m_form.isEdit()) {
        auto *generate = new DraftGenerateButton(
            m_form, [this] { buildVariantRows(); }, m_main);
        // The section keeps the picked files in the form's list, which the create sends.
        main->addWidget(new LocalImagesSection(
            m_form.localImages, [] {}, [this](const QString &text) { snack(text); }, m_main));
        main->addWidget(new LocalOptionsSection(
            m_form.localOptions, [generate] { generate->sync(); }, m_main));
        QVBoxLayout *variants = nullptr;
        m_variantsCard = productEditorCard(QString(), m_main, &variants);
        auto *head = new QHBoxLayout;
        QLabel *heading = plainLabel(u"Variants"_s, m_variantsCard);
        heading->setProperty("textStyle", u"titleMedium"_s);
        head->addWidget(heading, 1);
        head->addWidget(generate);
        m_addVariant =
            makeButton(ButtonKind::text, lineIcon(LineIcon::plus, appliedTheme().colors().primary),
                       u"Add"_s, m_variantsCard);
        m_addVariant->setObjectName(u"productEditorAddVariant"_s);
        connect(m_addVariant, &QPushButton::clicked, this, [this] {
            m_form.drafts.append(VariantDraft{});
            buildVariantRows();
        });
        head->addWidget(m_addVariant);
        variants->addLayout(head);
        QLabel *help = plainLabel(u"Define options first, then \"Generate\" to create one row per "
                                  u"combination. You can also add variants manually."_s,
                                  m_variantsCard);
        help->setWordWrap(true);
        help->setProperty("muted", true);
        variants->addWidget(help);
        QLabel *notice = plainLabel(
            u"Need Pack of N? Save the base product first, then edit it and use Add variant to "
            u"create a pack that draws stock from an existing parent variant."_s,
            m_variantsCard);
        notice->setWordWrap(true);
        variants->addWidget(notice);
        m_rowsColumn = new QVBoxLayout;
        variants->addLayout(m_rowsColumn);
        main->addWidget(m_variantsCard);
        buildVariantRows();
    } else {
        const auto message = [this](const QString &text) { snack(text); };
        main->addWidget(
            new ImagesManagerSection(m_container, *m_form.productId(), message, m_main));
        main->addWidget(
            new OptionsManagerSection(m_container, *m_form.productId(), message, m_main));
        auto *variantsSection =
            new VariantsManagerSection(m_container, *m_form.productId(), message, m_main);
        if (m_container.read(builtScreensProvider)
                .offers(m_router, QString::fromLatin1(kCostCorrectionsLocation))) {
            variantsSection->setCostCorrectionsOpener([router = QPointer<Router>(&m_router)] {
                if (router)
                    router->push(QString::fromLatin1(kCostCorrectionsLocation));
            });
        }
        main->addWidget(variantsSection);
        m_delete =
            makeButton(ButtonKind::text, lineIcon(LineIcon::bin, appliedTheme().colors().error),
                       u"Delete product"_s, m_main);
        m_delete->setObjectName(u"productEditorDelete"_s);
        m_delete->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
        connect(m_delete, &QPushButton::clicked, this,
                [this] { m_tasks.start(confirmDelete(), u"product editor delete"_s); });
        auto *deleteRow = new QHBoxLayout;
        deleteRow->addWidget(m_delete);
        deleteRow->addStretch(1);
        main->addLayout(deleteRow);
    }
    main->addStretch(1);

    // Status
    QVBoxLayout *status = nullptr;
    side->addWidget(productEditorCard(u"Status"_s, m_side, &status));
    m_status = new QComboBox(m_side);
    m_status->setObjectName(u"productEditorStatus"_s);
    for (const ProductStatus value :
         {ProductStatus::Draft, ProductStatus::Active, ProductStatus::Archived})
        m_status->addItem(productStatusLabel(value), int(value));
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_form.setStatus(ProductStatus(m_status->itemData(index).toInt()));
        syncStatus();
    });
    status->addWidget(m_status);

    // Storefront
    QVBoxLayout *storefront = nullptr;
    side->addWidget(productEditorCard(u"Storefront"_s, m_side, &storefront));
    m_published = new QCheckBox(u"Published"_s, m_side);
    m_published->setObjectName(u"productEditorPublished"_s);
    connect(m_published, &QCheckBox::clicked, this, [this](bool on) {
        m_form.setPublishToStorefront(on);
        syncStatus();
    });
    storefront->addWidget(m_published);
    m_publishedLine = plainLabel(QString(), m_side);
    m_publishedLine->setProperty("muted", true);
    m_publishedLine->setWordWrap(true);
    storefront->addWidget(m_publishedLine);
    m_publishAt = makeButton(ButtonKind::outlined,
                             lineIcon(LineIcon::schedule, appliedTheme().colors().onSurface),
                             QString(), m_side);
    m_publishAt->setObjectName(u"productEditorPublishAt"_s);
    connect(m_publishAt, &QPushButton::clicked, this,
            [this] { m_tasks.start(pickPublishDateTime(), u"product editor publish time"_s); });
    storefront->addWidget(m_publishAt);
    m_publishHint = plainLabel(u"Leave the current date/time for immediate publish, or choose a "
                               u"future date to schedule it."_s,
                               m_side);
    m_publishHint->setWordWrap(true);
    m_publishHint->setProperty("muted", true);
    storefront->addWidget(m_publishHint);

    // Organization
    QVBoxLayout *organization = nullptr;
    side->addWidget(productEditorCard(u"Organization"_s, m_side, &organization));
    m_vendor = new VendorAutocompleteField(m_container, m_side);
    connect(m_vendor->input(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.vendor = text; });
    organization->addWidget(m_vendor);
    m_type = new ProductTypeAutocompleteField(m_container, m_side);
    connect(m_type->input(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_form.productType = text; });
    organization->addWidget(m_type);
    m_tags = new TagsField(m_container, m_form.tags, {}, m_side);
    organization->addWidget(m_tags);
    side->addStretch(1);

    m_scroll->setWidget(content);
    fillFields();
}

void ProductEditorScreen::buildVariantRows()
{
    for (VariantRow *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows.clear();
    for (int index = 0; index < m_form.drafts.size(); ++index) {
        auto *row = new VariantRow(
            m_form.drafts[index], index, m_form.drafts.size() > 1, m_form.suppressOpeningStock(),
            m_tasks, [this](const QString &text) { snack(text); }, m_variantsCard);
        connect(row, &VariantRow::removeRequested, this, [this, index] {
            if (index < m_form.drafts.size())
                m_form.drafts.removeAt(index);
            buildVariantRows();
        });
        m_rowsColumn->addWidget(row);
        m_rows << row;
    }
}

void ProductEditorScreen::fillFields()
{
    m_headerTitle->setText(m_form.headerTitle());
    if (m_title->text() != m_form.title)
        m_title->setText(m_form.title);
    m_vendor->input()->setText(m_form.vendor);
    m_type->input()->setText(m_form.productType);
    syncStatus();
}

void ProductEditorScreen::syncStatus()
{
    m_statusChip->setText(productStatusLabel(m_form.status()));
    m_statusChip->setVisible(m_form.isEdit() && m_form.isReady());
    if (!m_status)
        return;
    m_status->setCurrentIndex(m_status->findData(int(m_form.status())));
    const bool on = m_form.publishToStorefront();
    m_published->setChecked(on);
    m_publishedLine->setText(on ? u"Visible on storefront. Active status is required."_s
                                : u"Hidden from storefront."_s);
    m_publishAt->setVisible(on);
    m_publishHint->setVisible(on);
    m_publishAt->setText(m_form.publishAt()
                             ? u"Publish at "_s + formatProductPublishAt(*m_form.publishAt())
                             : u"Set publish date (optional)"_s);
}

void ProductEditorScreen::showBody()
{
    const bool failed = !m_loadError->text().isEmpty();
    const bool ready = m_form.isReady() && m_scroll->widget();
    m_errorView->setVisible(!ready && failed);
    m_loadingView->setVisible(!ready && !failed);
    m_scroll->setVisible(ready);
    syncStatus();
    syncBusy();
}

void ProductEditorScreen::syncBusy()
{
    const bool busy = isBusy();
    const bool ready = m_form.isReady() && m_scroll->widget();
    m_headerSave->setEnabled(ready && !busy);
    m_barSave->setEnabled(!busy);
    m_barSave->setText(m_form.isEdit() ? u"Save changes"_s : u"Create product"_s);
    m_headerCancel->setEnabled(!busy);
    m_barCancel->setEnabled(!busy);
    const bool orders = canCreateOrders();
    m_headerOrder->setEnabled(!busy);
    m_barOrder->setEnabled(!busy);
    m_headerOrder->setVisible(orders && !m_compact);
    m_barOrder->setVisible(orders);
    if (m_delete)
        m_delete->setEnabled(!busy);
    m_headerSave->setIcon(busy ? QIcon()
                               : lineIcon(LineIcon::save, appliedTheme().colors().onPrimary));
    m_headerRing->setVisible(busy && !m_compact);
    m_barRing->setVisible(busy && m_compact);
}

void ProductEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ProductEditorScreen::arrange()
{
    m_compact = width() < kTabletMinWidth;
    const bool ready = m_form.isReady() && m_scroll->widget();
    m_headerCancel->setVisible(!m_compact);
    m_headerSave->setVisible(!m_compact);
    m_stickyBar->setVisible(m_compact && ready);
    syncBusy();
    if (!m_columns)
        return;
    m_wide = width() >= kDesktopMinWidth;
    m_columns->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_wide) {
        m_side->setFixedWidth(kProductEditorSideWidth);
    } else {
        m_side->setMinimumWidth(0);
        m_side->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

QCoro::Task<> ProductEditorScreen::save()
{
    if (isBusy() || !m_form.isReady())
        co_return;
    bool valid = true;
    const bool titled = !m_form.title.trimmed().isEmpty();
    m_titleError->setText(titled ? QString() : u"Required"_s);
    m_titleError->setVisible(!titled);
    setStyleProperty(m_title, "error", !titled);
    valid = titled;
    if (!m_form.isEdit()) {
        for (VariantRow *row : std::as_const(m_rows))
            valid = row->validate() && valid;
    }
    if (!valid)
        co_return;
    QPointer<ProductEditorScreen> self = this;
    auto controller = m_container.notifier(productCrudControllerProvider);
    const QDateTime now = m_container.read(clockProvider)->now();
    m_saving = true;
    syncBusy();
    auto saving = m_form.save(*controller, description(), now);
    const ProductSaveOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;
    m_saving = false;
    for (const QString &message : outcome.messages)
        snack(message);
    if (outcome.close) {
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(u"/products"_s);
        co_return;
    }
    if (outcome.becameEdit) {
        // The product exists now: the screen edits it.
        buildForm();
        arrange();
    } else if (outcome.saved) {
        fillFields();
        setDescription(m_form.descriptionToShow());
    }
    showBody();
}

QCoro::Task<> ProductEditorScreen::pickPublishDateTime()
{
    QPointer<ProductEditorScreen> self = this;
    const QDateTime now = m_container.read(clockProvider)->now();
    const std::optional<QDateTime> chosen = m_form.publishAt();
    const QDateTime start = chosen && *chosen > now ? *chosen : now;
    auto picking =
        filePicker().pickDate(this, start.date(), now.date(), QDate(now.date().year() + 5, 1, 1));
    const std::optional<QDate> day = co_await std::move(picking);
    if (!self || !day)
        co_return;
    const QTime initial = (chosen ? *chosen : now).time();
    auto timing =
        pickTimeOfDay(this, QTime(initial.hour(), initial.minute()), u"productPublishTime"_s);
    const std::optional<QTime> time = co_await std::move(timing);
    if (!self || !time)
        co_return;
    m_form.setPublishAt(QDateTime(*day, QTime(time->hour(), time->minute())));
    syncStatus();
}

QCoro::Task<> ProductEditorScreen::confirmDelete()
{
    if (!m_form.isEdit())
        co_return;
    if (!m_container.read(canDeleteProductsProvider)) {
        snack(u"You do not have permission to delete products."_s);
        co_return;
    }
    QPointer<ProductEditorScreen> self = this;
    auto asking = confirm(this, u"Delete product?"_s,
                          u"This will permanently remove \""_s + m_title->text() +
                              u"\" and all its variants. This cannot be undone."_s,
                          u"Delete"_s, u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    auto controller = m_container.notifier(productCrudControllerProvider);
    try {
        auto deleting = controller->deleteProduct(*m_form.productId());
        co_await std::move(deleting);
    } catch (...) {
        if (self)
            snack(u"Failed: "_s + describe(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    snack(u"Product deleted"_s);
    if (m_router.canPop())
        m_router.pop();
    else
        m_router.go(u"/backoffice/products"_s);
}

void ProductEditorScreen::handleCreateOrder()
{
    if (!m_form.productId())
        return;
    m_router.push(u"/orders/new"_s, QVariantMap{{u"productId"_s, *m_form.productId()}});
}

} // namespace kelvra

#include "moc_product_editor_screen.cpp"
