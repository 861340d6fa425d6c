// One reload of the theme editor applied: 300 sections on the page being edited, an editor
// schema of about 200 KB and 200 menu items stored in the editor's state in one update, and the
// editor drawn again from it (header, navigation panel with its section list, editor panel) in
// a 1280-wide window that is not shown. The figure is the time per reload in ms.

#include "features/storefront/state/theme_editor_controller.h"
#include "features/storefront/ui/theme_editor_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

constexpr int kThemeEditorBenchSections = 300;
constexpr int kThemeEditorBenchMenuItems = 200;

ThemeEditorAnswers themeEditorBenchAnswers()
{
    ThemeEditorAnswers answers;
    answers.theme = Json{{"data", {{"id", 7}, {"name", "Harbour"}}}};
    Json sections = Json::array();
    for (int n = 0; n < kThemeEditorBenchSections; ++n)
        sections.push_back(Json{
            {"id", 1000 + n},
            {"type", n % 3 == 0 ? "hero" : "featured-products"},
            {"name", "Section " + std::to_string(n)},
            {"page_type", n % 10 == 0 ? "all" : "home"},
            {"position", std::to_string(kThemeEditorBenchSections - n)},
            {"is_visible", n % 7 != 0},
            {"settings", {{"heading", "Heading " + std::to_string(n)}, {"products_count", 8}}}});
    answers.sections = Json{{"data", std::move(sections)}};
    answers.sectionTypes =
        Json{{"data", Json::array({Json{{"type", "hero"}, {"name", "Hero"}},
                                   Json{{"type", "newsletter"}, {"name", "Newsletter"}}})}};
    Json items = Json::array();
    for (int n = 0; n < kThemeEditorBenchMenuItems; ++n)
        items.push_back(Json{{"id", "nav-" + std::to_string(n)},
                             {"label", "Link " + std::to_string(n)},
                             {"url", "/collections/c-" + std::to_string(n)}});
    answers.menu = Json{{"data", {{"menu_items", std::move(items)}}}};
    // About 200 KB: 330 section types of 12 fields each, with visibility and defaults.
    Json fields = Json::object();
    Json visibility = Json::object();
    Json defaults = Json::object();
    for (int t = 0; t < 330; ++t) {
        const std::string type = "type-" + std::to_string(t);
        Json group = Json::array();
        for (int f = 0; f < 12; ++f)
            group.push_back(
                Json::array({"setting_" + std::to_string(f), "select:left,center,right"}));
        fields[type] = Json::array({Json::array({"Content", std::move(group)})});
        visibility[type] = {{"setting_3", {{"setting_1", Json::array({"left", "center"})}}}};
        defaults[type] = {{"setting_0", "center"}, {"setting_1", "left"}};
    }
    answers.schema = Json{{"fields", std::move(fields)},
                          {"visibility", std::move(visibility)},
                          {"defaults", std::move(defaults)}};
    answers.collections = Json{{"data", Json::array()}};
    answers.products = Json{{"data", Json::array()}};
    return answers;
}

void BM_ThemeEditorReload(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    ProviderContainer container;
    ThemeEditorScreen screen(
        container, QStringLiteral("7"), QStringLiteral("https://shop.test"), [] {}, [] {});
    screen.resize(1280, 820);
    const ThemeEditorAnswers answers = themeEditorBenchAnswers();
    const std::size_t schemaBytes = answers.schema.dump().size();
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.controller().applyAnswers(answers);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        // The replaced widgets go as the event loop would delete them, outside the timing.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["ms"] = ms;
    state.counters["sections"] = static_cast<double>(screen.controller().pageSections().size());
    state.counters["schema_kb"] = static_cast<double>(schemaBytes) / 1024.0;
    state.counters["menu_items"] =
        static_cast<double>(screen.controller().state().menuItems.size());
}

} // namespace

BENCHMARK(BM_ThemeEditorReload)->Unit(benchmark::kMillisecond);
