#pragma once
// The quotation page's actions, without widgets. Every server action runs through one runner
// under one busy flag: a second press while one runs does nothing. The runner says
// "<label> complete" or "<label> failed: " and the failure's text form, and after a success
// reads the quotation, the list and the statistics again. Follow-ups (a message, leaving, the
// copy's page) happen only while the page is still there; the runner's own message shows in
// the window even when the page has gone meanwhile.
//
// Duplicate and convert each carry an Idempotency-Key made at the first press and kept until
// a definite answer, so a press after a time-out is the same request again. A failed delete
// stays on the page; a delete that went through leaves it like Back.
//
// The page provides the seam: where messages go, the busy flag's display, the decline
// prompt, the delete confirmation and the clipboard.

#include "data/models/quotation_model.h"
#include "features/quotations/state/quotation_action_rules.h"
#include "foundation/router/router.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class QuotationsRepository;

class QuotationDetailUi {
public:
    virtual ~QuotationDetailUi() = default;
    // Where one action's messages go, taken as it starts, so they still show once the page is
    // gone.
    virtual std::function<void(const QString &)> messageArea() = 0;
    virtual void busyChanged(bool busy) = 0;
    // The decline reason as typed and trimmed (may be empty); none when cancelled.
    virtual QCoro::Task<std::optional<QString>> askDeclineReason() = 0;
    // True only when the delete was confirmed.
    virtual QCoro::Task<bool> confirmDelete() = 0;
    virtual void copyToClipboard(const QString &text) = 0;
};

class QuotationDetailController {
public:
    using Share = std::function<QCoro::Task<>(QByteArray bytes, QString fileName)>;
    using Action = std::function<QCoro::Task<>(std::shared_ptr<QuotationsRepository>)>;

    // How a run ended: not run (busy), succeeded, or failed with `failure`.
    struct Outcome {
        // Not an aggregate: it is handed out of coroutines.
        Outcome() {}
        bool ran = false;
        std::exception_ptr failure;
        bool succeeded() const { return ran && !failure; }
    };

    // `share` hands the PDF on (the platform's by default). `ui` outlives the controller.
    QuotationDetailController(ProviderContainer &container, Router &router, QString id,
                              QuotationDetailUi &ui, Share share = {});
    ~QuotationDetailController();
    QuotationDetailController(const QuotationDetailController &) = delete;
    QuotationDetailController &operator=(const QuotationDetailController &) = delete;

    const QString &id() const { return m_id; }
    bool isBusy() const { return m_busy; }
    // Another way to hand the PDF on; empty restores the platform's.
    void setShare(Share share);

    // The bar's controls and menu items as pressed, on `quotation` as shown; started without
    // waiting. Ignored while busy.
    void press(QuotationControl control, const QuotationModel &quotation);
    void choose(QuotationMenuItem item);

    // The runner: nothing while busy; otherwise the busy flag over `action`, then the message
    // and, after a success, the reads again.
    QCoro::Task<Outcome> run(QString label, Action action);

    // Back to the page beneath, else the quotations list.
    void back();
    void edit();
    void copyLink(const QuotationModel &quotation);
    QCoro::Task<> downloadPdf(QuotationModel quotation);
    QCoro::Task<> decline();
    QCoro::Task<> accept();
    QCoro::Task<> convertToOrder();
    QCoro::Task<> resend();
    QCoro::Task<> send();
    QCoro::Task<> duplicate();
    QCoro::Task<> regenerateLink();
    QCoro::Task<> submitForApproval();
    QCoro::Task<> approve();
    QCoro::Task<> rejectApproval();
    QCoro::Task<> remove();

    // The keys held for a retry; none once an answer was definite.
    const std::optional<QString> &duplicateKey() const { return m_duplicateKey; }
    const std::optional<QString> &convertKey() const { return m_convertKey; }

    // The running actions (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    void setBusy(bool busy);
    // A definite answer ends the key; an uncertain one keeps it for the next press.
    static void settleKey(std::optional<QString> &key, const Outcome &outcome);
    // A write that makes something new, with its key: made at the first press, kept after an
    // uncertain outcome. The result only while this controller lives.
    template<class Result>
    QCoro::Task<std::optional<Result>>
    runKeyed(QString label, std::optional<QString> &key,
             QCoro::Task<Result> (QuotationsRepository::*call)(QString, QString));
    // One repository call on this quotation's id, through the runner.
    template<class Result>
    QCoro::Task<Outcome> runCall(QString label,
                                 QCoro::Task<Result> (QuotationsRepository::*call)(QString));

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_id;
    QuotationDetailUi &m_ui;
    Share m_share;
    bool m_busy = false;
    std::optional<QString> m_duplicateKey;
    std::optional<QString> m_convertKey;
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    TaskScope m_tasks;
};

} // namespace kelvra
