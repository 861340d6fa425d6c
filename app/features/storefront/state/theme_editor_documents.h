#pragma once
// The theme editor's documents as loaded, read leniently (a value that is not a map or a list
// reads as an empty one, list entries that are not maps are dropped, ids compared by their
// text form), and the rules of the section list: which sections a page lists and in which
// order, the pages on offer, a new section's body and starting settings, the footer's body,
// and the order a drag gives.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <exception>
#include <optional>

namespace kelvra {

// An image over this is refused before it is read.
inline constexpr qint64 kThemeEditorImageMaxBytes = 10LL * 1024 * 1024;
// A font file over this likewise.
inline constexpr qint64 kThemeEditorFontMaxBytes = 5LL * 1024 * 1024;

struct ThemeEditorPageOption {
    QString type;
    QString label;
    bool operator==(const ThemeEditorPageOption &) const = default;
};

struct ThemeEditorSettingGroup {
    QString key;
    QString label;
};

// "general" "General" … "social" "Social links", in the editor's order.
const QList<ThemeEditorSettingGroup> &themeEditorSettingGroups();

// A copy of an object, else an empty object.
Json themeEditorMap(const Json &value);
// The entries of a list that are objects, else none.
QList<Json> themeEditorList(const Json &value);
// The text form of a member; empty when absent or null.
QString themeEditorText(const Json &map, const char *key);
// A member's text form as a whole number; 0 when absent or not one.
int themeEditorInt(const Json &map, const char *key);
// Shown unless "is_visible" is exactly false.
bool themeEditorVisible(const Json &section);

// What the schema holds for one section type: its field groups (a list, else empty), the
// whole "visibility" document and the type's defaults (maps, else empty).
struct ThemeEditorSectionSchema {
    Json fields = Json::array();
    Json visibility = Json::object();
    Json defaults = Json::object();
};
ThemeEditorSectionSchema themeEditorSectionSchema(const Json &schema, const QString &type);

// The schema's "pages" in its order (labels by their text form), else the seven built in.
QList<ThemeEditorPageOption> themeEditorPageOptions(const Json &schema);
// The page's label among `options`, else "page".
QString themeEditorPageLabel(const QList<ThemeEditorPageOption> &options, const QString &page);
// A page listed empty offers the server's default layout (not home, not custom pages).
bool themeEditorOffersDefaultLayout(const QString &page);

// The sections of `page` and of "all" pages, the footer never, by position (ties keep the
// load's order).
QList<Json> themeEditorPageSections(const QList<Json> &sections, const QString &page);
// The first section whose "id" text is `id`.
std::optional<Json> themeEditorSectionById(const QList<Json> &sections, const QString &id);
// The first footer of any page.
std::optional<Json> themeEditorFooter(const QList<Json> &sections);
// The types that may be added to `page`: "pages" not a list, or holding the page or "all".
QList<Json> themeEditorTypesForPage(const QList<Json> &types, const QString &page);
// A new section's starting settings by its type.
Json themeEditorDefaultSectionSettings(const QString &type);
// The body of a new section of `type` at the end of `page`'s list of `count`.
Json themeEditorNewSection(const Json &type, const QString &page, int count);
// The footer made when the theme has none.
Json themeEditorFooterSection();
// The page's list after a drag from `from` to `to` as the list reports it (`to` counted before
// the entry is taken out); the list as it was for an index out of range.
QList<Json> themeEditorReordered(const QList<Json> &pageSections, int from, int to);
// The reorder request's entries: the "id" as received and the index as "position".
Json themeEditorReorderEntries(const QList<Json> &order);

// The sentence the editor shows for a failure: a request failure's answer "message" when its
// body is an object, else what the request layer says; the editor's own failures read
// "Bad state: " and their sentence.
QString themeEditorMessage(std::exception_ptr failure);

} // namespace kelvra
