#pragma once
// "Import details": one import job as its tracker last read it (every 2 s until it ends):
// status, progress, counters, the latest row errors and the job's facts, with retry of a
// failed or cancelled job, cancel of a queued or running one, and the error report saved as
// a CSV file.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace kelvra {

class ProductImportModel;
class ProviderContainer;
class Router;

class ProductImportDetailScreen : public QWidget {
    Q_OBJECT
public:
    ProductImportDetailScreen(ProviderContainer &container, Router &router, QString importId,
                              QWidget *parent = nullptr);
    ~ProductImportDetailScreen() override;

    const QString &importId() const { return m_id; }
    QStackedWidget *body() const { return m_body; }
    // The shown job's page; rebuilt with each read.
    QWidget *detail() const { return m_detail; }
    QLabel *errorViewText() const { return m_errorText; }

    QCoro::Task<> retry();
    QCoro::Task<> cancel();
    QCoro::Task<> downloadErrors();
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void rebuild(const ProductImportModel &job);
    QCoro::Task<> withBusy(std::function<QCoro::Task<>()> action);
    void showError(const QString &text);

    ProviderContainer &m_container;
    Router &m_router;
    QString m_id;
    TaskScope m_tasks;
    Subscription m_trackerWatch;
    Subscription m_controllerWatch;
    bool m_busy = false;
    bool m_downloading = false;

    QStackedWidget *m_body = nullptr;
    QLabel *m_errorText = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_detail = nullptr;
    ThemeRedraw m_themeRedraw{this, [this] { refresh(); }};
};

} // namespace kelvra
