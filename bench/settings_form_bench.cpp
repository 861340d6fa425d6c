// The generic settings form over a document of 2,030 keys: maps four deep (10 at the top, 6 in
// each of those, 3 below, then leaves), texts, numbers, switches and lists among them. The
// build figure is the first build of every field in ms; the edit figure is one keystroke in a
// text four maps deep, handed up as a whole new document and laid back over the form in place,
// in ms (the goal is under 16 ms). Both carry the number of fields made.

#include "features/admin_settings/ui/settings_form.h"

#include <QtWidgets/QLineEdit>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace kelvra;

namespace {

Json settingsFormBenchLeaf(int n)
{
    switch (n % 5) {
    case 0:
        return Json("value " + std::to_string(n));
    case 1:
        return Json(n);
    case 2:
        return Json(n % 2 == 0);
    case 3:
        return Json::array({"a" + std::to_string(n), "b" + std::to_string(n)});
    default:
        return Json(n * 0.5);
    }
}

// `maps` nested maps and `leaves` other entries per level, from the top down.
Json settingsFormBenchMap(int depth, int &counter)
{
    static const int maps[] = {10, 6, 3, 0};
    static const int leaves[] = {0, 4, 5, 8};
    Json map = Json::object();
    for (int i = 0; i < maps[depth]; ++i)
        map["group_" + std::to_string(i)] = settingsFormBenchMap(depth + 1, counter);
    for (int i = 0; i < leaves[depth]; ++i) {
        // The first leaf of every map is a text, so the deepest edit has one to type in.
        map["field_" + std::to_string(i)] =
            i == 0 ? Json("text " + std::to_string(counter++)) : settingsFormBenchLeaf(counter++);
    }
    return map;
}

Json settingsFormBenchDocument()
{
    int counter = 0;
    return settingsFormBenchMap(0, counter);
}

const QString kSettingsFormBenchDeepPath = QStringLiteral("group_9.group_5.group_2.field_0");

void BM_SettingsFormBuild(benchmark::State &state)
{
    const Json document = settingsFormBenchDocument();
    double ms = 0;
    int fields = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto form = std::make_unique<SettingsForm>(
            QString(), [](Json) {}, nullptr);
        form->setValues(document);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        fields = form->fieldCount();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["ms"] = ms;
    state.counters["fields"] = fields;
}

void BM_SettingsFormEdit(benchmark::State &state)
{
    Json latest = settingsFormBenchDocument();
    SettingsForm form(
        QString(), [&latest](Json values) { latest = std::move(values); }, nullptr);
    form.setValues(latest);
    QWidget *field = form.fieldAt(kSettingsFormBenchDeepPath);
    auto *editor =
        field ? field->findChild<QLineEdit *>(QStringLiteral("settingsFieldEditor")) : nullptr;
    if (!editor) {
        state.SkipWithError("no text field deep inside");
        return;
    }
    double total = 0;
    int edits = 0;
    for (auto _ : state) {
        const QString text = editor->text() + QLatin1Char('x');
        const auto start = std::chrono::steady_clock::now();
        editor->setText(text);
        Q_EMIT editor->textEdited(text);
        // What the panel does with the new document: the same form, updated in place.
        form.setValues(latest);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        ++edits;
    }
    state.counters["ms"] = edits ? total / edits : 0;
    state.counters["fields"] = form.fieldCount();
}

} // namespace

BENCHMARK(BM_SettingsFormBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SettingsFormEdit)->Unit(benchmark::kMillisecond);
