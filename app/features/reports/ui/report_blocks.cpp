#include "features/reports/ui/report_blocks.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"

#include <QtCore/QHash>
#include <QtGui/QClipboard>
#include <QtGui/QFontMetrics>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *reportBlocksLabel(const QString &text, QWidget *parent, int pointDelta = 0,
                          bool bold = false, bool elided = false)
{
    // A tile's lines are cut with an ellipsis rather than widening the tile.
    QLabel *label = elided ? new ElidedLabel(text, 1, parent) : new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // The theme may size its font in pixels, leaving no point size to add to.
    if (pointDelta && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + pointDelta);
    else if (pointDelta && font.pixelSize() > 0)
        font.setPixelSize(std::max(8, font.pixelSize() + pointDelta * 4 / 3));
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QColor reportBlocksAccent(const QWidget *widget)
{
    return widget->palette().color(QPalette::Highlight);
}

// A section's head: the title at the start and the controls at the end of one line, centred on
// it; when the card is too narrow for both, the controls go below the title, 8 px down, wrapping
// among themselves.
class ReportSectionHeadLayout final : public ItemListLayout {
public:
    explicit ReportSectionHeadLayout(int gap)
        : m_gap(gap)
    {}

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override
    {
        int width = 0;
        int height = 0;
        for (const QLayoutItem *item : items()) {
            width += item->sizeHint().width() + (width > 0 ? m_gap : 0);
            height = std::max(height, item->sizeHint().height());
        }
        return {width, height};
    }
    QSize minimumSize() const override
    {
        QSize size;
        for (const QLayoutItem *item : items())
            size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    static int heightAt(const QLayoutItem *item, int width)
    {
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    }
    int place(const QRect &rect, bool apply) const
    {
        if (items().isEmpty())
            return 0;
        QLayoutItem *title = items().first();
        const QList<QLayoutItem *> controls = items().mid(1);
        int controlsWidth = 0;
        int controlsHeight = 0;
        for (const QLayoutItem *control : controls) {
            controlsWidth += control->sizeHint().width() + (controlsWidth > 0 ? m_gap : 0);
            controlsHeight = std::max(controlsHeight, control->sizeHint().height());
        }
        const int titleWidth = title->sizeHint().width();
        if (controls.isEmpty() || titleWidth + m_gap + controlsWidth <= rect.width()) {
            // One line.
            const int titleRoom = rect.width() - (controls.isEmpty() ? 0 : controlsWidth + m_gap);
            const int titleHeight = heightAt(title, titleRoom);
            const int line = std::max(titleHeight, controlsHeight);
            if (apply) {
                title->setGeometry(
                    QRect(rect.x(), rect.y() + (line - titleHeight) / 2, titleRoom, titleHeight));
                int x = rect.right() + 1 - controlsWidth;
                for (QLayoutItem *control : controls) {
                    const QSize hint = control->sizeHint();
                    control->setGeometry(
                        QRect(QPoint(x, rect.y() + (line - hint.height()) / 2), hint));
                    x += hint.width() + m_gap;
                }
            }
            return line;
        }
        // The title alone, then the controls from the start, wrapping when they do not fit.
        const int titleHeight = heightAt(title, rect.width());
        if (apply)
            title->setGeometry(QRect(rect.x(), rect.y(), rect.width(), titleHeight));
        int x = rect.x();
        int y = rect.y() + titleHeight + m_gap;
        int rowHeight = 0;
        for (QLayoutItem *control : controls) {
            const QSize hint = control->sizeHint();
            if (x > rect.x() && x + hint.width() > rect.right() + 1) {
                x = rect.x();
                y += rowHeight + m_gap;
                rowHeight = 0;
            }
            if (apply)
                control->setGeometry(QRect(
                    QPoint(x, y), QSize(std::min(hint.width(), rect.width()), hint.height())));
            x += hint.width() + m_gap;
            rowHeight = std::max(rowHeight, hint.height());
        }
        return y + rowHeight - rect.y();
    }

    int m_gap;
};

} // namespace

KpiTile::KpiTile(const QString &label, const QString &value, LineIcon icon,
                 const std::optional<QString> &subtitle, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"kpiTile"_s);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(220);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(lineIconPixmap(icon, reportBlocksAccent(this), 18));
    head->addWidget(iconLabel);
    auto *name = reportBlocksLabel(label, this, 0, false, true);
    name->setObjectName(u"kpiLabel"_s);
    head->addWidget(name, 1);
    column->addLayout(head);
    column->addSpacing(8);
    auto *figure = reportBlocksLabel(value, this, 4, true, true);
    figure->setObjectName(u"kpiValue"_s);
    column->addWidget(figure);
    if (subtitle) {
        column->addSpacing(4);
        auto *small = reportBlocksLabel(*subtitle, this, -1, false, true);
        small->setObjectName(u"kpiSubtitle"_s);
        column->addWidget(small);
    }
}

ReportSection::ReportSection(const QString &title, QWidget *child, const QList<QWidget *> &trailing,
                             QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"reportSection"_s);
    // As tall as its content at its width: the head wraps on a narrow card.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *head = new ReportSectionHeadLayout(8);
    auto *titleLabel = reportBlocksLabel(title, this, 2, true);
    titleLabel->setObjectName(u"reportSectionTitle"_s);
    head->addWidget(titleLabel);
    for (QWidget *control : trailing) {
        control->setParent(this);
        head->addWidget(control);
    }
    column->addLayout(head);
    if (child) {
        child->setParent(this);
        column->addWidget(child);
    }
}

ReportDataNoticesView::ReportDataNoticesView(const Json &report, QWidget *parent)
    : ReportDataNoticesView(reportDataNotices(report), parent)
{}

ReportDataNoticesView::ReportDataNoticesView(const QStringList &notices, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const QString &notice : notices) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *icon = new QLabel(this);
        icon->setPixmap(lineIconPixmap(LineIcon::warning, palette().color(QPalette::Link), 18));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *text = reportBlocksLabel(notice, this);
        text->setObjectName(u"reportNotice"_s);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    if (notices.isEmpty())
        setFixedHeight(0);
}

std::optional<QString> reportForbiddenMessage(std::exception_ptr failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const ForbiddenException &forbidden) {
        return forbidden.message();
    } catch (const RequestFailure &request) {
        if (request.error())
            return reportForbiddenMessage(request.error());
    } catch (...) {
    }
    return std::nullopt;
}

QString reportFailureText(std::exception_ptr failure)
{
    return failureSentence(failure, {.dropLeadingLabel = true});
}

ReportsAsyncWrap::ReportsAsyncWrap(std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
    , m_onRetry(std::move(onRetry))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    showLoading();
}

void ReportsAsyncWrap::replace(QWidget *next)
{
    if (m_content)
        m_content->deleteLater();
    m_content = next;
    m_layout->addWidget(next);
}

void ReportsAsyncWrap::showLoading()
{
    auto *box = new QWidget(this);
    box->setObjectName(u"reportLoading"_s);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    auto *bar = new QProgressBar(box);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(160);
    layout->addWidget(bar, 0, Qt::AlignCenter);
    replace(box);
}

void ReportsAsyncWrap::showContent(QWidget *content, const QStringList &notices)
{
    m_shownOnce = true;
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ReportDataNoticesView(notices, box));
    if (content) {
        content->setParent(box);
        layout->addWidget(content);
    }
    replace(box);
}

void ReportsAsyncWrap::showFailure(std::exception_ptr failure)
{
    m_shownOnce = true;
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    if (const std::optional<QString> refusal = reportForbiddenMessage(failure)) {
        box->setObjectName(u"reportForbidden"_s);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(12);
        auto *lock = new QLabel(box);
        lock->setPixmap(lineIconPixmap(LineIcon::lock, palette().color(QPalette::Mid), 32));
        head->addWidget(lock);
        head->addWidget(reportBlocksLabel(u"No access to this report"_s, box, 2, true), 1);
        layout->addLayout(head);
        layout->addWidget(reportBlocksLabel(*refusal, box));
        layout->addWidget(reportBlocksLabel(
            u"Ask a store admin to grant the required reports scope."_s, box, -1));
    } else {
        box->setObjectName(u"reportFailure"_s);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(12);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        auto *icon = new QLabel(box);
        icon->setPixmap(lineIconPixmap(LineIcon::error, palette().color(QPalette::Text), 20));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto *text = reportBlocksLabel(reportFailureText(failure), box);
        text->setObjectName(u"reportFailureText"_s);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        layout->addLayout(row);
        QPushButton *retry = makeButton(
            ButtonKind::filled, lineIcon(LineIcon::refresh, palette().color(QPalette::ButtonText)),
            u"Retry"_s, box);
        retry->setEnabled(bool(m_onRetry));
        connect(retry, &QPushButton::clicked, this, [this] {
            if (m_onRetry)
                m_onRetry();
        });
        layout->addWidget(retry, 0, Qt::AlignLeft);
    }
    replace(box);
}

SimpleTableModel::SimpleTableModel(QStringList columns, QList<QStringList> rows,
                                   QSet<int> numericColumns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_rows(std::move(rows))
    , m_numeric(std::move(numericColumns))
{}

int SimpleTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SimpleTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SimpleTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows[index.row()].value(index.column());
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (m_numeric.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QVariant SimpleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.value(section);
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (m_numeric.contains(section) ? Qt::AlignRight : Qt::AlignLeft));
    }
    return {};
}

QString SimpleTableModel::textOf(const QModelIndexList &cells) const
{
    std::map<int, std::map<int, QString>> byRow;
    for (const QModelIndex &cell : cells)
        byRow[cell.row()][cell.column()] = data(cell, Qt::DisplayRole).toString();
    QStringList lines;
    for (const auto &[row, columns] : byRow) {
        QStringList texts;
        for (const auto &[column, text] : columns)
            texts << text;
        lines << texts.join(u'\t');
    }
    return lines.join(u'\n');
}

SimpleTableView::SimpleTableView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(u"simpleTable"_s);
    verticalHeader()->hide();
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The widths are measured here (fitColumns), not by the header from every cell.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
}

void SimpleTableView::fitColumns()
{
    auto *simple = qobject_cast<SimpleTableModel *>(model());
    // The rows never change: only a new font or style measures again.
    if (!simple || (m_fitted && m_fittedFont == font() && m_fittedStyle == style()))
        return;
    m_fitted = true;
    m_fittedFont = font();
    m_fittedStyle = style();
    const QFontMetrics metrics(font());
    const QFontMetricsF exact(font());
    // Each cell's width estimated from its letters' advances (a long report has tens of
    // thousands of cells); the few widest estimates of a column are then measured exactly.
    std::array<int, 128> ascii{};
    for (char16_t code = 0; code < 128; ++code)
        ascii[code] = metrics.horizontalAdvance(QChar(code));
    QHash<char16_t, int> others;
    const auto otherAdvance = [&](QChar letter) {
        auto known = others.constFind(letter.unicode());
        if (known == others.cend())
            known = others.insert(letter.unicode(), metrics.horizontalAdvance(letter));
        return *known;
    };
    constexpr int kMeasured = 3;
    const int columns = simple->columnCount();
    std::vector<std::vector<std::pair<int, const QString *>>> widest(columns);
    for (const QStringList &row : simple->rows()) {
        for (int column = 0; column < columns && column < row.size(); ++column) {
            const QString &text = row[column];
            int estimate = 0;
            for (const QChar letter : text) {
                const char16_t code = letter.unicode();
                estimate += code < 128 ? ascii[code] : otherAdvance(letter);
            }
            auto &kept = widest[column];
            if (int(kept.size()) == kMeasured && estimate <= kept.back().first)
                continue;
            kept.insert(std::find_if(kept.begin(), kept.end(),
                                     [estimate](const auto &k) { return estimate > k.first; }),
                        {estimate, &text});
            if (int(kept.size()) > kMeasured)
                kept.pop_back();
        }
    }
    // The item's text margins on both sides, the grid line and a pixel for the rounding of
    // the text's width.
    const int margin =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    QHeaderView *header = horizontalHeader();
    for (int column = 0; column < columns; ++column) {
        int width = header->sectionSizeHint(column);
        for (const auto &[estimate, text] : widest[column])
            width = std::max(width, int(std::ceil(exact.horizontalAdvance(*text))) + margin);
        header->resizeSection(column, width);
    }
}

bool SimpleTableView::event(QEvent *event)
{
    const bool handled = QTableView::event(event);
    // Once the table has its style's font, and whenever the font changes.
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        fitColumns();
    return handled;
}

void SimpleTableView::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = horizontalScrollBar();
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    int delta = !pixels.isNull() ? (pixels.y() != 0 ? pixels.y() : pixels.x())
                                 : (angle.y() != 0 ? angle.y() : angle.x());
    const int target = std::clamp(bar->value() - delta, bar->minimum(), bar->maximum());
    if (delta == 0 || target == bar->value()) {
        // Nothing to move here (no overflow, or at that end): the page scrolls instead.
        event->ignore();
        return;
    }
    bar->setValue(target);
    event->accept();
}

void SimpleTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        auto *simple = qobject_cast<SimpleTableModel *>(model());
        QModelIndexList cells =
            selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList{};
        if (simple && !cells.isEmpty()) {
            QGuiApplication::clipboard()->setText(simple->textOf(cells));
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

SimpleTable::SimpleTable(QStringList columns, QList<QStringList> rows, QSet<int> numericColumns,
                         QString emptyText, std::function<void(int)> onRowTap, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    if (rows.isEmpty()) {
        auto *empty = reportBlocksLabel(emptyText, this);
        empty->setObjectName(u"simpleTableEmpty"_s);
        layout->addWidget(empty);
        return;
    }
    const int rowCount = int(rows.size());
    m_model =
        new SimpleTableModel(std::move(columns), std::move(rows), std::move(numericColumns), this);
    m_view = new SimpleTableView(this);
    m_view->setModel(m_model);
    // The columns are measured once the view has its style's font (on polish).
    if (onRowTap) {
        connect(m_view, &QTableView::clicked, this,
                [onRowTap](const QModelIndex &index) { onRowTap(index.row()); });
    }
    // Every row shows: the page scrolls, not the table.
    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    m_view->setFixedHeight(m_view->horizontalHeader()->sizeHint().height() + rowHeight * rowCount +
                           m_view->horizontalScrollBar()->sizeHint().height() +
                           2 * m_view->frameWidth());
    layout->addWidget(m_view);
}

SeriesBarChart::SeriesBarChart(QList<SeriesBarPoint> points, double height,
                               std::function<QString(double)> format, QWidget *parent)
    : QWidget(parent)
    , m_points(std::move(points))
    , m_height(height)
    , m_format(std::move(format))
{
    setObjectName(u"seriesBarChart"_s);
    m_values.reserve(m_points.size());
    for (const SeriesBarPoint &point : m_points)
        m_values.append(point.value);
    if (m_points.isEmpty()) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *empty = reportBlocksLabel(u"No data"_s, this);
        empty->setObjectName(u"seriesBarChartEmpty"_s);
        layout->addWidget(empty);
        return;
    }
    setFixedHeight(int(m_height));
    setMouseTracking(true);
}

SeriesBarLayout SeriesBarChart::layoutNow() const
{
    return seriesBarLayout(m_values, width(), m_height);
}

QString SeriesBarChart::tooltipAt(double x) const
{
    const int index = seriesBarAt(layoutNow(), x);
    if (index < 0)
        return {};
    const SeriesBarPoint &point = m_points[index];
    return point.label + u": "_s +
           (m_format ? m_format(point.value) : QString::number(point.value));
}

void SeriesBarChart::paintEvent(QPaintEvent *)
{
    if (m_points.isEmpty())
        return;
    const SeriesBarLayout layout = layoutNow();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = reportBlocksAccent(this);
    QFont small = font();
    if (small.pointSizeF() > 1)
        small.setPointSizeF(small.pointSizeF() - 1);
    painter.setFont(small);
    const double barSpace = std::max(0.0, m_height - kSeriesBarLabelSpace);
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const QRectF bar = layout.bars[i];
        if (!bar.isEmpty()) {
            // Rounded top corners, square bottom.
            const double radius = std::min({4.0, bar.width() / 2, bar.height()});
            QPainterPath path;
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + radius);
            path.quadTo(bar.topLeft(), QPointF(bar.left() + radius, bar.top()));
            path.lineTo(bar.right() - radius, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + radius));
            path.lineTo(bar.bottomRight());
            path.closeSubpath();
            painter.fillPath(path, accent);
        }
        if (layout.labelShown[i]) {
            const QRectF slot(double(i) * layout.slot, barSpace + 4, layout.slot,
                              kSeriesBarLabelSpace - 4);
            painter.save();
            painter.setClipRect(slot);
            painter.setPen(palette().color(QPalette::Text));
            painter.drawText(slot, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                             m_points[i].label);
            painter.restore();
        }
    }
}

bool SeriesBarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tooltipAt(help->pos().x());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_report_blocks.cpp"
