#include "features/reports/ui/insurance_report_tab.h"

#include "features/auth/state/auth_provider.h"
#include "features/reports/state/insurance_report_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/insurer_payment_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QWidget *insuranceMetric(const QString &label, const QString &value, bool highlight,
                         QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"insuranceMetric"_s);
    box->setFixedWidth(160);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = plainLabel(label, box);
    caption->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(caption);
    QLabel *figure = plainLabel(value, box);
    figure->setObjectName(u"insuranceMetricValue_"_s + label);
    figure->setProperty("textStyle", u"titleMedium"_s);
    QFont bold = figure->font();
    bold.setBold(true);
    figure->setFont(bold);
    if (highlight)
        figure->setStyleSheet(
            u"color: %1;"_s.arg(box->palette().color(QPalette::Highlight).name()));
    column->addWidget(figure);
    return box;
}

QWidget *insuranceCentred(QWidget *parent, const QList<QWidget *> &items)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    for (QWidget *item : items)
        column->addWidget(item, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace

InsuranceReportTab::InsuranceReportTab(ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
{
    setObjectName(u"insuranceReportTab"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(0);
    setWidget(page);
    m_watching = m_container.listen(insuranceReportProvider, [this](const InsuranceReportState *,
                                                                    const InsuranceReportState &) {
        // A store change makes a new holder: it loads the new store's month.
        const auto current = m_container.notifier(insuranceReportProvider);
        if (current != m_holder) {
            m_holder = current;
            load();
        }
        rebuild();
    });
    m_holder = m_container.notifier(insuranceReportProvider);
    auto *pull = new PullToRefreshWatcher(this);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] { load(); });
    rebuild();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { load(); });
}

void InsuranceReportTab::load()
{
    m_tasks.start(m_holder->load(), u"[Reports] insurance report"_s);
}

void InsuranceReportTab::rebuild()
{
    const InsuranceReportState state = m_holder->state();
    if (m_body)
        m_body->deleteLater();
    m_body = new QWidget(widget());
    m_column->addWidget(m_body, 1);
    auto *lines = new QVBoxLayout(m_body);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    const QColor ink = palette().color(QPalette::ButtonText);

    if (state.loading && !state.loaded) {
        auto *bar = new QProgressBar(m_body);
        bar->setObjectName(u"insuranceLoading"_s);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumWidth(240);
        lines->addWidget(insuranceCentred(m_body, {bar}));
        return;
    }
    if (state.error && !state.loaded) {
        QLabel *text = plainLabel(u"Unable to load insurance report. "_s + *state.error, m_body);
        text->setObjectName(u"insuranceFailure"_s);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        QPushButton *retry =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::refresh, ink), u"Retry"_s, m_body);
        retry->setObjectName(u"insuranceRetry"_s);
        connect(retry, &QPushButton::clicked, this, [this] { load(); });
        lines->addWidget(insuranceCentred(m_body, {text, retry}));
        return;
    }

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    QLabel *period = plainLabel(insurancePeriodText(state.from, state.to), m_body);
    period->setObjectName(u"insurancePeriod"_s);
    period->setProperty("textStyle", u"titleSmall"_s);
    header->addWidget(period, 1);
    QPushButton *refresh =
        makeButton(ButtonKind::text, lineIcon(LineIcon::refresh, ink), QString(), m_body);
    refresh->setObjectName(u"insuranceRefresh"_s);
    refresh->setToolTip(u"Refresh report"_s);
    refresh->setAccessibleName(u"Refresh report"_s);
    refresh->setEnabled(!state.loading);
    connect(refresh, &QPushButton::clicked, this, [this] { load(); });
    header->addWidget(refresh);
    lines->addLayout(header);

    if (state.error) {
        QLabel *error = plainLabel(*state.error, m_body);
        error->setObjectName(u"insuranceError"_s);
        error->setProperty("error", true);
        error->setWordWrap(true);
        lines->addWidget(error);
        lines->addSpacing(12);
    }

    const InsuranceReport &report = state.report;
    auto *metrics = new QWidget(m_body);
    metrics->setObjectName(u"insuranceMetrics"_s);
    auto *flow = new WrappingItemLayout(metrics, 12);
    flow->addWidget(insuranceMetric(u"Claims"_s, report.claimCount, false, metrics));
    flow->addWidget(
        insuranceMetric(u"Expected"_s, insuranceAmountText(report.expectedCents), false, metrics));
    flow->addWidget(
        insuranceMetric(u"Received"_s, insuranceAmountText(report.receivedCents), false, metrics));
    flow->addWidget(insuranceMetric(u"Outstanding"_s, insuranceAmountText(report.outstandingCents),
                                    true, metrics));
    lines->addWidget(metrics);
    lines->addSpacing(16);

    if (report.claims.isEmpty()) {
        QLabel *none = plainLabel(u"No insurance orders this month."_s, m_body);
        none->setObjectName(u"insuranceEmpty"_s);
        lines->addWidget(insuranceCentred(m_body, {none}));
    }
    for (const InsuranceClaimRow &claim : report.claims)
        lines->addWidget(claimRow(claim, m_body));
    lines->addStretch(1);
}

QWidget *InsuranceReportTab::claimRow(const InsuranceClaimRow &claim, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"insuranceClaimRow"_s);
    row->setProperty("orderNumber", claim.orderNumber);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(4, 4, 4, 4);
    line->setSpacing(12);
    auto *avatar = new QLabel(row);
    avatar->setPixmap(
        lineIconPixmap(LineIcon::longReceipt, palette().color(QPalette::PlaceholderText), 24));
    line->addWidget(avatar, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(
        u"Order #"_s + claim.orderNumber + u" · "_s + claim.payerName.value_or(u"Payer"_s), row);
    title->setObjectName(u"insuranceClaimTitle"_s);
    texts->addWidget(title);
    QLabel *subtitle =
        plainLabel(claim.customerName.value_or(u"No customer"_s) + u" · "_s + claim.status +
                       u"\nExpected "_s + insuranceAmountText(claim.expectedCents) +
                       u" · Received "_s + insuranceAmountText(claim.receivedCents) +
                       u" · Outstanding "_s + insuranceAmountText(claim.outstandingCents),
                   row);
    subtitle->setObjectName(u"insuranceClaimSubtitle"_s);
    subtitle->setProperty("textStyle", u"bodySmall"_s);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    const QColor ink = palette().color(QPalette::ButtonText);
    if (claim.takesPayment()) {
        QPushButton *pay =
            makeButton(ButtonKind::text, lineIcon(LineIcon::creditCard, ink), QString(), row);
        pay->setObjectName(u"insuranceRecordPayment"_s);
        pay->setToolTip(u"Record insurer payment"_s);
        pay->setAccessibleName(u"Record insurer payment"_s);
        connect(pay, &QPushButton::clicked, this, [this, claim] { recordPayment(claim); });
        line->addWidget(pay);
    } else {
        auto *done = new QLabel(row);
        done->setObjectName(u"insuranceClaimSettled"_s);
        done->setPixmap(lineIconPixmap(LineIcon::check, ink, 20));
        line->addWidget(done);
    }
    return row;
}

QPushButton *InsuranceReportTab::paymentButton(const QString &orderNumber) const
{
    for (QWidget *row : findChildren<QWidget *>(u"insuranceClaimRow"_s)) {
        if (row->property("orderNumber").toString() == orderNumber && !row->isHidden())
            return row->findChild<QPushButton *>(u"insuranceRecordPayment"_s);
    }
    return nullptr;
}

void InsuranceReportTab::recordPayment(const InsuranceClaimRow &claim)
{
    const std::optional<StoreModel> &store = m_container.read(authProvider).selectedStore();
    const QString currency = store && store->currency() ? *store->currency() : QString();
    InsurerPaymentRequest request{claim.id,
                                  QString(),
                                  u"Order #"_s + claim.orderNumber,
                                  currency,
                                  Money::fromCents(claim.outstandingCents, currency),
                                  u"Could not record payment: "_s};
    const std::shared_ptr<InsuranceReportNotifier> holder = m_holder;
    const QString claimId = claim.id;
    auto *dialog = new InsurerPaymentDialog(
        std::move(request),
        [holder, claimId](Money amount, QString reference, QString key) {
            return holder->recordPayment(claimId, amount, std::move(reference), std::move(key));
        },
        this);
    QPointer<InsurerPaymentDialog> shown(dialog);
    m_tasks.start(
        [](QPointer<InsurerPaymentDialog> open) -> QCoro::Task<> {
            auto showing = showModal(open);
            co_await std::move(showing);
            if (open)
                open->deleteLater();
        }(shown),
        u"[Reports] insurer payment"_s);
}

} // namespace kelvra

#include "moc_insurance_report_tab.cpp"
