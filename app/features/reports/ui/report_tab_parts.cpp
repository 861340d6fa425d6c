#include "features/reports/ui/report_tab_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QScopedValueRollback>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// A wrapping text that asks for the height of its lines at its width, so a long page gives it
// room instead of squeezing it under one line.
class ReportWrappedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const int needed = heightForWidth(width());
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
};

} // namespace

QLabel *reportWrappedText(const QString &text, const char *name)
{
    auto *label = new ReportWrappedLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QWidget *reportTileRow(const char *name, const QList<ReportTileFacts> &tiles)
{
    auto *box = new QWidget;
    box->setObjectName(QString::fromLatin1(name));
    auto *row = new WrappingItemLayout(box, 12);
    for (const ReportTileFacts &tile : tiles)
        row->addWidget(new KpiTile(tile.label, tile.value, tile.icon));
    return box;
}

QWidget *reportColumnOf(const QList<QWidget *> &parts, int spacing)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *part : parts) {
        if (part)
            layout->addWidget(part);
    }
    return box;
}

QLabel *reportSmallPrint(const QString &text, const char *name)
{
    QLabel *label = reportWrappedText(text, name);
    QFont small = label->font();
    if (small.pointSizeF() > 1) {
        small.setPointSizeF(small.pointSizeF() - 1);
        label->setFont(small);
    }
    return label;
}

QLabel *reportWarningText(const QString &text, const char *name)
{
    QLabel *label = reportWrappedText(text, name);
    label->setContentsMargins(0, 4, 0, 4);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, appliedTheme().colors().error);
    label->setPalette(palette);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    return label;
}

QPushButton *reportCsvButton(const char *name, std::function<void()> onClick)
{
    QPushButton *button =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::collections, QColor()), u"CSV"_s);
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, button, [onClick] { onClick(); });
    return button;
}

QWidget *reportHalves(QWidget *left, QWidget *right)
{
    auto *pair = new QWidget;
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget *half : {left, right}) {
        half->setSizePolicy(QSizePolicy::Ignored, half->sizePolicy().verticalPolicy());
        row->addWidget(half, 1, Qt::AlignTop);
    }
    return pair;
}

QWidget *reportPager(const QString &name, QLabel *text, int current, bool hasPrevious, bool hasNext,
                     std::function<void(int)> goTo)
{
    auto *pager = new QWidget;
    auto *row = new QHBoxLayout(pager);
    row->setContentsMargins(0, 0, 0, 0);
    text->setParent(pager);
    row->addWidget(text);
    row->addStretch(1);
    const QColor ink = pager->palette().color(QPalette::ButtonText);
    for (const auto &[end, icon, target, enabled] :
         {std::tuple{u"Previous"_s, LineIcon::chevronLeft, current - 1, hasPrevious},
          std::tuple{u"Next"_s, LineIcon::chevronRight, current + 1, hasNext}}) {
        QPushButton *button = makeButton(ButtonKind::text, lineIcon(icon, ink), QString(), pager);
        button->setObjectName(name + end);
        button->setEnabled(enabled);
        const int to = target;
        QObject::connect(button, &QPushButton::clicked, button, [goTo, to] { goTo(to); });
        row->addWidget(button);
    }
    return pager;
}

QDialog *reportDetailsDialog(QWidget *parent, const char *name, const QString &title,
                             const QStringList &lines, int textWidth, QSize size)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(u"reportDetailsTitle"_s);
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);
    auto *text = new QPlainTextEdit(lines.join(u'\n'), dialog);
    text->setObjectName(u"reportDetailsText"_s);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setMinimumWidth(textWidth);
    column->addWidget(text, 1);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *close = makeButton(ButtonKind::text, u"Close"_s, dialog);
    close->setObjectName(u"reportDetailsClose"_s);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog->resize(size);
    return dialog;
}

ReportTabPage::ReportTabPage(ProviderContainer &container, QWidget *parent)
    : QScrollArea(parent)
    , m_container(container)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    setWidget(page);
    page->installEventFilter(this);
}

bool ReportTabPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fitPageHeight();
    return QScrollArea::eventFilter(watched, event);
}

void ReportTabPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitPageHeight();
}

void ReportTabPage::fitPageHeight()
{
    if (m_fitting || !widget())
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    const int width = viewport()->width();
    const int needed = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                     : m_column->totalMinimumSize().height();
    if (needed > 0 && widget()->minimumHeight() != needed)
        widget()->setMinimumHeight(needed);
}

void ReportTabPage::addPart(QWidget *part)
{
    m_column->insertWidget(m_column->count() - 1, part);
}

} // namespace kelvra

#include "moc_report_tab_parts.cpp"
