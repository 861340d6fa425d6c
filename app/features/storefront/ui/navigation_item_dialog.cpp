#include "features/storefront/ui/navigation_item_dialog.h"

#include "features/storefront/ui/menu_column_dialog.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/held_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kNavigationItemLabelMax = 255;

QLabel *navigationItemErrorLine(const QString &name, QWidget *parent)
{
    QLabel *line = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    line->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    line->hide();
    return line;
}

} // namespace

NavigationItemDialog::NavigationItemDialog(std::optional<Json> item, int depth,
                                           MenuDestinationLoader load, Clock *clock,
                                           QWidget *parent)
    : QDialog(parent)
    , m_draft(navigationItemDraft(item, depth))
    , m_load(std::move(load))
    , m_clock(clock)
{
    setObjectName(u"navigationItemDialog"_s);
    const QString title = item ? u"Edit menu item"_s : u"Add menu item"_s;
    setWindowTitle(title);
    setFixedWidth(650);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 16);
    outer->setSpacing(12);
    QLabel *heading = styledPlainLabel(title, u"titleLarge"_s, this);
    heading->setObjectName(u"navigationItemTitle"_s);
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"navigationItemScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroll);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);

    auto *labelBox = new QVBoxLayout;
    labelBox->setSpacing(4);
    labelBox->addWidget(styledPlainLabel(u"Label"_s, u"labelLarge"_s, form));
    m_label = new QLineEdit(m_draft.label, form);
    m_label->setObjectName(u"navigationItemLabel"_s);
    m_label->setAccessibleName(u"Label"_s);
    m_label->setMaxLength(kNavigationItemLabelMax);
    labelBox->addWidget(m_label);
    m_labelError = navigationItemErrorLine(u"navigationItemLabelError"_s, form);
    labelBox->addWidget(m_labelError);
    column->addLayout(labelBox);
    connect(m_label, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_draft.label = text;
        if (!text.trimmed().isEmpty())
            m_labelError->hide();
    });

    m_link = new DestinationField(u"Link"_s, m_draft.url, m_load, m_label, m_clock, form);
    column->addWidget(m_link);

    if (depth < 3) {
        m_children = new LinkList(
            u"Dropdown links"_s, m_draft.children, depth + 1, navigationItemOpener(m_load, m_clock),
            [this](QList<Json> children) { m_draft.children = std::move(children); }, form);
        m_children->setObjectName(u"navigationItemChildren"_s);
        column->addWidget(m_children);
    }
    if (depth == 1) {
        column->addWidget(divider(form));
        column->addWidget(megaMenuControls(form));
    }
    m_error = navigationItemErrorLine(u"navigationItemError"_s, form);
    column->addWidget(m_error);
    column->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    cancel->setObjectName(u"navigationItemCancel"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    m_save = makeButton(ButtonKind::filled, u"Save item"_s, this);
    m_save->setObjectName(u"navigationItemSave"_s);
    m_save->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    actions->addWidget(m_save);
    outer->addLayout(actions);
    resize(650, 700);
}

QWidget *NavigationItemDialog::megaMenuControls(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *switchRow = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(styledPlainLabel(u"Enable mega menu"_s, u"bodyMedium"_s, box));
    QLabel *line = styledPlainLabel(u"Show grouped columns instead of the dropdown links. Dropdown "
                                    u"links are kept when switching layouts."_s,
                                    u"bodySmall"_s, box);
    line->setProperty("muted", true);
    line->setWordWrap(true);
    texts->addWidget(line);
    switchRow->addLayout(texts, 1);
    m_enabled = new SwitchToggle(box);
    m_enabled->setObjectName(u"navigationItemMegaMenu"_s);
    m_enabled->setAccessibleName(u"Enable mega menu"_s);
    m_enabled->setChecked(m_draft.enabled);
    connect(m_enabled, &QAbstractButton::toggled, this, [this](bool on) {
        m_draft.enabled = on;
        showMegaMenu();
    });
    switchRow->addWidget(m_enabled, 0, Qt::AlignTop);
    column->addLayout(switchRow);

    m_megaBox = new QWidget(box);
    auto *mega = new QVBoxLayout(m_megaBox);
    mega->setContentsMargins(0, 0, 0, 0);
    mega->setSpacing(10);
    mega->addWidget(styledPlainLabel(u"Menu width"_s, u"labelLarge"_s, m_megaBox));
    m_width = new QComboBox(m_megaBox);
    m_width->setObjectName(u"navigationItemWidth"_s);
    m_width->setAccessibleName(u"Menu width"_s);
    for (const auto &[value, caption] : menuWidthChoices(m_draft.width))
        m_width->addItem(caption, value);
    m_width->setCurrentIndex(m_width->findData(m_draft.width));
    connect(m_width, &QComboBox::activated, this, [this](int index) {
        const QString value = m_width->itemData(index).toString();
        if (!value.isEmpty())
            m_draft.width = value;
    });
    mega->addWidget(m_width);
    OrderedItemsHooks hooks;
    hooks.titleOf = menuColumnTitle;
    hooks.subtitleOf = menuColumnSubtitle;
    hooks.onAdd = [this] { m_tasks.start(editColumn(std::nullopt), u"[MenuItem] add column"_s); };
    hooks.onEdit = [this](int index) {
        m_tasks.start(editColumn(index), u"[MenuItem] edit column"_s);
    };
    hooks.onChanged = [this](QList<Json> columns) { m_draft.columns = std::move(columns); };
    m_columns =
        new OrderedItems(u"Mega-menu columns"_s, m_draft.columns, std::move(hooks), m_megaBox);
    m_columns->setObjectName(u"navigationItemColumns"_s);
    mega->addWidget(m_columns);
    column->addWidget(m_megaBox);
    showMegaMenu();
    return box;
}

void NavigationItemDialog::showMegaMenu()
{
    if (m_megaBox)
        m_megaBox->setVisible(m_draft.enabled);
}

void NavigationItemDialog::showError(const std::optional<QString> &text)
{
    m_error->setText(text.value_or(QString()));
    m_error->setVisible(text.has_value());
}

QString NavigationItemDialog::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void NavigationItemDialog::save()
{
    const bool labelGiven = !m_label->text().trimmed().isEmpty();
    m_labelError->setText(u"Enter a label."_s);
    m_labelError->setVisible(!labelGiven);
    const bool linkUsable = m_link->validate();
    if (!labelGiven || !linkUsable)
        return;
    m_draft.label = m_label->text();
    m_draft.url = m_link->text();
    if (const std::optional<QString> problem = navigationItemProblem(m_draft)) {
        showError(problem);
        return;
    }
    m_result = navigationItemSaved(m_draft);
    accept();
}

QCoro::Task<> NavigationItemDialog::editColumn(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= m_draft.columns.size()))
        co_return;
    const TaskScope::Token open = m_tasks.token();
    std::optional<Json> column;
    if (index)
        column = m_draft.columns.at(*index);
    auto editing =
        editMenuColumn(this, column, m_load, navigationItemOpener(m_load, m_clock), m_clock);
    std::optional<Json> edited = co_await std::move(editing);
    // Cancelled, or this dialog went meanwhile.
    if (!open || !edited)
        co_return;
    if (!index)
        m_draft.columns.append(std::move(*edited));
    else if (*index < m_draft.columns.size())
        m_draft.columns[*index] = std::move(*edited);
    else
        co_return;
    showError(std::nullopt);
    m_columns->setItems(m_draft.columns);
}

QCoro::Task<std::optional<Json>> openNavigationItem(QWidget *parent, std::optional<Json> item,
                                                    int depth, MenuDestinationLoader load,
                                                    Clock *clock)
{
    if (!parent)
        co_return std::nullopt;
    HeldDialog dialog(
        new NavigationItemDialog(std::move(item), depth, std::move(load), clock, parent));
    const int result = co_await showModal(dialog.get());
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->result();
}

MenuItemOpener navigationItemOpener(MenuDestinationLoader load, Clock *clock)
{
    return [load, clock](QWidget *parent, std::optional<Json> item, int depth) {
        return openNavigationItem(parent, std::move(item), depth, load, clock);
    };
}

} // namespace kelvra

#include "moc_navigation_item_dialog.cpp"
