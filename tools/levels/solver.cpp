/*
 * Searches for move sequences on the puzzle board by iterative deepening: it tries one move, then
 * two, and so on up to a limit, so the first solution found is also a shortest. A move is played
 * on a copy of the board, which is then settled by alternating falls and clears until neither
 * changes anything. Boards are packed into exact keys, and a table of those keys cuts off
 * positions already searched with as many moves left. With several threads, the first two moves
 * are expanded breadth-first and the resulting boards are shared out among workers, each search
 * owning its own table. A second search looks for the next clear instead of an empty board.
 */
#include "tools/levels/solver.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace levels {

namespace {

using Key = std::array<uint64_t, 6>;

uint64_t HashOf(const Key& key) {
    // The order of the words affects the result, since each is mixed in before the next
    // multiplication. The shift brings high bits down, because the table takes its index from the
    // low bits alone.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint64_t word : key) {
        h ^= word;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

// Positions already searched, with the most moves that were left when they were: an
// open-addressing table that doubles when half full.
class SeenTable {
  public:
    // The slot count has to stay a power of two, as Find masks the hash instead of dividing;
    // doubling in Grow keeps it so.
    SeenTable() : slots_(1 << 16) {}

    // True when the position was searched before with at least `remaining` moves left;
    // otherwise records it with `remaining`.
    bool SeenWith(const Key& key, int remaining) {
        // Growing comes before Find because it replaces the slots and would leave the reference
        // dangling. Keeping half the slots free also guarantees that a probe ends.
        if (2 * (used_ + 1) > slots_.size())
            Grow();
        Slot& slot = Find(key);
        // Fewer moves left than before cannot reach anything new. A board stored with 2 left is
        // searched again when met with 4, and after that a visit with 3 is skipped.
        if (slot.remaining > 0 && slot.remaining >= remaining)
            return true;
        if (slot.remaining == 0)
            ++used_;
        slot.key = key;
        slot.remaining = static_cast<int8_t>(remaining);
        return false;
    }

  private:
    struct Slot {
        Key key{};
        int8_t remaining = 0; // 0: free (positions with no move left are never stored)
    };

    // Returns the slot holding the key, or the free slot where it belongs. Entries are never
    // removed, so the first free slot proves that the key is absent.
    Slot& Find(const Key& key) {
        const size_t mask = slots_.size() - 1;
        for (size_t i = HashOf(key) & mask;; i = (i + 1) & mask)
            if (slots_[i].remaining == 0 || slots_[i].key == key)
                return slots_[i];
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        // After the swap, old holds the previous entries and slots_ the larger empty table. Each
        // entry must be placed anew because the mask has changed; used_ stays right as the entries
        // are the same.
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.remaining > 0)
                Find(slot.key) = slot;
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};

bool RowEmpty(const BoardCells& cells, int row) {
    for (int c = 0; c < kBoardColumns; ++c)
        if (cells[c][row] != CELL_EMPTY)
            return false;
    return true;
}

// Four bits per cell: empty is 0, colours 1 to 8 themselves.
Key KeyOf(const BoardCells& cells) {
    Key key{};
    int bit = 0;
    for (int c = 0; c < kBoardColumns; ++c) {
        for (int r = 0; r < kBoardRows; ++r) {
            // The packing loses nothing for codes up to 15, so equal keys mean equal boards. 64 is
            // a multiple of 4, so no cell straddles two words: with nine rows, column 1 row 7 is
            // cell 16 and starts word 1 at bit 64.
            const uint64_t nibble = cells[c][r] > 0 ? static_cast<uint64_t>(cells[c][r]) & 15 : 0;
            key[bit / 64] |= nibble << (bit % 64);
            bit += 4;
        }
    }
    return key;
}

// A colour with one or two balls can never clear.
bool Hopeless(const BoardCells& cells) {
    int counts[9] = {};
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (cells[c][r] >= 1 && cells[c][r] <= BALL_BLACK)
                ++counts[cells[c][r]];
    for (int colour = 1; colour <= BALL_BLACK; ++colour)
        if (counts[colour] == 1 || counts[colour] == 2)
            return true;
    return false;
}

// One evaluation: finds, marks and clears the lines; true when there were any.
bool ClearLines(BoardCells& cells) {
    BoardCells marks{};
    // The rules function reports score and time as well; the search needs neither, so they are
    // dropped.
    int16_t score = 0;
    int16_t seconds = 0;
    if (ScoreLines(cells, marks, score, seconds, nullptr) == 0)
        return false;
    MarkClearing(cells, marks);
    ClearMarkedCells(cells);
    return true;
}

// Depth-first search for an empty board within a given number of moves. After a success, path
// holds the moves in playing order; after a failure it is as it was before the call.
class Search {
  public:
    Search(const SearchOptions& options) : options_(options) {}

    bool Run(const BoardCells& cells, int remaining) {
        ++positions;
        if (IsCleared(cells))
            return true;
        // This test must precede the table lookup: there a remaining count of 0 marks a free slot.
        if (remaining == 0 || Hopeless(cells))
            return false;
        // The board is recorded before its moves are tried, so a sequence that loops back to it
        // arrives with fewer moves left and stops here.
        if (seen_.SeenWith(KeyOf(cells), remaining))
            return false;
        for (int move = 0; move < kMoveCount; ++move) {
            if (!options_.allowTurns && move >= kTurnClockwise)
                continue;
            // Slides are numbered by row, first all left, then all right, so the remainder gives
            // the row for both: with nine rows, moves 3 and 12 both slide row 3.
            if (move < kTurnClockwise && RowEmpty(cells, move % kBoardRows))
                continue;
            BoardCells next;
            std::memcpy(next, cells, sizeof next);
            const Settling settling = PlayMove(next, move);
            if (!options_.allowCascades && settling.cascade)
                continue;
            // A move that changes nothing only wastes a move, so no shortest solution contains
            // one.
            if (std::memcmp(next, cells, sizeof next) == 0)
                continue;
            // On success the move is left on path while the recursion unwinds, which is how the
            // solution gets back to the caller.
            path.push_back(move);
            if (Run(next, remaining - 1))
                return true;
            path.pop_back();
        }
        return false;
    }

    std::vector<int> path;
    uint64_t positions = 0;

  private:
    SearchOptions options_;
    SeenTable seen_;
};

} // namespace

std::string MoveName(int move) {
    if (move == kTurnClockwise)
        return "turn clockwise";
    if (move == kTurnCounterClockwise)
        return "turn counter-clockwise";
    const bool left = move < kBoardRows;
    return "row " + std::to_string(left ? move : move - kBoardRows) + (left ? " left" : " right");
}

// Leaves the board with no ball over an empty cell and no line. With firstBeforeFall, lines are
// also looked for before anything drops. A cascade is a second round of clearing: if a slide
// clears at once and the fall then forms another line, clearRounds is 2 and cascade is true; a
// first clear after a fall is not a cascade.
Settling SettleBoard(BoardCells& cells, bool firstBeforeFall) {
    Settling settling;
    if (firstBeforeFall && ClearLines(cells))
        ++settling.clearRounds;
    for (;;) {
        while (AnyBallOverEmpty(cells))
            GravityPass(cells);
        if (!ClearLines(cells))
            break;
        if (settling.clearRounds > 0)
            settling.cascade = true;
        ++settling.clearRounds;
    }
    return settling;
}

// Changes the board in place. After a turn the balls fall before lines are looked for, whereas a
// slide can complete a line before the fall.
Settling PlayMove(BoardCells& cells, int move) {
    BoardCells work;
    if (move == kTurnClockwise) {
        RearrangeClockwise(cells, work);
        return SettleBoard(cells, false);
    }
    if (move == kTurnCounterClockwise) {
        RearrangeCounterClockwise(cells, work);
        return SettleBoard(cells, false);
    }
    if (move < kBoardRows)
        SlideRowLeft(cells, static_cast<int16_t>(move));
    else
        SlideRowRight(cells, static_cast<int16_t>(move - kBoardRows));
    return SettleBoard(cells, true);
}

bool IsCleared(const BoardCells& cells) {
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (cells[c][r] >= 1 && cells[c][r] <= BALL_BLACK)
                return false;
    return true;
}

namespace {

struct Child {
    std::vector<int> moves; // the moves from the start
    BoardCells cells;
};

// The positions one move further than each of `from` that are worth searching, each position
// once; solved is set when one of them is already cleared.
std::vector<Child> NextFrontier(const std::vector<Child>& from, const SearchOptions& options,
                                const Child** solved) {
    std::vector<Child> next;
    SeenTable seen;
    for (const Child& parent : from) {
        for (int move = 0; move < kMoveCount; ++move) {
            if (!options.allowTurns && move >= kTurnClockwise)
                continue;
            Child child;
            child.moves = parent.moves;
            child.moves.push_back(move);
            std::memcpy(child.cells, parent.cells, sizeof child.cells);
            const Settling settling = PlayMove(child.cells, move);
            if (!options.allowCascades && settling.cascade)
                continue;
            if (std::memcmp(child.cells, parent.cells, sizeof child.cells) == 0)
                continue;
            // Every board is stored with the same count of 1, so the table serves as a plain set
            // here and a repeat is always dropped.
            if (seen.SeenWith(KeyOf(child.cells), 1))
                continue;
            next.push_back(child);
        }
    }
    *solved = nullptr;
    // The pointer is taken only once the list is complete, since push_back may move the elements.
    // It stays valid in the caller because moving a vector hands over its storage.
    for (const Child& child : next)
        if (IsCleared(child.cells))
            *solved = &child;
    return next;
}

// Searches the children side by side for a solution of exactly `depth` moves in all. Each
// worker takes children by an atomic index and writes only its children's slots.
bool SearchChildren(const std::vector<Child>& children, int depth, const SearchOptions& options,
                    int threads, SearchResult& result) {
    std::vector<std::vector<int>> paths(children.size());
    // Bytes rather than vector<bool>, whose packed bits would make workers write to the same
    // memory for neighbouring children.
    std::vector<uint8_t> solved(children.size(), 0);
    std::vector<uint64_t> positions(children.size(), 0);
    std::atomic<size_t> next{0};
    std::atomic<bool> found{false};
    auto work = [&] {
        // Once a solution is found no further child is started, but searches already running
        // finish. Which solution is returned, and the position count, can therefore vary between
        // runs; the length cannot, as shorter depths have failed already.
        for (size_t i = next++; i < children.size() && !found; i = next++) {
            Search search(options);
            if (search.Run(children[i].cells, depth - static_cast<int>(children[i].moves.size()))) {
                solved[i] = 1;
                paths[i] = search.path;
                found = true;
            }
            positions[i] = search.positions;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
    // The slots are read only after the joins, so they need no lock.
    for (uint64_t count : positions)
        result.positions += count;
    for (size_t i = 0; i < children.size(); ++i) {
        if (solved[i]) {
            result.moves = children[i].moves;
            result.moves.insert(result.moves.end(), paths[i].begin(), paths[i].end());
            return true;
        }
    }
    return false;
}

} // namespace

SearchResult FindShortestSolution(const BoardCells& start, int maxMoves,
                                  const SearchOptions& options, int threads) {
    SearchResult result;
    if (threads <= 1) {
        // Depth 0 covers a start that is already cleared: it is solved with no moves. Boards
        // visited again at a greater depth are counted again in positions.
        for (int depth = 0; depth <= maxMoves; ++depth) {
            Search search(options);
            const bool solved = search.Run(start, depth);
            result.positions += search.positions;
            if (solved) {
                result.solved = true;
                result.moves = search.path;
                return result;
            }
        }
        return result;
    }
    // The first two moves are played out here; the searches start from the positions they
    // reach, so that the work spreads evenly over the threads.
    result.positions = 1;
    if (IsCleared(start)) {
        result.solved = true;
        return result;
    }
    std::vector<Child> frontier(1);
    std::memcpy(frontier[0].cells, start, sizeof start);
    for (int depth = 1; depth <= maxMoves; ++depth) {
        if (depth <= 2) {
            const Child* solved = nullptr;
            frontier = NextFrontier(frontier, options, &solved);
            result.positions += frontier.size();
            if (solved != nullptr) {
                result.solved = true;
                result.moves = solved->moves;
                return result;
            }
            continue;
        }
        // From depth 3 on, the frontier stays at the boards two moves in, so at depth 5 each child
        // is searched with 3 moves left.
        if (SearchChildren(frontier, depth, options, threads, result)) {
            result.solved = true;
            return result;
        }
    }
    return result;
}

namespace {

int BallCount(const BoardCells& cells) {
    int balls = 0;
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (cells[c][r] >= 1 && cells[c][r] <= BALL_BLACK)
                ++balls;
    return balls;
}

// Depth-limited search for sequences of exactly `depth` moves whose last move, and only that
// one, clears balls; keeps the one that clears the most.
class NextClearSearch {
  public:
    NextClearSearch(const SearchOptions& options, int depth) : options_(options), depth_(depth) {}

    void Run(const BoardCells& cells, int balls) {
        ++positions;
        const int remaining = depth_ - static_cast<int>(path_.size());
        // Skipping a board met earlier with more moves left loses nothing: a clear within the
        // fewer moves would have made a shorter sequence, which FindNextClear has already ruled
        // out at a smaller depth.
        if (seen_.SeenWith(KeyOf(cells), remaining))
            return;
        for (int move = 0; move < kMoveCount; ++move) {
            if (!options_.allowTurns && move >= kTurnClockwise)
                continue;
            if (move < kTurnClockwise && RowEmpty(cells, move % kBoardRows))
                continue;
            BoardCells next;
            std::memcpy(next, cells, sizeof next);
            const Settling settling = PlayMove(next, move);
            if (!options_.allowCascades && settling.cascade)
                continue;
            path_.push_back(move);
            // Only moves that clear nothing are followed further, so the start's ball count
            // remains the right one to compare with at every level.
            const int left = BallCount(next);
            if (left < balls) {
                // The strict comparison keeps the first sequence found among those that clear
                // equally many balls.
                if (remaining == 1 && balls - left > bestCleared) {
                    bestCleared = balls - left;
                    best = path_;
                }
            } else if (remaining > 1 && std::memcmp(next, cells, sizeof next) != 0) {
                Run(next, balls);
            }
            path_.pop_back();
        }
    }

    std::vector<int> best;
    int bestCleared = 0;
    uint64_t positions = 0;

  private:
    SearchOptions options_;
    int depth_;
    std::vector<int> path_;
    SeenTable seen_;
};

} // namespace

// Here solved means that some balls can be cleared within maxMoves, not that the board ends empty.
// An empty start gives an unsolved result.
SearchResult FindNextClear(const BoardCells& start, int maxMoves, const SearchOptions& options) {
    SearchResult result;
    const int balls = BallCount(start);
    for (int depth = 1; depth <= maxMoves; ++depth) {
        NextClearSearch search(options, depth);
        search.Run(start, balls);
        result.positions += search.positions;
        if (search.bestCleared > 0) {
            result.solved = true;
            result.moves = search.best;
            return result;
        }
    }
    return result;
}

// Counts balls per colour without regard to their places, so false does not promise that a clear
// can be reached. An empty board gives true.
bool NothingCanClear(const BoardCells& cells) {
    for (int16_t colour = 1; colour <= BALL_BLACK; ++colour)
        if (CountCode(cells, colour) >= 3)
            return false;
    return true;
}

// True means only that the file could be opened. When it cannot, cells is left untouched.
bool LoadLevel(const std::string& path, BoardCells& cells) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return false;
    // The board is emptied first so that a cell for which no value is stored does not keep an
    // indeterminate one.
    for (auto& column : cells)
        for (int16_t& cell : column)
            cell = CELL_EMPTY;
    ReadLevelValues(file, cells);
    std::fclose(file);
    return true;
}

} // namespace levels
