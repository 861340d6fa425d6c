#include "features/restaurant/payments/ui/cash_drawer_history_screen.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/payments/state/cash_drawer_force_close_form.h"
#include "features/restaurant/payments/ui/cash_report_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCashHistoryDetailsWidth = 480;
constexpr int kCashHistoryForceCloseWidth = 420;
constexpr int kCashHistoryDetailsHeight = 480;

QToolButton *cashHistoryPageButton(LineIcon icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    const ColorScheme &colors = appliedTheme().colors();
    button->setIcon(lineIcon(icon, colors.onSurface, colors.outline));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

QLabel *cashHistoryText(const QString &text, const QString &name, QWidget *parent,
                        bool selectable = false)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (selectable)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Label and problem line of one field, the field between them.
QLabel *cashHistoryProblem(const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(name);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    label->hide();
    return label;
}

} // namespace

// ---- the details dialog ----

CashDrawerSessionDetailsDialog::CashDrawerSessionDetailsDialog(
    const CashDrawerSessionDetails &details, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"cashDrawerSessionDetails"_s);
    setWindowTitle(u"Drawer session details"_s);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(styledPlainLabel(u"Drawer session details"_s, u"titleLarge"_s, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(kCashHistoryDetailsWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(
        cashHistoryText(details.heading, u"cashHistorySessionId"_s, content, /*selectable=*/true));
    column->addWidget(cashHistoryText(details.opened, u"cashHistoryOpened"_s, content));
    if (details.closed)
        column->addWidget(cashHistoryText(*details.closed, u"cashHistoryClosed"_s, content));
    for (const CashReconciliationRow &figure : details.figures) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 6, 0, 6);
        QLabel *label = plainLabel(figure.label, content);
        label->setObjectName(u"cashHistoryFigureLabel"_s);
        line->addWidget(label, 1);
        QLabel *amount = plainLabel(figure.amount, content);
        amount->setObjectName(u"cashHistoryFigureAmount"_s);
        line->addWidget(amount);
        column->addLayout(line);
    }
    if (details.notes)
        column->addWidget(cashHistoryText(*details.notes, u"cashHistoryNotes"_s, content));
    if (details.approval)
        column->addWidget(
            cashHistoryText(*details.approval, u"cashHistoryApproval"_s, content, true));
    column->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(kCashHistoryDetailsWidth + 16);
    // As tall as the figures need, up to a height that leaves the window around it.
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), kCashHistoryDetailsHeight));
    outer->addWidget(scroll, 1);

    const ColorScheme &colors = appliedTheme().colors();
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(m_close);
    m_report = makeButton(ButtonKind::filled, lineIcon(LineIcon::note, colors.onPrimary),
                          details.reportLabel, this);
    m_report->setObjectName(u"cashHistoryReport"_s);
    connect(m_report, &QPushButton::clicked, this, [this] { done(kReport); });
    actions->addWidget(m_report);
    if (details.canForceClose) {
        m_forceClose = makeButton(ButtonKind::outlined, u"Manager force close"_s, this);
        m_forceClose->setObjectName(u"cashHistoryForceClose"_s);
        connect(m_forceClose, &QPushButton::clicked, this, [this] { done(kForceClose); });
        actions->addWidget(m_forceClose);
    }
    outer->addLayout(actions);
}

// ---- the force-close dialog ----

CashDrawerForceCloseDialog::CashDrawerForceCloseDialog(
    std::shared_ptr<CashDrawerForceCloseForm> form, QWidget *parent)
    : QDialog(parent)
    , m_form(std::move(form))
{
    setObjectName(u"cashDrawerForceClose"_s);
    setWindowTitle(u"Manager force close"_s);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(styledPlainLabel(u"Manager force close"_s, u"titleLarge"_s, this));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setFixedWidth(kCashHistoryForceCloseWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(cashHistoryText(
        u"Use only for an abandoned session. Count actual cash; this does not transfer cash or "
        "invent a balanced count."_s,
        u"cashForceCloseText"_s, content));
    m_error = cashHistoryText(QString(), u"cashForceCloseError"_s, content);
    m_error->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    m_error->hide();
    column->addWidget(m_error);

    column->addWidget(styledPlainLabel(u"Actual cash count"_s, u"labelMedium"_s, content));
    auto *countRow = new QHBoxLayout;
    if (!m_form->currency().isEmpty())
        countRow->addWidget(plainLabel(m_form->currency() + u' ', content));
    m_count = new QLineEdit(content);
    m_count->setObjectName(u"cashForceCloseCount"_s);
    m_count->setAccessibleName(u"Actual cash count"_s);
    m_count->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    countRow->addWidget(m_count, 1);
    column->addLayout(countRow);
    m_countProblem = cashHistoryProblem(u"cashForceCloseCountProblem"_s, content);
    column->addWidget(m_countProblem);

    column->addWidget(styledPlainLabel(u"Reason for force close"_s, u"labelMedium"_s, content));
    m_reason = new QLineEdit(content);
    m_reason->setObjectName(u"cashForceCloseReason"_s);
    m_reason->setAccessibleName(u"Reason for force close"_s);
    m_reason->setMaxLength(CashDrawerForceCloseForm::kReasonLimit);
    column->addWidget(m_reason);
    m_reasonProblem = cashHistoryProblem(u"cashForceCloseReasonProblem"_s, content);
    column->addWidget(m_reasonProblem);
    column->addStretch(1);
    scroll->setWidget(content);
    scroll->setMinimumWidth(kCashHistoryForceCloseWidth + 16);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    connect(m_cancel, &QPushButton::clicked, this, &CashDrawerForceCloseDialog::reject);
    actions->addWidget(m_cancel);
    m_submit = makeButton(ButtonKind::filled, u"Force close"_s, this);
    m_submit->setObjectName(u"cashForceCloseSubmit"_s);
    m_submit->setDefault(true);
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_scope.start(submit(), u"[Restaurant] drawer force close"_s); });
    actions->addWidget(m_submit);
    outer->addLayout(actions);

    connect(m_count, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form->setCount(text);
        if (m_checked)
            render();
    });
    connect(m_reason, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form->setReason(text);
        if (m_checked)
            render();
    });
    render();
}

void CashDrawerForceCloseDialog::reject()
{
    // Not left while the request runs: its answer decides what the user is told.
    if (m_form->isSaving())
        return;
    QDialog::reject();
}

QCoro::Task<> CashDrawerForceCloseDialog::submit()
{
    const TaskScope::Token open = m_scope.token();
    const QPointer<CashDrawerForceCloseDialog> self(this);
    m_checked = true;
    if (m_form->isSaving())
        co_return;
    const std::shared_ptr<CashDrawerForceCloseForm> form = m_form;
    auto sending = form->submit();
    render();
    const bool closed = co_await std::move(sending);
    if (!open || !self)
        co_return;
    if (closed) {
        accept();
        co_return;
    }
    render();
}

void CashDrawerForceCloseDialog::render()
{
    const bool saving = m_form->isSaving();
    const CashDrawerForceCloseForm::Problems problems =
        m_checked ? m_form->validate() : CashDrawerForceCloseForm::Problems{};
    m_countProblem->setText(problems.count.value_or(QString()));
    m_countProblem->setVisible(problems.count.has_value());
    m_count->setProperty("error", problems.count.has_value());
    m_reasonProblem->setText(problems.reason.value_or(QString()));
    m_reasonProblem->setVisible(problems.reason.has_value());
    m_reason->setProperty("error", problems.reason.has_value());
    m_error->setText(m_form->error().value_or(QString()));
    m_error->setVisible(m_form->error().has_value());
    m_count->setEnabled(!saving);
    m_reason->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_submit->setEnabled(!saving);
    m_submit->setText(saving ? u"Saving\u2026"_s : u"Force close"_s);
}

// ---- the screen ----

CashDrawerHistoryScreen::CashDrawerHistoryScreen(ProviderContainer &container,
                                                 std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_backAction(std::move(back))
    , m_openReport(showCashReport)
{
    setObjectName(u"cashDrawerHistoryScreen"_s);
    m_pickRange = [](QWidget *parentWidget, QDate first, QDate last,
                     std::optional<CashDrawerHistoryRange> current)
        -> QCoro::Task<std::optional<CashDrawerHistoryRange>> {
        const QDate start = current ? current->first : last;
        const QDate end = current ? current->last : last;
        auto *dialog = new DateRangeDialog(first, last, start, end, parentWidget);
        const QPointer<DateRangeDialog> alive(dialog);
        auto asking = showModal(dialog);
        const int result = co_await std::move(asking);
        std::optional<CashDrawerHistoryRange> chosen;
        if (alive && result == QDialog::Accepted)
            chosen = CashDrawerHistoryRange{alive->startDay(), alive->endDay()};
        if (alive)
            alive->deleteLater();
        co_return chosen;
    };
    CashDrawerHistoryController::Ui ui;
    ui.changed = [this] { render(); };
    ui.shown = [this] { return isVisible(); };
    m_controller = std::make_unique<CashDrawerHistoryController>(container, std::move(ui));
    m_restaurantWatch = reloadOnRestaurantChange(m_container, this, [this] { loadDrawer(); });

    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.margins = {8, 8, 8, 8}});
    if (m_backAction) {
        m_back = bar->addButton({.objectName = u"cashHistoryBack"_s,
                                 .icon = LineIcon::arrowBack,
                                 .toolTip = u"Back"_s});
        connect(m_back, &QToolButton::clicked, this, [this] {
            if (m_backAction)
                m_backAction();
        });
    } else {
        bar->addSpacing(8);
    }
    bar->addTitle(u"Session history"_s);
    m_dateRange = bar->addButton({.objectName = u"cashHistoryDateRange"_s,
                                  .icon = LineIcon::dateRange,
                                  .toolTip = u"Date range"_s,
                                  .mutedWhenDisabled = true});
    m_dateRange->setAccessibleName(u"Date range"_s);
    connect(m_dateRange, &QToolButton::clicked, this, &CashDrawerHistoryScreen::pickRange);
    m_clearDates = bar->addButton({.objectName = u"cashHistoryClearDates"_s,
                                   .icon = LineIcon::close,
                                   .toolTip = u"Clear dates"_s});
    m_clearDates->setAccessibleName(u"Clear dates"_s);
    connect(m_clearDates, &QToolButton::clicked, this, [this] { m_controller->clearRange(); });
    outer->addWidget(bar);

    auto *chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(16, 12, 16, 8);
    chipRow->setSpacing(8);
    const std::pair<QString, std::optional<QString>> choices[] = {
        {u"All"_s, std::nullopt}, {u"Open"_s, u"open"_s}, {u"Closed"_s, u"closed"_s}};
    for (const auto &[label, value] : choices) {
        auto *chip = new QPushButton(withoutMnemonic(label), this);
        chip->setObjectName(u"cashHistoryChip"_s);
        chip->setProperty("filterChip", true);
        chip->setProperty("statusValue", value.value_or(QString()));
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        connect(chip, &QPushButton::clicked, this, [this, status = value] {
            m_controller->setStatus(status);
            // The chip of the filter in force stays selected, whatever was tapped.
            render();
        });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    outer->addLayout(chipRow);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"cashHistoryProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    outer->addWidget(m_progress);

    m_banner = new QFrame(this);
    m_banner->setObjectName(u"cashHistoryError"_s);
    m_banner->setStyleSheet(
        u"QFrame#cashHistoryError { background-color: %1; }"_s.arg(colors.error.name()));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 8, 8, 8);
    auto *bannerIcon = new QLabel(m_banner);
    bannerIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.onError, 20, devicePixelRatioF()));
    bannerRow->addWidget(bannerIcon);
    m_bannerText = plainLabel(QString(), m_banner);
    m_bannerText->setObjectName(u"cashHistoryErrorText"_s);
    m_bannerText->setWordWrap(true);
    m_bannerText->setStyleSheet(u"color: %1;"_s.arg(colors.onError.name()));
    bannerRow->addWidget(m_bannerText, 1);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, m_banner);
    m_retry->setObjectName(u"cashHistoryRetry"_s);
    m_retry->setStyleSheet(
        u"QPushButton#cashHistoryRetry { color: %1; }"_s.arg(colors.onError.name()));
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller->reload(); });
    bannerRow->addWidget(m_retry);
    outer->addWidget(m_banner);

    m_stack = new QStackedWidget(this);
    m_rowsScroll = new QScrollArea(m_stack);
    m_rowsScroll->setObjectName(u"cashHistoryList"_s);
    m_rowsScroll->setWidgetResizable(true);
    m_rowsScroll->setFrameShape(QFrame::NoFrame);
    m_rowsHolder = new QWidget(m_rowsScroll);
    m_rowsColumn = new QVBoxLayout(m_rowsHolder);
    m_rowsColumn->setContentsMargins(16, 8, 16, 16);
    m_rowsColumn->setSpacing(8);
    m_rowsColumn->addStretch(1);
    m_rowsScroll->setWidget(m_rowsHolder);
    m_stack->addWidget(m_rowsScroll);
    m_empty = plainLabel(CashDrawerHistoryController::emptyMessage(), m_stack);
    m_empty->setObjectName(u"cashHistoryEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textStyle", u"titleMedium"_s);
    m_empty->setProperty("muted", true);
    m_stack->addWidget(m_empty);
    outer->addWidget(m_stack, 1);
    auto *pull = new PullToRefreshWatcher(m_rowsScroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this,
            [this] { m_controller->reload(); });

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 8, 16, 12);
    m_previous = cashHistoryPageButton(LineIcon::chevronLeft, u"Previous page"_s, this);
    m_previous->setObjectName(u"cashHistoryPrevious"_s);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_controller->previousPage(); });
    footer->addWidget(m_previous);
    footer->addStretch(1);
    m_pageLabel = plainLabel(QString(), this);
    m_pageLabel->setObjectName(u"cashHistoryPage"_s);
    footer->addWidget(m_pageLabel);
    footer->addStretch(1);
    m_next = cashHistoryPageButton(LineIcon::chevronRight, u"Next page"_s, this);
    m_next->setObjectName(u"cashHistoryNext"_s);
    connect(m_next, &QToolButton::clicked, this, [this] { m_controller->nextPage(); });
    footer->addWidget(m_next);
    outer->addLayout(footer);

    render();
}

CashDrawerHistoryScreen::~CashDrawerHistoryScreen()
{
    m_scope.end();
    if (m_openDialog) {
        m_openDialog->hide();
        m_openDialog->deleteLater();
    }
}

void CashDrawerHistoryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame, if still shown.
    loadSoon(this, WhenHidden::skip, [this] {
        m_controller->reload();
        loadDrawer();
    });
}

void CashDrawerHistoryScreen::loadDrawer()
{
    // Whether a session may be force-closed is the drawer configuration's: read it when the
    // drawer screen has not (a new restaurant brings an empty drawer holder).
    const CashDrawerState drawer = m_container.read(cashDrawerProvider);
    if (drawer.loaded || drawer.isLoading || drawer.isSaving)
        return;
    m_scope.start(
        [](std::shared_ptr<CashDrawerNotifier> holder) -> QCoro::Task<> {
            co_await holder->load();
        }(m_container.notifier(cashDrawerProvider)),
        u"[Restaurant] drawer for history"_s);
}

void CashDrawerHistoryScreen::render()
{
    const CashDrawerHistoryController &c = *m_controller;
    for (QPushButton *chip : std::as_const(m_chips)) {
        const QString value = chip->property("statusValue").toString();
        chip->setChecked(value == c.status().value_or(QString()));
        chip->setEnabled(c.filtersEnabled());
    }
    m_dateRange->setEnabled(c.filtersEnabled());
    m_clearDates->setVisible(c.range().has_value());
    m_progress->setVisible(c.isLoading());
    m_banner->setVisible(c.error().has_value());
    m_bannerText->setText(c.error().value_or(QString()));
    m_stack->setCurrentWidget(c.showsEmpty() ? static_cast<QWidget *>(m_empty) : m_rowsScroll);
    m_pageLabel->setText(c.pageText());
    m_previous->setEnabled(c.canGoBack());
    m_next->setEnabled(c.canGoForward());
    renderRows();
}

void CashDrawerHistoryScreen::renderRows()
{
    if (m_shownEntries && *m_shownEntries == m_controller->entries())
        return;
    m_shownEntries = m_controller->entries();
    for (QWidget *shown : std::as_const(m_rows)) {
        m_rowsColumn->removeWidget(shown);
        // Later: a row may be rebuilt from its own tap.
        shown->hide();
        shown->deleteLater();
    }
    m_rows.clear();
    const QList<CashDrawerHistoryRow> rows = m_controller->rows();
    for (int i = 0; i < rows.size(); ++i) {
        QWidget *shown = row(rows.at(i), i, m_rowsHolder);
        m_rowsColumn->insertWidget(i, shown);
        m_rows.append(shown);
    }
}

QWidget *CashDrawerHistoryScreen::row(const CashDrawerHistoryRow &row, int index, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *frame = new TapFrame([this, index] { openDetails(index); }, parent);
    frame->setObjectName(u"cashHistoryRow"_s);
    frame->setProperty("card", true);
    frame->setProperty("sessionId", row.id);
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(12, 10, 12, 10);
    line->setSpacing(12);
    auto *icon = new QLabel(frame);
    icon->setObjectName(row.open ? u"cashHistoryIconOpen"_s : u"cashHistoryIconClosed"_s);
    icon->setPixmap(lineIconPixmap(row.open ? LineIcon::lockOpen : LineIcon::lock,
                                   row.open ? colors.primary : colors.onSurfaceVariant, 24,
                                   devicePixelRatioF()));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = styledPlainLabel(row.title, u"titleSmall"_s, frame);
    title->setObjectName(u"cashHistoryRowTitle"_s);
    texts->addWidget(title);
    for (const QString &text : row.lines) {
        QLabel *subtitle = styledPlainLabel(text, u"bodySmall"_s, frame);
        subtitle->setObjectName(u"cashHistoryRowLine"_s);
        subtitle->setProperty("muted", true);
        texts->addWidget(subtitle);
    }
    line->addLayout(texts, 1);
    auto *chevron = new QLabel(frame);
    chevron->setPixmap(
        lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 20, devicePixelRatioF()));
    line->addWidget(chevron);
    return frame;
}

void CashDrawerHistoryScreen::openDetails(int index)
{
    if (m_openDialog || index < 0 || index >= m_controller->entries().size())
        return;
    m_scope.start(runDetails(m_controller->entries().at(index)),
                  u"[Restaurant] drawer session details"_s);
}

QCoro::Task<> CashDrawerHistoryScreen::runDetails(CashDrawerHistoryEntry entry)
{
    const TaskScope::Token open = m_scope.token();
    const bool canManage = m_container.read(cashDrawerProvider).canManage();
    const CashDrawerSessionDetails details = cashDrawerSessionDetails(entry, canManage);
    auto *dialog = new CashDrawerSessionDetailsDialog(details, this);
    const QPointer<CashDrawerSessionDetailsDialog> alive(dialog);
    m_openDialog = dialog;
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    if (alive)
        alive->deleteLater();
    if (!open)
        co_return;
    m_openDialog = nullptr;
    if (result == CashDrawerSessionDetailsDialog::kReport) {
        if (m_openReport)
            m_scope.start(m_openReport(this, m_container, details.finalReport, details.id),
                          u"[Restaurant] drawer session report"_s);
    } else if (result == CashDrawerSessionDetailsDialog::kForceClose) {
        auto closing = runForceClose(std::move(entry));
        co_await std::move(closing);
    }
}

QCoro::Task<> CashDrawerHistoryScreen::runForceClose(CashDrawerHistoryEntry entry)
{
    const TaskScope::Token open = m_scope.token();
    const CashDrawerHistoryRow shown = cashDrawerHistoryRow(entry);
    auto form = std::make_shared<CashDrawerForceCloseForm>(m_container, shown.id,
                                                           cashDrawerHistoryCurrency(entry));
    auto *dialog = new CashDrawerForceCloseDialog(form, this);
    const QPointer<CashDrawerForceCloseDialog> alive(dialog);
    m_openDialog = dialog;
    int result = QDialog::Rejected;
    try {
        auto showing = cashDialog(dialog);
        result = co_await std::move(showing);
    } catch (...) {
    }
    // Its fields go only once the dialog has closed.
    if (alive)
        alive->deleteLater();
    if (!open)
        co_return;
    m_openDialog = nullptr;
    if (result != QDialog::Accepted || !isVisible())
        co_return;
    auto reloading = m_controller->load();
    co_await std::move(reloading);
}

void CashDrawerHistoryScreen::pickRange()
{
    if (!m_controller->filtersEnabled())
        return;
    m_scope.start(runPickRange(), u"[Restaurant] drawer history range"_s);
}

QCoro::Task<> CashDrawerHistoryScreen::runPickRange()
{
    const TaskScope::Token open = m_scope.token();
    const QDate today = m_container.read(clockProvider)->now().date();
    auto asking = m_pickRange(this, CashDrawerHistoryController::firstSelectableDay(), today,
                              m_controller->range());
    const std::optional<CashDrawerHistoryRange> picked = co_await std::move(asking);
    if (!open || !picked || !isVisible())
        co_return;
    auto loading = m_controller->setRange(*picked);
    co_await std::move(loading);
}

} // namespace kelvra

#include "moc_cash_drawer_history_screen.cpp"
