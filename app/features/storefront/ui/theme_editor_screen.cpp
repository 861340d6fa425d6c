#include "features/storefront/ui/theme_editor_screen.h"

#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/ui/menu_editor.h"
#include "features/storefront/ui/navigation_item_dialog.h"
#include "features/storefront/ui/section_editor_form.h"
#include "features/storefront/ui/storefront_approval.h"
#include "features/storefront/ui/theme_preview_slot.h"
#include "features/storefront/ui/theme_settings_form.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/file_picker.h"
#include "ui_common/flow_layout.h"
#include "ui_common/full_page_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/support_chat_launcher.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

ThemeEditorScreen::ScreenMaker &themeEditorScreenMakerSlot()
{
    static ThemeEditorScreen::ScreenMaker maker;
    return maker;
}

const QString kThemeEditorSocialScreen = u"SocialMediaSettingsScreen"_s;

// The form learns the stored path only when the upload gave one.
QCoro::Task<> themeEditorUploadInto(ThemeEditorController *controller,
                                    std::function<void(QString)> stored)
{
    const std::optional<QString> path = co_await controller->pickAndUploadImage();
    if (path)
        stored(*path);
}

QToolButton *themeEditorToolButton(LineIcon icon, const QString &tip, const QString &name,
                                   QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(
        lineIcon(icon, appliedTheme().colors().onSurface, appliedTheme().colors().outline));
    button->setToolTip(tip);
    return button;
}

QLabel *themeEditorMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    return label;
}

// A pinned card of the global areas: icon, title over subtitle, chevron.
QWidget *themeEditorPinnedTile(LineIcon icon, const QString &title, const QString &subtitle,
                               bool selected, const QString &name, std::function<void()> onTap,
                               QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new TapFrame(std::move(onTap), parent);
    tile->setObjectName(name);
    tile->setProperty("selected", selected);
    tile->setStyleSheet(u"#%1 { border: 1px solid %2; border-radius: 10px;%3 }"_s.arg(
        name, colors.outlineVariant.name(),
        selected ? u" background: "_s + colors.secondaryContainer.name() + u';' : QString()));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 8, 8, 8);
    auto *mark = new QLabel(tile);
    mark->setPixmap(lineIconPixmap(icon, colors.primary, 20, tile->devicePixelRatioF()));
    row->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(styledPlainLabel(title, u"titleSmall"_s, tile));
    texts->addWidget(themeEditorMuted(subtitle, tile));
    row->addLayout(texts, 1);
    auto *chevron = new QLabel(tile);
    chevron->setPixmap(lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 18,
                                      tile->devicePixelRatioF()));
    row->addWidget(chevron);
    return tile;
}

// What each row of the section list carries.
enum ThemeSectionRole {
    kThemeSectionIdRole = Qt::UserRole + 1,
    kThemeSectionTypeRole,
    kThemeSectionVisibleRole,
    kThemeSectionSelectedRole,
};

constexpr int kThemeSectionRowHeight = 50;

// The eye button's place in a row.
QRect themeSectionEyeRect(const QRect &row)
{
    return QRect(row.right() - 36, row.top() + (row.height() - 28) / 2, 28, 28);
}

// Paints each section as a card (drag handle, name over type, the eye button): one list of
// 300 sections is drawn, not built from 300 sets of widgets.
class ThemeSectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<void(QString id)> onTap;
    std::function<void(QString id, bool visible)> onVisibility;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), kThemeSectionRowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const ColorScheme &colors = appliedTheme().colors();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(1.5, 2.5, -1.5, -2.5);
        painter->setPen(QPen(colors.outlineVariant, 1));
        painter->setBrush(index.data(kThemeSectionSelectedRole).toBool() ? colors.secondaryContainer
                                                                         : colors.surface);
        painter->drawRoundedRect(card, 10, 10);
        paintLineIcon(*painter, QRectF(card.left() + 8, card.center().y() - 9, 18, 18),
                      LineIcon::unfoldMore, colors.onSurfaceVariant);
        const QRect eye = themeSectionEyeRect(option.rect);
        const QRect text(qRound(card.left()) + 34, option.rect.top() + 6,
                         eye.left() - qRound(card.left()) - 40, option.rect.height() - 12);
        QFont title = option.font;
        title.setBold(true);
        painter->setFont(title);
        painter->setPen(colors.onSurface);
        const QString name = index.data(Qt::DisplayRole).toString();
        painter->drawText(text.adjusted(0, 0, 0, -text.height() / 2),
                          Qt::AlignLeft | Qt::AlignBottom,
                          QFontMetrics(title).elidedText(name, Qt::ElideRight, text.width()));
        QFont small = option.font;
        small.setPixelSize(qMax(9, QFontInfo(option.font).pixelSize() - 2));
        painter->setFont(small);
        painter->setPen(colors.onSurfaceVariant);
        painter->drawText(
            text.adjusted(0, text.height() / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(small).elidedText(index.data(kThemeSectionTypeRole).toString(),
                                           Qt::ElideRight, text.width()));
        paintLineIcon(*painter, QRectF(eye).adjusted(5, 5, -5, -5),
                      index.data(kThemeSectionVisibleRole).toBool() ? LineIcon::eye
                                                                    : LineIcon::eyeOff,
                      colors.onSurface);
        painter->restore();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        const QString id = index.data(kThemeSectionIdRole).toString();
        if (themeSectionEyeRect(option.rect).contains(mouse->position().toPoint())) {
            if (onVisibility)
                onVisibility(id, !index.data(kThemeSectionVisibleRole).toBool());
        } else if (onTap) {
            onTap(id);
        }
        return true;
    }

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() == QEvent::ToolTip &&
            themeSectionEyeRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString(), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// The section list: drags report Qt's indices (the target counted before the row leaves).
class ThemeSectionList : public QListWidget {
public:
    explicit ThemeSectionList(QWidget *parent)
        : QListWidget(parent)
        , m_delegate(new ThemeSectionDelegate(this))
    {
        setObjectName(u"themeSectionList"_s);
        setItemDelegate(m_delegate);
        setDragDropMode(QAbstractItemView::InternalMove);
        setDefaultDropAction(Qt::MoveAction);
        // A drag takes the selected row; the cards do not show the selection.
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        setUniformItemSizes(true);
        setStyleSheet(u"QListWidget { background: transparent; }"_s);
    }

    ThemeSectionDelegate *delegate() const { return m_delegate; }

    // Grows with its rows: the panel scrolls, the list does not.
    void fitRows() { setFixedHeight(2 * frameWidth() + count() * kThemeSectionRowHeight); }

private:
    ThemeSectionDelegate *m_delegate;
};

// Asks for the new font's family name.
class ThemeFontDetailsDialog : public QDialog {
public:
    explicit ThemeFontDetailsDialog(QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(u"themeFontDetailsDialog"_s);
        setWindowTitle(u"Add custom font"_s);
        auto *column = new QVBoxLayout(this);
        column->addWidget(styledPlainLabel(u"Add custom font"_s, u"titleLarge"_s, this));
        column->addWidget(styledPlainLabel(u"Family name"_s, u"labelLarge"_s, this));
        m_family = new QLineEdit(this);
        m_family->setObjectName(u"themeFontFamily"_s);
        m_family->setPlaceholderText(u"Family name"_s);
        column->addWidget(m_family);
        column->addWidget(themeEditorMuted(
            u"The uploaded file will be registered as regular 400 weight."_s, this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
        cancel->setObjectName(u"themeFontCancel"_s);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel);
        m_upload = makeButton(ButtonKind::filled, u"Upload"_s, this);
        m_upload->setObjectName(u"themeFontUpload"_s);
        m_upload->setEnabled(false);
        connect(m_family, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_upload->setEnabled(!text.trimmed().isEmpty()); });
        connect(m_upload, &QPushButton::clicked, this, &QDialog::accept);
        buttons->addWidget(m_upload);
        column->addLayout(buttons);
    }

    Json details() const
    {
        return Json{{"family", m_family->text().trimmed().toStdString()},
                    {"weight", "400"},
                    {"style", "normal"}};
    }

private:
    QLineEdit *m_family = nullptr;
    QPushButton *m_upload = nullptr;
};

QCoro::Task<std::optional<Json>> themeEditorAskFontDetails(QPointer<QWidget> over)
{
    if (!over)
        co_return std::nullopt;
    QPointer<ThemeFontDetailsDialog> dialog = new ThemeFontDetailsDialog(over);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken as it closes: the dialog may be gone by the time the wait resumes.
    auto details = std::make_shared<std::optional<Json>>();
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [details, held = dialog.data()] { *details = held->details(); });
    auto showing = showModal(dialog);
    co_await std::move(showing);
    co_return *details;
}

QCoro::Task<std::optional<Json>> themeEditorPickType(QPointer<QWidget> over, QList<Json> types)
{
    if (!over)
        co_return std::nullopt;
    QPointer<BottomSheet> sheet = new BottomSheet(over);
    sheet->setObjectName(u"themeSectionTypePicker"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->addWidget(styledPlainLabel(u"Add section"_s, u"titleLarge"_s, content));
    auto chosen = std::make_shared<std::optional<Json>>();
    const ColorScheme &colors = appliedTheme().colors();
    for (const Json &type : types) {
        const QString name = themeEditorText(type, "name");
        auto *row = new TapFrame(
            [chosen, type, sheet] {
                *chosen = type;
                if (sheet)
                    sheet->accept();
            },
            content);
        row->setObjectName(u"themeSectionTypeRow"_s);
        row->setProperty("sectionType", themeEditorText(type, "type"));
        auto *line = new QHBoxLayout(row);
        auto *mark = new QLabel(row);
        mark->setPixmap(
            lineIconPixmap(LineIcon::addCircle, colors.primary, 22, row->devicePixelRatioF()));
        line->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->addWidget(
            styledPlainLabel(name.isEmpty() ? u"Section"_s : name, u"titleSmall"_s, row));
        texts->addWidget(themeEditorMuted(themeEditorText(type, "description"), row));
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    sheet->setContent(content);
    auto showing = sheet->execAsync();
    co_await std::move(showing);
    co_return *chosen;
}

QCoro::Task<std::optional<ThemeEditorPickedFile>>
themeEditorPick(QPointer<QWidget> over, QString title, QStringList extensions)
{
    if (!over)
        co_return std::nullopt;
    auto picking = filePicker().pickFile(over, title, extensions);
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!picked)
        co_return std::nullopt;
    co_return ThemeEditorPickedFile{picked->path, picked->name, picked->size};
}

QCoro::Task<bool> themeEditorConfirm(QPointer<QWidget> over, QString title, QString text,
                                     QString yes, QString no)
{
    if (!over)
        co_return false;
    auto asking = confirm(over, title, text, yes, no, yes == u"Remove"_s);
    co_return co_await std::move(asking);
}

} // namespace

void ThemeEditorScreen::setScreenMaker(ScreenMaker maker)
{
    themeEditorScreenMakerSlot() = std::move(maker);
}

int ThemeEditorScreen::panelsFor(int width)
{
    if (width >= 1200)
        return 3;
    return width >= 900 ? 2 : 1;
}

ThemeEditorScreen::ThemeEditorScreen(ProviderContainer &container, QString themeId,
                                     std::optional<QString> storefrontUrl,
                                     std::function<void()> onBack,
                                     std::function<void()> onChangeTheme, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_themeId(std::move(themeId))
    , m_storefrontUrl(std::move(storefrontUrl))
    , m_onBack(std::move(onBack))
    , m_onChangeTheme(std::move(onChangeTheme))
{
    setObjectName(u"themeEditorScreen"_s);
    const QPointer<ThemeEditorScreen> self(this);
    ThemeEditorUi ui;
    ui.changed = [self] {
        if (self)
            self->render();
    };
    ui.notice = [self](QString text) {
        if (self)
            SnackBar::show(self, text);
    };
    ui.failureNotice = [self](QString text) {
        if (!self)
            return;
        SnackBarOptions options;
        options.tone = SnackBarTone::error;
        SnackBar::show(self, text, options);
    };
    ui.stepUp = storefrontApprovalPrompter([self] { return static_cast<QWidget *>(self.data()); },
                                           container);
    ui.confirm = [self](QString title, QString text, QString yes, QString no) {
        return themeEditorConfirm(QPointer<QWidget>(self.data()), title, text, yes, no);
    };
    ui.pickSectionType = [self](QList<Json> types) {
        return themeEditorPickType(QPointer<QWidget>(self.data()), std::move(types));
    };
    ui.pickImage = [self] {
        return themeEditorPick(QPointer<QWidget>(self.data()), u"Choose an image"_s,
                               {u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"webp"_s});
    };
    ui.pickFont = [self] {
        return themeEditorPick(QPointer<QWidget>(self.data()), u"Choose a font file"_s,
                               {u"woff"_s, u"woff2"_s, u"ttf"_s, u"otf"_s});
    };
    ui.fontDetails = [self] { return themeEditorAskFontDetails(QPointer<QWidget>(self.data())); };
    ui.refreshPreview = [self] {
        if (self && self->m_preview)
            self->m_preview->refresh();
    };
    m_controller = std::make_unique<ThemeEditorController>(container, m_themeId, ui);

    ThemePreviewHost host;
    host.container = &container;
    host.themeId = m_themeId;
    host.storefrontUrl = m_storefrontUrl.value_or(QString());
    ThemeEditorController *controller = m_controller.get();
    host.selectedPage = [controller] { return controller->state().selectedPage; };
    host.access = &m_controller->access();
    host.showError = [self](QString text) {
        // The preview's failures show in the banner only.
        if (self)
            self->m_controller->showError(text);
    };
    m_preview = makeThemePreview(std::move(host));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The support tab floats over the whole editor at its right edge.
    m_launcher = new SupportChatLauncher(container, this);
    m_launcher->attachTo(this);
    render();
    QTimer::singleShot(0, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[ThemeEditor] load"_s);
    });
}

ThemeEditorScreen::~ThemeEditorScreen()
{
    m_controller->tasks().end();
}

void ThemeEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (panelsFor(width()) != m_shownPanels || (width() >= 700) != m_wideHeader)
        render();
}

void ThemeEditorScreen::leaveEditor(const std::function<void()> &callback)
{
    m_controller->tasks().start(m_controller->leave(callback), u"[ThemeEditor] leave"_s);
}

void ThemeEditorScreen::render()
{
    if (m_rendering)
        return;
    m_rendering = true;
    const ThemeEditorState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    // The preview column outlives the layouts it is shown in.
    if (m_previewPane) {
        m_previewPane->hide();
        m_previewPane->setParent(this);
    }
    // So do the open settings group's form and the chosen section's form, with their copies.
    if (m_settingsForm) {
        m_settingsForm->hide();
        m_settingsForm->setParent(this);
    }
    if (m_sectionForm) {
        m_sectionForm->hide();
        m_sectionForm->setParent(this);
    }
    if (m_menuEditor) {
        m_menuEditor->hide();
        m_menuEditor->setParent(this);
    }
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_shownPanels = panelsFor(width());
    m_wideHeader = width() >= 700;
    auto *page = new QWidget(this);
    m_content = page;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (state.loading) {
        auto *spinner = new QProgressBar(page);
        spinner->setObjectName(u"themeEditorLoading"_s);
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setFixedSize(160, 4);
        column->addStretch(1);
        column->addWidget(spinner, 0, Qt::AlignCenter);
        column->addStretch(1);
    } else if (state.error && state.theme.empty()) {
        column->addStretch(1);
        QLabel *message = styledPlainLabel(*state.error, u"bodyMedium"_s, page);
        message->setObjectName(u"themeEditorErrorText"_s);
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        column->addWidget(message);
        QPushButton *retry = makeButton(
            ButtonKind::filled, lineIcon(LineIcon::refresh, colors.onPrimary), u"Retry"_s, page);
        retry->setObjectName(u"themeEditorRetry"_s);
        connect(retry, &QPushButton::clicked, this, [this] {
            m_controller->tasks().start(m_controller->load(), u"[ThemeEditor] retry"_s);
        });
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    } else {
        column->addWidget(header(page));
        column->addWidget(divider(page));
        if (state.error) {
            auto *banner = new QFrame(page);
            banner->setObjectName(u"themeEditorBanner"_s);
            QColor tint = colors.error;
            tint.setAlpha(28);
            banner->setStyleSheet(
                u"#themeEditorBanner { background: %1; }"_s.arg(tint.name(QColor::HexArgb)));
            auto *row = new QHBoxLayout(banner);
            row->setContentsMargins(16, 6, 8, 6);
            auto *mark = new QLabel(banner);
            mark->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 20, devicePixelRatioF()));
            row->addWidget(mark);
            QLabel *text = styledPlainLabel(*state.error, u"bodyMedium"_s, banner);
            text->setObjectName(u"themeEditorBannerText"_s);
            text->setWordWrap(true);
            row->addWidget(text, 1);
            QToolButton *close = themeEditorToolButton(LineIcon::close, u"Dismiss error"_s,
                                                       u"themeEditorDismissError"_s, banner);
            connect(close, &QToolButton::clicked, this, [this] { m_controller->dismissError(); });
            row->addWidget(close);
            column->addWidget(banner);
        }
        if (state.busy()) {
            auto *bar = new QProgressBar(page);
            bar->setObjectName(u"themeEditorBusy"_s);
            bar->setRange(0, 0);
            bar->setTextVisible(false);
            bar->setFixedHeight(2);
            column->addWidget(bar);
        }
        auto *body = new QHBoxLayout;
        body->setSpacing(0);
        if (m_shownPanels == 1) {
            const bool editing = state.selectedSectionId || !state.selectedPanel.isEmpty();
            body->addWidget(editing ? editorPanel(page, true) : navigationPanel(page, true), 1);
        } else {
            QWidget *navigation = navigationPanel(page, false);
            navigation->setFixedWidth(310);
            body->addWidget(navigation);
            body->addWidget(divider(page, Qt::Vertical));
            if (m_shownPanels == 3) {
                if (!m_previewPane)
                    m_previewPane = m_preview->pane();
                m_previewPane->setParent(page);
                body->addWidget(m_previewPane, 1);
                m_previewPane->show();
                body->addWidget(divider(page, Qt::Vertical));
                QWidget *editor = editorPanel(page, false);
                editor->setFixedWidth(430);
                body->addWidget(editor);
            } else {
                body->addWidget(editorPanel(page, false), 1);
            }
        }
        column->addLayout(body, 1);
    }
    layout()->addWidget(page);
    // A form no panel took belongs to a group or section no longer chosen.
    if (m_settingsForm && m_settingsForm->parent() == this)
        delete m_settingsForm.data();
    if (m_sectionForm && m_sectionForm->parent() == this)
        delete m_sectionForm.data();
    if (m_menuEditor && m_menuEditor->parent() == this)
        delete m_menuEditor.data();
    if (m_launcher)
        m_launcher->raise();
    m_rendering = false;
}

QWidget *ThemeEditorScreen::header(QWidget *parent)
{
    const ThemeEditorState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QWidget(parent);
    box->setObjectName(u"themeEditorHeader"_s);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    auto *first = new QHBoxLayout;
    QToolButton *back =
        themeEditorToolButton(LineIcon::arrowBack, u"Back to themes"_s, u"themeEditorBack"_s, box);
    back->setEnabled(!state.busy());
    connect(back, &QToolButton::clicked, this, [this] { leaveEditor(m_onBack); });
    first->addWidget(back);
    auto *mark = new QLabel(box);
    mark->setPixmap(lineIconPixmap(LineIcon::palette, colors.primary, 22, devicePixelRatioF()));
    first->addWidget(mark);
    const QString name = themeEditorText(state.theme, "name");
    QLabel *title =
        styledPlainLabel(name.isEmpty() ? u"Theme editor"_s : name, u"titleMedium"_s, box);
    title->setObjectName(u"themeEditorTitle"_s);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(title, 1);
    QToolButton *refresh =
        themeEditorToolButton(LineIcon::refresh, u"Refresh editor"_s, u"themeEditorRefresh"_s, box);
    refresh->setEnabled(!state.busy());
    connect(refresh, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[ThemeEditor] refresh"_s);
    });
    first->addWidget(refresh);
    QPushButton *change = makeButton(
        ButtonKind::outlined, lineIcon(LineIcon::palette, colors.primary), u"Change theme"_s, box);
    change->setObjectName(u"themeEditorChangeTheme"_s);
    change->setEnabled(!state.busy());
    connect(change, &QPushButton::clicked, this, [this] { leaveEditor(m_onChangeTheme); });
    first->addWidget(change);

    auto *pages = new QComboBox(box);
    pages->setObjectName(u"themeEditorPage"_s);
    pages->setAccessibleName(u"Editing"_s);
    pages->setToolTip(u"Editing"_s);
    for (const ThemeEditorPageOption &option : m_controller->pageOptions()) {
        pages->addItem(option.label, option.type);
        if (option.type == state.selectedPage)
            pages->setCurrentIndex(pages->count() - 1);
    }
    connect(pages, &QComboBox::activated, this, [this, pages](int index) {
        const QString page = pages->itemData(index).toString();
        if (page != m_controller->state().selectedPage)
            m_controller->selectPage(page);
    });
    QLabel *editing = styledPlainLabel(u"Editing"_s, u"labelMedium"_s, box);
    const bool browser = m_preview->opensInBrowser();
    if (m_wideHeader) {
        first->addWidget(editing);
        pages->setFixedWidth(190);
        first->addWidget(pages);
        if (browser) {
            QPushButton *preview = makeButton(
                ButtonKind::outlined, lineIcon(LineIcon::eye, colors.primary), u"Preview"_s, box);
            preview->setObjectName(u"themeEditorPreview"_s);
            connect(preview, &QPushButton::clicked, this, [this] { m_preview->openInBrowser(); });
            first->addWidget(preview);
        }
        column->addLayout(first);
    } else {
        column->addLayout(first);
        auto *second = new QHBoxLayout;
        second->addWidget(editing);
        second->addWidget(pages, 1);
        if (browser) {
            QToolButton *preview = themeEditorToolButton(LineIcon::eye, u"Preview theme"_s,
                                                         u"themeEditorPreview"_s, box);
            connect(preview, &QToolButton::clicked, this, [this] { m_preview->openInBrowser(); });
            second->addWidget(preview);
        }
        column->addLayout(second);
    }
    return box;
}

QWidget *ThemeEditorScreen::navigationPanel(QWidget *parent, bool compact)
{
    const ThemeEditorState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"themeNavigationPanel"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *panel = new QWidget(scroll);
    auto *column = new QVBoxLayout(panel);
    // Two 137-wide group buttons and their gap fit beside the scroll bar.
    column->setContentsMargins(8, 12, 4, 16);
    column->setSpacing(8);
    column->addWidget(styledPlainLabel(u"Theme settings"_s, u"labelLarge"_s, panel));
    static const LineIcon groupIcons[] = {
        LineIcon::tune, LineIcon::dashboard,   LineIcon::shoppingBag, LineIcon::palette,
        LineIcon::edit, LineIcon::collections, LineIcon::globe};
    auto *groupBox = new QWidget(panel);
    // Narrow side padding: "Cart drawer", "Typography" and "Social links" fit in full.
    groupBox->setStyleSheet(
        u"QPushButton#themeSettingGroup { padding-left: 8px; padding-right: 8px; }"_s);
    auto *flow = new FlowLayout(groupBox, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    for (const ThemeEditorSettingGroup &group : themeEditorSettingGroups()) {
        QPushButton *button =
            makeButton(ButtonKind::outlined, lineIcon(groupIcons[index++], colors.primary),
                       group.label, groupBox);
        button->setObjectName(u"themeSettingGroup"_s);
        button->setProperty("groupKey", group.key);
        button->setIconSize(QSize(18, 18));
        if (compact)
            button->setMinimumWidth(260);
        else
            button->setFixedWidth(137);
        const QString key = group.key;
        connect(button, &QPushButton::clicked, this,
                [this, key] { m_controller->selectPanel(key); });
        flow->addWidget(button);
    }
    column->addWidget(groupBox);
    column->addWidget(styledPlainLabel(u"Global areas"_s, u"labelLarge"_s, panel));
    column->addWidget(themeEditorPinnedTile(
        LineIcon::moreHorizontal, u"Navigation"_s, u"Menu links and mega menus"_s,
        state.selectedPanel == u"navigation"_s, u"themeNavigationTile"_s,
        [this] { m_controller->selectPanel(u"navigation"_s); }, panel));
    const std::optional<Json> selected = m_controller->selectedSection();
    column->addWidget(themeEditorPinnedTile(
        LineIcon::dashboard, u"Footer"_s, u"Footer content and link columns"_s,
        selected && themeEditorText(*selected, "type") == u"footer"_s, u"themeFooterTile"_s,
        [this] {
            m_controller->tasks().start(m_controller->selectFooter(), u"[ThemeEditor] footer"_s);
        },
        panel));
    auto *sectionsRow = new QHBoxLayout;
    sectionsRow->addWidget(styledPlainLabel(u"Sections"_s, u"titleSmall"_s, panel), 1);
    QPushButton *add =
        makeButton(ButtonKind::elevated, lineIcon(LineIcon::plus, colors.primary), u"Add"_s, panel);
    add->setObjectName(u"themeAddSection"_s);
    add->setEnabled(!state.busy());
    connect(add, &QPushButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->addSection(), u"[ThemeEditor] add"_s);
    });
    sectionsRow->addWidget(add);
    column->addLayout(sectionsRow);
    column->addWidget(sectionList(panel));
    column->addStretch(1);
    scroll->setWidget(panel);
    return scroll;
}

QWidget *ThemeEditorScreen::sectionList(QWidget *parent)
{
    const ThemeEditorState &state = m_controller->state();
    const QList<Json> sections = m_controller->pageSections();
    if (sections.isEmpty()) {
        auto *box = new QWidget(parent);
        box->setObjectName(u"themeSectionsEmpty"_s);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 4, 0, 0);
        column->addWidget(themeEditorMuted(u"No sections on this page yet."_s, box));
        if (themeEditorOffersDefaultLayout(state.selectedPage)) {
            const QString label =
                themeEditorPageLabel(m_controller->pageOptions(), state.selectedPage);
            QPushButton *seed = makeButton(
                ButtonKind::elevated, lineIcon(LineIcon::star, appliedTheme().colors().primary),
                u"Use default "_s + label + u" layout"_s, box);
            seed->setObjectName(u"themeSeedDefaults"_s);
            seed->setEnabled(!state.busy());
            connect(seed, &QPushButton::clicked, this, [this] {
                m_controller->tasks().start(m_controller->seedDefaultLayout(),
                                            u"[ThemeEditor] seed"_s);
            });
            column->addWidget(seed, 0, Qt::AlignLeft);
        }
        return box;
    }
    auto *list = new ThemeSectionList(parent);
    list->delegate()->onTap = [this](QString id) { m_controller->selectSection(id); };
    list->delegate()->onVisibility = [this](QString id, bool visible) {
        const std::optional<Json> section =
            themeEditorSectionById(m_controller->state().sections, id);
        if (section)
            m_controller->tasks().start(m_controller->setSectionVisibility(*section, visible),
                                        u"[ThemeEditor] visibility"_s);
    };
    for (const Json &section : sections) {
        const QString id = themeEditorText(section, "id");
        const QString name = themeEditorText(section, "name");
        const bool visible = themeEditorVisible(section);
        auto *item = new QListWidgetItem(name.isEmpty() ? u"Section"_s : name, list);
        item->setData(kThemeSectionIdRole, id);
        item->setData(kThemeSectionTypeRole, themeEditorText(section, "type"));
        item->setData(kThemeSectionVisibleRole, visible);
        item->setData(kThemeSectionSelectedRole, state.selectedSectionId == id);
        item->setData(Qt::ToolTipRole, visible ? u"Hide section"_s : u"Show section"_s);
    }
    list->fitRows();
    connect(list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                // After the drop has finished with the list's rows.
                QTimer::singleShot(0, this, [this, start, row] {
                    m_controller->tasks().start(m_controller->reorder(start, row),
                                                u"[ThemeEditor] reorder"_s);
                });
            });
    return list;
}

QWidget *ThemeEditorScreen::editorPanel(QWidget *parent, bool compact)
{
    const ThemeEditorState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    auto *panel = new QWidget(parent);
    panel->setObjectName(u"themeEditorPanel"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 12, 16, 16);
    if (compact) {
        QPushButton *sections = makeButton(
            ButtonKind::text, lineIcon(LineIcon::arrowBack, colors.primary), u"Sections"_s, panel);
        sections->setObjectName(u"themeEditorSections"_s);
        connect(sections, &QPushButton::clicked, this, [this] { m_controller->clearSelection(); });
        column->addWidget(sections, 0, Qt::AlignLeft);
    }
    const std::optional<Json> section = m_controller->selectedSection();
    QString title = u"Select a setting or section"_s;
    if (section) {
        const QString name = themeEditorText(*section, "name");
        title = name.isEmpty() ? u"Section"_s : name;
    } else if (state.selectedPanel == u"navigation"_s) {
        title = u"Navigation"_s;
    } else {
        for (const ThemeEditorSettingGroup &group : themeEditorSettingGroups()) {
            if (group.key == state.selectedPanel)
                title = group.label;
        }
    }
    QLabel *heading = styledPlainLabel(title, u"titleMedium"_s, panel);
    heading->setObjectName(u"themeEditorPanelTitle"_s);
    column->addWidget(heading);
    column->addWidget(divider(panel));
    const bool socialBuilt =
        themeEditorScreenMakerSlot() &&
        m_container.read(builtScreensProvider).contains(kThemeEditorSocialScreen);
    if (section && themeEditorText(*section, "type") == u"instagram-feed"_s && socialBuilt) {
        QPushButton *instagram =
            makeButton(ButtonKind::outlined, lineIcon(LineIcon::globe, colors.primary),
                       u"Connect or manage Instagram"_s, panel);
        instagram->setObjectName(u"themeEditorInstagram"_s);
        connect(instagram, &QPushButton::clicked, this, [this] { openSocialMedia(); });
        column->addWidget(instagram, 0, Qt::AlignLeft);
    }
    if (ThemeSettingsForm::isSettingsGroup(state.selectedPanel)) {
        column->addWidget(settingsForm(state.selectedPanel, panel), 1);
        return panel;
    }
    if (section) {
        column->addWidget(sectionForm(*section, panel), 1);
        return panel;
    }
    if (state.selectedPanel == u"navigation"_s) {
        column->addWidget(menuEditor(panel), 1);
        return panel;
    }
    column->addStretch(1);
    QLabel *intro = styledPlainLabel(u"Choose a theme setting or storefront section to edit."_s,
                                     u"bodyMedium"_s, panel);
    intro->setObjectName(u"themeEditorIntro"_s);
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addStretch(2);
    return panel;
}

QWidget *ThemeEditorScreen::settingsForm(const QString &group, QWidget *parent)
{
    const ThemeEditorState &state = m_controller->state();
    if (m_settingsForm && m_settingsForm->group() != group)
        delete m_settingsForm.data();
    if (!m_settingsForm) {
        ThemeSettingsFormHooks hooks;
        const QPointer<ThemeEditorScreen> self(this);
        hooks.save = [self](Json payload) {
            if (self)
                self->m_controller->tasks().start(self->m_controller->saveTheme(std::move(payload)),
                                                  u"[ThemeEditor] save theme"_s);
        };
        hooks.uploadFont = [self] {
            if (self)
                self->m_controller->tasks().start(self->m_controller->uploadFont(),
                                                  u"[ThemeEditor] upload font"_s);
        };
        m_settingsForm =
            new ThemeSettingsForm(group, state.theme, std::move(hooks), &m_container, this);
    }
    m_settingsForm->setBusy(state.busy());
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"themeSettingsScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_settingsForm);
    m_settingsForm->show();
    return scroll;
}

QWidget *ThemeEditorScreen::sectionForm(const Json &section, QWidget *parent)
{
    const ThemeEditorState &state = m_controller->state();
    const QString id = themeEditorText(section, "id");
    if (m_sectionForm && m_sectionForm->sectionId() != id)
        delete m_sectionForm.data();
    if (!m_sectionForm) {
        ThemeEditorSectionSchema schema =
            themeEditorSectionSchema(state.schema, themeEditorText(section, "type"));
        SectionEditorFormInput input;
        input.section = section;
        input.visibility = std::move(schema.visibility);
        input.fields = std::move(schema.fields);
        input.defaults = std::move(schema.defaults);
        input.collections = state.collections;
        input.products = state.products;
        input.clock = m_container.read(clockProvider);
        SectionEditorFormHooks hooks;
        const QPointer<ThemeEditorScreen> self(this);
        hooks.save = [self, section](Json payload) {
            if (self)
                self->m_controller->tasks().start(
                    self->m_controller->saveSection(section, std::move(payload)),
                    u"[ThemeEditor] save section"_s);
        };
        hooks.remove = [self, section] {
            if (self)
                self->m_controller->tasks().start(self->m_controller->deleteSection(section),
                                                  u"[ThemeEditor] remove section"_s);
        };
        hooks.uploadImage = [self](std::function<void(QString)> stored) {
            if (self)
                self->m_controller->tasks().start(
                    themeEditorUploadInto(self->m_controller.get(), std::move(stored)),
                    u"[ThemeEditor] section image"_s);
        };
        m_sectionForm = new SectionEditorForm(input, std::move(hooks), this);
    }
    m_sectionForm->setBusy(state.busy());
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"sectionFormScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(m_sectionForm);
    m_sectionForm->show();
    return scroll;
}

QWidget *ThemeEditorScreen::menuEditor(QWidget *parent)
{
    const ThemeEditorState &state = m_controller->state();
    if (!m_menuEditor) {
        const QPointer<ThemeEditorScreen> self(this);
        MenuEditorHooks hooks;
        hooks.onSave = [self](QList<Json> items) {
            if (self)
                self->m_controller->tasks().start(self->m_controller->saveMenu(std::move(items)),
                                                  u"[ThemeEditor] save menu"_s);
        };
        hooks.onChanged = [self](QList<Json> items) {
            if (self)
                self->m_controller->setMenuItems(std::move(items));
        };
        ThemeEditorController *controller = m_controller.get();
        hooks.openItem = navigationItemOpener(
            [controller](QString type, QString search, int page) {
                return controller->loadMenuDestinations(std::move(type), std::move(search), page);
            },
            m_container.read(clockProvider));
        m_menuEditor = new MenuEditor(state.menuItems, state.busy(), std::move(hooks),
                                      state.menuChanged, this);
    }
    m_menuEditor->showState(state.menuItems, state.busy(), state.menuChanged);
    m_menuEditor->setParent(parent);
    m_menuEditor->show();
    return m_menuEditor;
}

void ThemeEditorScreen::openSocialMedia()
{
    const ScreenMaker &maker = themeEditorScreenMakerSlot();
    QWidget *screen = maker ? maker(kThemeEditorSocialScreen) : nullptr;
    if (!screen)
        return;
    QDialog *dialog = showFullPage(this, screen, u"Social Media"_s);
    if (!dialog)
        return;
    dialog->setObjectName(u"themeEditorSocialDialog"_s);
    const QPointer<ThemeEditorScreen> self(this);
    connect(dialog, &QDialog::finished, this, [self] {
        if (self && self->m_preview)
            self->m_preview->refresh();
    });
}

} // namespace kelvra

#include "moc_theme_editor_screen.cpp"
