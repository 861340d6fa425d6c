#include "features/restaurant/menu/ui/menu_import_screen.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// The page over the window: the back action and Escape are refused while it works.
class MenuImportPageDialog : public QDialog {
public:
    MenuImportPageDialog(QWidget *window, ProviderContainer &container,
                         QList<RestaurantMenuModel> menus)
        : QDialog(window, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(u"menuImportPage"_s);
        setModal(true);
        setWindowTitle(u"Bulk menu creation"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_screen = new MenuImportScreen(container, std::move(menus), this);
        column->addWidget(m_screen);
        connect(m_screen, &MenuImportScreen::finished, this,
                [this](bool imported) { done(imported ? QDialog::Accepted : QDialog::Rejected); });
    }

    void reject() override
    {
        if (!m_screen->controller().isBusy())
            QDialog::reject();
    }

private:
    MenuImportScreen *m_screen = nullptr;
};

QPushButton *menuImportOutlined(LineIcon icon, const QString &text, const QString &name,
                                QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *button =
        makeButton(ButtonKind::outlined, lineIcon(icon, colors.primary, colors.onSurfaceVariant),
                   text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

MenuImportScreen::MenuImportScreen(ProviderContainer &container, QList<RestaurantMenuModel> menus,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"menuImportScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QPointer<MenuImportScreen> self(this);

    MenuImportUi ui;
    ui.confirmPhoto = [self]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await confirm(
            self, u"Send menu photo for extraction?"_s,
            u"The photo will be sent to OpenAI for processing. Do not upload sensitive "
            u"information. Review all extracted prices before saving."_s,
            u"Continue"_s, u"Cancel"_s);
    };
    ui.pickFile = [self](QStringList extensions) -> QCoro::Task<std::optional<MenuImportFile>> {
        if (!self)
            co_return std::nullopt;
        auto picking = filePicker().pickFile(self, u"Choose a file"_s, extensions);
        const std::optional<PickedFile> picked = co_await std::move(picking);
        if (!picked)
            co_return std::nullopt;
        co_return MenuImportFile{picked->path, picked->name, picked->size};
    };
    ui.confirmCreate = [self](int count) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await confirm(self, u"Create menu items?"_s,
                                   u"Create %1 items? Existing items are not updated or checked "
                                   u"for duplicates."_s.arg(count),
                                   u"Create"_s, u"Cancel"_s);
    };
    ui.saveCsv = [self](QByteArray bytes,
                        QString suggested) -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        auto saving = saveBytesToChosenFile(self, std::move(bytes), std::move(suggested), u"csv"_s);
        co_return co_await std::move(saving);
    };
    ui.notice = [self](QString text) {
        if (self)
            SnackBar::show(self, text);
    };
    ui.imported = [self] {
        if (self)
            Q_EMIT self->finished(true);
    };
    m_controller =
        std::make_unique<MenuImportController>(container, std::move(menus), std::move(ui));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}});
    m_back = bar->addButton({.objectName = u"menuImportBack"_s,
                             .icon = LineIcon::arrowBack,
                             .toolTip = u"Back"_s,
                             .mutedWhenDisabled = true});
    bar->addTitle(u"Bulk menu creation"_s);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"menuImportScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QLabel *intro = plainLabel(u"Review every item and price. Sizes are imported as separate "
                               u"items. Kitchen preparation defaults to on."_s,
                               page);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto *menuCaption = styledPlainLabel(u"Target menu"_s, u"labelLarge"_s, page);
    column->addWidget(menuCaption);
    m_menuField = new QComboBox(page);
    m_menuField->setObjectName(u"menuImportTargetMenu"_s);
    m_menuField->setAccessibleName(u"Target menu"_s);
    m_menuField->setPlaceholderText(u"Target menu"_s);
    for (const RestaurantMenuModel &menu : m_controller->menus())
        m_menuField->addItem(menu.name(), menu.id());
    column->addWidget(m_menuField);
    m_noMenus = plainLabel(u"Create a menu before importing items."_s, page);
    m_noMenus->setObjectName(u"menuImportNoMenus"_s);
    m_noMenus->setVisible(m_controller->menus().isEmpty());
    column->addWidget(m_noMenus);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_photo = menuImportOutlined(LineIcon::photoLibrary, u"Import photo with AI"_s,
                                 u"menuImportPhoto"_s, page);
    m_csv = menuImportOutlined(LineIcon::uploadFile, u"Import CSV"_s, u"menuImportCsv"_s, page);
    m_template = menuImportOutlined(LineIcon::download, u"Download CSV template"_s,
                                    u"menuImportTemplate"_s, page);
    m_export = menuImportOutlined(LineIcon::longReceipt, u"Export selected menu"_s,
                                  u"menuImportExport"_s, page);
    m_addRow = menuImportOutlined(LineIcon::plus, u"Add row"_s, u"menuImportAddRow"_s, page);
    for (QPushButton *button : {m_photo, m_csv, m_template, m_export, m_addRow})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);

    QLabel *hint = plainLabel(
        u"CSV: category,name,price,requires_kitchen (optional yes/no). Export includes category "
        u"assignments, names, base prices and kitchen settings only; it is not a full backup. "
        u"Items in multiple categories appear once per category. Re-import creates new active "
        u"items."_s,
        page);
    hint->setWordWrap(true);
    hint->setProperty("muted", true);
    column->addWidget(hint);

    m_error = plainLabel(QString(), page);
    m_error->setObjectName(u"menuImportError"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    column->addWidget(m_error);

    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(8);
    column->addLayout(m_rowsColumn);

    m_save = makeButton(ButtonKind::filled, u"Review and create"_s, page);
    m_save->setObjectName(u"menuImportSave"_s);
    m_save->setMinimumHeight(44);
    column->addWidget(m_save);
    column->addStretch(1);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    MenuImportController *controller = m_controller.get();
    connect(m_back, &QToolButton::clicked, this, &MenuImportScreen::leave);
    connect(m_menuField, &QComboBox::activated, this, [this](int index) {
        m_controller->chooseMenu(
            index < 0 ? std::nullopt
                      : std::optional<QString>(m_menuField->itemData(index).toString()));
    });
    connect(m_photo, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->upload(true), u"[MenuImport] photo"_s);
    });
    connect(m_csv, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->upload(false), u"[MenuImport] csv"_s);
    });
    connect(m_template, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->downloadCsv(true), u"[MenuImport] template"_s);
    });
    connect(m_export, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->downloadCsv(false), u"[MenuImport] export"_s);
    });
    connect(m_addRow, &QPushButton::clicked, this, [controller] { controller->addRow(); });
    connect(m_save, &QPushButton::clicked, this, [controller] {
        controller->tasks().start(controller->save(), u"[MenuImport] import"_s);
    });

    m_controller->onChanged = [this] { showState(); };
    showState();
}

MenuImportScreen::~MenuImportScreen()
{
    m_controller->onChanged = {};
}

void MenuImportScreen::leave()
{
    if (m_controller->isBusy())
        return;
    Q_EMIT finished(false);
}

MenuImportScreen::RowCard MenuImportScreen::makeCard(qsizetype index)
{
    RowCard card;
    card.card = new QFrame(this);
    card.card->setObjectName(u"menuImportRow%1"_s.arg(index + 1));
    card.card->setProperty("card", true);
    auto *row = new QHBoxLayout(card.card);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    auto field = [&](const QString &label, int stretch) {
        auto *edit = new QLineEdit(card.card);
        edit->setPlaceholderText(label);
        edit->setAccessibleName(label);
        row->addWidget(edit, stretch);
        return edit;
    };
    card.category = field(u"Category"_s, 2);
    card.category->setMaxLength(kMenuImportFieldLimit);
    card.name = field(u"Item name"_s, 3);
    card.name->setMaxLength(kMenuImportFieldLimit);
    card.price = field(u"Price"_s, 1);
    card.price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    card.kitchen = new QCheckBox(u"Requires kitchen preparation"_s, card.card);
    row->addWidget(card.kitchen);
    const ColorScheme &colors = appliedTheme().colors();
    card.remove =
        makeButton(ButtonKind::text, lineIcon(LineIcon::bin, colors.error), u"Remove"_s, card.card);
    row->addWidget(card.remove);

    // The card's place is read when it is used: rows above it may have gone.
    QWidget *frame = card.card;
    auto place = [this, frame]() -> qsizetype {
        for (qsizetype i = 0; i < m_cards.size(); ++i) {
            if (m_cards[i].card == frame)
                return i;
        }
        return -1;
    };
    connect(card.category, &QLineEdit::textEdited, this,
            [this, place](const QString &text) { m_controller->setCategory(place(), text); });
    connect(card.name, &QLineEdit::textEdited, this,
            [this, place](const QString &text) { m_controller->setName(place(), text); });
    connect(card.price, &QLineEdit::textEdited, this,
            [this, place](const QString &text) { m_controller->setPrice(place(), text); });
    connect(card.kitchen, &QCheckBox::clicked, this,
            [this, place](bool on) { m_controller->setRequiresKitchen(place(), on); });
    connect(card.remove, &QPushButton::clicked, this,
            [this, place] { m_controller->removeRow(place()); });
    return card;
}

void MenuImportScreen::showRows()
{
    const QList<MenuImportRow> &rows = m_controller->rows();
    while (m_cards.size() > rows.size()) {
        RowCard gone = m_cards.takeLast();
        delete gone.card;
    }
    while (m_cards.size() < rows.size()) {
        RowCard card = makeCard(m_cards.size());
        m_rowsColumn->addWidget(card.card);
        card.card->show();
        m_cards.append(card);
    }
    const bool locked = m_controller->isLocked();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowCard &card = m_cards[i];
        const MenuImportRow &row = rows[i];
        // Only what differs is written back, so typing keeps its cursor.
        if (card.category->text() != row.category)
            card.category->setText(row.category);
        if (card.name->text() != row.name)
            card.name->setText(row.name);
        if (card.price->text() != row.price)
            card.price->setText(row.price);
        if (card.kitchen->isChecked() != row.requiresKitchen)
            card.kitchen->setChecked(row.requiresKitchen);
        for (QWidget *input : std::initializer_list<QWidget *>{card.category, card.name, card.price,
                                                               card.kitchen, card.remove})
            input->setEnabled(!locked);
    }
}

void MenuImportScreen::showState()
{
    const MenuImportController &state = *m_controller;
    const bool locked = state.isLocked();
    m_menuField->setEnabled(!locked);
    const int chosen = state.chosenMenu() ? m_menuField->findData(*state.chosenMenu()) : -1;
    if (m_menuField->currentIndex() != chosen)
        m_menuField->setCurrentIndex(chosen);
    for (QPushButton *button : {m_photo, m_csv, m_template, m_addRow})
        button->setEnabled(!locked);
    m_export->setEnabled(!locked && state.chosenMenu().has_value());
    m_error->setText(state.error().value_or(QString()));
    m_error->setVisible(state.error().has_value());
    m_save->setText(state.saveLabel());
    m_save->setEnabled(!state.isBusy());
    m_back->setEnabled(!state.isBusy());
    showRows();
}

QCoro::Task<bool> showMenuImportScreen(QWidget *parent, ProviderContainer &container,
                                       QList<RestaurantMenuModel> menus)
{
    if (!parent)
        co_return false;
    QWidget *window = parent->window();
    QPointer<MenuImportPageDialog> page =
        new MenuImportPageDialog(window, container, std::move(menus));
    page->setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    const int result = co_await showModal(page.data());
    if (page)
        page->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_menu_import_screen.cpp"
