#include "features/products/ui/product_imports_screen.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_import_provider.h"
#include "features/products/ui/product_import_pills.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kProductImportsNearEnd = 240;
const QString kProductImportsWizardLocation = u"/products/imports/new"_s;

QString productImportsBarStyle(const QColor &chunk, const QColor &groove)
{
    return u"QProgressBar { border: none; border-radius: 3px; background: %1; } "
           "QProgressBar::chunk { border-radius: 3px; background: %2; }"_s.arg(groove.name(),
                                                                               chunk.name());
}

// A bar at a fraction of 1, or moving without one.
void productImportsSetBar(QProgressBar *bar, std::optional<double> value)
{
    if (!value) {
        bar->setRange(0, 0);
        return;
    }
    bar->setRange(0, 1000);
    bar->setValue(int(std::clamp(*value, 0.0, 1.0) * 1000));
}

QLabel *productImportsChip(QWidget *parent, const QString &objectName, const QString &text,
                           bool danger)
{
    const ColorScheme &colors = appliedTheme().colors();
    QLabel *chip = plainLabel(text, parent);
    chip->setObjectName(objectName);
    QColor background = danger ? colors.error : colors.surfaceContainerHighest;
    if (danger)
        background.setAlpha(36);
    chip->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }"_s.arg(
            background.name(QColor::HexArgb),
            (danger ? colors.error : colors.onSurfaceVariant).name()));
    return chip;
}

// One job of the list; a tap opens its page.
QWidget *productImportTile(const ProductImportModel &job, const QDateTime &now,
                           std::function<void()> open, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new TapFrame(std::move(open), parent);
    tile->setObjectName(u"productImportTile"_s);
    tile->setProperty("card", true);
    tile->setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(job.originalFilename().value_or(u"Import #"_s + job.id()), tile);
    title->setObjectName(u"productImportTileTitle"_s);
    title->setProperty("textStyle", u"titleSmall"_s);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    const QString platform = job.sourcePlatform().value_or(QString());
    QLabel *subtitle =
        plainLabel((platform.isEmpty() ? u"AUTO"_s : platform.toUpper()) + u" • "_s +
                       formatRelative(job.createdAt() ? job.createdAt() : job.startedAt(), now),
                   tile);
    subtitle->setObjectName(u"productImportTileSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    top->addLayout(texts, 1);
    auto *pills = new QVBoxLayout;
    pills->setSpacing(4);
    auto *status = new ImportStatusPill(tile);
    status->setStatus(job.status());
    pills->addWidget(status, 0, Qt::AlignRight);
    auto *mode = new ImportModePill(tile);
    mode->setMode(job.mode());
    pills->addWidget(mode, 0, Qt::AlignRight);
    top->addLayout(pills);
    column->addLayout(top);

    if (const std::optional<ProductImportTileProgress> progress = productImportTileProgress(job)) {
        auto *bar = new QProgressBar(tile);
        bar->setObjectName(u"productImportTileBar"_s);
        bar->setTextVisible(false);
        bar->setFixedHeight(6);
        bar->setStyleSheet(productImportsBarStyle(colors.primary, colors.surfaceContainerHighest));
        productImportsSetBar(bar, progress->value);
        column->addWidget(bar);
        QLabel *line = plainLabel(progress->text, tile);
        line->setObjectName(u"productImportTileProgress"_s);
        line->setProperty("muted", true);
        column->addWidget(line);
    } else if (job.status() == ProductImportStatus::completed ||
               job.status() == ProductImportStatus::failed) {
        auto *stats = new QHBoxLayout;
        stats->setSpacing(6);
        const ProductImportStats &counts = job.stats();
        stats->addWidget(productImportsChip(tile, u"productImportChip"_s,
                                            QString::number(counts.created()) + u" Created"_s,
                                            false));
        stats->addWidget(productImportsChip(tile, u"productImportChip"_s,
                                            QString::number(counts.updated()) + u" Updated"_s,
                                            false));
        stats->addWidget(productImportsChip(tile, u"productImportChip"_s,
                                            QString::number(counts.skipped()) + u" Skipped"_s,
                                            false));
        if (counts.errorsCount() > 0)
            stats->addWidget(
                productImportsChip(tile, u"productImportChip"_s,
                                   QString::number(counts.errorsCount()) + u" Errors"_s, true));
        stats->addStretch(1);
        column->addLayout(stats);
        const QString error = job.error().value_or(QString());
        if (job.status() == ProductImportStatus::failed && !error.isEmpty()) {
            QLabel *line = plainLabel(error, tile);
            line->setObjectName(u"productImportTileError"_s);
            line->setProperty("error", true);
            line->setWordWrap(true);
            line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2 + 2);
            column->addWidget(line);
        }
    }
    return tile;
}

} // namespace

ProductImportsScreen::ProductImportsScreen(ProviderContainer &container, Router &router,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"productImportsScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton(
        {.objectName = u"productImportsBack"_s, .icon = LineIcon::arrowBack, .toolTip = u"Back"_s});
    bar->addTitle(u"Product imports"_s);
    m_refresh = bar->addButton({.objectName = u"productImportsRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh"_s});
    m_refreshRing = addRefreshRing(m_refresh, u"productImportsRefreshRing"_s);
    outer->addWidget(bar);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(12);
    content->addWidget(buildHelperBanner());
    content->addWidget(buildImageBanner());

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"productImportsBody"_s);
    QLabel *errorTitle = nullptr;
    QPushButton *retry = nullptr;
    m_errorPanel = buildPanel(u"productImportsError"_s, &errorTitle, &m_errorText, &retry);
    errorTitle->setText(u"Couldn’t load imports"_s);
    retry->setText(u"Try again"_s);
    m_body->addWidget(m_errorPanel);

    auto *loading = new QWidget(m_body);
    loading->setObjectName(u"productImportsLoading"_s);
    auto *loadingRow = new QVBoxLayout(loading);
    loadingRow->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    QLabel *emptyTitle = nullptr;
    QLabel *emptyText = nullptr;
    m_emptyPanel = buildPanel(u"productImportsEmpty"_s, &emptyTitle, &emptyText, &m_startImport);
    emptyTitle->setText(u"No imports yet"_s);
    emptyText->setText(u"Bring in products in bulk from a CSV/XLSX file. You can dry-run first to "
                       "preview changes."_s);
    m_startImport->setText(u"Start an import"_s);
    m_body->addWidget(m_emptyPanel);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(u"productImportsList"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto *rows = new QWidget(m_scroll);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 72); // room for the floating button
    m_rows->setSpacing(8);
    m_moreRow = new QWidget(rows);
    m_moreRow->setObjectName(u"productImportsMore"_s);
    auto *moreLayout = new QHBoxLayout(m_moreRow);
    m_moreRing = new ProgressRing(18, 2.0, QColor(), m_moreRow);
    m_moreText = plainLabel(u"Loading more…"_s, m_moreRow);
    m_moreText->setProperty("muted", true);
    moreLayout->addStretch(1);
    moreLayout->addWidget(m_moreRing);
    moreLayout->addWidget(m_moreText);
    moreLayout->addStretch(1);
    m_rows->addWidget(m_moreRow);
    m_rows->addStretch(1);
    m_scroll->setWidget(rows);
    m_body->addWidget(m_scroll);
    content->addWidget(m_body, 1);
    outer->addLayout(content, 1);

    m_newImport = makeButton(ButtonKind::filled, u"New import"_s, this);
    m_newImport->setObjectName(u"productImportsNew"_s);
    auto *fab = new QHBoxLayout;
    fab->setContentsMargins(16, 0, 16, 16);
    fab->addStretch(1);
    fab->addWidget(m_newImport);
    outer->addLayout(fab);

    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(u"/products"_s);
    });
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.notifier(productImportListProvider)->startRefresh(); });
    connect(retry, &QPushButton::clicked, this,
            [this] { m_container.notifier(productImportListProvider)->startRefresh(); });
    connect(m_template, &QPushButton::clicked, this,
            [this] { m_tasks.start(downloadTemplate(), u"productImportsTemplate"_s); });
    connect(m_newImport, &QPushButton::clicked, this, [this] { openWizard(); });
    connect(m_startImport, &QPushButton::clicked, this, [this] { openWizard(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { onScroll(); });
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this,
            [this] { m_container.notifier(productImportListProvider)->startRefresh(); });

    m_listWatch =
        container.listen(productImportListProvider, [this](const ProductImportListState *previous,
                                                           const ProductImportListState &next) {
            if (!previous || previous->items != next.items)
                rebuildTiles();
            refresh();
        });
    m_imageWatch =
        container.listen(imageSyncProgressProvider,
                         [this](const AsyncValue<ImageSyncProgress> *,
                                const AsyncValue<ImageSyncProgress> &) { refreshImageBanner(); });
    m_permissionWatch = container.listen(canManageProductsProvider,
                                         [this](const bool *, const bool &) { refresh(); });
    // Keeps the controller while the template is fetched.
    m_controllerWatch = container.listen(
        productImportControllerProvider,
        [](const ProductImportControllerState *, const ProductImportControllerState &) {});
    rebuildTiles();
    refresh();
    refreshImageBanner();
}

ProductImportsScreen::~ProductImportsScreen()
{
    m_tasks.end();
}

QFrame *ProductImportsScreen::buildHelperBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(u"productImportsHelper"_s);
    banner->setProperty("card", true);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 12, 14, 12);
    auto *icon = new QLabel(banner);
    icon->setObjectName(u"productImportsHelperIcon"_s);
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    QLabel *title = plainLabel(u"Bulk import products from CSV or Excel"_s, banner);
    title->setProperty("textStyle", u"titleSmall"_s);
    texts->addWidget(title);
    QLabel *line = plainLabel(
        u"Supports Shopify, WooCommerce and Square exports — or use our template."_s, banner);
    line->setProperty("muted", true);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    m_template = makeButton(ButtonKind::text, u"Template"_s, banner);
    m_template->setObjectName(u"productImportsTemplate"_s);
    m_templateRing = new ProgressRing(16, 2.0, QColor(), m_template);
    m_templateRing->move(8, 8);
    m_templateRing->hide();
    row->addWidget(m_template);
    return banner;
}

QFrame *ProductImportsScreen::buildImageBanner()
{
    m_imageBanner = new QFrame(this);
    m_imageBanner->setObjectName(u"productImportsImageSync"_s);
    auto *row = new QHBoxLayout(m_imageBanner);
    row->setContentsMargins(14, 10, 14, 10);
    auto *icon = new QLabel(m_imageBanner);
    icon->setObjectName(u"productImportsImageIcon"_s);
    row->addWidget(icon);
    auto *column = new QVBoxLayout;
    auto *head = new QHBoxLayout;
    QLabel *title = plainLabel(u"Syncing product images"_s, m_imageBanner);
    title->setProperty("textStyle", u"titleSmall"_s);
    head->addWidget(title, 1);
    m_imagePercent = plainLabel(QString(), m_imageBanner);
    m_imagePercent->setObjectName(u"productImportsImagePercent"_s);
    head->addWidget(m_imagePercent);
    column->addLayout(head);
    m_imageBar = new QProgressBar(m_imageBanner);
    m_imageBar->setTextVisible(false);
    m_imageBar->setFixedHeight(6);
    column->addWidget(m_imageBar);
    m_imageLine = plainLabel(QString(), m_imageBanner);
    m_imageLine->setObjectName(u"productImportsImageLine"_s);
    column->addWidget(m_imageLine);
    row->addLayout(column, 1);
    m_imageBanner->hide();
    return m_imageBanner;
}

QWidget *ProductImportsScreen::buildPanel(const QString &objectName, QLabel **title, QLabel **text,
                                          QPushButton **action)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(objectName);
    auto *column = new QVBoxLayout(panel);
    column->addStretch(1);
    auto *icon = new QLabel(panel);
    icon->setObjectName(objectName + u"Icon"_s);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    *title = plainLabel(QString(), panel);
    (*title)->setObjectName(objectName + u"Title"_s);
    (*title)->setProperty("textStyle", u"titleMedium"_s);
    column->addWidget(*title, 0, Qt::AlignHCenter);
    *text = plainLabel(QString(), panel);
    (*text)->setObjectName(objectName + u"Text"_s);
    (*text)->setWordWrap(true);
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setProperty("muted", true);
    column->addWidget(*text);
    *action = makeButton(objectName == u"productImportsError"_s ? ButtonKind::outlined
                                                                : ButtonKind::filled,
                         QString(), panel);
    (*action)->setObjectName(objectName + u"Action"_s);
    column->addWidget(*action, 0, Qt::AlignHCenter);
    column->addStretch(2);
    return panel;
}

void ProductImportsScreen::refresh()
{
    const ProductImportListState &list = m_container.read(productImportListProvider);
    const bool mayImport = m_container.read(canManageProductsProvider);
    const ColorScheme &colors = appliedTheme().colors();

    showRefreshing(m_refresh, m_refreshRing, list.isLoading);
    m_refresh->setEnabled(!list.isLoading);
    m_template->setEnabled(!m_templateBusy);
    m_template->setIcon(
        m_templateBusy ? QIcon()
                       : lineIcon(LineIcon::download, colors.primary, colors.onSurfaceVariant));
    m_templateRing->setVisible(m_templateBusy);
    if (auto *icon = findChild<QLabel *>(u"productImportsHelperIcon"_s))
        icon->setPixmap(
            lineIconPixmap(LineIcon::cloudUpload, colors.primary, 28, devicePixelRatioF()));
    m_newImport->setVisible(mayImport);
    m_newImport->setIcon(lineIcon(LineIcon::uploadFile, colors.onPrimary));
    m_startImport->setVisible(mayImport);
    m_startImport->setIcon(lineIcon(LineIcon::uploadFile, colors.onPrimary));
    m_errorText->setText(list.error.value_or(QString()));
    if (auto *icon = m_errorPanel->findChild<QLabel *>(u"productImportsErrorIcon"_s))
        icon->setPixmap(lineIconPixmap(LineIcon::cloudOff, colors.error, 40, devicePixelRatioF()));
    if (auto *icon = m_emptyPanel->findChild<QLabel *>(u"productImportsEmptyIcon"_s))
        icon->setPixmap(
            lineIconPixmap(LineIcon::inbox, colors.onSurfaceVariant, 40, devicePixelRatioF()));

    if (list.items.isEmpty() && list.error)
        m_body->setCurrentWidget(m_errorPanel);
    else if (list.items.isEmpty() && list.isLoading)
        m_body->setCurrentIndex(1);
    else if (list.items.isEmpty())
        m_body->setCurrentWidget(m_emptyPanel);
    else
        m_body->setCurrentWidget(m_scroll);
    m_moreRow->setVisible(list.hasMore());
    m_moreRing->setVisible(list.isLoadingMore);
    m_moreText->setVisible(!list.isLoadingMore);
    m_themeRedraw.drawn();
}

void ProductImportsScreen::refreshImageBanner()
{
    const AsyncValue<ImageSyncProgress> &value = m_container.read(imageSyncProgressProvider);
    const ImageSyncProgress *progress = value.hasError() ? nullptr : value.valueOrNull();
    const bool shown = progress && progress->total > 0 && progress->pending != 0;
    m_imageBanner->setVisible(shown);
    if (!shown)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    QColor tint = colors.tertiary;
    tint.setAlpha(36);
    m_imageBanner->setStyleSheet(
        u"#productImportsImageSync { background: %1; border-radius: 10px; }"_s.arg(
            tint.name(QColor::HexArgb)));
    m_imageBar->setStyleSheet(
        productImportsBarStyle(colors.tertiary, colors.surfaceContainerHighest));
    if (auto *icon = m_imageBanner->findChild<QLabel *>(u"productImportsImageIcon"_s))
        icon->setPixmap(
            lineIconPixmap(LineIcon::cloudSync, colors.tertiary, 24, devicePixelRatioF()));
    m_imagePercent->setText(QString::number(progress->percent) + u"%"_s);
    productImportsSetBar(m_imageBar,
                         double(std::clamp<std::int64_t>(progress->percent, 0, 100)) / 100.0);
    m_imageLine->setText(QString::number(progress->localized) + u" of "_s +
                         QString::number(progress->total) + u" localized · "_s +
                         QString::number(progress->pending) + u" remaining"_s);
}

void ProductImportsScreen::rebuildTiles()
{
    for (QWidget *tile : std::as_const(m_tiles)) {
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const ProductImportListState &list = m_container.read(productImportListProvider);
    const QDateTime now = m_container.read(clockProvider)->now();
    QWidget *rows = m_scroll->widget();
    int at = 0;
    for (const ProductImportModel &job : list.items) {
        const QString id = job.id();
        QWidget *tile = productImportTile(
            job, now, [this, id] { m_router.push(AppRoutes::productImportDetailFor(id)); }, rows);
        m_rows->insertWidget(at++, tile);
        m_tiles.append(tile);
    }
}

void ProductImportsScreen::onScroll()
{
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    if (m_body->currentWidget() != m_scroll || bar->maximum() <= 0)
        return;
    if (bar->value() >= bar->maximum() - kProductImportsNearEnd)
        m_container.notifier(productImportListProvider)->startLoadMore();
}

void ProductImportsScreen::openWizard()
{
    m_router.push(kProductImportsWizardLocation);
}

QCoro::Task<> ProductImportsScreen::downloadTemplate()
{
    if (m_templateBusy)
        co_return;
    QPointer<ProductImportsScreen> self(this);
    m_templateBusy = true;
    refresh();
    try {
        auto fetching = m_container.notifier(productImportControllerProvider)->downloadTemplate();
        QByteArray bytes = co_await std::move(fetching);
        if (!self)
            co_return;
        auto saving = saveBytesToFile(
            this, std::move(bytes), QString::fromLatin1(kProductImportTemplateFileName), u"csv"_s);
        const bool saved = co_await std::move(saving);
        if (!self)
            co_return;
        if (saved)
            SnackBar::show(this, u"Template saved"_s);
    } catch (...) {
        if (!self)
            co_return;
        SnackBarOptions options;
        options.tone = SnackBarTone::error;
        SnackBar::show(
            this, u"Failed to download template: "_s + failureSentence(std::current_exception()),
            options);
    }
    m_templateBusy = false;
    refresh();
}

void ProductImportsScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

} // namespace kelvra

#include "moc_product_imports_screen.cpp"
