// What the staff operations cards show of the server's entries: dates cut to their day, the
// fallbacks of missing titles and names, the read state of a message, the expiring mark of a
// certification, and which tasks can still be started or completed.

#include "features/restaurant/staff/state/staff_ops_screen_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

// The cards of the server's objects as the board reads them.
StaffOpsCertificationCard staffOpsCertificationCard(const Json &certification,
                                                    const QList<Json> &expiring)
{
    QList<StaffCertification> soon;
    for (const Json &entry : expiring)
        soon << StaffCertification::fromJson(entry);
    return kelvra::staffOpsCertificationCard(StaffCertification::fromJson(certification), soon);
}
StaffOpsDocumentCard staffOpsDocumentCard(const Json &document)
{
    return kelvra::staffOpsDocumentCard(StaffDocument::fromJson(document));
}
StaffOpsAnnouncementCard staffOpsAnnouncementCard(const Json &announcement)
{
    return kelvra::staffOpsAnnouncementCard(StaffAnnouncement::fromJson(announcement));
}
StaffOpsMessageCard staffOpsMessageCard(const Json &message)
{
    return kelvra::staffOpsMessageCard(StaffMessage::fromJson(message));
}
StaffOpsTaskCard staffOpsTaskCard(const Json &task)
{
    return kelvra::staffOpsTaskCard(StaffTask::fromJson(task));
}

} // namespace

TEST(StaffOpsScreenModelTest, CertificationsAndDocuments)
{
    const QList<Json> expiring{Json{{"id", 7}}};
    struct Case {
        Json certification;
        StaffOpsCertificationCard card;
    };
    const Case cases[] = {
        {Json{{"id", 7},
              {"name", "Food Safety"},
              {"staff_name", "Aisha"},
              {"expires_at", "2025-03-01T00:00:00Z"},
              {"verified", true}},
         {u"Food Safety"_s, u"Aisha · Exp 2025-03-01"_s, true, true}},
        {Json{{"id", "7"}, {"type", "First Aid"}, {"expiration_date", "2025-04-02"}},
         {u"First Aid"_s, u"Exp 2025-04-02"_s, false, false}},
        {Json{{"id", 8}, {"name", ""}, {"staff_name", ""}, {"verified", "yes"}},
         {u"—"_s, QString(), false, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(staffOpsCertificationCard(c.certification, expiring), c.card)
            << c.certification.dump();

    EXPECT_EQ(staffOpsDocumentCard(Json{{"name", "Permit"}}),
              (StaffOpsDocumentCard{u"Permit"_s, QString()}));
    EXPECT_EQ(staffOpsDocumentCard(Json{{"type", "permit"}, {"staff_name", "Hassan"}}),
              (StaffOpsDocumentCard{u"—"_s, u"permit · Hassan"_s}));
}

TEST(StaffOpsScreenModelTest, AnnouncementsAndMessages)
{
    EXPECT_EQ(staffOpsAnnouncementCard(Json{{"id", 3},
                                            {"title", "Menu"},
                                            {"content", "New"},
                                            {"is_pinned", true},
                                            {"is_acknowledged", true}}),
              (StaffOpsAnnouncementCard{u"3"_s, u"Menu"_s, u"New"_s, true, true}));
    EXPECT_EQ(staffOpsAnnouncementCard(Json::object()),
              (StaffOpsAnnouncementCard{QString(), u"—"_s, QString(), false, false}));

    struct Case {
        Json message;
        StaffOpsMessageCard card;
    };
    const Case cases[] = {
        {Json{{"subject", "Cover"},
              {"body", "Saturday?"},
              {"sender_name", "Zahir"},
              {"is_read", false}},
         {u"Cover"_s, u"Zahir: Saturday?"_s, false}},
        // "read_at" set reads as read whatever "is_read" says.
        {Json{{"subject", "Aprons"},
              {"sender", {{"name", "Rizwan"}}},
              {"is_read", false},
              {"read_at", "2026-12-18T09:30:00"}},
         {u"Aprons"_s, u"Rizwan: "_s, true}},
        {Json{{"is_read", true}}, {u"—"_s, u"—: "_s, true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(staffOpsMessageCard(c.message), c.card) << c.message.dump();
}

TEST(StaffOpsScreenModelTest, Tasks)
{
    struct Case {
        Json task;
        StaffOpsTaskCard card;
    };
    const Case cases[] = {
        {Json{{"id", "t1"}, {"title", "Clean"}}, {u"t1"_s, u"Clean"_s, u"pending"_s, false, true}},
        {Json{{"id", "t2"},
              {"title", "Bar"},
              {"status", "in_progress"},
              {"assignee_name", "Leena"},
              {"due_at", "2026-12-20T15:00:00"}},
         {u"t2"_s, u"Bar"_s, u"in_progress · Leena · due 2026-12-20"_s, false, false}},
        {Json{{"id", "t3"}, {"status", "verified"}, {"due_date", "2026-12-01"}},
         {u"t3"_s, u"—"_s, u"verified · due 2026-12-01"_s, true, false}},
        {Json{{"status", "completed"}}, {QString(), u"—"_s, u"completed"_s, true, false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(staffOpsTaskCard(c.task), c.card) << c.task.dump();
}
