#include "features/quotations/ui/quotation_detail_action_bar.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOptionMenuItem>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The nearest drawn glyphs: the public link is a web address, a decline a cross, a resend
// another letter.
LineIcon quotationBarControlIcon(QuotationControl control)
{
    switch (control) {
    case QuotationControl::pdf:
        return LineIcon::note;
    case QuotationControl::copyLink:
        return LineIcon::globe;
    case QuotationControl::edit:
        return LineIcon::edit;
    case QuotationControl::more:
        return LineIcon::moreVertical;
    case QuotationControl::decline:
        return LineIcon::close;
    case QuotationControl::accept:
        return LineIcon::check;
    case QuotationControl::convert:
        return LineIcon::cart;
    case QuotationControl::resend:
        return LineIcon::envelope;
    case QuotationControl::send:
        return LineIcon::send;
    }
    return LineIcon::note;
}

QString quotationBarObjectName(QuotationControl control)
{
    static const char *const names[] = {"quotationPdf",     "quotationCopyLink", "quotationEdit",
                                        "quotationMore",    "quotationDecline",  "quotationAccept",
                                        "quotationConvert", "quotationResend",   "quotationSend"};
    return QString::fromLatin1(names[static_cast<int>(control)]);
}

constexpr int kQuotationBarGap = 8;

} // namespace

// ---- flow layout ---------------------------------------------------------------------------

QuotationFlowLayout::QuotationFlowLayout(QWidget *parent, int spacing, Qt::AlignmentFlag edge)
    : QLayout(parent)
    , m_gap(spacing)
    , m_edge(edge)
{}

QuotationFlowLayout::~QuotationFlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void QuotationFlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *QuotationFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *QuotationFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int QuotationFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize QuotationFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize QuotationFlowLayout::sizeHint() const
{
    // One row of everything.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        width += hint.width() + (width > 0 ? m_gap : 0);
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void QuotationFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int QuotationFlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows are filled in order, then each row is set against its edge.
    struct Row {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows(1);
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        Row &row = rows.last();
        const int needed = row.items.isEmpty() ? hint.width() : row.width + m_gap + hint.width();
        if (!row.items.isEmpty() && needed > area.width()) {
            rows.append(Row{{item}, hint.width(), hint.height()});
            continue;
        }
        row.items.append(item);
        row.width = needed;
        row.height = std::max(row.height, hint.height());
    }
    int y = area.top();
    for (const Row &row : rows) {
        if (row.items.isEmpty())
            continue;
        if (apply) {
            int x = m_edge == Qt::AlignRight ? area.right() + 1 - std::min(row.width, area.width())
                                             : area.left();
            for (QLayoutItem *item : row.items) {
                const QSize hint = item->sizeHint();
                const int width = std::min(hint.width(), area.width());
                item->setGeometry(
                    QRect(x, y + (row.height - hint.height()) / 2, width, hint.height()));
                x += width + m_gap;
            }
        }
        y += row.height + m_gap;
    }
    const QMargins margins = contentsMargins();
    return y - m_gap - area.top() + margins.top() + margins.bottom();
}

// ---- "More" menu ---------------------------------------------------------------------------

QuotationMoreMenu::QuotationMoreMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(u"quotationMoreMenu"_s);
}

void QuotationMoreMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    if (action && action->property("destructive").toBool()) {
        const QColor error = appliedTheme().colors().error;
        option->palette.setColor(QPalette::Text, error);
        option->palette.setColor(QPalette::WindowText, error);
        option->palette.setColor(QPalette::ButtonText, error);
        option->palette.setColor(QPalette::HighlightedText, error);
    }
}

// ---- bar -----------------------------------------------------------------------------------

QuotationDetailActionBar::QuotationDetailActionBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"quotationActionBar"_s);
    auto *layout = new QuotationFlowLayout(this, kQuotationBarGap);
    layout->setContentsMargins(16, 10, 16, 10);
    m_menu = new QuotationMoreMenu(this);
}

void QuotationDetailActionBar::setQuotation(const QuotationModel &quotation, bool mayWrite)
{
    const QList<QuotationControl> controls = quotationControls(quotation, mayWrite);
    const QList<QuotationMenuItem> items = quotationMenuItems(quotation, mayWrite);
    if (controls == m_controls && items == m_menuItems && !m_buttons.isEmpty())
        return;
    m_controls = controls;
    m_menuItems = items;
    rebuild();
}

void QuotationDetailActionBar::setBusy(bool busy)
{
    m_busy = busy;
    for (QAbstractButton *button : m_buttons) {
        // The menu button stays as it is: the page's cover takes its presses.
        if (button->objectName() != quotationBarObjectName(QuotationControl::more))
            button->setEnabled(!busy);
    }
}

QAbstractButton *QuotationDetailActionBar::button(QuotationControl control) const
{
    const qsizetype at = m_controls.indexOf(control);
    return at >= 0 ? m_buttons.at(at) : nullptr;
}

QStringList QuotationDetailActionBar::buttonLabels() const
{
    QStringList labels;
    for (const QuotationControl control : m_controls)
        labels << quotationControlLabel(control);
    return labels;
}

QAction *QuotationDetailActionBar::menuAction(QuotationMenuItem item) const
{
    const qsizetype at = m_menuItems.indexOf(item);
    return at >= 0 ? m_menuActions.at(at) : nullptr;
}

void QuotationDetailActionBar::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_menu->clear();
    m_menuActions.clear();
    for (const QuotationMenuItem item : m_menuItems) {
        QAction *action = m_menu->addAction(quotationMenuItemLabel(item));
        action->setObjectName(u"quotationMenu_"_s + quotationMenuItemValue(item));
        action->setData(quotationMenuItemValue(item));
        if (item == QuotationMenuItem::remove)
            action->setProperty("destructive", true);
        connect(action, &QAction::triggered, this, [this, item] { Q_EMIT menuItemChosen(item); });
        m_menuActions.append(action);
    }
    for (const QuotationControl control : m_controls) {
        QAbstractButton *made = makeControl(control);
        layout()->addWidget(made);
        m_buttons.append(made);
    }
    setBusy(m_busy);
    updateGeometry();
}

QAbstractButton *QuotationDetailActionBar::makeControl(QuotationControl control)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (control == QuotationControl::more) {
        auto *more = new QToolButton(this);
        more->setObjectName(quotationBarObjectName(control));
        more->setToolTip(quotationControlLabel(control));
        more->setAccessibleName(quotationControlLabel(control));
        more->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurface, colors.onSurfaceVariant));
        more->setIconSize(QSize(22, 22));
        more->setAutoRaise(true);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setMenu(m_menu);
        more->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
        return more;
    }
    const bool filled = quotationControlIsFilled(control);
    const QColor iconColor = filled ? colors.onPrimary : colors.primary;
    QPushButton *made =
        makeButton(filled ? ButtonKind::filled : ButtonKind::outlined,
                   lineIcon(quotationBarControlIcon(control), iconColor, colors.onSurfaceVariant),
                   quotationControlLabel(control), this);
    made->setObjectName(quotationBarObjectName(control));
    made->setAutoDefault(false);
    connect(made, &QPushButton::clicked, this, [this, control] { Q_EMIT controlPressed(control); });
    return made;
}

} // namespace kelvra

#include "moc_quotation_detail_action_bar.cpp"
