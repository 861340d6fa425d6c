#pragma once
// The saves and removals a list holder made while a read was on its way. The read's answer
// was taken before them, so they are laid over it again rather than undone by it. A holder
// marks the edits before it awaits, lays them over the answer it lands, and clears them once
// a load lands that overtook every earlier read.

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvra {

// `Row` has `QString id() const`.
template<class Row> class EditsSinceRead {
public:
    // What a read begun now has seen.
    std::uint64_t mark() const { return m_sequence; }

    void saved(const Row &row) { m_edits.push_back({++m_sequence, row, QString()}); }
    void removed(const QString &id) { m_edits.push_back({++m_sequence, std::nullopt, id}); }

    // `rows` with the edits made after `since` laid over them in order: a saved row replaces
    // the one with its id in place, or (when `addNew`) goes first; a removed one goes.
    // Gives how many rows that added (saved rows put first less those removed).
    qsizetype layOver(std::uint64_t since, QList<Row> &rows, bool addNew) const
    {
        const qsizetype before = rows.size();
        for (const Edit &edit : m_edits) {
            if (edit.sequence <= since)
                continue;
            if (edit.row)
                place(rows, *edit.row, addNew);
            else
                rows.removeIf([&](const Row &listed) { return listed.id() == edit.removedId; });
        }
        return rows.size() - before;
    }

    // No read begun before now can land any more.
    void clear() { m_edits.clear(); }

    // Replaces the row with that id in place, or (when `addNew`) puts it first; true when it
    // was put first.
    static bool place(QList<Row> &rows, const Row &row, bool addNew)
    {
        for (Row &listed : rows) {
            if (listed.id() == row.id()) {
                listed = row;
                return false;
            }
        }
        if (addNew)
            rows.prepend(row);
        return addNew;
    }

private:
    struct Edit {
        std::uint64_t sequence = 0;
        std::optional<Row> row; // none: `removedId` was taken out
        QString removedId;
    };
    std::vector<Edit> m_edits;
    std::uint64_t m_sequence = 0;
};

} // namespace kelvra
