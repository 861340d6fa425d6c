#include "features/storefront/ui/navigation_links.h"

#include "features/storefront/ui/destination_picker.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QToolButton *navigationLinksIconButton(LineIcon icon, const QColor &colour, const QString &tip,
                                       const QString &which, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(u"orderedItem_"_s + which);
    button->setIcon(lineIcon(icon, colour));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

QLabel *menuFormNote(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QLabel *menuFormErrorLine(QWidget *parent)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    label->hide();
    return label;
}

DestinationField::DestinationField(const QString &label, const QString &text,
                                   MenuDestinationLoader load, QLineEdit *labelField, Clock *clock,
                                   QWidget *parent)
    : QWidget(parent)
    , m_load(std::move(load))
    , m_labelField(labelField)
    , m_clock(clock)
{
    setObjectName(u"destinationField"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(styledPlainLabel(label, u"labelLarge"_s, this));
    m_edit = new QLineEdit(text, this);
    m_edit->setObjectName(u"destinationFieldEdit"_s);
    m_edit->setAccessibleName(label);
    m_edit->setMaxLength(kMenuLinkMaxLength);
    m_edit->setPlaceholderText(u"/products or https://example.com/sale"_s);
    column->addWidget(m_edit);
    m_error = menuFormErrorLine(this);
    m_error->setObjectName(u"destinationFieldError"_s);
    column->addWidget(m_error);
    column->addWidget(menuFormNote(u"Blank links act as menu headings."_s, this));
    m_select = makeButton(ButtonKind::text, lineIcon(LineIcon::globe, colors.primary),
                          u"Select destination"_s, this);
    m_select->setObjectName(u"destinationFieldSelect"_s);
    column->addWidget(m_select, 0, Qt::AlignLeft);

    connect(m_edit, &QLineEdit::textEdited, this, &DestinationField::edited);
    connect(m_select, &QPushButton::clicked, this,
            [this] { m_tasks.start(selectDestination(), u"destination field pick"_s); });
}

QString DestinationField::text() const
{
    return m_edit->text();
}

bool DestinationField::validate()
{
    const std::optional<QString> error = menuLinkError(m_edit->text());
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    return !error;
}

QString DestinationField::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

QCoro::Task<> DestinationField::selectDestination()
{
    const QPointer<DestinationField> self(this);
    auto picking = pickMenuDestination(this, m_load, false, m_clock);
    const std::optional<Json> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    const MenuDestinationText destination = menuDestinationText(*picked);
    m_edit->setText(destination.url);
    if (m_labelField && m_labelField->text().trimmed().isEmpty())
        m_labelField->setText(destination.title);
    if (!m_error->isHidden())
        validate();
    Q_EMIT edited(m_edit->text());
}

OrderedItems::OrderedItems(const QString &title, QList<Json> items, OrderedItemsHooks hooks,
                           QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_hooks(std::move(hooks))
{
    setObjectName(u"orderedItems"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->addWidget(styledPlainLabel(title, u"titleSmall"_s, this), 1);
    m_add = makeButton(ButtonKind::text, lineIcon(LineIcon::plus, colors.primary), u"Add"_s, this);
    m_add->setObjectName(u"orderedItemsAdd"_s);
    header->addWidget(m_add);
    column->addLayout(header);
    m_empty = menuFormNote(u"No items yet. Add one to get started."_s, this);
    m_empty->setObjectName(u"orderedItemsEmpty"_s);
    column->addWidget(m_empty);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(6);
    column->addLayout(m_cards);
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_hooks.onAdd)
            m_hooks.onAdd();
    });
    redraw();
}

void OrderedItems::setItems(QList<Json> items)
{
    m_items = std::move(items);
    redraw();
}

QToolButton *OrderedItems::cardButton(int index, const QString &which) const
{
    if (index < 0 || index >= m_cardWidgets.size())
        return nullptr;
    return m_cardWidgets[index]->findChild<QToolButton *>(u"orderedItem_"_s + which);
}

QWidget *OrderedItems::card(int index) const
{
    return index >= 0 && index < m_cardWidgets.size() ? m_cardWidgets[index] : nullptr;
}

void OrderedItems::redraw()
{
    for (QWidget *card : std::as_const(m_cardWidgets)) {
        card->hide();
        card->deleteLater();
    }
    m_cardWidgets.clear();
    m_empty->setVisible(m_items.isEmpty());
    for (int i = 0; i < m_items.size(); ++i) {
        QWidget *card = makeCard(i);
        m_cards->addWidget(card);
        m_cardWidgets.append(card);
    }
}

QWidget *OrderedItems::makeCard(int index)
{
    const ColorScheme &colors = appliedTheme().colors();
    const Json &item = m_items[index];
    const QString title = m_hooks.titleOf ? m_hooks.titleOf(item) : QString();
    const QString subtitle = m_hooks.subtitleOf ? m_hooks.subtitleOf(item) : QString();
    const auto editThis = [this, index] {
        if (m_hooks.onEdit)
            m_hooks.onEdit(index);
    };
    auto *card = new TapFrame(editThis, this);
    card->setObjectName(u"orderedItemCard"_s);
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 8, 6);
    column->setSpacing(2);
    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    QLabel *titleLabel = styledPlainLabel(title, u"bodyLarge"_s, card);
    titleLabel->setObjectName(u"orderedItemTitle"_s);
    texts->addWidget(titleLabel);
    QLabel *subtitleLabel = menuFormNote(subtitle, card);
    subtitleLabel->setObjectName(u"orderedItemSubtitle"_s);
    texts->addWidget(subtitleLabel);
    top->addLayout(texts, 1);
    QToolButton *edit = navigationLinksIconButton(LineIcon::edit, colors.onSurfaceVariant,
                                                  u"Edit "_s + title, u"edit"_s, card);
    top->addWidget(edit);
    column->addLayout(top);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QToolButton *up = navigationLinksIconButton(LineIcon::arrowUpward, colors.onSurfaceVariant,
                                                u"Move "_s + title + u" up"_s, u"up"_s, card);
    up->setEnabled(index > 0);
    QToolButton *down = navigationLinksIconButton(LineIcon::arrowDownward, colors.onSurfaceVariant,
                                                  u"Move "_s + title + u" down"_s, u"down"_s, card);
    down->setEnabled(index + 1 < m_items.size());
    QToolButton *remove = navigationLinksIconButton(LineIcon::bin, colors.error,
                                                    u"Remove "_s + title, u"remove"_s, card);
    bottom->addWidget(up);
    bottom->addWidget(down);
    bottom->addWidget(remove);
    column->addLayout(bottom);

    connect(edit, &QToolButton::clicked, this, editThis);
    connect(up, &QToolButton::clicked, this, [this, index] { move(index, -1); });
    connect(down, &QToolButton::clicked, this, [this, index] { move(index, 1); });
    connect(remove, &QToolButton::clicked, this, [this, index] { this->remove(index); });
    return card;
}

void OrderedItems::move(int index, int by)
{
    const int to = index + by;
    if (index < 0 || index >= m_items.size() || to < 0 || to >= m_items.size())
        return;
    QList<Json> moved = m_items;
    moved.move(index, to);
    setItems(moved);
    if (m_hooks.onChanged)
        m_hooks.onChanged(m_items);
}

void OrderedItems::remove(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    QList<Json> shorter = m_items;
    shorter.removeAt(index);
    setItems(shorter);
    if (m_hooks.onChanged)
        m_hooks.onChanged(m_items);
}

LinkList::LinkList(const QString &title, QList<Json> items, int depth, MenuItemOpener open,
                   std::function<void(QList<Json>)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_depth(depth)
    , m_open(std::move(open))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"linkList"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    OrderedItemsHooks hooks;
    hooks.titleOf = menuLinkLabel;
    hooks.subtitleOf = menuLinkSubtitle;
    hooks.onAdd = [this] { m_tasks.start(edit(std::nullopt), u"link list add"_s); };
    hooks.onEdit = [this](int index) { m_tasks.start(edit(index), u"link list edit"_s); };
    hooks.onChanged = [this](QList<Json> list) {
        if (m_onChanged)
            m_onChanged(std::move(list));
    };
    m_list = new OrderedItems(title, std::move(items), std::move(hooks), this);
    column->addWidget(m_list);
}

QCoro::Task<> LinkList::edit(std::optional<int> index)
{
    if (!m_open)
        co_return;
    std::optional<Json> item;
    if (index) {
        if (*index < 0 || *index >= m_list->count())
            co_return;
        item = m_list->items()[*index];
    }
    const QPointer<LinkList> self(this);
    auto opening = m_open(this, item, m_depth);
    const std::optional<Json> saved = co_await std::move(opening);
    if (!self || !saved)
        co_return;
    QList<Json> next = m_list->items();
    if (index && *index < next.size())
        next[*index] = *saved;
    else
        next.append(*saved);
    m_list->setItems(next);
    if (m_onChanged)
        m_onChanged(m_list->items());
}

} // namespace kelvra
