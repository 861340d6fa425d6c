#include "features/restaurant/staff/state/staff_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/staff_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/staff_repository_provider.h"

#include <QtCore/QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QStringList staffFieldErrorLines(const Json &errors)
{
    QStringList lines;
    for (const auto &[field, messages] : errors.items()) {
        if (messages.is_array()) {
            for (const Json &message : messages)
                lines << json::textOf(message);
        } else {
            lines << json::textOf(messages);
        }
    }
    return lines;
}

std::optional<QString> staffBodyText(const Json &body, std::string_view key)
{
    const Json &value = json::member(body, key);
    if (value.is_null())
        return std::nullopt;
    const QString text = json::textOf(value);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The failure's text form, as the last rule reads it.
} // namespace

QString newStaffCreateKey()
{
    return newIdempotencyKey();
}

int StaffState::activeStaffCount() const
{
    int count = 0;
    for (const RestaurantStaffModel &member : staff)
        if (member.status() == StaffStatus::active)
            ++count;
    return count;
}

QString staffErrorMessage(std::exception_ptr failure)
{
    if (!failure)
        return staffGenericError();
    std::exception_ptr inner = failure;
    std::optional<RequestFailure> request;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &caught) {
        request = caught;
        inner = caught.error();
    } catch (...) {
    }
    if (inner) {
        try {
            std::rethrow_exception(inner);
        } catch (const ApiException &api) {
            // An empty map falls through to the messages below.
            if (api.errors() && api.errors()->is_object() && !api.errors()->empty()) {
                const QStringList lines = staffFieldErrorLines(*api.errors());
                if (!lines.isEmpty())
                    return lines.join(u'\n');
            }
            if (!api.message().isEmpty())
                return api.message();
        } catch (const AppException &app) {
            if (!app.message().isEmpty())
                return app.message();
        } catch (...) {
        }
    }
    if (request) {
        if (request->message() && !request->message()->isEmpty())
            return *request->message();
        if (request->response() && request->response()->body.is_object()) {
            const Json &body = request->response()->body;
            if (std::optional<QString> message = staffBodyText(body, "message"))
                return *message;
            if (std::optional<QString> error = staffBodyText(body, "error"))
                return *error;
        }
    }
    // What is left said nothing readable above, unless it is a plain failure with its text.
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &) {
    } catch (const AppException &) {
    } catch (const FormatException &) {
    } catch (...) {
        return failureSentence(failure);
    }
    return staffGenericError();
}

StaffNotifier::StaffNotifier(std::shared_ptr<StaffRepository> repository)
    : Notifier<StaffState>(StaffState{})
    , m_repository(std::move(repository))
{}

QCoro::Task<> StaffNotifier::loadStaff()
{
    return load(false);
}

QCoro::Task<> StaffNotifier::refreshStaff()
{
    return load(true);
}

QCoro::Task<> StaffNotifier::load(bool forceRefresh)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    StaffState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    std::optional<QList<RestaurantStaffModel>> staff;
    std::exception_ptr failure;
    try {
        auto reading = repository->getStaff(forceRefresh);
        staff = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    StaffState done = state();
    done.isLoading = false;
    if (failure)
        done.error = staffErrorMessage(failure); // the list as last loaded stays
    else
        done.staff = std::move(*staff);
    setState(std::move(done));
}

void StaffNotifier::startSaving()
{
    StaffState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));
}

void StaffNotifier::finishSaving(std::exception_ptr failure)
{
    StaffState done = state();
    done.isSaving = false;
    if (failure)
        done.error = staffErrorMessage(failure);
    setState(std::move(done));
}

void StaffNotifier::replaceMember(const QString &staffId, const RestaurantStaffModel &member)
{
    StaffState next = state();
    for (RestaurantStaffModel &shown : next.staff)
        if (shown.id() == staffId)
            shown = member;
    setState(std::move(next));
}

QCoro::Task<std::optional<RestaurantStaffModel>>
StaffNotifier::createStaff(CreateStaffRequest request, QString idempotencyKey)
{
    const LifeToken life = lifeToken();
    startSaving();
    const auto repository = m_repository;
    std::optional<RestaurantStaffModel> created;
    std::exception_ptr failure;
    try {
        auto creating = repository->createStaff(std::move(request), std::move(idempotencyKey));
        created = co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return created;
    if (created) {
        StaffState next = state();
        next.staff.append(*created);
        setState(std::move(next));
    }
    finishSaving(failure);
    co_return created;
}

QCoro::Task<bool> StaffNotifier::updateStaff(QString staffId, Json body)
{
    const LifeToken life = lifeToken();
    startSaving();
    const auto repository = m_repository;
    std::optional<RestaurantStaffModel> updated;
    std::exception_ptr failure;
    try {
        auto updating = repository->updateStaff(staffId, std::move(body));
        updated = co_await std::move(updating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return updated.has_value();
    if (updated)
        replaceMember(staffId, *updated);
    finishSaving(failure);
    co_return updated.has_value();
}

QCoro::Task<bool> StaffNotifier::deleteStaff(QString staffId)
{
    const LifeToken life = lifeToken();
    startSaving();
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        auto deleting = repository->deleteStaff(staffId);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return !failure;
    if (!failure) {
        StaffState next = state();
        next.staff.removeIf([&](const RestaurantStaffModel &m) { return m.id() == staffId; });
        setState(std::move(next));
    }
    finishSaving(failure);
    co_return !failure;
}

QCoro::Task<bool> StaffNotifier::setStaffPin(QString staffId, QString pin)
{
    const LifeToken life = lifeToken();
    startSaving();
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        auto setting = repository->setStaffPin(staffId, std::move(pin));
        co_await std::move(setting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return !failure;
    if (!failure) {
        StaffState next = state();
        for (RestaurantStaffModel &shown : next.staff)
            if (shown.id() == staffId)
                shown = shown.copyWith([](RestaurantStaffModel::Fields &f) { f.hasPosPin = true; });
        setState(std::move(next));
    }
    finishSaving(failure);
    co_return !failure;
}

QCoro::Task<bool> StaffNotifier::manageInvitation(QString staffId, bool revoke)
{
    if (state().isSaving)
        co_return false;
    const LifeToken life = lifeToken();
    startSaving();
    const auto repository = m_repository;
    std::optional<RestaurantStaffModel> member;
    std::exception_ptr failure;
    try {
        auto managing = repository->manageInvitation(staffId, revoke);
        member = co_await std::move(managing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return member.has_value();
    if (member)
        replaceMember(staffId, *member);
    finishSaving(failure);
    co_return member.has_value();
}

void StaffNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &StaffState::error))
        setState(std::move(*cleared));
}

const NotifierProvider<StaffNotifier> staffProvider(
    [](Ref &ref) { return std::make_shared<StaffNotifier>(ref.watch(staffRepositoryProvider)); },
    ProviderOptions{u"staffProvider"_s, false, QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra
