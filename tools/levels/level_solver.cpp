// Proves the shipped puzzle levels: for each level file it finds a shortest solution with the
// game's own rules and fails when level N cannot be solved within N moves. It also checks the
// set: every level starts settled and without a line, uses two colours or more and no colour
// with one or two balls; the balls and the shortest solutions grow from level to level; some
// level needs a turn, some a cascade, and the black ball appears.
// Usage: level_solver <gfx folder>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "tools/levels/solver.h"

namespace {

constexpr int kLevels = 15;

struct LevelFacts {
    int balls = 0;
    int colours = 0;
    bool black = false;
    bool oddCount = false; // a colour with one or two balls
    bool settled = true;
    bool line = false;
};

LevelFacts Inspect(const BoardCells& cells) {
    LevelFacts facts;
    int counts[BALL_BLACK + 1] = {};
    for (int c = 0; c < kBoardColumns; ++c)
        for (int r = 0; r < kBoardRows; ++r)
            if (cells[c][r] >= 1 && cells[c][r] <= BALL_BLACK)
                ++counts[cells[c][r]];
    for (int colour = 1; colour <= BALL_BLACK; ++colour) {
        facts.balls += counts[colour];
        facts.colours += counts[colour] > 0 ? 1 : 0;
        facts.oddCount |= counts[colour] == 1 || counts[colour] == 2;
    }
    facts.black = counts[BALL_BLACK] > 0;
    facts.settled = !AnyBallOverEmpty(cells);
    BoardCells marks{};
    int16_t score = 0;
    int16_t seconds = 0;
    facts.line = ScoreLines(cells, marks, score, seconds, nullptr) > 0;
    return facts;
}

bool Fail(const char* what, int level) {
    std::printf("FAIL level %d: %s\n", level, what);
    return false;
}

// One level's findings, filled in by the worker that took the level.
struct LevelReport {
    bool opened = false;
    LevelFacts facts;
    levels::SearchResult best;
    bool needTurn = false;
    bool needCascade = false;
    double ms = 0;
};

void SolveLevel(const std::string& folder, int level, int threads, LevelReport& report) {
    BoardCells cells;
    report.opened = levels::LoadLevel(folder + "/" + LevelFileName(level), cells);
    if (!report.opened)
        return;
    report.facts = Inspect(cells);
    const auto start = std::chrono::steady_clock::now();
    report.best = levels::FindShortestSolution(cells, level, {}, threads);
    if (report.best.solved) {
        const int shortest = static_cast<int>(report.best.moves.size());
        report.needTurn =
            !levels::FindShortestSolution(cells, shortest, {false, true}, threads).solved;
        report.needCascade =
            !levels::FindShortestSolution(cells, shortest, {true, false}, threads).solved;
    }
    report.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: level_solver <gfx folder>\n");
        return 2;
    }
    const auto allStart = std::chrono::steady_clock::now();
    static LevelReport reports[kLevels];
    // Each search runs the moves from its start side by side.
    const int threads =
        static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    for (int level = 1; level <= kLevels; ++level)
        SolveLevel(argv[1], level, threads, reports[level - 1]);
    bool ok = true;
    bool someNeedTurn = false;
    bool someNeedCascade = false;
    bool someBlack = false;
    int lastBalls = -1;
    int lastShortest = -1;
    for (int level = 1; level <= kLevels; ++level) {
        const LevelReport& report = reports[level - 1];
        if (!report.opened) {
            ok = Fail("the file cannot be opened", level);
            continue;
        }
        const LevelFacts& facts = report.facts;
        if (facts.colours < 2)
            ok = Fail("fewer than two colours", level);
        if (facts.oddCount)
            ok = Fail("a colour with one or two balls can never clear", level);
        if (!facts.settled)
            ok = Fail("a ball stands over an empty cell at the start", level);
        if (facts.line)
            ok = Fail("a line is ready-made at the start", level);
        if (facts.balls <= lastBalls)
            ok = Fail("no more balls than the level before", level);
        lastBalls = facts.balls;
        someBlack |= facts.black;
        if (!report.best.solved) {
            ok = Fail("not solvable within its number of moves", level);
            continue;
        }
        const int shortest = static_cast<int>(report.best.moves.size());
        std::printf("level %2d: %2d balls, %d colours%s, shortest %d of %d moves%s%s "
                    "(%.0f ms, %llu positions):",
                    level, facts.balls, facts.colours, facts.black ? " with black" : "", shortest,
                    level, report.needTurn ? ", needs a turn" : "",
                    report.needCascade ? ", needs a cascade" : "", report.ms,
                    static_cast<unsigned long long>(report.best.positions));
        for (int move : report.best.moves)
            std::printf(" [%s]", levels::MoveName(move).c_str());
        std::printf("\n");
        if (shortest < lastShortest)
            ok = Fail("a shorter solution than the level before", level);
        lastShortest = shortest;
        someNeedTurn |= report.needTurn;
        someNeedCascade |= report.needCascade;
    }
    if (!someNeedTurn)
        ok = Fail("no level needs a turn", 0);
    if (!someNeedCascade)
        ok = Fail("no level needs a cascade", 0);
    if (!someBlack)
        ok = Fail("the black ball appears nowhere", 0);
    std::printf("all levels: %.0f ms\n", std::chrono::duration<double, std::milli>(
                                             std::chrono::steady_clock::now() - allStart)
                                             .count());
    std::fflush(stdout);
    return ok ? 0 : 1;
}
