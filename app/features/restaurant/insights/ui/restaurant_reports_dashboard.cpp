#include "features/restaurant/insights/ui/restaurant_reports_dashboard.h"

#include "features/restaurant/insights/ui/operational_report_table_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/auth_state.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <chrono>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Q_LOGGING_CATEGORY(lcRestaurantReports, "kelvra.RestaurantReports")

constexpr int kReportTileHeight = 84;
constexpr int kReportGap = 12;
constexpr int kReportFieldWidth = 260;
const char *const kReportOrderTypes[] = {"dine_in", "takeout",    "delivery",
                                         "pickup",  "drive_thru", "catering"};

QLabel *reportLabel(const QString &text, TextStyleRole role, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(appliedTheme().font(role));
    return label;
}

QLabel *reportMutedLabel(const QString &text, TextStyleRole role)
{
    QLabel *label = reportLabel(text, role);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, appliedTheme().colors().onSurfaceVariant);
    label->setPalette(palette);
    return label;
}

QPushButton *reportChoiceChip(const QString &text, bool selected)
{
    QPushButton *chip = makeButton(selected ? ButtonKind::filled : ButtonKind::outlined, text);
    chip->setCheckable(true);
    chip->setChecked(selected);
    return chip;
}

// A row of chips that scrolls sideways when it does not fit.
QScrollArea *reportChipStrip(QWidget *row, const QString &name)
{
    auto *strip = new QScrollArea;
    strip->setObjectName(name);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidget(row);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setFixedHeight(row->sizeHint().height() + 14);
    return strip;
}

std::optional<QString> reportChosenValue(const QComboBox *field)
{
    const QString value = field->currentData().toString();
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

} // namespace

RestaurantReportBarRows::RestaurantReportBarRows(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"restaurantReportBars"_s);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RestaurantReportBarRows::setBars(QList<RestaurantReportBar> bars)
{
    m_bars = std::move(bars);
    setFixedHeight(int(m_bars.size()) * kRestaurantReportBarRowHeight);
    update();
}

void RestaurantReportBarRows::setColours(QColor bar, QColor track, QColor text)
{
    m_bar = bar;
    m_track = track;
    m_text = text;
    update();
}

QSize RestaurantReportBarRows::sizeHint() const
{
    return {400, int(m_bars.size()) * kRestaurantReportBarRowHeight};
}

void RestaurantReportBarRows::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (qsizetype i = 0; i < m_bars.size(); ++i) {
        const RestaurantReportBarGeometry g =
            restaurantReportBarGeometry(int(i), m_bars[i].fraction, width());
        painter.setPen(m_text);
        painter.drawText(g.label, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_bars[i].label, Qt::ElideRight,
                                                          int(g.label.width())));
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_track);
        painter.drawRoundedRect(g.track, 4, 4);
        if (g.bar.width() > 0) {
            painter.setBrush(m_bar);
            painter.drawRoundedRect(g.bar, 4, 4);
        }
        painter.setPen(m_text);
        painter.drawText(g.amount, Qt::AlignRight | Qt::AlignVCenter, m_bars[i].amount);
    }
}

RestaurantReportsDashboard::RestaurantReportsDashboard(ProviderContainer &container,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"restaurantReportsDashboard"_s);
    m_restaurant = restaurantReportSelectedRestaurant(m_container);
    const ColorScheme &colors = appliedTheme().colors();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *glyph = new QLabel;
    glyph->setPixmap(lineIcon(LineIcon::insights, colors.primary).pixmap(24, 24));
    header->addWidget(glyph);
    header->addWidget(reportLabel(u"Restaurant Reports"_s, TextStyleRole::headlineSmall), 1);
    m_refresh = new QToolButton;
    m_refresh->setObjectName(u"restaurantReportsRefresh"_s);
    m_refresh->setToolTip(u"Refresh reports"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, palette().color(QPalette::WindowText)));
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    header->addWidget(m_refresh);
    column->addLayout(header);

    m_busy = new QWidget;
    m_busy->setObjectName(u"restaurantReportsBusy"_s);
    auto *busy = new QVBoxLayout(m_busy);
    busy->addStretch(1);
    auto *spinner = new QProgressBar;
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 4);
    busy->addWidget(spinner, 0, Qt::AlignHCenter);
    busy->addStretch(1);
    column->addWidget(m_busy, 1);

    m_failure = new QWidget;
    m_failure->setObjectName(u"restaurantReportsFailure"_s);
    auto *failure = new QVBoxLayout(m_failure);
    failure->addStretch(1);
    m_failureText = reportLabel(QString(), TextStyleRole::bodyLarge);
    m_failureText->setObjectName(u"restaurantReportsError"_s);
    m_failureText->setAlignment(Qt::AlignHCenter);
    m_failureText->setWordWrap(true);
    failure->addWidget(m_failureText);
    QPushButton *retry = makeButton(ButtonKind::filled, u"Retry report"_s);
    retry->setObjectName(u"restaurantReportsRetry"_s);
    connect(retry, &QPushButton::clicked, this, [this] { refresh(); });
    failure->addWidget(retry, 0, Qt::AlignHCenter);
    failure->addStretch(1);
    column->addWidget(m_failure, 1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"restaurantReportsBody"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // The page fits the width; the chips and the table scroll sideways on their own.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);

    m_session = m_container.listen(sessionContextProvider,
                                   [this](const auto *, const auto &) { noteRestaurant(); });
    m_timer = m_container.read(clockProvider)->createTimer();
    m_timer->start(std::chrono::seconds(60), true, [this] { tick(); });
    watchFilter();
}

RestaurantReportsDashboard::~RestaurantReportsDashboard()
{
    *m_alive = false;
    if (m_timer)
        m_timer->stop();
}

void RestaurantReportsDashboard::noteRestaurant()
{
    const QString now = restaurantReportSelectedRestaurant(m_container);
    if (now == m_restaurant)
        return;
    // Another restaurant starts from its own today; the section is kept.
    m_restaurant = now;
    m_filter = {};
    m_page = 0;
    watchFilter();
}

void RestaurantReportsDashboard::watchFilter()
{
    m_watching = m_container.listen(restaurantOperationalReportProvider(m_filter),
                                    [this](const auto *, const auto &) { showValue(); });
    showValue();
}

void RestaurantReportsDashboard::showValue()
{
    const AsyncValue<OperationalReport> value =
        m_container.read(restaurantOperationalReportProvider(m_filter));
    const bool loading = value.isLoading();
    const bool failed = !loading && value.hasError();
    m_busy->setVisible(loading);
    m_failure->setVisible(failed);
    m_scroll->setVisible(!loading && !failed && value.hasValue());
    if (failed) {
        m_report.reset();
        m_failureText->setText(restaurantReportErrorText(value.error()));
        return;
    }
    if (loading || !value.hasValue())
        return;
    m_report = value.value();
    showReport();
}

void RestaurantReportsDashboard::showReport()
{
    if (!m_report)
        return;
    QWidget *previous = m_scroll->takeWidget();
    m_lockable.clear();
    m_tiles.clear();
    m_tileArea = nullptr;
    m_model = nullptr;
    m_table = nullptr;
    m_footer = nullptr;
    m_previous = nullptr;
    m_next = nullptr;
    m_scroll->setWidget(content(*m_report));
    if (previous)
        previous->deleteLater();
    placeTiles();
    showPage();
    setExporting(m_exporting);
}

void RestaurantReportsDashboard::refresh()
{
    m_container.invalidate(restaurantOperationalReportProvider(m_filter));
    showValue();
}

void RestaurantReportsDashboard::setFilter(RestaurantReportFilter filter)
{
    m_page = 0;
    if (filter == m_filter) {
        showPage();
        return;
    }
    m_filter = std::move(filter);
    watchFilter();
}

void RestaurantReportsDashboard::chooseSection(const QString &id)
{
    m_section = id;
    m_page = 0;
    showReport();
}

void RestaurantReportsDashboard::movePage(int by)
{
    if (!m_model)
        return;
    m_page = restaurantReportPageInUse(m_page, m_model->totalRows()) + by;
    m_page = std::max(0, m_page);
    showPage();
}

void RestaurantReportsDashboard::showPage()
{
    if (!m_footer)
        return;
    const qsizetype rows = m_model ? m_model->totalRows() : 0;
    const int inUse = restaurantReportPageInUse(m_page, rows);
    if (m_model) {
        m_model->setPage(inUse);
        if (m_table) {
            const int shown = m_model->rowCount();
            m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height() +
                                    shown * m_table->verticalHeader()->defaultSectionSize() +
                                    m_table->horizontalScrollBar()->sizeHint().height() +
                                    2 * m_table->frameWidth() + 2);
            m_table->resizeColumnsToContents();
        }
    }
    m_footer->setText(restaurantReportFooter(rows, inUse));
    m_previous->setEnabled(inUse > 0);
    m_next->setEnabled(restaurantReportHasNextPage(inUse, rows));
}

void RestaurantReportsDashboard::tick()
{
    // Only today's report moves while it is shown; a chosen period or an export keeps still.
    if (!m_filter.fromDate && !m_exporting)
        refresh();
}

void RestaurantReportsDashboard::setExporting(bool exporting)
{
    m_exporting = exporting;
    for (QWidget *control : std::as_const(m_lockable))
        control->setEnabled(!exporting);
    if (m_export)
        m_export->setText(exporting ? u"Exporting..."_s : u"Export CSV"_s);
}

void RestaurantReportsDashboard::say(const QString &text)
{
    SnackBar::show(this, text,
                   SnackBarOptions{.duration = std::chrono::seconds(4),
                                   .clock = m_container.read(clockProvider)});
}

QWidget *RestaurantReportsDashboard::content(const OperationalReport &report)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *page = new QWidget;
    page->setObjectName(u"restaurantReportsContent"_s);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(12);

    // Period choices.
    auto *periods = new QHBoxLayout;
    periods->setSpacing(6);
    auto *periodGroup = new QButtonGroup(page);
    const auto addChoice = [&](const QString &text, bool selected, RestaurantReportFilter to) {
        QPushButton *chip = reportChoiceChip(text, selected);
        chip->setObjectName(u"restaurantReportsPeriod"_s);
        periodGroup->addButton(chip);
        connect(chip, &QPushButton::clicked, this, [this, to] { setFilter(to); });
        periods->addWidget(chip);
        m_lockable.append(chip);
    };
    addChoice(u"Today"_s, !m_filter.fromDate, restaurantReportToday(m_filter));
    for (const int days : {7, 30})
        addChoice(u"Last "_s + QString::number(days) + u" days"_s,
                  restaurantReportIsLastDays(m_filter, days, report.today),
                  restaurantReportLastDays(m_filter, days, report.today));
    QPushButton *custom = makeButton(
        ButtonKind::outlined, lineIcon(LineIcon::dateRange, colors.primary), u"Custom dates"_s);
    custom->setObjectName(u"restaurantReportsCustomDates"_s);
    connect(custom, &QPushButton::clicked, this, [this] { pickRange(); });
    periods->addWidget(custom);
    m_lockable.append(custom);
    periods->addStretch(1);
    column->addLayout(periods);

    QLabel *period = reportLabel(restaurantReportPeriodLine(report), TextStyleRole::titleSmall);
    period->setObjectName(u"restaurantReportsPeriodLine"_s);
    column->addWidget(period);
    column->addWidget(reportMutedLabel(u"Sales by completion date. Payment/refund activity by "
                                       u"processing date. Today refreshes every 60 seconds."_s,
                                       TextStyleRole::bodySmall));

    // Filters.
    auto *filters = new QHBoxLayout;
    filters->setSpacing(kReportGap);
    const auto field = [&](const QString &label, const QString &name) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        box->addWidget(reportLabel(label, TextStyleRole::labelMedium));
        auto *combo = new QComboBox;
        combo->setObjectName(name);
        combo->setAccessibleName(label);
        combo->setFixedWidth(kReportFieldWidth);
        box->addWidget(combo);
        filters->addLayout(box);
        m_lockable.append(combo);
        return combo;
    };
    QComboBox *types = field(u"Order type"_s, u"restaurantReportsOrderType"_s);
    types->addItem(u"All order types"_s, QString());
    for (const char *type : kReportOrderTypes) {
        const QString value = QString::fromLatin1(type);
        types->addItem(QString(value).replace(u'_', u' '), value);
    }
    types->setCurrentIndex(std::max(0, types->findData(m_filter.orderType.value_or(QString()))));
    QComboBox *servers = field(u"Server"_s, u"restaurantReportsServer"_s);
    servers->addItem(u"All servers"_s, QString());
    if (m_filter.server) {
        const bool listed = std::any_of(report.servers.begin(), report.servers.end(),
                                        [&](const auto &s) { return s.first == *m_filter.server; });
        if (!listed)
            servers->addItem(u"Unavailable server"_s, *m_filter.server);
    }
    const QFontMetrics metrics(servers->font());
    for (const auto &[id, name] : report.servers)
        servers->addItem(metrics.elidedText(name, Qt::ElideRight, kReportFieldWidth - 40), id);
    servers->setCurrentIndex(std::max(0, servers->findData(m_filter.server.value_or(QString()))));
    connect(types, &QComboBox::activated, this, [this, types] {
        RestaurantReportFilter next = m_filter;
        next.orderType = reportChosenValue(types);
        setFilter(next);
    });
    connect(servers, &QComboBox::activated, this, [this, servers] {
        RestaurantReportFilter next = m_filter;
        next.server = reportChosenValue(servers);
        setFilter(next);
    });
    filters->addStretch(1);
    column->addLayout(filters);

    // Summary tiles.
    m_tileArea = new QWidget;
    m_tileArea->setObjectName(u"restaurantReportsTiles"_s);
    m_tileArea->installEventFilter(this);
    for (const RestaurantReportTile &tile : restaurantReportTiles(report)) {
        auto *card = new QFrame(m_tileArea);
        card->setObjectName(u"restaurantReportsTile"_s);
        card->setFrameShape(QFrame::StyledPanel);
        card->setAccessibleName(tile.label);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(14, 10, 14, 10);
        lines->addWidget(reportMutedLabel(tile.label, TextStyleRole::labelLarge));
        QLabel *value = reportLabel(tile.value, TextStyleRole::titleLarge);
        value->setObjectName(u"restaurantReportsTileValue"_s);
        lines->addWidget(value);
        m_tiles.append(card);
    }
    column->addWidget(m_tileArea);

    QLabel *comparison =
        reportLabel(restaurantReportComparisonLine(report), TextStyleRole::bodyMedium);
    comparison->setObjectName(u"restaurantReportsComparison"_s);
    column->addWidget(comparison);

    // Warnings, folded.
    auto *definitions = new QToolButton;
    definitions->setObjectName(u"restaurantReportsDefinitions"_s);
    definitions->setText(u"Definitions and data limitations"_s);
    definitions->setCheckable(true);
    definitions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    definitions->setArrowType(Qt::RightArrow);
    definitions->setAutoRaise(true);
    column->addWidget(definitions);
    auto *warnings = new QWidget;
    warnings->setObjectName(u"restaurantReportsWarnings"_s);
    auto *warningLines = new QVBoxLayout(warnings);
    warningLines->setContentsMargins(24, 0, 0, 0);
    for (const QString &warning : report.warnings)
        warningLines->addWidget(reportMutedLabel(warning, TextStyleRole::bodyMedium));
    warnings->setVisible(false);
    column->addWidget(warnings);
    connect(definitions, &QToolButton::toggled, warnings, [definitions, warnings](bool open) {
        definitions->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        warnings->setVisible(open);
    });

    // Section chips.
    auto *sectionRow = new QWidget;
    auto *sectionChips = new QHBoxLayout(sectionRow);
    sectionChips->setContentsMargins(0, 0, 0, 0);
    sectionChips->setSpacing(6);
    auto *sectionGroup = new QButtonGroup(page);
    for (const OperationalReportSection &s : report.sections) {
        QPushButton *chip = reportChoiceChip(s.title, s.id == m_section);
        chip->setObjectName(u"restaurantReportsSection"_s);
        sectionGroup->addButton(chip);
        const QString id = s.id;
        connect(chip, &QPushButton::clicked, this, [this, id] { chooseSection(id); });
        sectionChips->addWidget(chip);
        m_lockable.append(chip);
    }
    sectionChips->addStretch(1);
    column->addWidget(reportChipStrip(sectionRow, u"restaurantReportsSections"_s));

    const OperationalReportSection *shown = report.section(m_section);
    auto *titleRow = new QHBoxLayout;
    QLabel *title = reportLabel(shown ? shown->title : QString(), TextStyleRole::titleMedium);
    title->setObjectName(u"restaurantReportsSectionTitle"_s);
    titleRow->addWidget(title, 1);
    m_export = makeButton(ButtonKind::outlined, lineIcon(LineIcon::download, colors.primary),
                          u"Export CSV"_s);
    m_export->setObjectName(u"restaurantReportsExport"_s);
    connect(m_export, &QPushButton::clicked, this, [this] { exportSection(); });
    titleRow->addWidget(m_export);
    m_lockable.append(m_export);
    column->addLayout(titleRow);
    if (!shown) {
        column->addStretch(1);
        return page;
    }

    if (shown->id == u"daily"_s || shown->id == u"hourly"_s) {
        const RestaurantReportTrend trend = restaurantReportTrend(*shown, report.currency);
        if (trend.cut) {
            QLabel *note = reportMutedLabel(restaurantReportTrendNote(), TextStyleRole::bodySmall);
            note->setObjectName(u"restaurantReportsTrendNote"_s);
            column->addWidget(note);
        }
        auto *bars = new RestaurantReportBarRows;
        bars->setColours(colors.primary, colors.surfaceContainerHighest, colors.onSurface);
        bars->setBars(trend.bars);
        column->addWidget(bars);
    }

    m_model = new OperationalReportTableModel(page);
    m_model->setSection(*shown, report.currency);
    if (shown->rows.isEmpty()) {
        QLabel *empty = reportMutedLabel(u"No activity for this period and filters."_s,
                                         TextStyleRole::bodyLarge);
        empty->setObjectName(u"restaurantReportsEmpty"_s);
        column->addWidget(empty);
    } else {
        m_table = new QTableView;
        m_table->setObjectName(u"restaurantReportsTable"_s);
        m_table->setModel(m_model);
        m_table->verticalHeader()->hide();
        m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->setSelectionMode(QAbstractItemView::NoSelection);
        m_table->horizontalHeader()->setMaximumSectionSize(kReportFieldWidth);
        m_table->setWordWrap(false);
        column->addWidget(m_table);
    }

    auto *footer = new QHBoxLayout;
    m_footer = reportLabel(QString(), TextStyleRole::bodyMedium);
    m_footer->setObjectName(u"restaurantReportsFooter"_s);
    footer->addWidget(m_footer, 1);
    m_previous = new QToolButton;
    m_previous->setObjectName(u"restaurantReportsPreviousPage"_s);
    m_previous->setToolTip(u"Previous page"_s);
    m_previous->setArrowType(Qt::LeftArrow);
    connect(m_previous, &QToolButton::clicked, this, [this] { movePage(-1); });
    footer->addWidget(m_previous);
    m_next = new QToolButton;
    m_next->setObjectName(u"restaurantReportsNextPage"_s);
    m_next->setToolTip(u"Next page"_s);
    m_next->setArrowType(Qt::RightArrow);
    connect(m_next, &QToolButton::clicked, this, [this] { movePage(1); });
    footer->addWidget(m_next);
    column->addLayout(footer);
    column->addStretch(1);
    return page;
}

void RestaurantReportsDashboard::placeTiles()
{
    if (!m_tileArea || m_tiles.isEmpty())
        return;
    const int available = std::max(1, m_tileArea->width());
    const int perRow = restaurantReportTilesPerRow(available);
    const int tileWidth = (available - (perRow - 1) * kReportGap) / perRow;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int row = int(i) / perRow;
        const int col = int(i) % perRow;
        m_tiles[i]->setGeometry(col * (tileWidth + kReportGap),
                                row * (kReportTileHeight + kReportGap), tileWidth,
                                kReportTileHeight);
    }
    const int rows = (int(m_tiles.size()) + perRow - 1) / perRow;
    m_tileArea->setFixedHeight(rows * kReportTileHeight + (rows - 1) * kReportGap);
}

bool RestaurantReportsDashboard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tileArea && event->type() == QEvent::Resize)
        placeTiles();
    return QWidget::eventFilter(watched, event);
}

void RestaurantReportsDashboard::pickRange()
{
    if (!m_report || m_exporting)
        return;
    const OperationalReport report = *m_report;
    // The restaurant the dates are picked for, noted before the wait.
    const QString restaurant = m_restaurant;
    auto *dialog =
        new DateRangeDialog(QDate(2020, 1, 1), report.today, report.from, report.to, this);
    dialog->setObjectName(u"restaurantReportsRange"_s);
    [](RestaurantReportsDashboard *self, QPointer<DateRangeDialog> dialog,
       std::shared_ptr<bool> alive, QString restaurant) -> QCoro::Task<> {
        const int answer = co_await showModal(dialog);
        if (!*alive || !dialog) {
            if (dialog)
                dialog->deleteLater();
            co_return;
        }
        const QDate first = dialog->startDay();
        const QDate last = dialog->endDay();
        dialog->deleteLater();
        if (answer != QDialog::Accepted)
            co_return;
        if (restaurantReportSelectedRestaurant(self->m_container) != restaurant) {
            self->say(u"Restaurant changed. Choose dates again."_s);
            co_return;
        }
        if (!restaurantReportRangeFits(first, last)) {
            self->say(restaurantReportRangeTooLongMessage());
            co_return;
        }
        RestaurantReportFilter next = self->m_filter;
        next.fromDate = first.toString(u"yyyy-MM-dd"_s);
        next.toDate = last.toString(u"yyyy-MM-dd"_s);
        self->setFilter(next);
    }(this, QPointer<DateRangeDialog>(dialog), m_alive, restaurant);
}

void RestaurantReportsDashboard::exportSection()
{
    if (!m_report || m_exporting)
        return;
    setExporting(true);
    [](RestaurantReportsDashboard *self, std::shared_ptr<bool> alive, OperationalReport report,
       QString restaurant, QString section, RestaurantReportFilter filter) -> QCoro::Task<> {
        std::exception_ptr failed;
        try {
            auto exporting =
                exportRestaurantReportSection(self->m_container, report, section, filter);
            QByteArray bytes = co_await std::move(exporting);
            if (!*alive)
                co_return;
            if (restaurantReportSelectedRestaurant(self->m_container) != restaurant) {
                self->say(u"Export cancelled: restaurant changed."_s);
            } else {
                auto saving = saveBytesToChosenFile(
                    self, std::move(bytes),
                    restaurantReportFileName(restaurant, section, report.from, report.to),
                    u"csv"_s);
                const std::optional<QString> path = co_await std::move(saving);
                if (!*alive)
                    co_return;
                if (path)
                    self->say(u"Report saved: "_s + *path);
            }
        } catch (...) {
            failed = std::current_exception();
        }
        if (!*alive)
            co_return;
        if (failed) {
            const QString text = restaurantReportErrorText(failed);
            qCWarning(lcRestaurantReports).noquote()
                << u"Restaurant report export failed: "_s + text;
            self->say(u"Export failed: "_s + text);
        }
        self->setExporting(false);
    }(this, m_alive, *m_report, m_restaurant, m_section, m_filter);
}

} // namespace kelvra

#include "moc_restaurant_reports_dashboard.cpp"
