#include "support/demo_theme_editor_schema.h"

namespace kelvra::test {

namespace {

Json demoSchemaGroup(const char *title, Json fields)
{
    return Json::array({title, std::move(fields)});
}

Json demoSchemaField(const char *key, const char *type)
{
    return Json::array({key, type});
}

} // namespace

Json demoThemeEditorSchemaWithFeeds(Json schema)
{
    schema["fields"]["newsletter"] = Json::array(
        {demoSchemaGroup("Content",
                         Json::array({demoSchemaField("heading", "text"),
                                      demoSchemaField("subheading", "textarea"),
                                      demoSchemaField("button_text", "text"),
                                      demoSchemaField("layout", "select:inline|Inline,stacked|"
                                                                "Stacked,card|Card with image")})),
         demoSchemaGroup("Style", Json::array({demoSchemaField("background_color", "color"),
                                               demoSchemaField("show_image", "boolean"),
                                               demoSchemaField("image", "image"),
                                               demoSchemaField("image_position",
                                                               "select:left|Left,right|Right")}))});
    schema["fields"]["instagram-feed"] = Json::array(
        {demoSchemaGroup("Feed", Json::array({demoSchemaField("heading", "text"),
                                              demoSchemaField("posts_to_show", "number"),
                                              demoSchemaField("columns", "select:3|3 columns,4|4 "
                                                                         "columns,6|6 columns"),
                                              demoSchemaField("show_captions", "boolean"),
                                              demoSchemaField("caption_length", "number")})),
         demoSchemaGroup(
             "Shop the look",
             Json::array({demoSchemaField("shop_collection", "resource:collection"),
                          demoSchemaField("featured_collections", "resource-list:collection"),
                          demoSchemaField("featured_product", "resource:product"),
                          demoSchemaField("collection_cards", "collection-cards"),
                          demoSchemaField("highlights", "repeater")}))});
    schema["visibility"]["newsletter"] = {
        {"image", {{"show_image", true}}},
        {"image_position", {{"show_image", true}, {"layout", Json::array({"stacked", "card"})}}}};
    schema["visibility"]["instagram-feed"] = {{"caption_length", {{"show_captions", true}}}};
    schema["defaults"]["newsletter"] = {
        {"layout", "inline"}, {"button_text", "Subscribe"}, {"show_image", false}};
    schema["defaults"]["instagram-feed"] = {
        {"posts_to_show", 8},
        {"columns", "4"},
        {"show_captions", false},
        {"highlights",
         Json::array({Json{{"title", "Morning catch"}, {"link", "/collections/drinks"}}})}};
    return schema;
}

Json demoThemeEditorSectionsWithNested(Json sections)
{
    sections.push_back(Json{{"id", 409},
                            {"type", "rich-text"},
                            {"name", "Our story"},
                            {"page_type", "page"},
                            {"location", "main"},
                            {"position", 0},
                            {"is_visible", true},
                            {"settings",
                             {{"heading", "Our story"},
                              {"content", "A family shop on the harbour since 1998."},
                              {"text_color", "#1f2937"},
                              {"show_divider", true},
                              {"badges", Json::array({"Local", "Fresh daily"})},
                              {"layout", {{"width", "narrow"}, {"padding", 24}}}}},
                            {"blocks", Json::array({Json{{"id", "block-1"},
                                                         {"type", "quote"},
                                                         {"text", "Best coconuts in town."}}})}});
    return sections;
}

} // namespace kelvra::test
