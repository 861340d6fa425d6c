#include "features/reports/ui/pos_reports_tab.h"

#include "data/models/session_model.h"
#include "features/auth/state/auth_provider.h"
#include "features/reports/state/report_format.h"
#include "features/reports/state/report_pos_provider.h"
#include "features/reports/state/reports_provider.h"
#include "features/reports/ui/report_blocks.h"
#include "features/reports/ui/reports_toolbar.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/reports_widgets.h"
#include "ui_common/snack_bar.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

using TillPairs = QList<std::pair<QString, QString>>;

// Key-value rows in a rounded box; the values can be selected and copied.
QWidget *tillReportBlock(const TillPairs &pairs, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"tillReportBlock"_s);
    box->setStyleSheet(
        u"QFrame#tillReportBlock { border: 1px solid palette(mid); border-radius: 10px; }"_s);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(12, 10, 12, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto &[label, value] : pairs) {
        QLabel *key = plainLabel(label + u":"_s, box);
        key->setFixedWidth(160);
        key->setWordWrap(true);
        QFont semiBold = key->font();
        semiBold.setWeight(QFont::DemiBold);
        key->setFont(semiBold);
        QLabel *text = plainLabel(value, box);
        text->setObjectName(u"tillReportValue"_s);
        text->setProperty("key", label);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        grid->addWidget(key, row, 0);
        grid->addWidget(text, row, 1);
        ++row;
    }
    return box;
}

QWidget *tillReportTable(const QString &title, const QString &nameHead, const QString &countHead,
                         const QList<TillReportRow> &rows, const ReportMoneyFormat &format)
{
    QList<QStringList> cells;
    for (const TillReportRow &row : rows)
        cells << QStringList{row.name, QString::number(row.count), formatMoney(format, row.total)};
    auto *section =
        new ReportSection(title, new SimpleTable({nameHead, countHead, u"Total"_s}, cells, {1, 2}));
    section->setProperty("tableTitle", title);
    return section;
}

QLabel *posSmallText(const QString &text, const char *name, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("textStyle", u"bodySmall"_s);
    return label;
}

} // namespace

QDialog *showTillReportDialog(QWidget *parent, const QString &title, const TillReport &report,
                              const ReportMoneyFormat &format)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"tillReportDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *outer = new QVBoxLayout(dialog);
    QLabel *heading = plainLabel(title, dialog);
    heading->setProperty("textStyle", u"titleLarge"_s);
    outer->addWidget(heading);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setFixedWidth(760);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto money = [&format](const ReportMoneyCell &cell) { return formatMoney(format, cell); };
    column->addWidget(tillReportBlock({{u"Type"_s, report.reportType},
                                       {u"Fiscal"_s, report.fiscal ? u"Yes"_s : u"No"_s},
                                       {u"Generated At"_s, report.generatedAt}},
                                      content));
    column->addWidget(tillReportBlock({{u"Session ID"_s, report.sessionId},
                                       {u"Status"_s, report.sessionStatus},
                                       {u"Staff"_s, report.staffName},
                                       {u"Opened At"_s, report.openedAt},
                                       {u"Closed At"_s, report.closedAt},
                                       {u"Opening Float"_s, money(report.openingFloat)},
                                       {u"Expected Cash"_s, money(report.expectedCash)},
                                       {u"Actual Cash"_s, money(report.actualCash)},
                                       {u"Cash Difference"_s, money(report.cashDifference)}},
                                      content));
    column->addWidget(tillReportBlock({{u"Orders"_s, report.orders},
                                       {u"Paid Orders"_s, report.paidOrders},
                                       {u"Sales after discounts"_s, money(report.grossSales)},
                                       {u"Net Sales"_s, money(report.netSales)},
                                       {u"Tax"_s, money(report.tax)},
                                       {u"Discounts"_s, money(report.discounts)},
                                       {u"Tips"_s, money(report.tips)},
                                       {u"Refund Count"_s, report.refundsCount},
                                       {u"Refund Total"_s, money(report.refundsTotal)}},
                                      content));
    column->addWidget(
        tillReportTable(u"By Payment"_s, u"Gateway"_s, u"Orders"_s, report.byPayment, format));
    column->addWidget(
        tillReportTable(u"By Status"_s, u"Status"_s, u"Orders"_s, report.byStatus, format));
    column->addWidget(tillReportTable(u"Cash Movement Summary"_s, u"Type"_s, u"Count"_s,
                                      report.cashMovements, format));
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, dialog);
    close->setObjectName(u"tillReportClose"_s);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    actions->addWidget(close);
    outer->addLayout(actions);
    dialog->resize(800, 640);
    dialog->open();
    return dialog;
}

PosReportsTab::PosReportsTab(ProviderContainer &container, QWidget *parent)
    : ReportTabPage(container, parent)
{
    setObjectName(u"posReportsTab"_s);
    m_toolbar = new ReportsToolbar(container, u"pos-summary"_s, {}, false, true);
    addPart(m_toolbar);

    m_summary =
        new ReportsAsyncWrap([&container] { container.invalidate(reportPosSummaryProvider); });
    addPart(new ReportSection(u"POS Summary"_s, m_summary));

    m_till = new QWidget;
    auto *tillColumn = new QVBoxLayout(m_till);
    tillColumn->setContentsMargins(0, 0, 0, 0);
    addPart(new ReportSection(u"X / Z Reports"_s, m_till));

    m_session = new QLineEdit;
    m_session->setObjectName(u"cashMovementsSession"_s);
    m_session->setPlaceholderText(u"Session ID (optional)"_s);
    m_session->setAccessibleName(u"Session ID (optional)"_s);
    m_session->setFixedWidth(220);
    connect(m_session, &QLineEdit::returnPressed, this,
            [this] { submitReportCashMovementsSession(m_container, m_session->text()); });
    m_type = new QComboBox;
    m_type->setObjectName(u"cashMovementsType"_s);
    m_type->setPlaceholderText(u"Type"_s);
    for (const auto &[label, value] :
         {std::pair{u"Any"_s, QString()}, std::pair{u"Cash In"_s, u"cash_in"_s},
          std::pair{u"Cash Out"_s, u"cash_out"_s}, std::pair{u"Drop"_s, u"drop"_s},
          std::pair{u"Pickup"_s, u"pickup"_s}})
        m_type->addItem(label, value);
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        const QString value = m_type->itemData(index).toString();
        chooseReportCashMovementsType(m_container, value.isEmpty() ? std::nullopt
                                                                   : std::optional<QString>(value));
    });
    m_movements =
        new ReportsAsyncWrap([&container] { container.invalidate(reportCashMovementsProvider); });
    addPart(new ReportSection(u"Cash Movements"_s, m_movements, {m_session, m_type}));

    watchReport(m_summary, reportPosSummaryProvider,
                [this](const PosSummaryReport &report) { return summaryFor(report); });
    watchReport(m_movements, reportCashMovementsProvider,
                [this](const CashMovementsReport &report) { return movementsFor(report); });

    // A new filter or page shows progress at once; a refresh keeps the rows.
    const auto reloading = [this] {
        m_movements->showLoading();
        showChoices();
    };
    m_watching.push_back(m_container.listen(
        reportCashMovementsSessionProvider,
        [this, reloading](const std::optional<QString> *, const std::optional<QString> &session) {
            // Cleared (a store switch, or blanks submitted): the field shows no filter either.
            if (!session)
                m_session->clear();
            reloading();
        }));
    whenChanged(reloading, reportCashMovementsTypeProvider, reportCashMovementsPageProvider);
    m_watching.push_back(
        m_container.listen(currentSessionProvider,
                           [this](const std::optional<SessionModel> *,
                                  const std::optional<SessionModel> &) { rebuildTillSection(); }));
    rebuildTillSection();
    showChoices();
}

void PosReportsTab::showChoices()
{
    const std::optional<QString> type = m_container.read(reportCashMovementsTypeProvider);
    const int index = type ? m_type->findData(*type) : -1;
    m_type->setCurrentIndex(index);
}

QWidget *PosReportsTab::summaryFor(const PosSummaryReport &report) const
{
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(reportTileRow(
        "posSummaryTiles",
        {{u"Sessions"_s, QString::number(report.sessions), LineIcon::hourglass},
         {u"Orders"_s, QString::number(report.orders), LineIcon::shoppingBag},
         {u"Sales after discounts"_s, formatMoney(format, report.grossSales), LineIcon::trendingUp},
         {u"Cash Variance"_s, formatMoney(format, report.cashVariance), LineIcon::swap},
         {u"Voids"_s, QString::number(report.voids), LineIcon::blocked},
         {u"No-Sale Opens"_s, QString::number(report.noSale), LineIcon::lockOpen}}));
    QLabel *title = plainLabel(u"Top POS Products"_s, box);
    title->setProperty("textStyle", u"titleSmall"_s);
    column->addWidget(title);
    QList<QStringList> rows;
    for (const PosTopProductRow &product : report.topProducts)
        rows << QStringList{product.title, product.quantity, formatMoney(format, product.revenue)};
    auto *table = new SimpleTable({u"Product"_s, u"Qty"_s, u"Revenue"_s}, rows, {1, 2});
    table->setObjectName(u"posTopProducts"_s);
    column->addWidget(table);
    return box;
}

QWidget *PosReportsTab::movementsFor(const CashMovementsReport &report) const
{
    const ReportMoneyFormat format = ReportMoneyFormat::of(m_container.read(authProvider));
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QList<QStringList> rows;
    for (const CashMovementRow &row : report.rows) {
        rows << QStringList{row.createdAt, row.type,      formatMoney(format, row.amount),
                            row.reason,    row.sessionId, row.staffName};
    }
    auto *table = new SimpleTable(
        {u"Date"_s, u"Type"_s, u"Amount"_s, u"Reason"_s, u"Session"_s, u"Staff"_s}, rows, {2});
    table->setObjectName(u"cashMovementsTable"_s);
    column->addWidget(table);

    const int page = m_container.read(reportCashMovementsPageProvider);
    ProviderContainer *container = &m_container;
    column->addWidget(reportPager(
        u"cashMovements"_s, posSmallText(report.pagingText(), "cashMovementsPaging", nullptr), page,
        page > 1, page < report.lastPage,
        [container](int to) { container->notifier(reportCashMovementsPageProvider)->set(to); }));
    return box;
}

void PosReportsTab::rebuildTillSection()
{
    if (m_tillControls)
        m_tillControls->deleteLater();
    m_tillControls = new QWidget(m_till);
    m_tillControls->setObjectName(u"tillControls"_s);
    m_till->layout()->addWidget(m_tillControls);
    auto *flow = new WrappingItemLayout(m_tillControls, 8);
    const bool hasSession = reportTillSessionId(m_container).has_value();
    const QColor ink = palette().color(QPalette::ButtonText);
    const auto button = [&](ButtonKind kind, LineIcon icon, const QString &text) {
        QPushButton *made = makeButton(kind, lineIcon(icon, ink), text, m_tillControls);
        made->setObjectName(u"tillButton"_s);
        flow->addWidget(made);
        return made;
    };
    connect(button(ButtonKind::outlined, LineIcon::insights, u"View X-Report"_s),
            &QPushButton::clicked, this, [this] { viewReport(false); });
    QPushButton *z = button(ButtonKind::filled, LineIcon::requestQuote, u"View Z-Report"_s);
    z->setEnabled(hasSession);
    connect(z, &QPushButton::clicked, this, [this] { viewReport(true); });
    if (hasSession) {
        connect(button(ButtonKind::outlined, LineIcon::download, u"Z-Report PDF (A4)"_s),
                &QPushButton::clicked, this, [this] { savePdf(std::nullopt); });
        connect(button(ButtonKind::outlined, LineIcon::longReceipt, u"Z-Report PDF (Receipt)"_s),
                &QPushButton::clicked, this, [this] { savePdf(u"receipt"_s); });
    } else {
        flow->addWidget(posSmallText(u"Open a session to view/print the Z-Report"_s,
                                     "tillSessionHint", m_tillControls));
    }
}

QPushButton *PosReportsTab::tillButton(const QString &text) const
{
    if (!m_tillControls)
        return nullptr;
    for (QPushButton *button : m_tillControls->findChildren<QPushButton *>(u"tillButton"_s)) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void PosReportsTab::viewReport(bool z)
{
    const std::optional<QString> session = reportTillSessionId(m_container);
    if (z && !session)
        return;
    const auto run = [](QPointer<PosReportsTab> self, ProviderContainer *container, bool z,
                        std::optional<QString> session) -> QCoro::Task<> {
        std::optional<TillReport> report;
        std::exception_ptr failure;
        try {
            if (z) {
                auto loading = loadReportZReport(*container, *session);
                report = co_await std::move(loading);
            } else {
                auto loading = loadReportXReport(*container, session);
                report = co_await std::move(loading);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return; // the tab went: no dialog
        if (failure) {
            SnackBar::show(self, reportFailureText(failure));
            co_return;
        }
        showTillReportDialog(self, z ? u"Z-Report"_s : u"X-Report"_s, *report,
                             ReportMoneyFormat::of(container->read(authProvider)));
    };
    m_tasks.start(run(QPointer<PosReportsTab>(this), &m_container, z, session),
                  u"[Reports] till report"_s);
}

void PosReportsTab::savePdf(std::optional<QString> paper)
{
    const std::optional<QString> session = reportTillSessionId(m_container);
    if (!session)
        return;
    const auto run = [](QPointer<PosReportsTab> self, ProviderContainer *container, QString session,
                        std::optional<QString> paper) -> QCoro::Task<> {
        std::optional<ReportExportBytes> file;
        std::exception_ptr failure;
        try {
            auto fetching = loadReportZReportPdf(*container, session, paper);
            file = co_await std::move(fetching);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return; // the tab went: nothing is saved
        if (failure) {
            SnackBar::show(self, reportFailureText(failure));
            co_return;
        }
        ReportExporter::of(*container).saveBytes(self, *file);
    };
    m_tasks.start(run(QPointer<PosReportsTab>(this), &m_container, *session, std::move(paper)),
                  u"[Reports] Z report PDF"_s);
}

} // namespace kelvra

#include "moc_pos_reports_tab.cpp"
