// The captured transfers list of a store with 10,000 alerts, 900 by 1400 offscreen: the rows
// handed to the list model, the list fitted to them (every row's height) and the first frame
// painted. Reported: ms per fill and the rows shown.

#include "features/transfers/ui/incoming_transfers_view.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <benchmark/benchmark.h>

#include <memory>

using namespace kelvra;

namespace {

QList<IncomingTransferModel> incomingTransfersBenchRows(int count, const QDateTime &now)
{
    static const char *const statuses[] = {"pending", "pending", "matched", "ignored"};
    QList<IncomingTransferModel> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        IncomingTransferModel transfer;
        transfer.id = u"tr-"_qs + QString::number(i);
        transfer.status = QString::fromLatin1(statuses[i % 4]);
        transfer.autoMatched = i % 8 == 2;
        transfer.bank = u"BML"_qs;
        if (i % 97 != 0)
            transfer.amountCents = 5000 + (i % 900) * 100 + (i % 7) * 25;
        else
            transfer.rawText = u"Funds Received: MVR *** from ***"_qs;
        transfer.currency = u"MVR"_qs;
        transfer.senderName = u"Sender "_qs + QString::number(i);
        transfer.receivedAt = now.addSecs(-(i % 5000) * 60);
        if (transfer.status == u"matched"_qs)
            transfer.orderNumber = QString::number(1000 + i);
        rows.append(std::move(transfer));
    }
    return rows;
}

void BM_IncomingTransfersList(benchmark::State &state)
{
    applyTheme(*qApp, AppTheme::light());
    const int count = static_cast<int>(state.range(0));
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const QList<IncomingTransferModel> rows = incomingTransfersBenchRows(count, now);
    IncomingTransfersListModel model;
    IncomingTransferRowDelegate delegate;
    QScrollArea page;
    page.setWidgetResizable(true);
    auto *list = new IncomingTransfersListView;
    list->setModel(&model);
    list->setItemDelegate(&delegate);
    page.setWidget(list);
    page.resize(900, 1400);
    page.show();
    QApplication::processEvents();
    QPixmap frame(page.size());
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.setTransfers({}, now, false);
        list->fitRows();
        QApplication::processEvents();
        QList<IncomingTransferModel> fill = rows;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        model.setTransfers(std::move(fill), now, false);
        list->fitRows();
        page.render(&frame);
        totalMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["rows"] = model.rowCount();
    state.counters["ms_per_fill"] = totalMs / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_IncomingTransfersList)->Arg(10000)->Unit(benchmark::kMillisecond);
