#include "features/storefront/state/theme_editor_documents.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const Json &themeEditorMember(const Json &map, const char *key)
{
    return json::member(map, key);
}

} // namespace

const QList<ThemeEditorSettingGroup> &themeEditorSettingGroups()
{
    static const QList<ThemeEditorSettingGroup> groups{
        {u"general"_s, u"General"_s},       {u"header"_s, u"Header"_s},
        {u"cart"_s, u"Cart drawer"_s},      {u"colors"_s, u"Colors"_s},
        {u"typography"_s, u"Typography"_s}, {u"layout"_s, u"Layout"_s},
        {u"social"_s, u"Social links"_s},
    };
    return groups;
}

Json themeEditorMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

QList<Json> themeEditorList(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    out.reserve(static_cast<qsizetype>(value.size()));
    for (const Json &entry : value) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

QString themeEditorText(const Json &map, const char *key)
{
    const Json &value = themeEditorMember(map, key);
    return value.is_null() ? QString() : json::textOf(value);
}

int themeEditorInt(const Json &map, const char *key)
{
    const Json &value = themeEditorMember(map, key);
    if (value.is_null())
        return 0;
    const std::optional<std::int64_t> number = json::parseIntegerText(json::textOf(value));
    if (!number || *number > std::numeric_limits<int>::max() ||
        *number < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(*number);
}

bool themeEditorVisible(const Json &section)
{
    return themeEditorMember(section, "is_visible") != Json(false);
}

ThemeEditorSectionSchema themeEditorSectionSchema(const Json &schema, const QString &type)
{
    const std::string key = type.toStdString();
    const Json &fields = json::member(json::member(schema, "fields"), key);
    ThemeEditorSectionSchema out;
    out.fields = fields.is_array() ? fields : Json::array();
    out.visibility = json::objectOrEmpty(json::member(schema, "visibility"));
    out.defaults = json::objectOrEmpty(json::member(json::member(schema, "defaults"), key));
    return out;
}

QList<ThemeEditorPageOption> themeEditorPageOptions(const Json &schema)
{
    const Json &pages = themeEditorMember(schema, "pages");
    QList<ThemeEditorPageOption> out;
    if (pages.is_object()) {
        for (const auto &[type, label] : pages.items())
            out.append(
                {QString::fromStdString(type), label.is_null() ? QString() : json::textOf(label)});
    }
    if (!out.isEmpty())
        return out;
    return {{u"home"_s, u"Homepage"_s},
            {u"product"_s, u"Product page"_s},
            {u"products"_s, u"Products listing"_s},
            {u"collection"_s, u"Collection page"_s},
            {u"collections"_s, u"Collections listing"_s},
            {u"cart"_s, u"Cart"_s},
            {u"page"_s, u"Custom pages"_s}};
}

QString themeEditorPageLabel(const QList<ThemeEditorPageOption> &options, const QString &page)
{
    for (const ThemeEditorPageOption &option : options) {
        if (option.type == page)
            return option.label;
    }
    return u"page"_s;
}

bool themeEditorOffersDefaultLayout(const QString &page)
{
    static const QStringList pages{u"product"_s, u"products"_s, u"collection"_s, u"collections"_s,
                                   u"cart"_s};
    return pages.contains(page);
}

QList<Json> themeEditorPageSections(const QList<Json> &sections, const QString &page)
{
    QList<Json> out;
    for (const Json &section : sections) {
        if (themeEditorText(section, "type") == u"footer"_s)
            continue;
        const QString pageType = themeEditorText(section, "page_type");
        if (pageType == page || pageType == u"all"_s)
            out.append(section);
    }
    std::stable_sort(out.begin(), out.end(), [](const Json &a, const Json &b) {
        return themeEditorInt(a, "position") < themeEditorInt(b, "position");
    });
    return out;
}

std::optional<Json> themeEditorSectionById(const QList<Json> &sections, const QString &id)
{
    for (const Json &section : sections) {
        if (themeEditorText(section, "id") == id)
            return section;
    }
    return std::nullopt;
}

std::optional<Json> themeEditorFooter(const QList<Json> &sections)
{
    for (const Json &section : sections) {
        if (themeEditorText(section, "type") == u"footer"_s)
            return section;
    }
    return std::nullopt;
}

QList<Json> themeEditorTypesForPage(const QList<Json> &types, const QString &page)
{
    QList<Json> out;
    for (const Json &type : types) {
        const Json &pages = themeEditorMember(type, "pages");
        bool allowed = !pages.is_array();
        if (!allowed) {
            for (const Json &entry : pages) {
                const QString text = entry.is_null() ? QString() : json::textOf(entry);
                if (text == page || text == u"all"_s)
                    allowed = true;
            }
        }
        if (allowed)
            out.append(type);
    }
    return out;
}

Json themeEditorDefaultSectionSettings(const QString &type)
{
    if (type == u"hero"_s)
        return Json{{"heading", "Welcome to our store"},
                    {"subheading", "Discover something new."},
                    {"text_alignment", "center"},
                    {"background_type", "solid"},
                    {"background_color", "#0f172a"},
                    {"text_color", "#ffffff"},
                    {"height", "medium"}};
    if (type == u"featured-products"_s)
        return Json{{"heading", "Featured products"},
                    {"product_source", "featured"},
                    {"products_count", 8},
                    {"columns", 4},
                    {"hide_out_of_stock", false}};
    if (type == u"newsletter"_s)
        return Json{{"heading", "Stay in the loop"},
                    {"subheading", "Subscribe for updates and offers."},
                    {"button_text", "Subscribe"}};
    return Json::object();
}

Json themeEditorNewSection(const Json &type, const QString &page, int count)
{
    QString location = u"main"_s;
    const Json &locations = themeEditorMember(type, "locations");
    if (locations.is_array() && !locations.empty())
        location = locations.front().is_null() ? QString() : json::textOf(locations.front());
    const QString key = themeEditorText(type, "type");
    return Json{{"page_type", page.toStdString()},
                {"location", location.toStdString()},
                {"type", key.toStdString()},
                {"name", themeEditorText(type, "name").toStdString()},
                {"is_visible", true},
                {"position", count},
                {"settings", themeEditorDefaultSectionSettings(key)}};
}

Json themeEditorFooterSection()
{
    return Json{{"page_type", "all"},
                {"location", "footer"},
                {"type", "footer"},
                {"name", "Footer"},
                {"is_visible", true},
                {"position", 999},
                {"settings",
                 {{"show_newsletter", true},
                  {"show_social", true},
                  {"show_payment_icons", true},
                  {"background_color", "#1f2937"},
                  {"text_color", "#ffffff"}}},
                {"blocks", Json::array()}};
}

QList<Json> themeEditorReordered(const QList<Json> &pageSections, int from, int to)
{
    const int count = static_cast<int>(pageSections.size());
    if (from < 0 || from >= count || to < 0 || to > count)
        return pageSections;
    QList<Json> out = pageSections;
    const Json moved = out.takeAt(from);
    out.insert(from < to ? to - 1 : to, moved);
    return out;
}

Json themeEditorReorderEntries(const QList<Json> &order)
{
    Json out = Json::array();
    for (int index = 0; index < order.size(); ++index)
        out.push_back(Json{{"id", themeEditorMember(order[index], "id")}, {"position", index}});
    return out;
}

QString themeEditorMessage(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const auto &response = request.response();
        if (response && response->body.is_object()) {
            const Json &message = themeEditorMember(response->body, "message");
            if (!message.is_null())
                return json::textOf(message);
            if (request.message())
                return *request.message();
        }
    } catch (const std::logic_error &state) {
        return QString::fromUtf8(state.what());
    } catch (...) {
    }
    return failureSentence(failure);
}

} // namespace kelvra
