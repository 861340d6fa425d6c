#pragma once
// The rules the navigation menu's link fields and lists share, without their widgets: the link
// rule, the lenient readers of menu items and columns, the destination types and the built-in
// common destinations, and the destination picker's loads. The loader is the theme editor's;
// of overlapping loads only the newest one (or a later search edit) may change the picker.

#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelvra {

class Clock;
class ClockTimer;

// One page of destinations: {"data": [...], "meta": {"current_page", "last_page"}}.
using MenuDestinationLoader =
    std::function<QCoro::Task<Json>(QString type, QString search, int page)>;

inline constexpr int kMenuLinkMaxLength = 1024;

// None when `text` is a usable link (blank, a store path, a fragment, an http(s) address with
// a host, a mailto or tel address), else the sentence shown under the field.
std::optional<QString> menuLinkError(const QString &text);

// A copy of an object, else an empty object.
Json menuMap(const Json &value);
// The entries of a list that are objects, each copied; else none.
QList<Json> menuList(const Json &value);

struct MenuDestinationType {
    QString key;
    QString caption;
};
// A destination's "title" and "url" as text (empty when absent).
struct MenuDestinationText {
    QString title;
    QString url;
};
MenuDestinationText menuDestinationText(const Json &destination);
// A menu link's "label" as text.
QString menuLinkLabel(const Json &item);
// Its url, or "No destination" when it has none, and " · N nested links" when it has children.
QString menuLinkSubtitle(const Json &item);

// "common", "collections", "pages", "products"; only "collections" when `collectionsOnly`.
QList<MenuDestinationType> menuDestinationTypes(bool collectionsOnly);
// The built-in destinations whose title holds `search` (untrimmed), letter case ignored.
QList<Json> menuCommonDestinations(const QString &search = QString());

// What a failed destination load shows: an HTTP answer's "message" when its body is an object
// ("Could not load destinations." when it has none), else that sentence and the failure.
QString menuDestinationLoadError(std::exception_ptr failure);

// A mega menu column as its dialog edits it. Every key is written on each save, whatever the
// source, so links and chosen collections survive a switch to another source; keys the dialog
// does not know pass through.
class MenuColumnDraft {
public:
    static constexpr int kDefaultMaxLinks = 10;

    // A stored "collection_ids" that is not a list reads as none chosen.
    explicit MenuColumnDraft(const std::optional<Json> &column);

    bool isNew() const { return !m_stored; }
    QString title;
    // "static", "collections", "child_collections" or "product_types".
    QString source;
    QList<Json> links;
    QStringList collections;
    std::optional<QString> parent;
    bool descendants = false;
    // Collection id to title, for every collection ever picked here.
    Json names = Json::object();
    QString maxLinks;
    QString viewAll;

    // (value, caption) of the four sources, in the dialog's order.
    static QList<std::pair<QString, QString>> sources();
    // Only the generated sources have a limit.
    bool showsMaxLinks() const { return source != u"static"; }
    // The caption of chosen collection `id`.
    QString collectionCaption(const QString &id) const;
    // "No parent collection selected." or the parent's caption.
    QString parentCaption() const;
    // A picked destination (one without an id is ignored): its title is remembered; it becomes the
    // parent of a child collections column, else joins the chosen ones once.
    void pick(const Json &destination);
    void removeCollection(const QString &id);

    // "Enter a number from 1 to 50." unless `text` is a whole number from 1 to 50.
    static std::optional<QString> maxLinksError(const QString &text);
    // The message that keeps the dialog open once the fields pass: no links, or no parent.
    std::optional<QString> missing() const;
    // The column to store; the fields must pass first.
    Json result() const;

private:
    std::optional<Json> m_stored;
};

struct DestinationPickerView {
    QString type;
    QList<Json> results;
    int page = 1;
    bool hasMore = false;
    bool loading = false;
    std::optional<QString> error;
};

// The destination picker without its widgets. Search edits wait 300 ms on the clock before
// they load; every load and edit takes a new request number, and an answer lands only while
// its number is the newest and the holder lives.
class DestinationPickerLoads {
public:
    static constexpr std::chrono::milliseconds kSearchPause{300};

    DestinationPickerLoads(MenuDestinationLoader loader, bool collectionsOnly, Clock &clock,
                           std::function<void()> changed);
    ~DestinationPickerLoads();
    DestinationPickerLoads(const DestinationPickerLoads &) = delete;
    DestinationPickerLoads &operator=(const DestinationPickerLoads &) = delete;

    const DestinationPickerView &view() const { return m_view; }
    bool collectionsOnly() const { return m_collectionsOnly; }
    const QString &search() const { return m_search; }
    int requestId() const { return m_requestId; }
    bool searchPending() const;
    // The rows on show: the matching built-in ones under "common", else the loaded results.
    QList<Json> shown() const;

    // A keystroke: drops what runs and shows, and loads once the typing pauses.
    void editSearch(const QString &text);
    // Enter or the search button: at once.
    void submitSearch();
    // An empty key is ignored.
    void chooseType(const QString &key);
    void loadMore();
    void retry();
    // Closing: no timer fires and no answer lands afterwards.
    void close();

    QCoro::Task<> load(bool more = false);

private:
    void startLoad(bool more);
    void notify();

    MenuDestinationLoader m_loader;
    bool m_collectionsOnly = false;
    std::function<void()> m_changed;
    std::unique_ptr<ClockTimer> m_debounce;
    DestinationPickerView m_view;
    QString m_search;
    int m_requestId = 0;
    TaskScope m_tasks;
};

} // namespace kelvra
