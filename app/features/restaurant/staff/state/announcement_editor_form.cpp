#include "features/restaurant/staff/state/announcement_editor_form.h"

#include "data/api/uncertain_outcome.h"
#include "features/restaurant/staff/state/staff_ops_provider.h"
#include "foundation/state/provider_container.h"
#include "session/auth_state.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/session_context.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

const QList<AnnouncementKind> &AnnouncementEditorForm::kinds()
{
    static const QList<AnnouncementKind> list{
        {u"general"_s, u"General"_s},   {u"urgent"_s, u"Urgent"_s}, {u"policy"_s, u"Policy"_s},
        {u"schedule"_s, u"Schedule"_s}, {u"event"_s, u"Event"_s},   {u"training"_s, u"Training"_s},
    };
    return list;
}

AnnouncementEditorForm::AnnouncementEditorForm(ProviderContainer &container, NewKey newKey)
    : m_container(container)
    , m_restaurantId(container.read(selectedRestaurantIdProvider))
    , m_key(std::move(newKey))
    , m_kind(kinds().first().value)
{
    const AuthState auth = container.read(sessionContextProvider);
    if (const auto &store = auth.selectedStore())
        m_restaurantName = store->name();
}

void AnnouncementEditorForm::setKind(const QString &value)
{
    for (const AnnouncementKind &kind : kinds())
        if (kind.value == value)
            m_kind = value;
}

AnnouncementEditorForm::Problems AnnouncementEditorForm::validate() const
{
    Problems problems;
    if (m_title.trimmed().isEmpty())
        problems.title = titleProblem();
    if (m_message.trimmed().isEmpty())
        problems.message = messageProblem();
    return problems;
}

Json AnnouncementEditorForm::body() const
{
    Json body = Json::object();
    body["title"] = m_title.trimmed().left(kTitleLimit).toStdString();
    body["content"] = m_message.trimmed().toStdString();
    body["type"] = m_kind.toStdString();
    body["is_pinned"] = m_pinned;
    body["requires_acknowledgment"] = m_requiresAcknowledgment;
    return body;
}

bool AnnouncementEditorForm::sameRestaurant() const
{
    return m_restaurantId && m_container.read(selectedRestaurantIdProvider) == m_restaurantId;
}

QString AnnouncementEditorForm::postedElsewhereMessage() const
{
    if (m_restaurantName.isEmpty())
        return u"Announcement posted in the restaurant selected when the form opened."_s;
    return u"Announcement posted in %1."_s.arg(m_restaurantName);
}

QString AnnouncementEditorForm::uncertainElsewhereMessage() const
{
    const QString where = m_restaurantName.isEmpty()
                              ? u"the restaurant selected when the form opened"_s
                              : m_restaurantName;
    return u"The announcement may already be posted in %1. Check its announcements there before "
           "posting it again."_s.arg(where);
}

QCoro::Task<AnnouncementEditorForm::Result> AnnouncementEditorForm::submit()
{
    if (m_posting || validate().any())
        co_return Result::notPosted;
    if (!sameRestaurant()) {
        m_error = restaurantChangedMessage();
        co_return Result::notPosted;
    }
    Json posted = body();
    const QString key = m_key.sending(posted);
    m_posting = true;
    m_error.reset();
    const std::shared_ptr<StaffOpsNotifier> holder = m_container.notifier(staffOpsProvider);
    auto posting = holder->createAnnouncement(posted, key, m_restaurantId);
    const StaffOpsPostOutcome outcome = co_await std::move(posting);
    m_posting = false;
    switch (outcome.kind) {
    case StaffOpsPostOutcome::Kind::posted:
        m_locked = false;
        co_return outcome.current ? Result::posted : Result::postedInOpeningRestaurant;
    case StaffOpsPostOutcome::Kind::uncertain:
        // Resent only as it was, to the restaurant it went to.
        m_locked = true;
        m_error = outcome.failureText.value_or(QString()) + u"\n"_s +
                  (sameRestaurant() ? uncertainMessage() : uncertainElsewhereMessage());
        co_return Result::notPosted;
    case StaffOpsPostOutcome::Kind::failed:
        m_locked = false;
        m_key.refused(std::move(posted));
        m_error = sameRestaurant() && outcome.failureText ? *outcome.failureText
                                                          : restaurantChangedMessage();
        co_return Result::notPosted;
    case StaffOpsPostOutcome::Kind::refused:
        break;
    }
    // Refused without a request: the holder's own sentence when it has one.
    const StaffOpsState now = m_container.read(staffOpsProvider);
    if (sameRestaurant() && now.error)
        m_error = *now.error;
    else if (sameRestaurant() && now.isSaving)
        m_error = busyMessage();
    else
        m_error = restaurantChangedMessage();
    co_return Result::notPosted;
}

} // namespace kelvra
