#pragma once
// The theme editor without its widgets: the documents it owns (theme, sections, section types,
// editor schema, menu, the pickers' first pages of collections and products), the selection,
// the full load and the quiet reload after each write, and every write under "themes:write"
// through ThemeWriteAccess, each followed by its message, a reload and a preview refresh.
//
// Loads are counted: of overlapping loads only the newest stores its answers. Writes that end
// together share one reload in flight and at most one more waiting behind it. Unsaved menu
// edits survive every reload until the menu is saved. Nothing lands once the editor has gone.

#include "features/auth/state/step_up_write_access_provider.h"
#include "features/storefront/state/theme_editor_documents.h"
#include "foundation/utils/async/shared_result.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AdminSettingsApi;
class ProviderContainer;

struct ThemeEditorState {
    Json theme = Json::object();
    Json schema = Json::object();
    QList<Json> sections;
    QList<Json> sectionTypes;
    QList<Json> menuItems;
    bool menuChanged = false;
    QList<Json> collections;
    QList<Json> products;
    QString selectedPage = QStringLiteral("home");
    // Empty, a theme setting group's key, or "navigation".
    QString selectedPanel;
    std::optional<QString> selectedSectionId;
    bool loading = true;
    // Writes under way; busy while any runs.
    int writes = 0;
    std::optional<QString> error;

    bool busy() const { return writes > 0; }
};

// The answers of one load, as they came.
struct ThemeEditorAnswers {
    Json theme;
    Json sections;
    Json sectionTypes;
    Json menu;
    // Already the schema answer's "data".
    Json schema;
    Json collections;
    Json products;
};

// A file the user picked, not yet read.
struct ThemeEditorPickedFile {
    QString path;
    QString name;
    qint64 size = 0;
};

// What the editor asks of its screen.
struct ThemeEditorUi {
    std::function<void()> changed;
    std::function<void(QString)> notice;
    // A failure's text, in the error colour.
    std::function<void(QString)> failureNotice;
    StepUpPrompter stepUp;
    // True for the yes answer.
    std::function<QCoro::Task<bool>(QString title, QString text, QString yes, QString no)> confirm;
    // The section type tapped in the sheet, or none.
    std::function<QCoro::Task<std::optional<Json>>(QList<Json> types)> pickSectionType;
    std::function<QCoro::Task<std::optional<ThemeEditorPickedFile>>()> pickImage;
    std::function<QCoro::Task<std::optional<ThemeEditorPickedFile>>()> pickFont;
    // {"family", "weight", "style"}, or none when cancelled.
    std::function<QCoro::Task<std::optional<Json>>()> fontDetails;
    // A fresh preview of the page on show.
    std::function<void()> refreshPreview;
};

// The bytes of a picked file: none when it is over `maxBytes` (`tooLarge` set, nothing read)
// or cannot be read whole.
struct ThemeEditorFileBytes {
    std::optional<QByteArray> bytes;
    bool tooLarge = false;
};
ThemeEditorFileBytes themeEditorReadPicked(const ThemeEditorPickedFile &file, qint64 maxBytes);

class ThemeEditorController {
public:
    using Write = std::function<QCoro::Task<Json>(std::shared_ptr<AdminSettingsApi> api,
                                                  std::optional<QString> token)>;

    ThemeEditorController(ProviderContainer &container, QString themeId, ThemeEditorUi ui);
    ~ThemeEditorController();

    const ThemeEditorState &state() const { return m_state; }
    const QString &themeId() const { return m_themeId; }
    ThemeWriteAccess &access() { return *m_access; }

    // The four documents together, then the schema, the collections and the products. A quiet
    // load (after a write) keeps the editor on show and leaves the loading flag alone.
    QCoro::Task<> load(bool showLoading = true);
    // Stores one load's answers in one update (the menu only while it has no unsaved edits).
    void applyAnswers(const ThemeEditorAnswers &answers, bool endsLoading = true);
    // The reload after a write: joins the one waiting behind a running one, or starts it.
    QCoro::Task<> reloadQuietly();
    // One protected write; true when it was written (then reloaded and the preview refreshed).
    // `written` runs after the write succeeds, before the reload.
    QCoro::Task<bool> mutate(Write write, QString message, std::function<void()> written = {});

    QCoro::Task<bool> saveTheme(Json body);
    QCoro::Task<bool> saveMenu(QList<Json> items);
    QCoro::Task<bool> saveSection(Json section, Json body);
    // The menu editor's unsaved items.
    void setMenuItems(QList<Json> items);

    // Section list.
    QList<Json> pageSections() const;
    QList<ThemeEditorPageOption> pageOptions() const;
    std::optional<Json> selectedSection() const;
    QCoro::Task<bool> reorder(int from, int to);
    QCoro::Task<bool> setSectionVisibility(Json section, bool visible);
    QCoro::Task<bool> addSection();
    QCoro::Task<bool> deleteSection(Json section);
    QCoro::Task<bool> selectFooter();
    QCoro::Task<bool> createFooter();
    QCoro::Task<bool> seedDefaultLayout();

    // Selection: a section clears the panel and the other way round.
    void selectSection(const QString &id);
    void selectPanel(const QString &panel);
    void clearSelection();
    void selectPage(const QString &page);
    void dismissError();
    // A failure for the banner alone (the preview's).
    void showError(const QString &text);

    // Runs `leave` at once without unsaved menu edits, else only after "Discard changes".
    QCoro::Task<bool> leave(std::function<void()> leave);

    // The stored image's path, or none (cancelled, unreadable, refused or failed).
    QCoro::Task<std::optional<QString>> pickAndUploadImage();
    QCoro::Task<bool> uploadFont();
    // One page of the menu's link destinations; fails with "Bad state: Destination access was
    // not approved." when the step-up a 401 or 403 asked for is cancelled.
    QCoro::Task<Json> loadMenuDestinations(QString type, QString search, int page);

    TaskScope &tasks() { return m_tasks; }

private:
    void update(const std::function<void(ThemeEditorState &)> &change);
    void fail(const QString &text);

    ProviderContainer &m_container;
    QString m_themeId;
    ThemeEditorUi m_ui;
    ThemeEditorState m_state;
    std::unique_ptr<ThemeWriteAccess> m_access;
    std::uint64_t m_generation = 0;
    std::uint64_t m_latestFullLoad = 0;
    bool m_reloading = false;
    std::shared_ptr<SharedResult<void>> m_pendingReload;
    TaskScope m_tasks;
};

} // namespace kelvra
