#include "features/storefront/ui/storefront_pages_screen.h"

#include "features/storefront/state/storefront_pages_controller.h"
#include "features/storefront/ui/storefront_approval.h"
#include "features/storefront/ui/storefront_page_editor.h"
#include "features/storefront/ui/storefront_tool_parts.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/column_grid_layout.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// "Published" for a published page, "Draft" for every other status, scheduled included.
QLabel *storefrontPageStatusChip(bool published, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QLabel *chip =
        styledPlainLabel(published ? u"Published"_s : u"Draft"_s, u"labelMedium"_s, parent);
    chip->setObjectName(u"pageStatus"_s);
    const QColor tint = published ? colors.primary : colors.onSurfaceVariant;
    chip->setStyleSheet(u"color: %1; background: rgba(%2, %3, %4, 31); border-radius: 10px; "
                        u"padding: 2px 10px;"_s.arg(tint.name())
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue()));
    return chip;
}

} // namespace

StorefrontPagesScreen::StorefrontPagesScreen(ProviderContainer &container,
                                             std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onClose(std::move(onClose))
{
    setObjectName(u"storefrontPagesScreen"_s);
    const QPointer<StorefrontPagesScreen> self(this);
    StorefrontPagesUi ui;
    ui.changed = [self] {
        if (self)
            self->render();
    };
    ui.notice = [self](QString text) {
        if (self)
            SnackBar::show(self, text);
    };
    // Asked over the editor when one is open, so the approval is not hidden under it.
    ui.stepUp = storefrontApprovalPrompter(
        [self]() -> QWidget * {
            if (!self)
                return nullptr;
            return self->m_editor ? static_cast<QWidget *>(self->m_editor) : self.data();
        },
        container);
    m_controller = std::make_unique<StorefrontPagesController>(container, ui);

    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QHBoxLayout *header =
        storefrontToolHeader(this, LineIcon::note, u"Pages"_s,
                             u"Create content, legal, and landing pages for the storefront."_s);
    m_add = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                       u"Add page"_s, this);
    m_add->setObjectName(u"storefrontPagesAdd"_s);
    connect(m_add, &QPushButton::clicked, this, [this] { editPage(std::nullopt); });
    header->addWidget(m_add);
    m_refresh = storefrontToolButton(
        this, u"storefrontPagesRefresh"_s,
        lineIcon(LineIcon::refresh, colors.onSurfaceVariant, colors.outline), u"Refresh pages"_s);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[StorefrontPages] refresh"_s);
    });
    header->addWidget(m_refresh);
    QToolButton *close =
        storefrontToolButton(this, u"storefrontPagesClose"_s,
                             lineIcon(LineIcon::close, colors.onSurfaceVariant), u"Close"_s);
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    header->addWidget(close);
    column->addLayout(header);
    m_busyBar = storefrontBusyBar(this);
    column->addWidget(m_busyBar);
    m_body = new QStackedWidget(this);
    column->addWidget(m_body, 1);
    render();
    QTimer::singleShot(0, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[StorefrontPages] load"_s);
    });
}

StorefrontPagesScreen::~StorefrontPagesScreen()
{
    delete m_editor;
}

StorefrontPageEditor *StorefrontPagesScreen::openEditor() const
{
    return m_editor;
}

void StorefrontPagesScreen::render()
{
    const StorefrontPagesState &state = m_controller->state();
    m_busyBar->setVisible(state.busy);
    m_add->setEnabled(!state.busy);
    m_refresh->setEnabled(!state.busy);
    storefrontDropContent(m_body, m_content);
    if (state.loading) {
        m_content = storefrontLoadingView(u"storefrontPagesLoading"_s);
    } else if (state.error) {
        m_content = storefrontErrorView(u"storefrontPagesError"_s, *state.error, [this] {
            m_controller->tasks().start(m_controller->load(), u"[StorefrontPages] retry"_s);
        });
    } else if (state.pages.isEmpty()) {
        m_content = emptyView();
    } else {
        m_content = pagesView();
    }
    m_body->addWidget(m_content);
    m_body->setCurrentWidget(m_content);
}

QWidget *StorefrontPagesScreen::emptyView()
{
    auto *view = new QWidget;
    view->setObjectName(u"storefrontPagesEmpty"_s);
    QPushButton *create = storefrontEmptyState(view, LineIcon::note, u"No storefront pages yet"_s,
                                               u"Create page"_s, devicePixelRatioF());
    create->setObjectName(u"storefrontPagesCreate"_s);
    connect(create, &QPushButton::clicked, this, [this] { editPage(std::nullopt); });
    return view;
}

QWidget *StorefrontPagesScreen::pagesView()
{
    const StorefrontPagesState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    const auto [scroll, page] = storefrontScrollPage(u"storefrontPagesList"_s);
    auto *grid = new ColumnGridLayout({{1100, 3}, {680, 2}}, 12, 210, page);
    grid->setContentsMargins(16, 12, 16, 16);
    for (const Json &entry : state.pages) {
        const StorefrontPageCard shown = storefrontPageCard(entry);
        auto *card = new QFrame(page);
        card->setObjectName(u"pageCard"_s);
        card->setProperty("pageId", shown.id);
        card->setStyleSheet(u"#pageCard { border: 1px solid %1; border-radius: 12px; }"_s.arg(
            colors.outline.name()));
        auto *column = new QVBoxLayout(card);
        auto *top = new QHBoxLayout;
        QLabel *name = styledPlainLabel(shown.title.isEmpty() ? u"Page"_s : shown.title,
                                        u"titleMedium"_s, card);
        name->setObjectName(u"pageCardTitle"_s);
        top->addWidget(name, 1);
        top->addWidget(storefrontPageStatusChip(shown.published, card));
        column->addLayout(top);
        QLabel *address = styledPlainLabel(u"/pages/"_s + shown.slug, u"bodySmall"_s, card);
        address->setObjectName(u"pageCardAddress"_s);
        address->setProperty("muted", true);
        column->addWidget(address);
        QLabel *description =
            styledPlainLabel(shown.seoDescription.isEmpty() ? u"No search description added."_s
                                                            : shown.seoDescription,
                             u"bodyMedium"_s, card);
        description->setObjectName(u"pageCardDescription"_s);
        description->setWordWrap(true);
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(description);
        column->addStretch(1);
        auto *buttons = new QHBoxLayout;
        QPushButton *edit = makeButton(ButtonKind::outlined,
                                       lineIcon(LineIcon::edit, colors.primary), u"Edit"_s, card);
        edit->setObjectName(u"pageCardEdit"_s);
        edit->setEnabled(!state.busy);
        connect(edit, &QPushButton::clicked, this, [this, entry] { editPage(entry); });
        buttons->addWidget(edit);
        buttons->addStretch(1);
        QToolButton *remove = storefrontToolButton(
            card, u"pageCardDelete"_s, lineIcon(LineIcon::bin, colors.error), u"Delete page"_s);
        remove->setEnabled(!state.busy);
        connect(remove, &QToolButton::clicked, this, [this, entry] { deletePage(entry); });
        buttons->addWidget(remove);
        column->addLayout(buttons);
        grid->addWidget(card);
    }
    scroll->setWidget(page);
    return scroll;
}

void StorefrontPagesScreen::editPage(std::optional<Json> page)
{
    if (m_editor)
        return;
    StorefrontPagesController *controller = m_controller.get();
    const QPointer<StorefrontPagesScreen> self(this);
    auto *editor = new StorefrontPageEditor(
        std::move(page),
        [self, controller](QString pageId, Json body,
                           QString key) -> QCoro::Task<StorefrontPageSaveOutcome> {
            if (!self)
                return []() -> QCoro::Task<StorefrontPageSaveOutcome> {
                    co_return StorefrontPageSaveOutcome{};
                }();
            return controller->save(std::move(pageId), std::move(body), std::move(key));
        },
        *m_container.read(clockProvider), window());
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    connect(editor, &QDialog::finished, this, [this] { m_editor = nullptr; });
    connect(editor, &QObject::destroyed, this, [this, editor] {
        if (m_editor == editor)
            m_editor = nullptr;
    });
    editor->setGeometry(window()->geometry());
    editor->open();
}

void StorefrontPagesScreen::deletePage(Json page)
{
    const QString title = storefrontPageCard(page).title;
    const QPointer<StorefrontPagesScreen> self(this);
    m_controller->tasks().start(
        [](QPointer<StorefrontPagesScreen> screen, Json chosen, QString shown) -> QCoro::Task<> {
            auto asking = confirm(screen, u"Delete page?"_s,
                                  u"Delete "_s + shown + u" from the storefront?"_s, u"Delete"_s,
                                  u"Cancel"_s, true);
            const bool yes = co_await std::move(asking);
            if (!screen || !yes)
                co_return;
            auto running = screen->m_controller->remove(std::move(chosen));
            co_await std::move(running);
        }(self, page, title.isEmpty() ? u"this page"_s : title),
        u"[StorefrontPages] delete"_s);
}

} // namespace kelvra

#include "moc_storefront_pages_screen.cpp"
