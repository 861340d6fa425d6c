#include "features/storefront/state/theme_editor_controller.h"

#include "data/api/endpoints/admin_settings_api.h"
#include "data/api/endpoints/admin_settings_api_provider.h"
#include "data/api/endpoints/products_api.h"
#include "data/api/endpoints/products_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/all_or_first_failure.h"

#include <QtCore/QFile>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

ThemeEditorFileBytes themeEditorReadPicked(const ThemeEditorPickedFile &file, qint64 maxBytes)
{
    ThemeEditorFileBytes out;
    QFile source(file.path);
    // The size the picker saw, and the file's own now: either over the limit refuses it.
    if (file.size > maxBytes || (source.exists() && source.size() > maxBytes)) {
        out.tooLarge = true;
        return out;
    }
    if (!source.open(QIODevice::ReadOnly))
        return out;
    QByteArray bytes = source.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        out.tooLarge = true;
        return out;
    }
    if (source.error() != QFileDevice::NoError)
        return out;
    out.bytes = std::move(bytes);
    return out;
}

ThemeEditorController::ThemeEditorController(ProviderContainer &container, QString themeId,
                                             ThemeEditorUi ui)
    : m_container(container)
    , m_themeId(std::move(themeId))
    , m_ui(std::move(ui))
    , m_access(std::make_unique<ThemeWriteAccess>(container, m_ui.stepUp))
{}

ThemeEditorController::~ThemeEditorController()
{
    m_tasks.end();
    // Writes waiting for a reload resume and find the editor gone.
    if (m_pendingReload)
        std::exchange(m_pendingReload, nullptr)->setDone();
}

void ThemeEditorController::update(const std::function<void(ThemeEditorState &)> &change)
{
    change(m_state);
    if (m_ui.changed)
        m_ui.changed();
}

void ThemeEditorController::fail(const QString &text)
{
    update([&text](ThemeEditorState &state) { state.error = text; });
    if (m_ui.failureNotice)
        m_ui.failureNotice(text);
}

QCoro::Task<> ThemeEditorController::load(bool showLoading)
{
    const TaskScope::Token life = m_tasks.token();
    const std::uint64_t generation = ++m_generation;
    if (showLoading)
        m_latestFullLoad = generation;
    if (showLoading)
        update([](ThemeEditorState &state) {
            state.loading = true;
            state.error.reset();
        });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    const std::shared_ptr<ProductsApi> products = m_container.read(productsApiProvider);
    std::exception_ptr failure;
    std::vector<Json> answers;
    Json schema = Json::object();
    Json collectionsAnswer;
    Json productsAnswer;
    try {
        std::vector<QCoro::Task<Json>> together;
        together.push_back(api->getTheme(m_themeId));
        together.push_back(api->listThemeSections(m_themeId));
        together.push_back(api->getThemeSectionTypes());
        together.push_back(api->getMenuSettings(m_themeId));
        auto all = allOrFirstFailure(std::move(together));
        answers = co_await std::move(all);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    if (!failure) {
        // Without these the editor still works: built-in pages, no fields, empty pickers.
        try {
            auto asking = api->getThemeEditorSchema();
            schema = themeEditorMap(json::member(co_await std::move(asking), "data"));
        } catch (...) {
        }
        if (!life)
            co_return;
        try {
            auto asking = products->getCollections();
            collectionsAnswer = co_await std::move(asking);
        } catch (...) {
        }
        if (!life)
            co_return;
        try {
            auto asking = products->getProducts();
            productsAnswer = co_await std::move(asking);
        } catch (...) {
        }
        if (!life)
            co_return;
    }
    // A newer load overtook this one: its answers decide, and the progress view ends with the
    // last full load however it went.
    if (generation != m_generation) {
        if (showLoading && generation == m_latestFullLoad)
            update([](ThemeEditorState &state) { state.loading = false; });
        co_return;
    }
    if (failure) {
        const QString text = themeEditorMessage(failure);
        update([&text, showLoading](ThemeEditorState &state) {
            state.error = text;
            if (showLoading)
                state.loading = false;
        });
        if (m_ui.failureNotice)
            m_ui.failureNotice(text);
        co_return;
    }
    applyAnswers({answers[0], answers[1], answers[2], answers[3], std::move(schema),
                  std::move(collectionsAnswer), std::move(productsAnswer)},
                 showLoading);
}

void ThemeEditorController::applyAnswers(const ThemeEditorAnswers &answers, bool endsLoading)
{
    update([&](ThemeEditorState &state) {
        state.theme = themeEditorMap(json::member(answers.theme, "data"));
        state.sections = themeEditorList(json::member(answers.sections, "data"));
        state.sectionTypes = themeEditorList(json::member(answers.sectionTypes, "data"));
        if (!state.menuChanged)
            state.menuItems =
                themeEditorList(json::member(json::member(answers.menu, "data"), "menu_items"));
        state.schema = themeEditorMap(answers.schema);
        state.collections = themeEditorList(json::member(answers.collections, "data"));
        state.products = themeEditorList(json::member(answers.products, "data"));
        if (endsLoading)
            state.loading = false;
    });
}

QCoro::Task<> ThemeEditorController::reloadQuietly()
{
    if (m_reloading) {
        if (!m_pendingReload)
            m_pendingReload = std::make_shared<SharedResult<void>>();
        const std::shared_ptr<SharedResult<void>> waiting = m_pendingReload;
        co_await waiting->wait();
        co_return;
    }
    const TaskScope::Token life = m_tasks.token();
    m_reloading = true;
    std::shared_ptr<SharedResult<void>> finishing;
    for (;;) {
        auto loading = load(false);
        co_await std::move(loading);
        if (!life)
            co_return;
        if (finishing)
            finishing->setDone();
        finishing = std::exchange(m_pendingReload, nullptr);
        if (!finishing)
            break;
    }
    m_reloading = false;
}

QCoro::Task<bool> ThemeEditorController::mutate(Write write, QString message,
                                                std::function<void()> written)
{
    const TaskScope::Token life = m_tasks.token();
    update([](ThemeEditorState &state) {
        ++state.writes;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::exception_ptr failure;
    std::optional<Json> answer;
    try {
        auto running = m_access->run<Json>(
            [api, write](std::optional<QString> token) { return write(api, std::move(token)); });
        answer = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return false;
    const auto done = [this] {
        update([](ThemeEditorState &state) { state.writes = std::max(0, state.writes - 1); });
    };
    if (failure) {
        done();
        fail(themeEditorMessage(failure));
        co_return false;
    }
    if (!answer) {
        done();
        co_return false;
    }
    if (written)
        written();
    if (m_ui.notice)
        m_ui.notice(message);
    auto reloading = reloadQuietly();
    co_await std::move(reloading);
    if (!life)
        co_return false;
    if (m_ui.refreshPreview)
        m_ui.refreshPreview();
    done();
    co_return true;
}

QCoro::Task<bool> ThemeEditorController::saveTheme(Json body)
{
    const QString id = m_themeId;
    auto running = mutate(
        [id, body](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->updateTheme(id, body, std::move(token));
        },
        u"Theme settings saved"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> ThemeEditorController::saveMenu(QList<Json> items)
{
    Json list = Json::array();
    for (const Json &item : items)
        list.push_back(item);
    const Json body{{"theme_id", m_themeId.toStdString()}, {"menu_items", std::move(list)}};
    auto running = mutate(
        [body](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->updateDocument(AdminSettingsDocument::menu, body, std::move(token));
        },
        u"Navigation saved"_s,
        [this] { update([](ThemeEditorState &state) { state.menuChanged = false; }); });
    co_return co_await std::move(running);
}

QCoro::Task<bool> ThemeEditorController::saveSection(Json section, Json body)
{
    const QString id = m_themeId;
    const QString sectionId = themeEditorText(section, "id");
    auto running = mutate(
        [id, sectionId, body](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->updateThemeSection(id, sectionId, body, std::move(token));
        },
        u"Section saved"_s);
    co_return co_await std::move(running);
}

void ThemeEditorController::setMenuItems(QList<Json> items)
{
    update([&items](ThemeEditorState &state) {
        state.menuItems = std::move(items);
        state.menuChanged = true;
    });
}

QList<Json> ThemeEditorController::pageSections() const
{
    return themeEditorPageSections(m_state.sections, m_state.selectedPage);
}

QList<ThemeEditorPageOption> ThemeEditorController::pageOptions() const
{
    return themeEditorPageOptions(m_state.schema);
}

std::optional<Json> ThemeEditorController::selectedSection() const
{
    if (!m_state.selectedSectionId)
        return std::nullopt;
    return themeEditorSectionById(m_state.sections, *m_state.selectedSectionId);
}

QCoro::Task<bool> ThemeEditorController::reorder(int from, int to)
{
    const QList<Json> order = themeEditorReordered(pageSections(), from, to);
    // The list shows the new order at once, whatever the write's outcome.
    update([&order](ThemeEditorState &state) {
        for (int index = 0; index < order.size(); ++index) {
            const QString id = themeEditorText(order[index], "id");
            for (Json &section : state.sections) {
                if (themeEditorText(section, "id") == id)
                    section["position"] = index;
            }
        }
    });
    const QString id = m_themeId;
    const Json entries = themeEditorReorderEntries(order);
    auto running = mutate(
        [id, entries](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->reorderThemeSections(id, entries, std::move(token));
        },
        u"Sections reordered"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> ThemeEditorController::setSectionVisibility(Json section, bool visible)
{
    const QString id = m_themeId;
    const QString sectionId = themeEditorText(section, "id");
    auto running = mutate(
        [id, sectionId, visible](std::shared_ptr<AdminSettingsApi> api,
                                 std::optional<QString> token) {
            return api->updateThemeSection(id, sectionId, Json{{"is_visible", visible}},
                                           std::move(token));
        },
        visible ? u"Section shown"_s : u"Section hidden"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> ThemeEditorController::addSection()
{
    const TaskScope::Token life = m_tasks.token();
    const QList<Json> types = themeEditorTypesForPage(m_state.sectionTypes, m_state.selectedPage);
    if (!m_ui.pickSectionType)
        co_return false;
    auto picking = m_ui.pickSectionType(types);
    const std::optional<Json> type = co_await std::move(picking);
    if (!type || !life)
        co_return false;
    const Json body =
        themeEditorNewSection(*type, m_state.selectedPage, static_cast<int>(pageSections().size()));
    const QString id = m_themeId;
    // One key for this add, kept when the step-up asks again and the write is repeated.
    const QString key = newIdempotencyKey();
    auto running = mutate(
        [id, body, key](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->createThemeSection(id, body, std::move(token), key);
        },
        u"Section added"_s);
    co_return co_await std::move(running);
}

QCoro::Task<bool> ThemeEditorController::deleteSection(Json section)
{
    const TaskScope::Token life = m_tasks.token();
    const QString name = themeEditorText(section, "name");
    bool yes = false;
    if (m_ui.confirm) {
        auto asking = m_ui.confirm(u"Remove section?"_s,
                                   u"Remove "_s + (name.isEmpty() ? u"this section"_s : name) +
                                       u" and its settings from this theme?"_s,
                                   u"Remove"_s, u"Cancel"_s);
        yes = co_await std::move(asking);
    }
    if (!life)
        co_return false;
    bool removed = false;
    if (yes) {
        const QString id = m_themeId;
        const QString sectionId = themeEditorText(section, "id");
        auto running = mutate(
            [id, sectionId](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
                return api->deleteThemeSection(id, sectionId, std::move(token));
            },
            u"Section removed"_s);
        removed = co_await std::move(running);
        if (!life)
            co_return false;
    }
    update([](ThemeEditorState &state) { state.selectedSectionId.reset(); });
    co_return removed;
}

QCoro::Task<bool> ThemeEditorController::selectFooter()
{
    if (const std::optional<Json> footer = themeEditorFooter(m_state.sections)) {
        selectSection(themeEditorText(*footer, "id"));
        co_return true;
    }
    auto creating = createFooter();
    co_return co_await std::move(creating);
}

QCoro::Task<bool> ThemeEditorController::createFooter()
{
    const TaskScope::Token life = m_tasks.token();
    const QString id = m_themeId;
    const QString key = newIdempotencyKey();
    auto running = mutate(
        [id, key](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->createThemeSection(id, themeEditorFooterSection(), std::move(token), key);
        },
        u"Footer added"_s);
    const bool created = co_await std::move(running);
    if (!life)
        co_return false;
    if (const std::optional<Json> footer = themeEditorFooter(m_state.sections))
        selectSection(themeEditorText(*footer, "id"));
    co_return created;
}

QCoro::Task<bool> ThemeEditorController::seedDefaultLayout()
{
    const QString id = m_themeId;
    const QString page = m_state.selectedPage;
    auto running = mutate(
        [id, page](std::shared_ptr<AdminSettingsApi> api, std::optional<QString> token) {
            return api->seedThemeDefaults(id, page, std::move(token));
        },
        u"Default layout created"_s);
    co_return co_await std::move(running);
}

void ThemeEditorController::selectSection(const QString &id)
{
    update([&id](ThemeEditorState &state) {
        state.selectedSectionId = id;
        state.selectedPanel.clear();
    });
}

void ThemeEditorController::selectPanel(const QString &panel)
{
    update([&panel](ThemeEditorState &state) {
        state.selectedPanel = panel;
        state.selectedSectionId.reset();
    });
}

void ThemeEditorController::clearSelection()
{
    update([](ThemeEditorState &state) {
        state.selectedPanel.clear();
        state.selectedSectionId.reset();
    });
}

void ThemeEditorController::selectPage(const QString &page)
{
    update([&page](ThemeEditorState &state) {
        state.selectedPage = page;
        state.selectedPanel.clear();
        state.selectedSectionId.reset();
    });
    if (m_ui.refreshPreview)
        m_ui.refreshPreview();
}

void ThemeEditorController::dismissError()
{
    update([](ThemeEditorState &state) { state.error.reset(); });
}

void ThemeEditorController::showError(const QString &text)
{
    update([&text](ThemeEditorState &state) { state.error = text; });
}

QCoro::Task<bool> ThemeEditorController::leave(std::function<void()> leave)
{
    const TaskScope::Token life = m_tasks.token();
    if (!m_state.menuChanged) {
        if (leave)
            leave();
        co_return true;
    }
    bool yes = false;
    if (m_ui.confirm) {
        auto asking = m_ui.confirm(
            u"Discard navigation changes?"_s,
            u"Your menu changes have not been saved. Save navigation before leaving to keep them."_s,
            u"Discard changes"_s, u"Keep editing"_s);
        yes = co_await std::move(asking);
    }
    if (!yes || !life)
        co_return false;
    if (leave)
        leave();
    co_return true;
}

QCoro::Task<std::optional<QString>> ThemeEditorController::pickAndUploadImage()
{
    const TaskScope::Token life = m_tasks.token();
    if (!m_ui.pickImage)
        co_return std::nullopt;
    auto picking = m_ui.pickImage();
    const std::optional<ThemeEditorPickedFile> picked = co_await std::move(picking);
    if (!life || !picked || picked->path.isEmpty())
        co_return std::nullopt;
    const ThemeEditorFileBytes read = themeEditorReadPicked(*picked, kThemeEditorImageMaxBytes);
    if (read.tooLarge) {
        update([](ThemeEditorState &state) { state.error = u"The selected file is too large."_s; });
        co_return std::nullopt;
    }
    if (!read.bytes) {
        update(
            [](ThemeEditorState &state) { state.error = u"Could not read the selected image."_s; });
        co_return std::nullopt;
    }
    update([](ThemeEditorState &state) {
        ++state.writes;
        state.error.reset();
    });
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    const QString id = m_themeId;
    const AdminSettingsUploadFile file{picked->name, *read.bytes};
    std::exception_ptr failure;
    std::optional<Json> answer;
    try {
        auto running = m_access->run<Json>([api, id, file](std::optional<QString> token) {
            return api->uploadThemeImage(id, file, std::move(token));
        });
        answer = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return std::nullopt;
    update([](ThemeEditorState &state) { state.writes = std::max(0, state.writes - 1); });
    if (failure) {
        fail(themeEditorMessage(failure));
        co_return std::nullopt;
    }
    if (!answer)
        co_return std::nullopt;
    const Json &path = json::member(json::member(*answer, "data"), "path");
    if (path.is_null())
        co_return std::nullopt;
    co_return json::textOf(path);
}

QCoro::Task<bool> ThemeEditorController::uploadFont()
{
    const TaskScope::Token life = m_tasks.token();
    if (!m_ui.pickFont || !m_ui.fontDetails)
        co_return false;
    auto picking = m_ui.pickFont();
    const std::optional<ThemeEditorPickedFile> picked = co_await std::move(picking);
    if (!life || !picked || picked->path.isEmpty())
        co_return false;
    const ThemeEditorFileBytes read = themeEditorReadPicked(*picked, kThemeEditorFontMaxBytes);
    if (read.tooLarge) {
        update([](ThemeEditorState &state) { state.error = u"The selected file is too large."_s; });
        co_return false;
    }
    if (!read.bytes)
        co_return false;
    auto asking = m_ui.fontDetails();
    const std::optional<Json> details = co_await std::move(asking);
    if (!life || !details)
        co_return false;
    const QString family = themeEditorText(*details, "family").trimmed();
    if (family.isEmpty())
        co_return false;
    const QString weight = themeEditorText(*details, "weight");
    const QString style = themeEditorText(*details, "style");
    const QString id = m_themeId;
    const AdminSettingsUploadFile file{picked->name, *read.bytes};
    auto running = mutate(
        [id, file, family, weight, style](std::shared_ptr<AdminSettingsApi> api,
                                          std::optional<QString> token) {
            return api->uploadThemeFont(id, file, std::move(token), family, style, weight);
        },
        u"Font uploaded"_s);
    co_return co_await std::move(running);
}

QCoro::Task<Json> ThemeEditorController::loadMenuDestinations(QString type, QString search,
                                                              int page)
{
    const TaskScope::Token life = m_tasks.token();
    const std::shared_ptr<AdminSettingsApi> api = m_container.read(adminSettingsApiProvider);
    std::exception_ptr first;
    try {
        auto asking = api->getMenuDestinations(page, search, type);
        co_return co_await std::move(asking);
    } catch (...) {
        first = std::current_exception();
    }
    if (!life || !StepUpWriteAccess::refusedAuthorisation(first))
        std::rethrow_exception(first);
    auto running = m_access->run<Json>([api, type, search, page](std::optional<QString> token) {
        return api->getMenuDestinations(page, search, type, std::move(token));
    });
    const std::optional<Json> answer = co_await std::move(running);
    if (!answer)
        throw std::logic_error("Bad state: Destination access was not approved.");
    co_return *answer;
}

} // namespace kelvra
