// Speed of one printed table card: the A6 page laid out with its QR code of a table's guest
// ordering link, to the PDF's bytes, as "Print table card" pays it before the print dialog.

#include "services/printing/restaurant/table_qr_card.h"

#include <benchmark/benchmark.h>

using namespace kelvra;

static void BM_TableQrCard(benchmark::State &state)
{
    const TableQrCardContent content{
        QStringLiteral("Reef Bistro"), QStringLiteral("T12"),
        QStringLiteral(
            "https://order.kelvra.test/bistro/4f6c1e2a-9b7d-4c3e-8a1f-2d5b6c7e8f90?v=3")};
    for (auto _ : state) {
        const QByteArray pdf = TableQrCard::render(content);
        benchmark::DoNotOptimize(pdf.constData());
    }
}
BENCHMARK(BM_TableQrCard)->Unit(benchmark::kMillisecond)->UseRealTime();
