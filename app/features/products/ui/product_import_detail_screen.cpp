#include "features/products/ui/product_import_detail_screen.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/product_import_provider.h"
#include "features/products/ui/product_import_pills.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kProductImportRingSize = 72;

// The progress ring: an arc at its value, or a turning ring without one; the text inside.
class ProductImportRing final : public QWidget {
public:
    ProductImportRing(std::optional<double> value, QString centre, QWidget *parent)
        : QWidget(parent)
        , m_value(value)
        , m_centre(std::move(centre))
    {
        setObjectName(u"productImportRing"_s);
        setFixedSize(kProductImportRingSize, kProductImportRingSize);
        if (!m_value) {
            auto *spinner = new ProgressRing(kProductImportRingSize, 5.0, QColor(), this);
            spinner->setObjectName(u"productImportSpinner"_s);
        }
    }
    std::optional<double> value() const { return m_value; }
    const QString &centre() const { return m_centre; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -4);
        if (m_value) {
            painter.setPen(QPen(colors.surfaceContainerHighest, 6));
            painter.drawEllipse(box);
            painter.setPen(QPen(colors.primary, 6, Qt::SolidLine, Qt::RoundCap));
            painter.drawArc(box, 90 * 16, -int(*m_value * 360 * 16));
        }
        if (!m_centre.isEmpty()) {
            painter.setPen(colors.onSurface);
            painter.drawText(rect(), Qt::AlignCenter, m_centre);
        }
    }

private:
    std::optional<double> m_value;
    QString m_centre;
};

QFrame *productImportCard(QWidget *parent, const QString &objectName)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    return card;
}

QWidget *productImportStatTile(QWidget *parent, LineIcon icon, std::int64_t count,
                               const QString &label, bool alarming)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new QFrame(parent);
    tile->setObjectName(u"productImportStat"_s);
    QColor background = alarming ? colors.error : colors.surfaceContainerHighest;
    if (alarming)
        background.setAlpha(36);
    const QColor foreground = alarming ? colors.error : colors.onSurface;
    tile->setStyleSheet(u"#productImportStat { background: %1; border-radius: 10px; } "
                        "#productImportStat QLabel { color: %2; }"_s.arg(
                            background.name(QColor::HexArgb), foreground.name()));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    auto *mark = new QLabel(tile);
    mark->setPixmap(lineIconPixmap(icon, foreground, 22, tile->devicePixelRatioF()));
    row->addWidget(mark);
    auto *texts = new QVBoxLayout;
    QLabel *number = plainLabel(QString::number(count), tile);
    number->setObjectName(u"productImportStatCount"_s);
    number->setProperty("textStyle", u"titleLarge"_s);
    texts->addWidget(number);
    QLabel *name = plainLabel(label, tile);
    name->setObjectName(u"productImportStatLabel"_s);
    name->setProperty("textStyle", u"labelSmall"_s);
    texts->addWidget(name);
    row->addLayout(texts, 1);
    return tile;
}

// Three tiles a row from 720 px, two from 400, else one.
class ProductImportStatsGrid final : public QWidget {
public:
    explicit ProductImportStatsGrid(QWidget *parent)
        : QWidget(parent)
        , m_grid(new QGridLayout(this))
    {
        setObjectName(u"productImportStats"_s);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(8);
    }
    void add(QWidget *tile)
    {
        m_tiles.append(tile);
        lay();
    }
    int columns() const { return m_columns; }
    static int columnsFor(int width) { return width >= 720 ? 3 : width >= 400 ? 2 : 1; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (columnsFor(width()) != m_columns)
            lay();
    }

private:
    void lay()
    {
        m_columns = columnsFor(width());
        for (QWidget *tile : std::as_const(m_tiles))
            m_grid->removeWidget(tile);
        for (int i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles[i], i / m_columns, i % m_columns);
    }

    QGridLayout *m_grid;
    QList<QWidget *> m_tiles;
    int m_columns = 1;
};

} // namespace

ProductImportDetailScreen::ProductImportDetailScreen(ProviderContainer &container, Router &router,
                                                     QString importId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_id(std::move(importId))
{
    setObjectName(u"productImportDetailScreen"_s);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({.objectName = u"productImportDetailBack"_s,
                                        .icon = LineIcon::arrowBack,
                                        .toolTip = u"Back"_s});
    bar->addTitle(u"Import details"_s);
    outer->addWidget(bar);

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"productImportDetailBody"_s);
    auto *loading = new QWidget(m_body);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    auto *errorView = new QWidget(m_body);
    errorView->setObjectName(u"productImportDetailError"_s);
    auto *errorColumn = new QVBoxLayout(errorView);
    errorColumn->addStretch(1);
    auto *errorIcon = new QLabel(errorView);
    errorIcon->setObjectName(u"productImportDetailErrorIcon"_s);
    errorColumn->addWidget(errorIcon, 0, Qt::AlignHCenter);
    m_errorText = plainLabel(QString(), errorView);
    m_errorText->setObjectName(u"productImportDetailErrorText"_s);
    m_errorText->setWordWrap(true);
    m_errorText->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(m_errorText);
    errorColumn->addStretch(2);
    m_body->addWidget(errorView);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);
    outer->addWidget(m_body, 1);

    connect(back, &QToolButton::clicked, this, [this] {
        if (m_router.canPop())
            m_router.pop();
        else
            m_router.go(u"/products/imports"_s);
    });
    m_trackerWatch =
        container.listen(productImportTrackerProvider(m_id),
                         [this](const AsyncValue<ProductImportModel> *,
                                const AsyncValue<ProductImportModel> &) { refresh(); });
    m_controllerWatch = container.listen(
        productImportControllerProvider,
        [](const ProductImportControllerState *, const ProductImportControllerState &) {});
    refresh();
}

ProductImportDetailScreen::~ProductImportDetailScreen()
{
    m_tasks.end();
}

void ProductImportDetailScreen::refresh()
{
    const AsyncValue<ProductImportModel> &value =
        m_container.read(productImportTrackerProvider(m_id));
    const ColorScheme &colors = appliedTheme().colors();
    if (auto *icon = findChild<QLabel *>(u"productImportDetailErrorIcon"_s))
        icon->setPixmap(
            lineIconPixmap(LineIcon::cloudOff, colors.onSurfaceVariant, 40, devicePixelRatioF()));
    if (value.hasError()) {
        m_errorText->setText(failureSentence(value.error()));
        m_body->setCurrentIndex(1);
    } else if (const ProductImportModel *job = value.valueOrNull()) {
        rebuild(*job);
        m_body->setCurrentWidget(m_scroll);
    } else {
        m_body->setCurrentIndex(0);
    }
    m_themeRedraw.drawn();
}

void ProductImportDetailScreen::rebuild(const ProductImportModel &job)
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    const int scrolled = m_scroll->widget() ? m_scroll->verticalScrollBar()->value() : 0;
    auto *page = new QWidget(m_scroll);
    page->setObjectName(u"productImportDetail"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // Header.
    QFrame *header = productImportCard(page, u"productImportHeader"_s);
    auto *headerColumn = static_cast<QVBoxLayout *>(header->layout());
    QLabel *title = plainLabel(job.originalFilename().value_or(u"Import #"_s + job.id()), header);
    title->setObjectName(u"productImportTitle"_s);
    title->setProperty("textStyle", u"titleLarge"_s);
    title->setWordWrap(true);
    headerColumn->addWidget(title);
    auto *labels = new QWidget(header);
    auto *labelRow = new FlowLayout(labels);
    labelRow->setContentsMargins(0, 0, 0, 0);
    auto *status = new ImportStatusPill(labels);
    status->setStatus(job.status());
    labelRow->addWidget(status);
    auto *mode = new ImportModePill(labels);
    mode->setMode(job.mode());
    labelRow->addWidget(mode);
    const QString platform = job.sourcePlatform().value_or(QString());
    if (!platform.isEmpty()) {
        auto *platformBox = new QWidget(labels);
        auto *platformRow = new QHBoxLayout(platformBox);
        platformRow->setContentsMargins(4, 0, 0, 0);
        platformRow->setSpacing(4);
        auto *platformIcon = new QLabel(platformBox);
        platformIcon->setPixmap(
            lineIconPixmap(LineIcon::storefront, colors.onSurfaceVariant, 14, ratio));
        platformRow->addWidget(platformIcon);
        QLabel *platformLabel = plainLabel(platform.toUpper(), platformBox);
        platformLabel->setObjectName(u"productImportPlatform"_s);
        platformLabel->setProperty("muted", true);
        platformRow->addWidget(platformLabel);
        labelRow->addWidget(platformBox);
    }
    headerColumn->addWidget(labels);

    const ProductImportProgress progress = productImportProgress(job);
    auto *block = new QWidget(header);
    block->setObjectName(u"productImportProgressBlock"_s);
    auto *blockRow = new QHBoxLayout(block);
    blockRow->setContentsMargins(0, 0, 0, 0);
    blockRow->setSpacing(16);
    blockRow->addWidget(new ProductImportRing(progress.value, progress.centre, block));
    auto *lines = new QVBoxLayout;
    QLabel *rows = plainLabel(progress.rows, block);
    rows->setObjectName(u"productImportRows"_s);
    rows->setProperty("textStyle", u"titleSmall"_s);
    lines->addWidget(rows);
    QLabel *statusLine = plainLabel(progress.statusLine, block);
    statusLine->setObjectName(u"productImportStatusLine"_s);
    statusLine->setProperty("muted", true);
    statusLine->setWordWrap(true);
    lines->addWidget(statusLine);
    blockRow->addLayout(lines, 1);
    headerColumn->addWidget(block);
    const QString error = job.error().value_or(QString());
    if (!error.isEmpty()) {
        QLabel *box = plainLabel(error, header);
        box->setObjectName(u"productImportError"_s);
        box->setProperty("error", true);
        box->setWordWrap(true);
        headerColumn->addWidget(box);
    }
    column->addWidget(header);

    // Counters.
    auto *grid = new ProductImportStatsGrid(page);
    const ProductImportStats &stats = job.stats();
    grid->add(
        productImportStatTile(grid, LineIcon::addCircle, stats.created(), u"Created"_s, false));
    grid->add(productImportStatTile(grid, LineIcon::refresh, stats.updated(), u"Updated"_s, false));
    grid->add(
        productImportStatTile(grid, LineIcon::chevronRight, stats.skipped(), u"Skipped"_s, false));
    grid->add(productImportStatTile(grid, LineIcon::plus, stats.variantsCreated(),
                                    u"Variants created"_s, false));
    grid->add(productImportStatTile(grid, LineIcon::edit, stats.variantsUpdated(),
                                    u"Variants updated"_s, false));
    grid->add(productImportStatTile(grid, LineIcon::error, stats.errorsCount(), u"Errors"_s,
                                    stats.errorsCount() > 0));
    column->addWidget(grid);

    // Actions.
    const bool retryable = job.status() == ProductImportStatus::failed ||
                           job.status() == ProductImportStatus::cancelled;
    if (retryable || job.canCancel() || job.hasErrorReport()) {
        auto *actions = new QHBoxLayout;
        if (retryable) {
            QPushButton *retry =
                makeButton(ButtonKind::filled, lineIcon(LineIcon::refresh, colors.onPrimary),
                           u"Retry"_s, page);
            retry->setObjectName(u"productImportRetry"_s);
            retry->setEnabled(!m_busy);
            connect(retry, &QPushButton::clicked, this,
                    [this] { m_tasks.start(this->retry(), u"productImportRetry"_s); });
            actions->addWidget(retry);
        }
        if (job.canCancel()) {
            QPushButton *stop =
                makeButton(ButtonKind::outlined, lineIcon(LineIcon::stop, colors.primary),
                           u"Cancel import"_s, page);
            stop->setObjectName(u"productImportCancel"_s);
            stop->setEnabled(!m_busy);
            connect(stop, &QPushButton::clicked, this,
                    [this] { m_tasks.start(cancel(), u"productImportCancel"_s); });
            actions->addWidget(stop);
        }
        if (job.hasErrorReport()) {
            QPushButton *download =
                makeButton(ButtonKind::outlined,
                           m_downloading ? QIcon() : lineIcon(LineIcon::download, colors.primary),
                           u"Download errors CSV"_s, page);
            download->setObjectName(u"productImportDownloadErrors"_s);
            download->setEnabled(!m_downloading);
            if (m_downloading) {
                auto *ring = new ProgressRing(16, 2.0, QColor(), download);
                ring->move(10, 8);
            }
            connect(download, &QPushButton::clicked, this,
                    [this] { m_tasks.start(downloadErrors(), u"productImportDownloadErrors"_s); });
            actions->addWidget(download);
        }
        actions->addStretch(1);
        column->addLayout(actions);
    }

    // Recent issues.
    if (!stats.errorsSample().isEmpty()) {
        QLabel *heading =
            plainLabel(u"Recent issues ("_s + QString::number(stats.errorsCount()) + u")"_s, page);
        heading->setObjectName(u"productImportIssuesHeading"_s);
        heading->setProperty("textStyle", u"titleSmall"_s);
        column->addWidget(heading);
        QFrame *issues = productImportCard(page, u"productImportIssues"_s);
        auto *issueColumn = static_cast<QVBoxLayout *>(issues->layout());
        bool first = true;
        for (const Json &entry : stats.errorsSample()) {
            if (!first)
                issueColumn->addWidget(divider(issues));
            first = false;
            const ProductImportErrorRow errorRow = productImportErrorRow(entry);
            auto *row = new QWidget(issues);
            row->setObjectName(u"productImportErrorRow"_s);
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            QLabel *badge = plainLabel(errorRow.row ? u"Row "_s + *errorRow.row : u"Error"_s, row);
            badge->setObjectName(u"productImportErrorBadge"_s);
            QColor tint = colors.error;
            tint.setAlpha(36);
            badge->setStyleSheet(
                u"QLabel { background: %1; color: %2; border-radius: 6px; "
                "padding: 1px 6px; }"_s.arg(tint.name(QColor::HexArgb), colors.error.name()));
            rowLayout->addWidget(badge, 0, Qt::AlignTop);
            QLabel *message = plainLabel(errorRow.message, row);
            message->setObjectName(u"productImportErrorMessage"_s);
            message->setWordWrap(true);
            rowLayout->addWidget(message, 1);
            issueColumn->addWidget(row);
        }
        column->addWidget(issues);
    }

    // Facts.
    QFrame *facts = productImportCard(page, u"productImportMetadata"_s);
    auto *factsGrid = new QGridLayout;
    int at = 0;
    const auto addFact = [&](const QString &label, const QString &value) {
        QLabel *name = plainLabel(label, facts);
        name->setProperty("muted", true);
        QLabel *shown = plainLabel(value, facts);
        shown->setObjectName(u"productImportFact_"_s + label);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        factsGrid->addWidget(name, at, 0);
        factsGrid->addWidget(shown, at, 1);
        ++at;
    };
    addFact(u"Import ID"_s, job.id());
    if (job.batchId())
        addFact(u"Batch ID"_s, *job.batchId());
    addFact(u"Started"_s, productImportMoment(job.startedAt()));
    addFact(u"Completed"_s, productImportMoment(job.completedAt()));
    addFact(u"Created"_s, productImportMoment(job.createdAt()));
    factsGrid->setColumnStretch(1, 1);
    static_cast<QVBoxLayout *>(facts->layout())->addLayout(factsGrid);
    column->addWidget(facts);
    column->addStretch(1);

    // The old page goes once the event that rebuilt it (a click on one of its buttons) is over.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(page);
    m_detail = page;
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QCoro::Task<> ProductImportDetailScreen::withBusy(std::function<QCoro::Task<>()> action)
{
    if (m_busy)
        co_return;
    QPointer<ProductImportDetailScreen> self(this);
    m_busy = true;
    refresh();
    std::exception_ptr failure;
    try {
        auto running = action();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_busy = false;
    refresh();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ProductImportDetailScreen::retry()
{
    QPointer<ProductImportDetailScreen> self(this);
    ProviderContainer *container = &m_container;
    const QString id = m_id;
    try {
        auto running = withBusy([container, id]() -> QCoro::Task<> {
            auto call = container->notifier(productImportControllerProvider)->retry(id);
            co_await std::move(call);
        });
        co_await std::move(running);
    } catch (...) {
        if (self)
            showError(u"Could not retry: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> ProductImportDetailScreen::cancel()
{
    QPointer<ProductImportDetailScreen> self(this);
    auto asking = confirm(this, u"Cancel this import?"_s,
                          u"Rows already processed will be kept. Remaining rows will not be "
                          "imported."_s,
                          u"Cancel import"_s, u"Keep running"_s);
    const bool yes = co_await std::move(asking);
    if (!self || !yes)
        co_return;
    ProviderContainer *container = &m_container;
    const QString id = m_id;
    try {
        auto running = withBusy([container, id]() -> QCoro::Task<> {
            auto call = container->notifier(productImportControllerProvider)->cancel(id);
            co_await std::move(call);
        });
        co_await std::move(running);
    } catch (...) {
        if (self)
            showError(u"Could not cancel: "_s + failureSentence(std::current_exception()));
    }
}

QCoro::Task<> ProductImportDetailScreen::downloadErrors()
{
    if (m_downloading)
        co_return;
    QPointer<ProductImportDetailScreen> self(this);
    m_downloading = true;
    refresh();
    try {
        auto fetching =
            m_container.notifier(productImportControllerProvider)->downloadErrorsCsv(m_id);
        QByteArray bytes = co_await std::move(fetching);
        if (!self)
            co_return;
        auto saving =
            saveBytesToFile(this, std::move(bytes), productImportErrorsFileName(m_id), u"csv"_s);
        const bool saved = co_await std::move(saving);
        if (!self)
            co_return;
        if (saved)
            SnackBar::show(this, u"Errors report saved"_s);
    } catch (...) {
        if (!self)
            co_return;
        showError(u"Could not download errors: "_s + failureSentence(std::current_exception()));
    }
    m_downloading = false;
    refresh();
}

void ProductImportDetailScreen::showError(const QString &text)
{
    SnackBarOptions options;
    options.tone = SnackBarTone::error;
    SnackBar::show(this, text, options);
}

void ProductImportDetailScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

} // namespace kelvra

#include "moc_product_import_detail_screen.cpp"
