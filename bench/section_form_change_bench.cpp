// One change in the theme editor's section form: in the hero form (about 40 rows) the
// background type is switched through solid, gradient and image; in a schema form of 120
// fields a layout select that half of the fields' conditions name is switched through its three
// options. Each change stores the value and shows or hides the rows it governs, in a form that
// is not shown. Figures: time per change in µs, the form's rows, and the widgets added per
// change (none: the rows are made once, when the form opens).

#include "features/storefront/ui/section_editor_form.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

SectionEditorFormInput benchHeroInput()
{
    SectionEditorFormInput input;
    input.section = Json{{"id", 1},
                         {"type", "hero"},
                         {"name", "Hero"},
                         {"settings",
                          {{"heading", "Fresh"},
                           {"background_type", "image"},
                           {"background_image", "themes/a.jpg"},
                           {"mobile_layout", "image-top"}}}};
    return input;
}

// Twelve groups of ten fields; the first is the layout select, every other field after it
// shows for one or two of its options.
SectionEditorFormInput benchSchemaInput()
{
    const char *types[] = {"text", "number", "color", "boolean", "select:x|X,y|Y", "textarea"};
    SectionEditorFormInput input;
    input.section = Json{{"id", 2}, {"type", "promo"}, {"settings", {{"layout", "a"}}}};
    Json groups = Json::array();
    Json conditions = Json::object();
    for (int g = 0; g < 12; ++g) {
        Json fields = Json::array();
        for (int f = 0; f < 10; ++f) {
            const int n = g * 10 + f;
            if (n == 0) {
                fields.push_back(Json::array({"layout", "select:a|A,b|B,c|C"}));
                continue;
            }
            const std::string key = "field_" + std::to_string(n);
            fields.push_back(Json::array({key, types[n % 6]}));
            if (n % 2 == 0)
                conditions[key] = {
                    {"layout", n % 4 == 0 ? Json::array({"b", "c"}) : Json::array({"a"})}};
        }
        groups.push_back(Json::array({"Group " + std::to_string(g), std::move(fields)}));
    }
    input.fields = std::move(groups);
    input.visibility = Json{{"promo", std::move(conditions)}};
    return input;
}

void BM_SectionFormChange(benchmark::State &state, SectionEditorFormInput (*make)(),
                          const char *selectName)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorForm form(make(), {});
    form.resize(430, 2000);
    QComboBox *select = nullptr;
    for (QComboBox *box : form.findChildren<QComboBox *>()) {
        if (box->accessibleName() == QString::fromUtf8(selectName))
            select = box;
    }
    if (!select) {
        state.SkipWithError("no select to change");
        return;
    }
    const qsizetype before = form.findChildren<QWidget *>().size();
    int changes = 0;
    for (auto _ : state) {
        select->setCurrentIndex(changes % 3);
        Q_EMIT select->activated(select->currentIndex());
        benchmark::DoNotOptimize(form.shownRows());
        ++changes;
    }
    state.counters["rows"] = form.rowCount();
    state.counters["widgets_created"] =
        changes ? double(form.findChildren<QWidget *>().size() - before) / changes : 0.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_SectionFormChange, hero, benchHeroInput, "Background type")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SectionFormChange, schema, benchSchemaInput, "Layout")
    ->Unit(benchmark::kMicrosecond);
