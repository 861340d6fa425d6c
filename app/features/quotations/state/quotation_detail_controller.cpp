#include "features/quotations/state/quotation_detail_controller.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/quotations_repository.h"
#include "features/quotations/state/quotation_detail_rules.h"
#include "features/quotations/state/quotations_provider.h"
#include "foundation/constants/path_builder.h"
#include "foundation/errors/exceptions.h"
#include "foundation/platform/document_share.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/text_utils.h"

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr PathBuilder<1> kQuotationDetailLocation{"quotationDetailLocation",
                                                  "/quotations/{quotationId}"};
constexpr PathBuilder<1> kQuotationDetailEditLocation{"quotationEditLocation",
                                                      "/quotations/{quotationId}/edit"};
const char *const kQuotationDetailListLocation = "/quotations";

// The location of `id`'s page, or none for an id no path can carry.
std::optional<QString> quotationDetailLocationOf(const PathBuilder<1> &builder, const QString &id)
{
    try {
        return builder(id);
    } catch (const AppException &) {
        return std::nullopt;
    }
}

} // namespace

QuotationDetailController::QuotationDetailController(ProviderContainer &container, Router &router,
                                                     QString id, QuotationDetailUi &ui, Share share)
    : m_container(container)
    , m_router(&router)
    , m_id(std::move(id))
    , m_ui(ui)
    , m_share(share ? std::move(share) : Share(&shareOrDownloadBytes))
{}

QuotationDetailController::~QuotationDetailController()
{
    m_tasks.end();
}

void QuotationDetailController::setShare(Share share)
{
    m_share = share ? std::move(share) : Share(&shareOrDownloadBytes);
}

void QuotationDetailController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    m_ui.busyChanged(busy);
}

void QuotationDetailController::settleKey(std::optional<QString> &key, const Outcome &outcome)
{
    if (!outcome.ran)
        return;
    if (outcome.failure && isUncertainOutcome(outcome.failure))
        return;
    key.reset();
}

void QuotationDetailController::press(QuotationControl control, const QuotationModel &quotation)
{
    switch (control) {
    case QuotationControl::pdf:
        m_tasks.start(downloadPdf(quotation), u"[Quotations] PDF"_s);
        break;
    case QuotationControl::copyLink:
        copyLink(quotation);
        break;
    case QuotationControl::edit:
        edit();
        break;
    case QuotationControl::more:
        break;
    case QuotationControl::decline:
        m_tasks.start(decline(), u"[Quotations] Decline"_s);
        break;
    case QuotationControl::accept:
        m_tasks.start(accept(), u"[Quotations] Accept"_s);
        break;
    case QuotationControl::convert:
        m_tasks.start(convertToOrder(), u"[Quotations] Convert"_s);
        break;
    case QuotationControl::resend:
        m_tasks.start(resend(), u"[Quotations] Resend"_s);
        break;
    case QuotationControl::send:
        m_tasks.start(send(), u"[Quotations] Send"_s);
        break;
    }
}

void QuotationDetailController::choose(QuotationMenuItem item)
{
    switch (item) {
    case QuotationMenuItem::duplicate:
        m_tasks.start(duplicate(), u"[Quotations] Duplicate"_s);
        break;
    case QuotationMenuItem::regenerate:
        m_tasks.start(regenerateLink(), u"[Quotations] Regenerate link"_s);
        break;
    case QuotationMenuItem::submit:
        m_tasks.start(submitForApproval(), u"[Quotations] Submit for approval"_s);
        break;
    case QuotationMenuItem::approve:
        m_tasks.start(approve(), u"[Quotations] Approve"_s);
        break;
    case QuotationMenuItem::reject:
        m_tasks.start(rejectApproval(), u"[Quotations] Reject approval"_s);
        break;
    case QuotationMenuItem::remove:
        m_tasks.start(remove(), u"[Quotations] Delete"_s);
        break;
    }
}

QCoro::Task<QuotationDetailController::Outcome> QuotationDetailController::run(QString label,
                                                                               Action action)
{
    Outcome outcome;
    if (m_busy)
        co_return outcome;
    outcome.ran = true;
    // Taken first: the outcome is told even when the page has gone by then.
    const std::function<void(const QString &)> tell = m_ui.messageArea();
    ProviderContainer *container = &m_container;
    const QString id = m_id;
    const std::weak_ptr<int> life = m_life;
    setBusy(true);
    try {
        const auto repository = container->read(quotationsRepositoryProvider);
        auto acting = action(repository);
        co_await std::move(acting);
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    if (outcome.failure) {
        if (tell)
            tell(label + u" failed: "_s + describe(outcome.failure));
    } else {
        if (tell)
            tell(label + u" complete"_s);
        refreshAfterQuotationWrite(*container, id);
    }
    if (!life.expired())
        setBusy(false);
    co_return outcome;
}

template<class Result>
QCoro::Task<std::optional<Result>> QuotationDetailController::runKeyed(
    QString label, std::optional<QString> &key,
    QCoro::Task<Result> (QuotationsRepository::*call)(QString, QString))
{
    if (m_busy)
        co_return std::nullopt;
    if (!key)
        key = newIdempotencyKey();
    const std::weak_ptr<int> life = m_life;
    auto result = std::make_shared<std::optional<Result>>();
    auto running = run(std::move(label),
                       [result, call, given = *key,
                        id = m_id](std::shared_ptr<QuotationsRepository> repo) -> QCoro::Task<> {
                           auto calling = ((*repo).*call)(id, given);
                           *result = co_await std::move(calling);
                       });
    const Outcome outcome = co_await std::move(running);
    if (life.expired())
        co_return std::nullopt;
    settleKey(key, outcome);
    if (!outcome.succeeded())
        co_return std::nullopt;
    co_return std::optional<Result>(*result);
}

template<class Result>
QCoro::Task<QuotationDetailController::Outcome>
QuotationDetailController::runCall(QString label,
                                   QCoro::Task<Result> (QuotationsRepository::*call)(QString))
{
    auto running =
        run(std::move(label),
            [call, id = m_id](std::shared_ptr<QuotationsRepository> repo) -> QCoro::Task<> {
                auto calling = ((*repo).*call)(id);
                co_await std::move(calling);
            });
    co_return co_await std::move(running);
}

void QuotationDetailController::back()
{
    if (!m_router)
        return;
    if (m_router->canPop())
        m_router->pop();
    else
        m_router->go(QString::fromLatin1(kQuotationDetailListLocation));
}

void QuotationDetailController::edit()
{
    const std::optional<QString> location =
        quotationDetailLocationOf(kQuotationDetailEditLocation, m_id);
    if (m_router && location)
        m_router->push(*location);
}

void QuotationDetailController::copyLink(const QuotationModel &quotation)
{
    if (!hasText(quotation.publicUrl()))
        return;
    m_ui.copyToClipboard(*quotation.publicUrl());
    if (const auto tell = m_ui.messageArea())
        tell(u"Public link copied"_s);
}

QCoro::Task<> QuotationDetailController::downloadPdf(QuotationModel quotation)
{
    const QString fileName = quotationPdfFileName(quotation.quotationNumber());
    const Share share = m_share;
    // Fetching and handing over are one action: the page stays covered until the file is
    // offered, and a file that could not be saved is told like a failed download.
    auto running = run(
        u"Download PDF"_s,
        [share, fileName, id = m_id](std::shared_ptr<QuotationsRepository> repo) -> QCoro::Task<> {
            auto fetching = repo->downloadPdf(id);
            QByteArray bytes = co_await std::move(fetching);
            auto sharing = share(std::move(bytes), fileName);
            co_await std::move(sharing);
        });
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::decline()
{
    if (m_busy)
        co_return;
    const std::weak_ptr<int> life = m_life;
    auto asking = m_ui.askDeclineReason();
    const std::optional<QString> typed = co_await std::move(asking);
    if (!typed || life.expired())
        co_return;
    const QString trimmed = typed->trimmed();
    // An empty reason is not sent at all.
    const std::optional<QString> reason = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    auto running =
        run(u"Decline"_s,
            [reason, id = m_id](std::shared_ptr<QuotationsRepository> repo) -> QCoro::Task<> {
                auto declining = repo->decline(id, reason);
                co_await std::move(declining);
            });
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::accept()
{
    auto running = runCall(u"Accept"_s, &QuotationsRepository::accept);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::convertToOrder()
{
    auto running = runKeyed(u"Convert"_s, m_convertKey, &QuotationsRepository::convertToOrder);
    const std::optional<QuotationConvertResult> result = co_await std::move(running);
    if (!result)
        co_return;
    if (const auto tell = m_ui.messageArea())
        tell(u"Order "_s + result->orderNumber + u" created"_s);
}

QCoro::Task<> QuotationDetailController::resend()
{
    auto running = runCall(u"Resend"_s, &QuotationsRepository::resend);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::send()
{
    auto running = runCall(u"Send"_s, &QuotationsRepository::send);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::duplicate()
{
    auto running = runKeyed(u"Duplicate"_s, m_duplicateKey, &QuotationsRepository::duplicate);
    const std::optional<QuotationModel> copy = co_await std::move(running);
    if (!copy)
        co_return;
    const std::optional<QString> location =
        quotationDetailLocationOf(kQuotationDetailLocation, copy->id());
    // The copy's page takes this one's place.
    if (m_router && location)
        m_router->go(*location);
}

QCoro::Task<> QuotationDetailController::regenerateLink()
{
    auto running = runCall(u"Regenerate link"_s, &QuotationsRepository::regenerateToken);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::submitForApproval()
{
    auto running = runCall(u"Submit for approval"_s, &QuotationsRepository::submitForApproval);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::approve()
{
    auto running = runCall(u"Approve"_s, &QuotationsRepository::approve);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::rejectApproval()
{
    auto running = runCall(u"Reject approval"_s, &QuotationsRepository::rejectApproval);
    co_await std::move(running);
}

QCoro::Task<> QuotationDetailController::remove()
{
    if (m_busy)
        co_return;
    const std::weak_ptr<int> life = m_life;
    auto asking = m_ui.confirmDelete();
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || life.expired())
        co_return;
    auto running = runCall(u"Delete"_s, &QuotationsRepository::remove);
    const Outcome outcome = co_await std::move(running);
    // A delete that failed stays on the page with its message; a gone quotation has no page.
    if (outcome.succeeded() && !life.expired())
        back();
}

} // namespace kelvra
