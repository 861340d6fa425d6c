#include "foundation/utils/hashed_place_table.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace kelvra;

// Texts whose hashes collide, and hashes that home in the last cells so that their probes wrap
// round to the first: every place stays found through inserts, erases and closed gaps, as a
// plain map of the same texts says.
TEST(HashedPlaceTableTest, PlacesStayFoundThroughCollisionsWrapsErasesAndClosedGaps)
{
    const std::uint32_t hashes[] = {0, 1, 7, 0x7FFFFFFF, 0xFFFFFFF0, 0xFFFFFFFE, 0xFFFFFFFF};
    QRandomGenerator random(11);
    for (const std::size_t reserved : {std::size_t(0), std::size_t(50), std::size_t(3000)}) {
        SCOPED_TRACE(reserved);
        HashedPlaceTable table;
        table.reserve(reserved);
        // The list the places point into, and what each text's hash is.
        std::vector<QString> list;
        std::map<QString, std::uint32_t> hashOf;
        const auto holds = [&list](const QString &text) {
            return [&list, text](std::uint32_t place) {
                return place < list.size() && list[place] == text;
            };
        };
        for (int step = 0; step < 4000; ++step) {
            const int roll = int(random.bounded(10));
            if (roll < 6 || list.empty()) {
                const QString text = QString::number(step);
                const std::uint32_t hash = random.bounded(3) == 0
                                               ? hashes[random.bounded(int(std::size(hashes)))]
                                               : random.generate();
                hashOf[text] = hash;
                table.insert(hash, std::uint32_t(list.size()));
                list.push_back(text);
            } else if (roll < 9) {
                // The last one goes: no other place moves.
                const QString text = list.back();
                ASSERT_TRUE(table.erase(hashOf[text], holds(text))) << step;
                ASSERT_FALSE(table.erase(hashOf[text], holds(text))) << step;
                list.pop_back();
            } else {
                // One from the middle goes, and every place after it moves up one.
                const auto at = std::uint32_t(random.bounded(int(list.size())));
                const QString text = list[at];
                ASSERT_TRUE(table.erase(hashOf[text], holds(text))) << step;
                list.erase(list.begin() + at);
                table.closeGapAt(at);
            }
            ASSERT_EQ(table.size(), list.size());
            if (step % 97 != 0)
                continue;
            for (std::size_t place = 0; place < list.size(); ++place)
                ASSERT_EQ(table.find(hashOf[list[place]], holds(list[place])), std::int64_t(place))
                    << step;
            EXPECT_EQ(table.find(hashes[0], holds(QStringLiteral("absent"))), -1);
        }
    }
}
