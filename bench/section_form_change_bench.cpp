// One change in the theme editor's hero form (about 40 rows): the background type is switched
// through solid, gradient and image, each change storing the value and showing or hiding the
// rows it governs in a form that is not shown. Figures: time per change in µs, the form's rows,
// and the widgets added per change (none: the rows are made once, when the form opens).

#include "features/storefront/ui/section_editor_form.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

void BM_SectionFormChange(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    SectionEditorFormInput input;
    input.section = Json{{"id", 1},
                         {"type", "hero"},
                         {"name", "Hero"},
                         {"settings",
                          {{"heading", "Fresh"},
                           {"background_type", "image"},
                           {"background_image", "themes/a.jpg"},
                           {"mobile_layout", "image-top"}}}};
    SectionEditorForm form(input, {});
    form.resize(430, 2000);
    QComboBox *type = nullptr;
    for (QComboBox *box : form.findChildren<QComboBox *>()) {
        if (box->accessibleName() == QStringLiteral("Background type"))
            type = box;
    }
    if (!type) {
        state.SkipWithError("no background type select");
        return;
    }
    const qsizetype before = form.findChildren<QWidget *>().size();
    int changes = 0;
    for (auto _ : state) {
        type->setCurrentIndex(changes % 3);
        Q_EMIT type->activated(type->currentIndex());
        benchmark::DoNotOptimize(form.shownRows());
        ++changes;
    }
    state.counters["rows"] = form.rowCount();
    state.counters["widgets_created"] =
        changes ? double(form.findChildren<QWidget *>().size() - before) / changes : 0.0;
}

} // namespace

BENCHMARK(BM_SectionFormChange)->Unit(benchmark::kMicrosecond);
