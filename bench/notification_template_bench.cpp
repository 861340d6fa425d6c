// One character typed into an e-mail body held in the rich-text view: a body of about 50 KB
// and one of about 500 KB, each with three order blocks (two tables that repeat over the
// order's items and a bare repeat section). Each keystroke is exported through the whitelist
// serializer and the kept blocks are put back, as the editor does on every change. Reported
// as ms per keystroke (the goal is under 16 ms at 500 KB) with the counter `bytes`, the size
// of the body exported.

#include "features/admin_settings/state/notification_template_blocks.h"

#include <QtGui/QTextCursor>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace kelvra;

namespace {

QString templateBenchBody(qsizetype bytes)
{
    const QString table = QStringLiteral(
        "<table width=\"100%\"><tbody>{{#order.items}}<tr><td>{{ item.full_title }}</td>"
        "<td>{{ item.quantity }}</td></tr>{{/order.items}}</tbody></table>");
    const QString repeat =
        QStringLiteral("{{#order.items}}<li>{{ item.title }}</li>{{/order.items}}");
    QString body = QStringLiteral("<h2>Thank you, {{ customer.name }}</h2>\n") + table;
    int paragraph = 0;
    while (body.size() < bytes) {
        body += QStringLiteral("\n<p>Paragraph %1 about <strong>your order</strong> at "
                               "{{ store.name }}, with <em>care</em> & thanks.</p>")
                    .arg(++paragraph);
        if (paragraph == 200)
            body += QStringLiteral("\n") + table;
        if (paragraph == 400)
            body += QStringLiteral("\n") + repeat;
    }
    return body;
}

void BM_TemplateHtmlExport(benchmark::State &state)
{
    const QString body = templateBenchBody(state.range(0) * 1024);
    qsizetype exported = 0;
    NotificationHtmlEditorModel model(body,
                                      [&exported](const QString &html) { exported = html.size(); });
    QTextCursor cursor(&model.document());
    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::EndOfBlock);
    double total = 0;
    int keystrokes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The document's change reaches the model, which exports and puts the blocks back.
        cursor.insertText(QStringLiteral("x"));
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        total += seconds * 1000.0;
        ++keystrokes;
    }
    state.counters["ms"] = keystrokes ? total / keystrokes : 0;
    state.counters["bytes"] = static_cast<double>(exported);
    state.counters["blocks"] = static_cast<double>(model.blocks().entries().size());
}

} // namespace

BENCHMARK(BM_TemplateHtmlExport)
    ->Arg(50)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
