#include "features/reports/ui/reports_toolbar.h"

#include "data/models/reports/report_values.h"
#include "features/reports/state/reports_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/reports_widgets.h"

#include <QtCore/QLocale>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString reportToolbarDate(const QDate &date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, u"MMM d, yyyy"_s);
}

} // namespace

QString reportRangeLabel(const ReportDateRange &range)
{
    if (range.from == range.to)
        return reportToolbarDate(range.from);
    return reportToolbarDate(range.from) + u"  →  "_s + reportToolbarDate(range.to);
}

ReportsToolbar::ReportsToolbar(ProviderContainer &container, QString report, ReportQuery params,
                               bool showSource, bool showPdf, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_report(std::move(report))
    , m_params(std::move(params))
{
    setObjectName(u"reportsToolbar"_s);
    setFrameShape(QFrame::StyledPanel);
    // As tall as its lines at its width; the page lays it out at that height at least.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The controls flow left to right and wrap onto further lines when the strip is narrow.
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(12, 8, 12, 8);
    auto *row = new WrappingItemLayout(nullptr, 8);
    frame->addLayout(row);

    // The four range segments stay together.
    auto *segmentsBox = new QWidget(this);
    segmentsBox->setObjectName(u"reportRanges"_s);
    auto *segmentsRow = new QHBoxLayout(segmentsBox);
    segmentsRow->setContentsMargins(0, 0, 0, 0);
    segmentsRow->setSpacing(8);
    row->addWidget(segmentsBox);
    m_ranges = new QButtonGroup(this);
    m_ranges->setExclusive(true);
    const std::pair<const char *, ReportRange> segments[] = {{"Today", ReportRange::today},
                                                             {"7d", ReportRange::last7Days},
                                                             {"30d", ReportRange::last30Days},
                                                             {"Custom", ReportRange::custom}};
    for (const auto &[label, range] : segments) {
        QPushButton *segment =
            makeButton(ButtonKind::outlined, QString::fromUtf8(label), segmentsBox);
        segment->setCheckable(true);
        segment->setObjectName(u"reportRange_"_s + QString::fromUtf8(label));
        m_ranges->addButton(segment, int(range));
        segmentsRow->addWidget(segment);
    }
    connect(m_ranges, &QButtonGroup::idClicked, this,
            [this](int id) { m_container.notifier(reportRangeProvider)->set(ReportRange(id)); });

    m_rangeButton = makeButton(ButtonKind::text,
                               lineIcon(LineIcon::dateRange, palette().color(QPalette::ButtonText)),
                               QString(), this);
    m_rangeButton->setObjectName(u"reportRangePicker"_s);
    connect(m_rangeButton, &QPushButton::clicked, this, &ReportsToolbar::pickCustomRange);
    row->addWidget(m_rangeButton);

    if (showSource) {
        m_source = new QComboBox(this);
        m_source->setObjectName(u"reportSource"_s);
        m_source->addItem(u"All sources"_s, u"all"_s);
        m_source->addItem(u"POS"_s, u"pos"_s);
        m_source->addItem(u"Online"_s, u"online"_s);
        connect(m_source, &QComboBox::activated, this, [this](int index) {
            const QString source = m_source->itemData(index).toString();
            if (m_sourceWrite)
                m_sourceWrite(source);
            else
                m_container.notifier(reportSourceProvider)->set(source);
        });
        row->addWidget(m_source);
    }

    auto *refresh = new QToolButton(this);
    refresh->setObjectName(u"reportRefresh"_s);
    refresh->setIcon(lineIcon(LineIcon::refresh, palette().color(QPalette::ButtonText)));
    refresh->setToolTip(u"Refresh"_s);
    connect(refresh, &QToolButton::clicked, this, [this] { invalidateAllReports(m_container); });
    row->addWidget(refresh);

    QPushButton *csv = makeButton(
        ButtonKind::outlined,
        lineIcon(LineIcon::collections, palette().color(QPalette::ButtonText)), u"CSV"_s, this);
    csv->setObjectName(u"reportCsv"_s);
    connect(csv, &QPushButton::clicked, this, [this] { exportAs(u"csv"_s); });
    row->addWidget(csv);
    if (showPdf) {
        QPushButton *pdf = makeButton(
            ButtonKind::outlined, lineIcon(LineIcon::note, palette().color(QPalette::ButtonText)),
            u"PDF"_s, this);
        pdf->setObjectName(u"reportPdf"_s);
        connect(pdf, &QPushButton::clicked, this, [this] { exportAs(u"pdf"_s); });
        row->addWidget(pdf);
    }
    m_rangeText = new QLabel(this);
    m_rangeText->setObjectName(u"reportRangeText"_s);
    QFont small = m_rangeText->font();
    if (small.pointSizeF() > 1) {
        small.setPointSizeF(small.pointSizeF() - 1);
        m_rangeText->setFont(small);
    }
    row->addWidget(m_rangeText);

    const auto shown = [this](const auto *, const auto &) { refreshShown(); };
    m_watching.push_back(m_container.listen(reportRangeProvider, shown));
    m_watching.push_back(m_container.listen(reportDateRangeProvider, shown));
    m_watching.push_back(m_container.listen(reportSourceProvider, shown));
    refreshShown();
}

void ReportsToolbar::refreshShown()
{
    const ReportRange range = m_container.read(reportRangeProvider);
    if (QAbstractButton *segment = m_ranges->button(int(range)))
        segment->setChecked(true);
    const QString label = reportRangeLabel(m_container.read(reportDateRangeProvider));
    m_rangeButton->setText(label);
    m_rangeText->setText(label);
    if (m_source) {
        const int index = m_source->findData(shownSource());
        if (index >= 0)
            m_source->setCurrentIndex(index);
    }
}

ReportQuery ReportsToolbar::exportParams() const
{
    const ReportDateRange range = m_container.read(reportDateRangeProvider);
    ReportQuery params;
    params.add(u"from"_s, reports::dateOnly(range.from))
        .add(u"to"_s, reports::dateOnly(range.to))
        .add(u"source"_s, shownSource());
    const ReportQuery own = m_paramsOf ? m_paramsOf() : m_params;
    for (const auto &[key, value] : own.entries())
        params.set(key, value);
    return params;
}

void ReportsToolbar::bindSource(std::function<QString()> read,
                                std::function<void(const QString &)> write)
{
    m_sourceRead = std::move(read);
    m_sourceWrite = std::move(write);
    refreshShown();
}

QString ReportsToolbar::shownSource() const
{
    return m_sourceRead ? m_sourceRead() : m_container.read(reportSourceProvider);
}

void ReportsToolbar::exportAs(const QString &format)
{
    ReportExporter::of(m_container).downloadAndOpen(this, format, m_report, exportParams());
}

void ReportsToolbar::pickCustomRange()
{
    const ReportDateRange stored = m_container.read(reportCustomRangeProvider);
    const QDate tomorrow = m_container.read(clockProvider)->now().addSecs(24 * 3600).date();
    auto *dialog = new DateRangeDialog(QDate(2020, 1, 1), tomorrow, stored.from, stored.to, this);
    dialog->setObjectName(u"reportCustomRangeDialog"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const ReportDateRange picked{dialog->startDay(), dialog->endDay()};
        m_container.notifier(reportCustomRangeProvider)->set(picked);
        m_container.notifier(reportRangeProvider)->set(ReportRange::custom);
    });
    dialog->open();
}

} // namespace kelvra

#include "moc_reports_toolbar.cpp"
