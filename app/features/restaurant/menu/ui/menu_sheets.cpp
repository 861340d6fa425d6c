#include "features/restaurant/menu/ui/menu_sheets.h"

#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "features/restaurant/menu/ui/menu_editor_dialogs.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr double kMenuSheetsOpenShare = 0.7;
constexpr int kMenuSheetsAvatar = 40;

QCoro::Task<bool> menuSheetsAskDelete(QPointer<QWidget> parent, QString title, QString message)
{
    if (!parent)
        co_return false;
    auto asking = confirm(parent, title, message, u"Delete"_s, u"Cancel"_s, true);
    co_return co_await std::move(asking);
}

QCoro::Task<> menuSheetsRefuse(QPointer<QWidget> parent, QString title, QString message)
{
    if (!parent)
        co_return;
    QPointer<MenuRefusalDialog> dialog = new MenuRefusalDialog(parent, title, message);
    co_await showModal(dialog);
    if (dialog)
        dialog->deleteLater();
}

SnackBarOptions menuSheetsNotice(std::chrono::milliseconds duration)
{
    SnackBarOptions options;
    options.duration = duration;
    return options;
}

QCoro::Task<bool> menuSheetsEditMenu(QPointer<QWidget> parent, ProviderContainer *container,
                                     std::optional<RestaurantMenuModel> menu)
{
    if (!parent)
        co_return false;
    auto editing = showMenuEditorDialog(parent, *container, std::move(menu));
    co_return co_await std::move(editing);
}

QCoro::Task<bool> menuSheetsEditCategory(QPointer<QWidget> parent, ProviderContainer *container,
                                         std::optional<MenuCategoryModel> category)
{
    if (!parent)
        co_return false;
    auto editing = showCategoryEditorDialog(parent, *container, std::move(category));
    co_return co_await std::move(editing);
}

QCoro::Task<> menuSheetsOpen(MenuRecordsSheet::Kind kind, QPointer<QWidget> parent,
                             ProviderContainer *container)
{
    if (!parent)
        co_return;
    QPointer<MenuRecordsSheet> sheet = new MenuRecordsSheet(kind, *container, parent);
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
}

// The row's leading circle in the primary container colours, drawn once per look.
QLabel *menuSheetsAvatar(LineIcon icon, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap(QSize(kMenuSheetsAvatar, kMenuSheetsAvatar) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.primaryContainer);
    painter.drawEllipse(QRectF(0.5, 0.5, kMenuSheetsAvatar - 1, kMenuSheetsAvatar - 1));
    paintLineIcon(painter, QRectF(10, 10, 20, 20), icon, colors.onPrimaryContainer);
    painter.end();
    auto *label = new QLabel(parent);
    label->setFixedSize(kMenuSheetsAvatar, kMenuSheetsAvatar);
    label->setPixmap(pixmap);
    return label;
}

QToolButton *menuSheetsButton(const QString &objectName, LineIcon icon, const QColor &color,
                              const QString &toolTip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(lineIcon(icon, color));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    return button;
}

} // namespace

QCoro::Task<> showMenusSheet(QWidget *parent, ProviderContainer &container)
{
    return menuSheetsOpen(MenuRecordsSheet::Kind::menus, parent, &container);
}

QCoro::Task<> showCategoriesSheet(QWidget *parent, ProviderContainer &container)
{
    return menuSheetsOpen(MenuRecordsSheet::Kind::categories, parent, &container);
}

// ---- the refusal ---------------------------------------------------------------------------

MenuRefusalDialog::MenuRefusalDialog(QWidget *parent, const QString &title, const QString &message)
    : QDialog(parent)
{
    setObjectName(u"menuRefusalDialog"_s);
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    QLabel *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    m_message = plainLabel(message, this);
    m_message->setProperty("muted", true);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = makeButton(ButtonKind::filled, u"OK"_s, this);
    m_ok->setObjectName(u"menuRefusalOk"_s);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString MenuRefusalDialog::message() const
{
    return m_message->text();
}

// ---- the sheet -----------------------------------------------------------------------------

MenuRecordsSheet::MenuRecordsSheet(Kind kind, ProviderContainer &container, QWidget *parent)
    : BottomSheet(parent)
    , m_kind(kind)
    , m_container(container)
    , m_controller(container, [this] {
        MenuSheetsUi ui;
        QPointer<QWidget> self(this);
        ui.confirmDelete = [self](QString title, QString message) {
            return menuSheetsAskDelete(self, std::move(title), std::move(message));
        };
        ui.refuse = [self](QString title, QString message) {
            return menuSheetsRefuse(self, std::move(title), std::move(message));
        };
        ui.notice = [self](QString text, std::chrono::milliseconds duration) {
            if (self)
                SnackBar::show(self, text, menuSheetsNotice(duration));
        };
        return ui;
    }())
{
    const bool menus = kind == Kind::menus;
    setObjectName(menus ? u"menusSheet"_s : u"categoriesSheet"_s);
    setWindowTitle(menus ? u"Menus"_s : u"Categories"_s);
    setMaxSheetWidth(720);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    QLabel *title = plainLabel(menus ? u"Menus"_s : u"Categories"_s, content);
    title->setProperty("textStyle", u"titleLarge"_s);
    header->addWidget(title, 1);
    m_new =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, appliedTheme().colors().onPrimary),
                   u"New"_s, content);
    m_new->setObjectName(u"menuSheetNew"_s);
    m_new->setAutoDefault(false);
    header->addWidget(m_new);
    column->addLayout(header);
    column->addWidget(divider(content));

    m_body = new QStackedWidget(content);
    m_empty = plainLabel(menus ? u"No menus yet"_s : u"No categories yet"_s, m_body);
    m_empty->setObjectName(u"menuSheetEmpty"_s);
    m_empty->setProperty("muted", true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_body->addWidget(m_empty);
    auto *scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget(scroll);
    m_rowsColumn = new QVBoxLayout(list);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(0);
    m_rowsColumn->addStretch(1);
    scroll->setWidget(list);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    // Opens at seven tenths of the window; the sheet itself stops at nine tenths.
    if (parent)
        content->setMinimumHeight(
            std::max(200, int(parent->window()->height() * kMenuSheetsOpenShare) - 52));
    setContent(content);

    connect(m_new, &QPushButton::clicked, this, [this] { editRecord(QString()); });
    m_stateWatch =
        m_container.listen(menuAdminProvider, [this](const auto *, const auto &) { showState(); });
    showState();
}

MenuRecordsSheet::~MenuRecordsSheet()
{
    m_stateWatch.close();
}

void MenuRecordsSheet::showState()
{
    const MenuAdminState state = m_container.read(menuAdminProvider);
    m_new->setEnabled(!state.isSaving);
    QList<QStringList> shown;
    if (m_kind == Kind::menus) {
        for (const RestaurantMenuModel &menu : state.menus)
            shown.append({menu.id(), menu.name(), menuSheetSubtitle(menu, state.categories)});
    } else {
        for (const MenuCategoryModel &category : state.categories)
            shown.append({category.id(), category.name(),
                          categorySheetSubtitle(category, state.menus, state.items)});
    }
    if (shown != m_shown)
        rebuildRows(shown);
    m_body->setCurrentIndex(shown.isEmpty() ? 0 : 1);
}

void MenuRecordsSheet::rebuildRows(const QList<QStringList> &shown)
{
    m_shown = shown;
    // A row may be the one whose button is being pressed: it goes once the press is over.
    while (m_rowsColumn->count() > 1) {
        QLayoutItem *item = m_rowsColumn->takeAt(0);
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_rows.clear();
    const ColorScheme &colors = appliedTheme().colors();
    QWidget *list = m_rowsColumn->parentWidget();
    const bool menus = m_kind == Kind::menus;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QString id = shown.at(i).at(0);
        auto *row = new QWidget(list);
        row->setObjectName(u"menuSheetRow"_s);
        auto *rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(0);
        if (i > 0)
            rowColumn->addWidget(divider(row));
        auto *line = new QHBoxLayout;
        line->setContentsMargins(4, 8, 4, 8);
        line->setSpacing(12);
        line->addWidget(menuSheetsAvatar(menus ? LineIcon::note : LineIcon::dashboard, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        Row entry;
        entry.id = id;
        entry.title = plainLabel(shown.at(i).at(1), row);
        entry.title->setObjectName(u"menuSheetRowTitle"_s);
        entry.subtitle = plainLabel(shown.at(i).at(2), row);
        entry.subtitle->setObjectName(u"menuSheetRowSubtitle"_s);
        entry.subtitle->setProperty("muted", true);
        entry.subtitle->setWordWrap(true);
        texts->addWidget(entry.title);
        texts->addWidget(entry.subtitle);
        line->addLayout(texts, 1);
        if (menus) {
            entry.duplicate = menuSheetsButton(u"menuSheetDuplicate"_s, LineIcon::collections,
                                               colors.onSurfaceVariant, u"Duplicate"_s, row);
            line->addWidget(entry.duplicate);
            connect(entry.duplicate, &QToolButton::clicked, this,
                    [this, id] { m_controller.duplicateMenu(id); });
        }
        entry.edit = menuSheetsButton(u"menuSheetEdit"_s, LineIcon::edit, colors.onSurfaceVariant,
                                      u"Edit"_s, row);
        entry.remove =
            menuSheetsButton(u"menuSheetDelete"_s, LineIcon::bin, colors.error, u"Delete"_s, row);
        line->addWidget(entry.edit);
        line->addWidget(entry.remove);
        rowColumn->addLayout(line);
        connect(entry.edit, &QToolButton::clicked, this, [this, id] { editRecord(id); });
        connect(entry.remove, &QToolButton::clicked, this, [this, id] { deleteRecord(id); });
        m_rowsColumn->insertWidget(int(i), row);
        m_rows.append(entry);
    }
}

// The record as the state holds it when the button is pressed; none for "New".
void MenuRecordsSheet::editRecord(const QString &id)
{
    const MenuAdminState state = m_container.read(menuAdminProvider);
    QPointer<QWidget> self(this);
    if (m_kind == Kind::menus) {
        std::optional<RestaurantMenuModel> menu;
        for (const RestaurantMenuModel &entry : state.menus) {
            if (!id.isEmpty() && entry.id() == id && !menu)
                menu = entry;
        }
        if (!id.isEmpty() && !menu)
            return;
        m_controller.tasks().start(menuSheetsEditMenu(self, &m_container, std::move(menu)),
                                   u"[MenuSheets] menu editor"_s);
        return;
    }
    std::optional<MenuCategoryModel> category;
    for (const MenuCategoryModel &entry : state.categories) {
        if (!id.isEmpty() && entry.id() == id && !category)
            category = entry;
    }
    if (!id.isEmpty() && !category)
        return;
    m_controller.tasks().start(menuSheetsEditCategory(self, &m_container, std::move(category)),
                               u"[MenuSheets] category editor"_s);
}

void MenuRecordsSheet::deleteRecord(const QString &id)
{
    const MenuAdminState state = m_container.read(menuAdminProvider);
    if (m_kind == Kind::menus) {
        for (const RestaurantMenuModel &menu : state.menus) {
            if (menu.id() == id) {
                m_controller.tasks().start(m_controller.deleteMenu(menu),
                                           u"[MenuSheets] delete menu"_s);
                return;
            }
        }
        return;
    }
    for (const MenuCategoryModel &category : state.categories) {
        if (category.id() == id) {
            m_controller.tasks().start(m_controller.deleteCategory(category),
                                       u"[MenuSheets] delete category"_s);
            return;
        }
    }
}

} // namespace kelvra

#include "moc_menu_sheets.cpp"
