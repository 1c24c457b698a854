#pragma once

#include <vector>

#include "localserver/database.h"
#include "localserver/schema.h"

namespace localserver {

/// A box is either owned or set aside for the next run.
enum class Shelf { Owned, Bought };

/// One player's diamonds, in hundredths, and chest boxes.
class Wallet {
public:
    Wallet(Database& database, PlayerId player) : database_(database), player_(player) {}

    int Diamonds() const;
    /// The total stays between nothing and the most that the game can count.
    void AddDiamonds(std::int64_t change);
    /// Refuses the request with `NoMoney` when the player has too few.
    void Pay(std::int64_t diamonds);

    /// In the order they were put there.
    std::vector<int> Boxes(Shelf shelf) const;
    /// Whether the shelf holds fewer than `kMostBoxesPerShelf`.
    bool HasRoom(Shelf shelf) const;
    /// Puts the boxes there in order, as many as the shelf has room for.
    void Put(Shelf shelf, const std::vector<int>& boxes);
    void Put(Shelf shelf, int box) { Put(shelf, std::vector{box}); }
    /// Takes the first box of that id; false when there is none.
    bool Take(Shelf shelf, int box);
    /// Takes, for each entry, the first box of that id that is still there: as many of an id as it lists, or as many
    /// as there are.
    void Take(Shelf shelf, const std::vector<int>& boxes);

private:
    int Count(Shelf shelf) const;

    Database& database_;
    PlayerId player_;
};

}  // namespace localserver
