#pragma once
// The staff operations board's answers: certifications (and those expiring soon), expiring
// documents, announcements, inbox messages and tasks. Read leniently (staff_room_fields.h):
// the board shows the server's words as sent.

#include "data/models/record_fields.h"
#include "data/models/restaurant/staff_room_fields.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

// clang-format off
#define KELVRA_STAFF_CERTIFICATION_FIELDS(X)                                                       \
    X(id, "id", field::staff_room::ComparableValue)                                                \
    X(name, "name", field::staff_room::LooseTextOrEmpty)                                           \
    X(type, "type", field::staff_room::LooseTextOrEmpty)                                           \
    X(staffName, "staff_name", field::staff_room::LooseTextOrEmpty)                                \
    X(expiresAt, "expires_at", field::staff_room::LooseTextOrEmpty)                                \
    X(expirationDate, "expiration_date", field::staff_room::LooseTextOrEmpty)                      \
    X(verified, "verified", field::staff_room::IsTrue)
// clang-format on

class StaffCertification {
public:
    KELVRA_RECORD_MEMBERS(StaffCertification, KELVRA_STAFF_CERTIFICATION_FIELDS)
    KELVRA_RECORD_VALUE(StaffCertification)

    static StaffCertification fromJson(const Json &json);

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_STAFF_DOCUMENT_FIELDS(X)                                                            \
    X(name, "name", field::staff_room::LooseTextOrEmpty)                                           \
    X(type, "type", field::staff_room::LooseTextOrEmpty)                                           \
    X(staffName, "staff_name", field::staff_room::LooseTextOrEmpty)
// clang-format on

class StaffDocument {
public:
    KELVRA_RECORD_MEMBERS(StaffDocument, KELVRA_STAFF_DOCUMENT_FIELDS)
    KELVRA_RECORD_VALUE(StaffDocument)

    static StaffDocument fromJson(const Json &json);

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_STAFF_ANNOUNCEMENT_FIELDS(X)                                                        \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(title, "title", field::staff_room::LooseTextOrEmpty)                                         \
    X(content, "content", field::staff_room::LooseTextOrEmpty)                                     \
    X(pinned, "is_pinned", field::staff_room::IsTrue)                                              \
    X(acknowledged, "is_acknowledged", field::staff_room::IsTrue)
// clang-format on

class StaffAnnouncement {
public:
    KELVRA_RECORD_MEMBERS(StaffAnnouncement, KELVRA_STAFF_ANNOUNCEMENT_FIELDS)
    KELVRA_RECORD_VALUE(StaffAnnouncement)

    static StaffAnnouncement fromJson(const Json &json);

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_STAFF_MESSAGE_FIELDS(X)                                                             \
    X(subject, "subject", field::staff_room::LooseTextOrEmpty)                                     \
    X(senderName, "sender_name", field::staff_room::LooseTextOrEmpty)                              \
    X(senderObjectName, "sender.name", field::staff_room::LooseTextOrEmpty)                        \
    X(body, "body", field::staff_room::LooseTextOrEmpty)                                           \
    X(hasReadAt, "read_at", field::staff_room::IsPresent)                                          \
    X(isRead, "is_read", field::staff_room::IsTrue)
// clang-format on

class StaffMessage {
public:
    KELVRA_RECORD_MEMBERS(StaffMessage, KELVRA_STAFF_MESSAGE_FIELDS)
    KELVRA_RECORD_VALUE(StaffMessage)

    static StaffMessage fromJson(const Json &json);

private:
    Fields m_fields;
};

// clang-format off
#define KELVRA_STAFF_TASK_FIELDS(X)                                                                \
    X(id, "id", field::staff_room::LooseTextOrEmpty)                                               \
    X(title, "title", field::staff_room::LooseTextOrEmpty)                                         \
    X(status, "status", field::staff_room::LooseText)                                              \
    X(assigneeName, "assignee_name", field::staff_room::LooseTextOrEmpty)                          \
    X(dueAt, "due_at", field::staff_room::LooseTextOrEmpty)                                        \
    X(dueDate, "due_date", field::staff_room::LooseTextOrEmpty)
// clang-format on

class StaffTask {
public:
    KELVRA_RECORD_MEMBERS(StaffTask, KELVRA_STAFF_TASK_FIELDS)
    KELVRA_RECORD_VALUE(StaffTask)

    static StaffTask fromJson(const Json &json);

private:
    Fields m_fields;
};

} // namespace kelvra
