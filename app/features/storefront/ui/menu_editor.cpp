#include "features/storefront/ui/menu_editor.h"

#include "features/storefront/state/menu_editor_rules.h"
#include "features/storefront/ui/theme_setting_inputs.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenuEditorCardHeight = 62;

QToolButton *menuEditorCardButton(LineIcon icon, const QString &tip, const QString &name,
                                  QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(lineIcon(icon, colors.onSurface, colors.outline));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

} // namespace

MenuEditor::MenuEditor(QList<Json> items, bool busy, MenuEditorHooks hooks, bool dirty,
                       QWidget *parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_busy(busy)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"menuEditor"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->addWidget(settingsFormIntro(u"Storefront menu"_s,
                                        u"Arrange top-level links, dropdown children, and mega "
                                        u"menus."_s,
                                        this),
                      1);
    m_add = makeButton(ButtonKind::elevated, lineIcon(LineIcon::plus, colors.primary),
                       u"Add item"_s, this);
    m_add->setObjectName(u"menuEditorAdd"_s);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(editItem(std::nullopt), u"[MenuEditor] add"_s); });
    header->addWidget(m_add, 0, Qt::AlignTop);
    column->addLayout(header);

    m_empty = styledPlainLabel(u"No navigation items yet."_s, u"bodyMedium"_s, this);
    m_empty->setObjectName(u"menuEditorEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("muted", true);
    column->addWidget(m_empty, 1);

    m_list = new QListWidget(this);
    m_list->setObjectName(u"menuEditorList"_s);
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    // A drag takes the selected row; the cards do not show the selection.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(2);
    m_list->setStyleSheet(u"QListWidget { background: transparent; }"_s
                          u" QListWidget::item:selected { background: transparent; }"_s);
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                // After the drop has finished with the list's rows.
                QTimer::singleShot(0, this, [this, start, row] { moveItem(start, row); });
            });
    column->addWidget(m_list, 1);

    auto *footer = new QHBoxLayout;
    m_dirty = styledPlainLabel(u"Unsaved navigation changes"_s, u"bodySmall"_s, this);
    m_dirty->setObjectName(u"menuEditorDirty"_s);
    m_dirty->setStyleSheet(u"color: %1;"_s.arg(colors.tertiary.name()));
    footer->addWidget(m_dirty);
    footer->addStretch(1);
    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                        u"Save navigation"_s, this);
    m_save->setObjectName(u"menuEditorSave"_s);
    connect(m_save, &QPushButton::clicked, this, [this] {
        if (m_hooks.onSave)
            m_hooks.onSave(m_items);
    });
    footer->addWidget(m_save);
    column->addLayout(footer);

    m_dirty->setVisible(dirty);
    redraw();
}

void MenuEditor::showState(const QList<Json> &items, bool busy, bool dirty)
{
    m_dirty->setVisible(dirty);
    if (items == m_items && busy == m_busy)
        return;
    m_items = items;
    m_busy = busy;
    redraw();
}

void MenuEditor::moveItem(int from, int dropRow)
{
    if (m_busy) {
        // The list may have moved the row already: show the order as it is.
        redraw();
        return;
    }
    m_items = menuItemsMoved(m_items, from, dropRow);
    redraw();
    changed();
}

void MenuEditor::removeItem(int index)
{
    if (m_busy || index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    redraw();
    changed();
}

QCoro::Task<> MenuEditor::editItem(std::optional<int> index)
{
    if (m_busy || !m_hooks.openItem || (index && (*index < 0 || *index >= m_items.size())))
        co_return;
    const TaskScope::Token open = m_tasks.token();
    std::optional<Json> item;
    if (index)
        item = m_items.at(*index);
    auto opening = m_hooks.openItem(this, item, 1);
    std::optional<Json> result = co_await std::move(opening);
    // Cancelled, or the panel went while the dialog was open.
    if (!open || !result)
        co_return;
    if (!index)
        m_items.append(std::move(*result));
    else if (*index < m_items.size())
        m_items[*index] = std::move(*result);
    else
        co_return;
    redraw();
    changed();
}

void MenuEditor::changed()
{
    if (m_hooks.onChanged)
        m_hooks.onChanged(m_items);
}

void MenuEditor::redraw()
{
    m_add->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy);
    m_list->setEnabled(!m_busy);
    m_list->setDragEnabled(!m_busy);
    m_list->clear();
    for (int index = 0; index < m_items.size(); ++index) {
        auto *row = new QListWidgetItem(m_list);
        row->setSizeHint(QSize(0, kMenuEditorCardHeight));
        m_list->setItemWidget(row, card(index, m_list->viewport()));
    }
    m_empty->setVisible(m_items.isEmpty());
    m_list->setVisible(!m_items.isEmpty());
}

QWidget *MenuEditor::card(int index, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const Json &item = m_items.at(index);
    auto *card = new QFrame(parent);
    card->setObjectName(u"menuEditorCard"_s);
    card->setStyleSheet(
        u"#menuEditorCard { border: 1px solid %1; border-radius: 10px;"
        u" background: %2; }"_s.arg(colors.outlineVariant.name(), colors.surface.name()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(8, 6, 4, 6);
    auto *handle = new QLabel(card);
    handle->setPixmap(lineIconPixmap(LineIcon::unfoldMore, colors.onSurfaceVariant, 18,
                                     card->devicePixelRatioF()));
    row->addWidget(handle);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *title = styledPlainLabel(menuItemTitle(item), u"titleSmall"_s, card);
    title->setObjectName(u"menuEditorItemTitle"_s);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    const QString subtitleText = menuItemSubtitle(item);
    QLabel *subtitle = styledPlainLabel(subtitleText, u"bodySmall"_s, card);
    subtitle->setObjectName(u"menuEditorItemSubtitle"_s);
    subtitle->setProperty("muted", true);
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    subtitle->setVisible(!subtitleText.isEmpty());
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    QToolButton *edit =
        menuEditorCardButton(LineIcon::edit, u"Edit menu item"_s, u"menuEditorEdit"_s, card);
    connect(edit, &QToolButton::clicked, this,
            [this, index] { m_tasks.start(editItem(index), u"[MenuEditor] edit"_s); });
    row->addWidget(edit);
    QToolButton *remove =
        menuEditorCardButton(LineIcon::bin, u"Remove menu item"_s, u"menuEditorRemove"_s, card);
    // Queued: the removal redraws the list, this button's card with it.
    connect(
        remove, &QToolButton::clicked, this, [this, index] { removeItem(index); },
        Qt::QueuedConnection);
    row->addWidget(remove);
    return card;
}

} // namespace kelvra

#include "moc_menu_editor.cpp"
