#include "features/storefront/state/navigation_links.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "features/storefront/state/theme_editor_documents.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/field_rules.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString &navigationLinksCouldNotLoad()
{
    static const QString text = u"Could not load destinations."_s;
    return text;
}

// The "current_page" or "last_page" of a page's meta; `fallback` when it is no number.
int navigationLinksMetaPage(const Json &meta, const char *key, int fallback)
{
    const Json &value = json::member(meta, key);
    if (value.is_number_integer())
        return static_cast<int>(value.get<std::int64_t>());
    if (value.is_number())
        return static_cast<int>(value.get<double>());
    return fallback;
}

} // namespace

std::optional<QString> menuLinkError(const QString &text)
{
    // The storefront's one link rule, in the menu's own words.
    if (!storefrontLinkError(text))
        return std::nullopt;
    return u"Choose a destination or enter a valid store path or web address."_s;
}

MenuDestinationText menuDestinationText(const Json &destination)
{
    return {json::toQString(json::member(destination, "title")),
            json::toQString(json::member(destination, "url"))};
}

QString menuLinkLabel(const Json &item)
{
    return json::toQString(json::member(item, "label"));
}

QString menuLinkSubtitle(const Json &item)
{
    const Json &url = json::member(item, "url");
    QString out =
        item.is_object() && item.contains("url") ? json::toQString(url) : u"No destination"_s;
    const qsizetype children = menuList(json::member(item, "children")).size();
    if (children > 0)
        out += u" · "_s + QString::number(children) + u" nested links"_s;
    return out;
}

Json menuMap(const Json &value)
{
    return themeEditorMap(value);
}

QList<Json> menuList(const Json &value)
{
    return themeEditorList(value);
}

QList<MenuDestinationType> menuDestinationTypes(bool collectionsOnly)
{
    if (collectionsOnly)
        return {{u"collections"_s, u"Collections"_s}};
    return {{u"common"_s, u"Common destinations"_s},
            {u"collections"_s, u"Collections"_s},
            {u"pages"_s, u"Pages"_s},
            {u"products"_s, u"Products"_s}};
}

QList<Json> menuCommonDestinations(const QString &search)
{
    static const QList<std::pair<const char *, const char *>> all = {
        {"Home", "/"},         {"All products", "/products"}, {"All collections", "/collections"},
        {"Search", "/search"}, {"Contact", "/contact"},       {"Cart", "/cart"}};
    QList<Json> out;
    for (const auto &[title, url] : all) {
        if (QString::fromUtf8(title).contains(search, Qt::CaseInsensitive))
            out.append(Json{{"title", title}, {"url", url}});
    }
    return out;
}

QString menuDestinationLoadError(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const auto &response = request.response();
        if (response && response->body.is_object()) {
            const Json &message = json::member(response->body, "message");
            return message.is_null() ? navigationLinksCouldNotLoad() : json::textOf(message);
        }
    } catch (const std::logic_error &state) {
        // The editor's own failures ("Bad state: …") read as they are.
        return navigationLinksCouldNotLoad() + u' ' + QString::fromUtf8(state.what());
    } catch (...) {
    }
    return navigationLinksCouldNotLoad() + u' ' + failureSentence(failure);
}

MenuColumnDraft::MenuColumnDraft(const std::optional<Json> &column)
    : m_stored(column ? std::optional(menuMap(*column)) : std::nullopt)
{
    const Json stored = m_stored.value_or(Json::object());
    const auto textAt = [&stored](const char *key) {
        const Json &value = json::member(stored, key);
        return value.is_null() ? QString() : json::textOf(value);
    };
    title = textAt("title");
    source = json::member(stored, "source").is_null() ? u"static"_s : textAt("source");
    links = menuList(json::member(stored, "links"));
    const Json &ids = json::member(stored, "collection_ids");
    if (ids.is_array()) {
        for (const Json &id : ids) {
            if (id.is_primitive() && !id.is_null())
                collections << json::textOf(id);
        }
    }
    if (!json::member(stored, "parent_collection_id").is_null())
        parent = textAt("parent_collection_id");
    descendants = json::member(stored, "include_descendants") == Json(true);
    const Json titles = menuMap(json::member(stored, "collection_titles"));
    for (const auto &[id, name] : titles.items())
        names[id] = (name.is_null() ? QString() : json::textOf(name)).toStdString();
    maxLinks = json::member(stored, "max_links").is_null() ? QString::number(kDefaultMaxLinks)
                                                           : textAt("max_links");
    viewAll = textAt("view_all_url");
}

QList<std::pair<QString, QString>> MenuColumnDraft::sources()
{
    return {{u"static"_s, u"Custom links"_s},
            {u"collections"_s, u"Collections"_s},
            {u"child_collections"_s, u"Child collections"_s},
            {u"product_types"_s, u"Product types"_s}};
}

QString MenuColumnDraft::collectionCaption(const QString &id) const
{
    const Json &name = json::member(names, id.toStdString());
    return name.is_string() ? json::textOf(name) : u"Saved collection ("_s + id + u')';
}

QString MenuColumnDraft::parentCaption() const
{
    if (!parent)
        return u"No parent collection selected."_s;
    const Json &name = json::member(names, parent->toStdString());
    return name.is_string() ? json::textOf(name) : u"Saved parent collection ("_s + *parent + u')';
}

void MenuColumnDraft::pick(const Json &destination)
{
    const Json &rawId = json::member(destination, "id");
    const QString id = rawId.is_null() ? QString() : json::textOf(rawId);
    // Without an id there is nothing the storefront could look up.
    if (id.isEmpty())
        return;
    const Json &rawTitle = json::member(destination, "title");
    names[id.toStdString()] =
        (rawTitle.is_null() ? QString() : json::textOf(rawTitle)).toStdString();
    if (source == u"child_collections"_s)
        parent = id;
    else if (!collections.contains(id))
        collections << id;
}

void MenuColumnDraft::removeCollection(const QString &id)
{
    collections.removeAll(id);
}

std::optional<QString> MenuColumnDraft::maxLinksError(const QString &text)
{
    const std::optional<std::int64_t> number = json::parseIntegerText(text.trimmed());
    if (number && *number >= 1 && *number <= 50)
        return std::nullopt;
    return u"Enter a number from 1 to 50."_s;
}

std::optional<QString> MenuColumnDraft::missing() const
{
    if (source == u"static"_s && links.isEmpty())
        return u"Add at least one link."_s;
    if (source == u"child_collections"_s && !parent)
        return u"Select a parent collection."_s;
    return std::nullopt;
}

Json MenuColumnDraft::result() const
{
    Json out = m_stored.value_or(Json::object());
    out["title"] = title.trimmed().toStdString();
    out["source"] = source.toStdString();
    out["links"] = Json::array();
    for (const Json &link : links)
        out["links"].push_back(link);
    out["collection_ids"] = Json::array();
    for (const QString &id : collections)
        out["collection_ids"].push_back(id.toStdString());
    out["parent_collection_id"] = parent ? Json(parent->toStdString()) : Json(nullptr);
    out["include_descendants"] = descendants;
    if (source == u"static"_s) {
        const Json stored = json::member(m_stored.value_or(Json::object()), "max_links");
        out["max_links"] = stored.is_null() ? Json(kDefaultMaxLinks) : stored;
    } else {
        out["max_links"] = json::parseIntegerText(maxLinks.trimmed()).value_or(kDefaultMaxLinks);
    }
    out["view_all_url"] = viewAll.trimmed().toStdString();
    out["collection_titles"] = names;
    return out;
}

DestinationPickerLoads::DestinationPickerLoads(MenuDestinationLoader loader, bool collectionsOnly,
                                               Clock &clock, std::function<void()> changed)
    : m_loader(std::move(loader))
    , m_collectionsOnly(collectionsOnly)
    , m_changed(std::move(changed))
    , m_debounce(clock.createTimer())
{
    m_view.type = collectionsOnly ? u"collections"_s : u"common"_s;
}

DestinationPickerLoads::~DestinationPickerLoads()
{
    close();
}

bool DestinationPickerLoads::searchPending() const
{
    return m_debounce && m_debounce->isActive();
}

QList<Json> DestinationPickerLoads::shown() const
{
    if (m_view.type == u"common"_s)
        return menuCommonDestinations(m_search);
    return m_view.results;
}

void DestinationPickerLoads::editSearch(const QString &text)
{
    m_debounce->stop();
    m_search = text;
    ++m_requestId;
    m_view.results.clear();
    m_view.hasMore = false;
    m_view.loading = false;
    m_debounce->start(kSearchPause, false, [this] { startLoad(false); });
    notify();
}

void DestinationPickerLoads::submitSearch()
{
    m_debounce->stop();
    startLoad(false);
}

void DestinationPickerLoads::chooseType(const QString &key)
{
    if (key.isEmpty())
        return;
    m_debounce->stop();
    m_view.type = key;
    startLoad(false);
}

void DestinationPickerLoads::loadMore()
{
    startLoad(true);
}

void DestinationPickerLoads::retry()
{
    startLoad(false);
}

void DestinationPickerLoads::close()
{
    if (m_debounce)
        m_debounce->stop();
    m_tasks.end();
}

void DestinationPickerLoads::startLoad(bool more)
{
    m_tasks.start(load(more), u"destination picker load"_s);
}

QCoro::Task<> DestinationPickerLoads::load(bool more)
{
    const int number = ++m_requestId;
    if (m_view.type == u"common"_s) {
        m_view.loading = false;
        m_view.error.reset();
        m_view.hasMore = false;
        m_view.results.clear();
        m_view.page = 1;
        notify();
        co_return;
    }
    const int page = more ? m_view.page + 1 : 1;
    m_view.loading = true;
    m_view.error.reset();
    if (!more)
        m_view.results.clear();
    notify();
    const TaskScope::Token life = m_tasks.token();
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        auto asking = m_loader(m_view.type, m_search.trimmed(), page);
        answer = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || number != m_requestId)
        co_return;
    if (answer) {
        QList<Json> results = more ? m_view.results : QList<Json>();
        results.append(menuList(json::member(*answer, "data")));
        m_view.results = std::move(results);
        m_view.page = page;
        const Json meta = menuMap(json::member(*answer, "meta"));
        m_view.hasMore = navigationLinksMetaPage(meta, "current_page", page) <
                         navigationLinksMetaPage(meta, "last_page", page);
    } else {
        m_view.error = menuDestinationLoadError(failure);
    }
    m_view.loading = false;
    notify();
}

void DestinationPickerLoads::notify()
{
    if (m_changed)
        m_changed();
}

} // namespace kelvra
