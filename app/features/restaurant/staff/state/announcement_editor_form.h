#pragma once
// The rules of one opening of the new-announcement form, without widgets: its fields and
// their checks, the body it posts, and the post itself through the staff operations holder.
// Made once per opening: it notes the selected restaurant (and its name) and goes to that
// restaurant only; once another one is selected nothing is sent. An announcement whose post
// succeeded while the selection changed is reported as posted where the form opened, never as
// something to try again. The post carries one Idempotency-Key from its first attempt to its
// last, so a post resent after a lost answer makes one announcement; after an uncertain
// outcome the fields stay locked so the resend is the same post, and only an edit after a
// definite refusal goes under a fresh key. One post at a time.

#include "data/api/uncertain_outcome.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

struct AnnouncementKind {
    QString value;
    QString label;
};

class AnnouncementEditorForm {
public:
    using NewKey = std::function<QString()>;

    static constexpr int kTitleLimit = 255;
    static QString titleProblem() { return QStringLiteral("Enter a title"); }
    static QString messageProblem() { return QStringLiteral("Enter a message"); }
    static QString restaurantChangedMessage()
    {
        return QStringLiteral("The selected restaurant changed. Close this form and try again.");
    }
    static QString uncertainMessage()
    {
        return QStringLiteral("The announcement may already be posted. \"Post\" sends the same "
                              "announcement again, and it is posted once.");
    }
    static QString busyMessage()
    {
        return QStringLiteral("Another change is being saved. Try again in a moment.");
    }
    // "general" first, the starting kind.
    static const QList<AnnouncementKind> &kinds();

    // `newKey` defaults to a fresh Idempotency-Key.
    explicit AnnouncementEditorForm(ProviderContainer &container, NewKey newKey = {});

    void setTitle(QString text) { m_title = std::move(text); }
    void setMessage(QString text) { m_message = std::move(text); }
    // A value of kinds(); anything else is ignored.
    void setKind(const QString &value);
    void setPinned(bool on) { m_pinned = on; }
    void setRequiresAcknowledgment(bool on) { m_requiresAcknowledgment = on; }
    const QString &kind() const { return m_kind; }
    const QString &idempotencyKey() const { return m_key.key(); }
    const std::optional<QString> &restaurantId() const { return m_restaurantId; }

    struct Problems {
        std::optional<QString> title;
        std::optional<QString> message;
        bool any() const { return title || message; }
    };
    Problems validate() const;
    // What is posted: trimmed texts (the title cut to kTitleLimit), the kind and both flags.
    Json body() const;

    enum class Result {
        // Nothing posted: problems, another restaurant, or the post failed; error() says why.
        notPosted,
        // Posted and the board reloaded for the same restaurant.
        posted,
        // Posted where the form opened, while another restaurant was selected meanwhile.
        postedInOpeningRestaurant,
    };
    // Validates, checks the restaurant noted at opening, then posts. The form must outlive
    // the task (hold it in a shared_ptr).
    QCoro::Task<Result> submit();
    bool isPosting() const { return m_posting; }
    // Set after an uncertain outcome: the fields may not change until the post is resent.
    bool isLocked() const { return m_locked; }
    const std::optional<QString> &error() const { return m_error; }
    // "Announcement posted in <restaurant>." for postedInOpeningRestaurant.
    QString postedElsewhereMessage() const;

private:
    bool sameRestaurant() const;
    QString uncertainElsewhereMessage() const;

    ProviderContainer &m_container;
    std::optional<QString> m_restaurantId;
    QString m_restaurantName;
    RetryKey<Json> m_key;
    QString m_title;
    QString m_message;
    QString m_kind;
    bool m_pinned = false;
    bool m_requiresAcknowledgment = false;
    bool m_posting = false;
    bool m_locked = false;
    std::optional<QString> m_error;
};

} // namespace kelvra
