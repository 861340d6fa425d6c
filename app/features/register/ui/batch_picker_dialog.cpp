#include "features/register/ui/batch_picker_dialog.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

namespace kelvra {

namespace {

const QColor kBatchPickerSoonColor(0xEF, 0x6C, 0x00); // orange

QWidget *batchPickerBox(QWidget *inner)
{
    auto *box = new QWidget;
    box->setMinimumHeight(120);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(inner, 0, Qt::AlignCenter);
    return box;
}

QFrame *batchPickerDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("batchPickerDivider"));
    return line;
}

// A tappable row: icon, title and subtitle, checked when it is the line's current choice.
QPushButton *batchPickerRow(const QString &title, const QString &subtitle, const QIcon &icon,
                            bool selected)
{
    auto *row = new QPushButton;
    row->setObjectName(QStringLiteral("batchPickerRow"));
    row->setCheckable(true);
    row->setChecked(selected);
    row->setFlat(true);
    row->setIcon(icon);
    row->setIconSize(QSize(24, 24));
    row->setMinimumHeight(56);
    row->setAccessibleName(title);
    auto *text = new QVBoxLayout(row);
    text->setContentsMargins(44, 6, 8, 6);
    QLabel *heading = plainLabel(title, row);
    heading->setObjectName(QStringLiteral("batchPickerRowTitle"));
    QLabel *detail = plainLabel(subtitle, row);
    detail->setObjectName(QStringLiteral("batchPickerRowSubtitle"));
    detail->setProperty("muted", true);
    text->addWidget(heading);
    text->addWidget(detail);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 8px; }"));
    return row;
}

} // namespace

BatchPickerDialog::BatchPickerDialog(QWidget *parent, ProviderContainer &container,
                                     std::optional<QString> currentBatchId,
                                     VariantBatchSummaryArgs args)
    : QDialog(parent)
    , m_container(container)
    , m_currentBatchId(std::move(currentBatchId))
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("batchPickerDialog"));
    setWindowTitle(QStringLiteral("Choose batch"));
    auto *layout = new QVBoxLayout(this);
    QLabel *title = plainLabel(QStringLiteral("Choose batch"), this);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    layout->addWidget(title);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_body = new QVBoxLayout(m_content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    scroll->setWidget(m_content);
    layout->addWidget(scroll, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("batchPickerCancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const int width = parent && parent->window()->width() < 480
                          ? std::max(200, parent->window()->width() - 32)
                          : 420;
    setMinimumWidth(width);
    m_summary =
        m_container.listen(variantBatchSummaryProvider(m_args), [this](auto, auto) { render(); });
    render();
}

void BatchPickerDialog::render()
{
    while (QLayoutItem *item = m_body->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    const AsyncValue<QList<VariantBatchSummaryRow>> summary =
        m_container.read(variantBatchSummaryProvider(m_args));
    const ColorScheme &colors = appliedTheme().colors();
    if (summary.hasError()) {
        QLabel *error = plainLabel(
            QStringLiteral("Failed to load batches: ") + describe(summary.error()), m_content);
        error->setObjectName(QStringLiteral("batchPickerError"));
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        error->setStyleSheet(QStringLiteral("color: %1;").arg(colors.error.name()));
        m_body->addWidget(batchPickerBox(error));
        return;
    }
    if (summary.isLoading() && !summary.hasValue()) {
        auto *progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("batchPickerLoading"));
        progress->setRange(0, 0);
        m_body->addWidget(batchPickerBox(progress));
        return;
    }
    const BatchPickerChoices choices = batchPickerChoices(summary.value(), m_currentBatchId,
                                                          m_container.read(clockProvider)->now());
    if (choices.batches.isEmpty()) {
        QLabel *none = plainLabel(QStringLiteral("No sellable batches in stock."), m_content);
        none->setObjectName(QStringLiteral("batchPickerNone"));
        none->setAlignment(Qt::AlignCenter);
        m_body->addWidget(batchPickerBox(none));
    }
    if (choices.offersAuto) {
        if (!choices.batches.isEmpty() || m_body->count() > 0)
            m_body->addWidget(batchPickerDivider());
        QPushButton *automatic = batchPickerRow(
            QStringLiteral("Auto (FEFO)"), QStringLiteral("Let the system pick the best batch"),
            lineIcon(LineIcon::flask, colors.onSurface), choices.autoSelected);
        automatic->setObjectName(QStringLiteral("batchPickerAuto"));
        connect(automatic, &QPushButton::clicked, this, [this] {
            m_picked = BatchPickerResult{std::nullopt, std::nullopt};
            accept();
        });
        m_body->addWidget(automatic);
    }
    for (const BatchPickerRow &row : choices.batches) {
        m_body->addWidget(batchPickerDivider());
        QPushButton *button = batchPickerRow(
            row.label, row.subtitle,
            lineIcon(LineIcon::flask, row.expiringSoon ? kBatchPickerSoonColor : colors.onSurface),
            row.selected);
        button->setProperty("expiringSoon", row.expiringSoon);
        connect(button, &QPushButton::clicked, this, [this, row] {
            m_picked = BatchPickerResult{row.batchId, row.label};
            accept();
        });
        m_body->addWidget(button);
    }
    m_body->addStretch();
}

QCoro::Task<std::optional<BatchPickerResult>>
showBatchPickerDialog(QWidget *parent, ProviderContainer &container,
                      std::optional<QString> currentBatchId, std::optional<QString> locationId,
                      QString variantId)
{
    QPointer<BatchPickerDialog> dialog =
        new BatchPickerDialog(parent, container, std::move(currentBatchId),
                              VariantBatchSummaryArgs{std::move(variantId), std::move(locationId)});
    co_await showModal(dialog);
    if (!dialog)
        co_return std::nullopt;
    std::optional<BatchPickerResult> picked = dialog->picked();
    dialog->deleteLater();
    co_return picked;
}

} // namespace kelvra

#include "moc_batch_picker_dialog.cpp"
