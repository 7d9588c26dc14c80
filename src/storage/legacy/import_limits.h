#pragma once
// The totals an imported project may reach. Counts in an older file come from its own
// bytes; a damaged or hostile file could ask for millions of elements that no real
// building has, so every importer counts what it creates and stops at these totals
// (the same ones the project file reader holds to).

#include <QString>

namespace zorvan::storage::legacy {

inline constexpr int kMaxFloors = 10'000;
inline constexpr int kMaxRooms = 200'000;
inline constexpr int kMaxEnclosures = 2'000'000; // enclosures and openings together
inline constexpr int kMaxConstructions = 100'000;

// Counts the elements one import creates; each call raises EZorvanException with a
// Russian message once its total is passed.
class TImportCounts {
public:
    void Floor();
    void Room();
    void Enclosure(); // an enclosure or an opening
    void Construction();
    int Rooms() const { return m_rooms; }

private:
    int m_floors = 0;
    int m_rooms = 0;
    int m_enclosures = 0;
    int m_constructions = 0;
};

// Raises EZorvanException: the file is damaged, with the reason (a Russian phrase
// without its full stop).
[[noreturn]] void Damaged(const QString& aReason);

} // namespace zorvan::storage::legacy
