#include "features/inventory/ui/stock_count_import_review.h"

#include "data/api/failure_sentence.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kCountImportGain(0x2e, 0x7d, 0x32);

QColor countImportVarianceColour(double variance)
{
    const ColorScheme &colors = appliedTheme().colors();
    return variance < 0 ? colors.error : variance > 0 ? kCountImportGain : colors.onSurface;
}

void countImportTint(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// One dense row per line: title and subtitle on the left, the variance at the end.
class CountImportLineDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(200, option.fontMetrics.height() * 2 + 14);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const ColorScheme &colors = appliedTheme().colors();
        painter->save();
        const QRect row = option.rect.adjusted(8, 4, -8, -4);
        const double variance = index.data(CountImportLinesModel::varianceRole).toDouble();
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        const QString varianceText = index.data(CountImportLinesModel::varianceTextRole).toString();
        const int varianceWidth = QFontMetrics(bold).horizontalAdvance(varianceText) + 12;
        const QRect texts = row.adjusted(0, 0, -varianceWidth, 0);
        const int line = option.fontMetrics.height();
        painter->setFont(option.font);
        painter->setPen(colors.onSurface);
        painter->drawText(QRect(texts.left(), texts.top(), texts.width(), line),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                        Qt::ElideRight, texts.width()));
        painter->setPen(colors.onSurfaceVariant);
        painter->drawText(QRect(texts.left(), texts.top() + line + 2, texts.width(), line),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(
                              index.data(CountImportLinesModel::subtitleRole).toString(),
                              Qt::ElideRight, texts.width()));
        painter->setFont(bold);
        painter->setPen(countImportVarianceColour(variance));
        painter->drawText(row, Qt::AlignRight | Qt::AlignVCenter, varianceText);
        painter->setPen(colors.outlineVariant);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

// A titled, expandable list of the server's issues; nothing when the list is empty.
QWidget *countImportIssueSection(QWidget *parent, const QString &objectName, const QString &title,
                                 const QList<StockCountImportIssue> &issues, const QColor &colour,
                                 LineIcon icon, bool expanded)
{
    if (issues.isEmpty())
        return nullptr;
    auto *section = new QWidget(parent);
    section->setObjectName(objectName);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *header = new QToolButton(section);
    header->setObjectName(objectName + u"Header"_s);
    header->setText(title);
    header->setIcon(lineIcon(icon, colour));
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setAutoRaise(true);
    header->setCheckable(true);
    header->setChecked(expanded);
    // An expander, not a toggle: no pressed look while open.
    header->setStyleSheet(u"QToolButton { border: none; background: transparent; }"_s);
    countImportTint(header, colour);
    column->addWidget(header);
    auto *body = new QWidget(section);
    body->setObjectName(objectName + u"Body"_s);
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(40, 0, 0, 4);
    rows->setSpacing(4);
    for (const StockCountImportIssue &issue : issues) {
        auto *message = plainLabel(issue.message(), body);
        message->setWordWrap(true);
        rows->addWidget(message);
        const QString label = issue.label();
        if (!label.isEmpty()) {
            auto *where = plainLabel(label, body);
            where->setProperty("muted", true);
            rows->addWidget(where);
        }
    }
    body->setVisible(expanded);
    column->addWidget(body);
    QObject::connect(header, &QToolButton::toggled, body, &QWidget::setVisible);
    return section;
}

} // namespace

void CountImportLinesModel::setLines(QList<StockCountImportLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int CountImportLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant CountImportLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const StockCountImportLine &line = m_lines[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        const QString variant = line.variantTitle().value_or(QString());
        return variant.isEmpty() ? line.title() : line.title() + u" · "_s + variant;
    }
    case subtitleRole:
        return countImportLineSubtitle(line);
    case varianceRole:
        return line.variance();
    case varianceTextRole:
        return countImportVarianceText(line.variance());
    default:
        return {};
    }
}

StockCountImportDialog::StockCountImportDialog(QString fileName, StockCountImportPreview preview,
                                               CountImportBatchOpener openBatches,
                                               CountImportReload reload, QWidget *parent)
    : QDialog(parent)
    , m_preview(std::move(preview))
    , m_openBatches(std::move(openBatches))
    , m_reload(std::move(reload))
    , m_onlyChangedFlag(m_preview.isInventoryExport())
{
    setObjectName(u"stockCountImportDialog"_s);
    const QString title = u"Import count · "_s + fileName;
    setWindowTitle(title);
    const ColorScheme &colors = appliedTheme().colors();
    const int window = parent ? parent->window()->width() : 1000;
    setFixedWidth(window < 560 ? std::max(240, window - 32) : 640 + 48);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(10);
    auto *heading = plainLabel(QString(), this);
    heading->setObjectName(u"countImportTitle"_s);
    heading->setProperty("textStyle", u"titleLarge"_s);
    heading->setText(heading->fontMetrics().elidedText(title, Qt::ElideRight, width() - 48));
    heading->setToolTip(title);
    column->addWidget(heading);

    m_summary = plainLabel(QString(), this);
    m_summary->setObjectName(u"countImportSummary"_s);
    m_summary->setWordWrap(true);
    column->addWidget(m_summary);

    if (m_preview.isInventoryExport()) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(u"Only rows I changed"_s, this));
        auto *hint =
            plainLabel(u"Rows still matching the export are left out of the count."_s, this);
        hint->setProperty("muted", true);
        hint->setWordWrap(true);
        texts->addWidget(hint);
        row->addLayout(texts, 1);
        m_onlyChanged = new SwitchToggle(this);
        m_onlyChanged->setObjectName(u"countImportOnlyChanged"_s);
        m_onlyChanged->setAccessibleName(u"Only rows I changed"_s);
        m_onlyChanged->setChecked(m_onlyChangedFlag);
        row->addWidget(m_onlyChanged);
        column->addLayout(row);
        connect(m_onlyChanged, &SwitchToggle::toggled, this, [this](bool on) {
            m_onlyChangedFlag = on;
            rebuild();
        });
    }

    auto *card = new QFrame(this);
    card->setObjectName(u"countImportBatchCard"_s);
    QColor cardFill = colors.tertiary;
    cardFill.setAlphaF(0.14);
    card->setStyleSheet(u"#countImportBatchCard { background: %1; border-radius: 12px; }"_s.arg(
        cardFill.name(QColor::HexArgb)));
    auto *cardRow = new QHBoxLayout(card);
    auto *icon = new QLabel(card);
    icon->setPixmap(lineIcon(LineIcon::inbox, colors.tertiary).pixmap(24, 24));
    cardRow->addWidget(icon, 0, Qt::AlignTop);
    auto *cardTexts = new QVBoxLayout;
    m_batchTitle = plainLabel(QString(), card);
    m_batchTitle->setObjectName(u"countImportBatchTitle"_s);
    m_batchTitle->setProperty("textStyle", u"titleSmall"_s);
    cardTexts->addWidget(m_batchTitle);
    auto *cardBody = plainLabel(
        u"Move it into opening batches (on-hand unchanged) so the count can be applied by batch."_s,
        card);
    cardBody->setWordWrap(true);
    cardTexts->addWidget(cardBody);
    cardRow->addLayout(cardTexts, 1);
    m_createBatches = makeButton(ButtonKind::outlined, u"Create batches"_s, card);
    m_createBatches->setObjectName(u"countImportCreateBatches"_s);
    m_createBatches->setAutoDefault(false);
    cardRow->addWidget(m_createBatches, 0, Qt::AlignVCenter);
    m_batchCard = card;
    column->addWidget(card);
    connect(m_createBatches, &QPushButton::clicked, this,
            [this] { m_tasks.start(createBatches(), u"[Inventory] count sheet batches"_s); });

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"countImportError"_s);
    m_error->setWordWrap(true);
    countImportTint(m_error, colors.error);
    column->addWidget(m_error);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"countImportProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    column->addWidget(m_progress);

    // The issues scroll on their own so a long error list leaves room for the lines.
    auto *issuesScroll = new QScrollArea(this);
    issuesScroll->setObjectName(u"countImportIssues"_s);
    issuesScroll->setFrameShape(QFrame::NoFrame);
    issuesScroll->setWidgetResizable(true);
    issuesScroll->setMaximumHeight(180);
    auto *issuesHost = new QWidget(issuesScroll);
    m_issues = new QVBoxLayout(issuesHost);
    m_issues->setContentsMargins(0, 0, 0, 0);
    issuesScroll->setWidget(issuesHost);
    m_issuesArea = issuesScroll;
    column->addWidget(issuesScroll);

    m_heading = plainLabel(QString(), this);
    m_heading->setObjectName(u"countImportLinesHeading"_s);
    m_heading->setProperty("textStyle", u"titleSmall"_s);
    column->addWidget(m_heading);
    m_view = new QListView(this);
    m_view->setObjectName(u"countImportLines"_s);
    m_view->setModel(&m_model);
    m_view->setItemDelegate(new CountImportLineDelegate(m_view));
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setMinimumHeight(200);
    column->addWidget(m_view, 1);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_footer = plainLabel(QString(), this);
    m_footer->setObjectName(u"countImportFooter"_s);
    m_footer->setProperty("textStyle", u"bodySmall"_s);
    m_footer->setProperty("muted", true);
    column->addWidget(m_footer);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"countImportCancel"_s);
    m_cancel->setAutoDefault(false);
    m_add = makeButton(ButtonKind::filled, QString(), this);
    m_add->setObjectName(u"countImportAdd"_s);
    m_add->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &StockCountImportDialog::reject);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!m_busy && !m_selection.lines.isEmpty())
            accept();
    });

    resize(width(), std::min(720, std::max(480, parent ? parent->window()->height() - 80 : 640)));
    m_error->hide();
    rebuildIssues();
    rebuild();
}

StockCountImportDialog::~StockCountImportDialog()
{
    *m_alive = false;
}

void StockCountImportDialog::reject()
{
    // Escape and the window's close count as "Cancel", which waits while batches are made.
    if (!m_busy)
        QDialog::reject();
}

void StockCountImportDialog::rebuildIssues()
{
    while (QLayoutItem *item = m_issues->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const ColorScheme &colors = appliedTheme().colors();
    QWidget *host = m_issues->parentWidget();
    if (QWidget *errors = countImportIssueSection(
            host, u"countImportErrors"_s,
            QString::number(m_preview.errorRowCount()) + u" rows skipped with errors"_s,
            m_preview.errors(), colors.error, LineIcon::error, true))
        m_issues->addWidget(errors);
    if (QWidget *warnings = countImportIssueSection(
            host, u"countImportWarnings"_s,
            QString::number(m_preview.warnings().size()) + u" warnings"_s, m_preview.warnings(),
            colors.tertiary, LineIcon::warning, false))
        m_issues->addWidget(warnings);
    m_issuesArea->setVisible(m_issues->count() > 0);
}

void StockCountImportDialog::rebuild()
{
    m_selection = selectCountImportLines(m_preview, m_onlyChangedFlag);
    m_summary->setText(countImportSummaryText(m_preview));
    if (m_onlyChanged) {
        m_onlyChanged->setChecked(m_onlyChangedFlag);
        m_onlyChanged->setEnabled(!m_busy);
    }
    const int needing = int(m_selection.openingBatchVariantIds.size());
    m_batchCard->setVisible(needing > 0);
    m_batchTitle->setText(countImportOpeningBatchTitle(needing));
    m_createBatches->setEnabled(!m_busy);
    m_progress->setVisible(m_busy);
    const int count = int(m_selection.lines.size());
    m_heading->setText(u"Lines to add ("_s + QString::number(count) + u')');
    m_model.setLines(m_selection.lines);
    m_footer->setText(countImportFooterText(m_selection));
    m_cancel->setEnabled(!m_busy);
    m_add->setText(u"Add "_s + QString::number(count) + u" lines"_s);
    m_add->setEnabled(!m_busy && count > 0);
}

QCoro::Task<> StockCountImportDialog::createBatches()
{
    if (m_busy || m_selection.openingBatchVariantIds.isEmpty())
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    m_busy = true;
    m_error->clear();
    m_error->hide();
    rebuild();
    std::optional<QString> failed;
    try {
        auto opening = m_openBatches(m_selection.openingBatchVariantIds);
        co_await std::move(opening);
        if (alive.expired())
            co_return;
        auto reloading = m_reload();
        StockCountImportPreview next = co_await std::move(reloading);
        if (alive.expired())
            co_return;
        m_preview = std::move(next);
        rebuildIssues();
    } catch (...) {
        failed = failureSentence(std::current_exception());
    }
    if (alive.expired())
        co_return;
    m_busy = false;
    if (failed) {
        m_error->setText(*failed);
        m_error->show();
    }
    rebuild();
}

QCoro::Task<std::optional<QList<StockCountImportLine>>>
showStockCountImportReview(QWidget *context, QString fileName, CountImportBatchOpener openBatches,
                           StockCountImportPreview preview, CountImportReload reload)
{
    QPointer<StockCountImportDialog> dialog =
        new StockCountImportDialog(std::move(fileName), std::move(preview), std::move(openBatches),
                                   std::move(reload), context);
    const int answer = co_await showModal(dialog);
    std::optional<QList<StockCountImportLine>> chosen;
    if (dialog) {
        if (answer == QDialog::Accepted)
            chosen = dialog->selection().lines;
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace kelvra

#include "moc_stock_count_import_review.cpp"
