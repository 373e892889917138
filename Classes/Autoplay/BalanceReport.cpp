/*
 * Plays a set number of trials of every match with every configured player and turns the counts
 * into win rates, a text table, a CSV file and an SVG chart. The unit of work is a cell, one match
 * with one player. run() gives the cells to runCells, either in this process or through forked
 * workers that each run their own game and send back one text line per cell. Within a cell,
 * playTrial builds the match scene and steps it while a bot plays. Both ways end up filling
 * cells_, which the statistics and writers only read, so run() has to come before them.
 */
#include "Autoplay/BalanceReport.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/MatchBot.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameMode.h"
#include "GameScene.h"
#include "LatencyOffset.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMatches = DataHelper::kLevelCount;
// Ten minutes of play: far longer than any match, so only a stuck match reaches it.
constexpr int kFrameLimit = 60 * 600;

// Line colours by player index. There are as many as default players; the chart starts over from
// the first colour when a longer list is given.
const char* const kColours[] = {"#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e", "#e6ab02"};

// Turns a running match index into the stage-match name used in logs and tables. With five matches
// per stage, index 7 gives 7 / 5 + 1 = 2 and 7 % 5 + 1 = 3, so "2-3".
std::string matchName(int match) {
    return std::to_string(match / DataHelper::kMatchesPerStage + 1) + "-" +
           std::to_string(match % DataHelper::kMatchesPerStage + 1);
}
}  // namespace

// The sizes come from options_ because the parameter has already been moved from.
BalanceReport::BalanceReport(Options options) : options_(std::move(options)) {
    // Cells lie match by match with the players side by side, so cell / players is the match and
    // cell % players the player. runCells, cellDone and the text sent by the workers all rely on
    // this layout.
    cells_.assign(static_cast<size_t>(kMatches) * options_.players.size(), Cell{});
    done_.assign(cells_.size(), false);
    stageReported_.assign(DataHelper::kStageCount, false);
}

// The order matters: a player's position goes into its trial seeds and picks its colour in the
// chart, so a player put in the middle changes the results of those after it. An unknown preset or
// profile name throws from value().
std::vector<BalanceReport::Player> BalanceReport::defaultPlayers() {
    std::vector<Player> players;
    players.push_back(sureHitter(PlayerModel::presetNamed("perfect").value()));
    for (const char* name : {"skilled", "fair", "person", "skilled-old", "person-old"})
        players.push_back(person(PersonModel::profileNamed(name).value()));
    return players;
}

// Gives a trial its seed from the base seed and its place in the run alone. Which worker plays a
// cell, or in what order, therefore does not change the seed, and a single trial can be repeated
// by itself.
uint32_t BalanceReport::trialSeed(uint32_t base, int match, int player, int trial) {
    // splitmix-style mixing, so neighbouring trials get unrelated seeds.
    uint64_t x = base;
    for (uint64_t part : {uint64_t(match), uint64_t(player), uint64_t(trial)}) {
        // The parts are mixed in one after another, each on top of the scrambled state, so
        // swapping two of them (match 1, player 2 against match 2, player 1) leads to different
        // seeds. Unsigned overflow wraps, which the mixing counts on.
        x += 0x9e3779b97f4a7c15ull + part;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        x ^= x >> 31;
    }
    return static_cast<uint32_t>(x);
}

// Puts the selection into the shared DataHelper first, as the scene factory is told only the game
// mode. The tutorial and both item flags are cleared so that nothing carries over from the trial
// before.
engine::RefPtr<GameScene> BalanceReport::openMatch(HeadlessGame& game, int match, uint32_t seed) {
    DataHelper* data = DataHelper::getInstance();
    const int stage = match / DataHelper::kMatchesPerStage;
    const int inStage = match % DataHelper::kMatchesPerStage;
    data->setStageSelected(stage);
    data->setMatchByStage(inStage, stage);
    data->setEnemyId(data->getEnemyIdBy(stage, inStage));
    data->setIsShowTutorial(false);
    data->setIsPower(false);
    data->setIsSlow(false);
    game.loadStageSheets(stage);
    // Seeded after the sheets are loaded and right before the scene is built, so the scene's draws
    // start from this trial's seed however many draws came earlier.
    game.seedRandom(seed);
    return GameScene::sceneWithGameMode(GameMode::Normal);
}

// Plays one match to its decision and reports the outcome with the pitches thrown. The latency
// offset is global, so it is set for each trial: a preset player that follows a person gets the
// default back. If the scene cannot be built, the untouched result is returned.
BalanceReport::TrialResult BalanceReport::playTrial(HeadlessGame& game, int match, const Player& player,
                                                    uint32_t seed, EventLog* log) {
    TrialResult result;
    // A person plays with the game's offset set as the profile says.
    LatencyOffset::setMs(player.person ? player.person->gameOffsetMs : LatencyOffset::kDefaultMs);
    engine::RefPtr<GameScene> scene = openMatch(game, match, seed);
    if (!scene) {
        engine::logError("balance: the match scene for %s was not built", matchName(match).c_str());
        return result;
    }
    engine::Harness& harness = game.harness();
    harness.runScene(scene);
    // The player's own errors come from another stream than the game's draws.
    const uint32_t playerSeed = seed ^ 0x5bd1e995u;
    // Just one of the two is filled, and a person profile wins over a preset. Both are declared
    // before the bot, so they outlive it.
    std::optional<PlayerModel> model;
    std::optional<PersonModel> person;
    if (player.person) {
        person.emplace(*player.person, playerSeed, static_cast<float>(LatencyOffset::getMs()));
    } else {
        model.emplace(player.preset.value_or(PlayerPreset{}), playerSeed);
    }
    // An EventLog without a stream stands in when the caller passed none, so the bot is given a
    // log either way.
    EventLog silent;
    EventLog& out = log ? *log : silent;
    MatchBot bot =
        person ? MatchBot(tapsInto(harness), *person, out) : MatchBot(tapsInto(harness), *model, out);
    bot.begin(scene.get());
    bool wasOpen = false;
    for (int frame = 0; frame < kFrameLimit && !bot.decided(); ++frame) {
        harness.step();
        GameLayer* layer = scene->getGameLayer();
        // Notes a pitch only on the frame where getIsTap turns from false to true; without
        // wasOpen, a pitch that stays tappable for 20 frames would be entered 20 times. The speed
        // is kept in whole thousandths (0.85 becomes 850), so equal pitches share one map key.
        if (layer && layer->getIsTap() && !wasOpen)
            result.thrown.emplace_back(layer->getPathTypeNow(),
                                       static_cast<int>(std::lround(layer->getSpeedBall() * 1000.0f)));
        wasOpen = layer && layer->getIsTap();
        bot.afterFrame();
    }
    result.finished = bot.decided();
    result.won = bot.won();
    result.pitches = bot.pitches();
    result.frames = bot.framesPlayed();
    if (!result.finished)
        engine::logWarning("balance: %s with %s was not decided in %d frames", matchName(match).c_str(),
                           player.name.c_str(), kFrameLimit);
    return result;
}

// Plays the given cells one after another in a single launched game. With outFd below zero the
// results go straight into cells_; otherwise each is written to that pipe as a line, because a
// forked worker's own cells_ is not seen by the parent. Returns false when the game does not
// launch or a write fails.
bool BalanceReport::runCells(const std::vector<size_t>& cells, int worker, int outFd) {
    const fs::path scratch =
        options_.scratchDir.empty() ? fs::temp_directory_path() : fs::path(options_.scratchDir);
    std::error_code ec;
    fs::create_directories(scratch, ec);
    // The process id and worker number keep the stores of parallel workers apart. The file is
    // removed before the game opens it, in case an earlier process with the same id left one, and
    // again at the end.
    const fs::path store =
        scratch / ("balance-" + std::to_string(::getpid()) + "-" + std::to_string(worker) + ".sqlite");
    fs::remove(store, ec);
    bool ok = true;
    {
        // The game lives in its own block so that it is destroyed before its store file is removed
        // below.
        HeadlessGame game({options_.resourcesDir, store.string(), scratch.string()});
        // Trials run apart from the game's own log, which would drown the progress lines.
        if (!game.launch()) {
            engine::logError("balance: the game did not launch");
            ok = false;
        }
        const size_t playerCount = options_.players.size();
        for (size_t cell : cells) {
            // Reached after a failed launch or a failed write: the remaining cells are skipped, as
            // their results would have nowhere to go or no game to run in.
            if (!ok) break;
            // Undoes the cell layout: with six players, cell 44 is match 44 / 6 = 7 and player 44
            // % 6 = 2.
            const int match = static_cast<int>(cell / playerCount);
            const int player = static_cast<int>(cell % playerCount);
            Cell c;
            for (int t = 0; t < options_.trials; ++t) {
                const uint32_t seed = trialSeed(options_.seed, match, player, t);
                const TrialResult r = playTrial(game, match, options_.players[player], seed);
                c.wins += r.won;
                // An undecided trial counts as played too, so played always reaches the number of
                // trials, which runForked checks for.
                ++c.played;
                c.frames += r.frames;
                for (size_t k = 0; k < r.thrown.size(); ++k) {
                    auto& counts = c.pitches[r.thrown[k]];
                    ++counts.first;
                    // The first number counts how often this kind of pitch was thrown, the second
                    // how often it lost the match. Only the last pitch of a decided, lost match
                    // gets the blame; an undecided match blames none.
                    if (!r.won && r.finished && k + 1 == r.thrown.size()) ++counts.second;
                }
            }
            if (outFd < 0) {
                cells_[cell] = std::move(c);
                cellDone(cell);
            } else {
                const std::string line = encode(cell, c);
                // The whole line goes out in one call, and a short write counts as a failure,
                // since the parent could not read half a line.
                if (::write(outFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) ok = false;
            }
        }
    }
    fs::remove(store, ec);
    return ok;
}

namespace {
// A worker that could not be started ends the run: the ones already started
// are stopped and reaped, never left playing on their own.
bool stopWorkers(const std::vector<pid_t>& children, const std::vector<int>& pipes) {
    // All are killed before the first wait, so that no wait lasts until a worker finishes its
    // games.
    for (pid_t pid : children) ::kill(pid, SIGKILL);
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    for (int fd : pipes) ::close(fd);
    std::perror("strovelle: cannot start a balance worker");
    return false;
}
}  // namespace

// Deals the cells out to child processes and collects their lines through one pipe each. With 20
// cells and 8 workers, worker 3 plays cells 3, 11 and 19. The run succeeds only if all workers
// exit with status 0 and all cells arrive with the full number of trials.
bool BalanceReport::runForked() {
    const size_t cellCount = cells_.size();
    std::vector<pid_t> children;
    std::vector<int> pipes;
    // Emptied before forking: text still in the stdio buffers would be copied into each child and
    // printed again by the child's own flush.
    std::fflush(nullptr);
    // More workers than cells would only fork idle games.
    const int workers = static_cast<int>(std::min<size_t>(static_cast<size_t>(options_.jobs), cellCount));
    for (int w = 0; w < workers; ++w) {
        std::vector<size_t> cells;
        // Round robin spreads the long last stages over every worker.
        for (size_t c = static_cast<size_t>(w); c < cellCount; c += static_cast<size_t>(workers))
            cells.push_back(c);
        int fds[2];
        if (::pipe(fds) != 0) return stopWorkers(children, pipes);
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return stopWorkers(children, pipes);
        }
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the workers started before it. Kept open here,
            // they would stop those workers from noticing when the parent closes its end.
            for (int fd : pipes) ::close(fd);
            const bool ok = runCells(cells, w, fds[1]);
            ::close(fds[1]);
            // _exit skips the exit handlers and static destructors inherited from the parent, and
            // with them the usual flush, so the child's output is flushed by hand.
            std::fflush(nullptr);
            ::_exit(ok ? 0 : 1);
        }
        ::close(fds[1]);
        children.push_back(pid);
        pipes.push_back(fds[0]);
    }

    // Holds the unfinished line of each pipe, as a read may stop in the middle of one. If "7 120
    // 2" arrives first and "00 ..." later, the line is decoded only once its newline is there.
    std::vector<std::string> pending(pipes.size());
    std::vector<bool> open(pipes.size(), true);
    size_t stillOpen = pipes.size();
    while (stillOpen > 0) {
        std::vector<pollfd> polled;
        // Closed pipes are left out of the poll list, so its positions drift away from those in
        // pipes; which leads back from one to the other.
        std::vector<size_t> which;
        for (size_t i = 0; i < pipes.size(); ++i)
            if (open[i]) {
                polled.push_back({pipes[i], POLLIN, 0});
                which.push_back(i);
            }
        if (::poll(polled.data(), polled.size(), -1) < 0) break;
        for (size_t k = 0; k < polled.size(); ++k) {
            // A hang-up is read like data, because a worker that has exited may have left its last
            // lines in the pipe.
            if (!(polled[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = which[k];
            char buf[4096];
            const ssize_t n = ::read(pipes[i], buf, sizeof buf);
            // End of file comes once the worker is gone: the parent closed its own write end
            // before the next fork, so neither it nor a later worker keeps the pipe open.
            if (n <= 0) {
                open[i] = false;
                --stillOpen;
                ::close(pipes[i]);
                continue;
            }
            pending[i].append(buf, static_cast<size_t>(n));
            size_t eol;
            while ((eol = pending[i].find('\n')) != std::string::npos) {
                const std::string line = pending[i].substr(0, eol);
                pending[i].erase(0, eol + 1);
                // The result can be ignored here: a line that does not decode leaves its cell with
                // no trials played, and the check at the end then fails the run.
                decode(line);
            }
        }
    }
    bool ok = true;
    // Each child is waited for even after one has failed, so none stays behind as a zombie. Death
    // by a signal counts as failure as well.
    for (pid_t pid : children) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    for (size_t c = 0; c < cellCount; ++c)
        if (cells_[c].played != options_.trials) ok = false;
    return ok;
}

// Writes the cell index, wins, trials, frames and number of pitch kinds, then path, speed, thrown
// and lost for each kind. Cell 7 with 120 wins in 200 trials, 360000 frames and one kind gives "7
// 120 200 360000 1 3 850 40 5". decode reads the same order, so the two must change together.
std::string BalanceReport::encode(size_t cell, const Cell& c) {
    std::string line = std::to_string(cell) + " " + std::to_string(c.wins) + " " + std::to_string(c.played) +
                       " " + std::to_string(c.frames) + " " + std::to_string(c.pitches.size());
    for (const auto& [kind, counts] : c.pitches)
        line += " " + std::to_string(kind.first) + " " + std::to_string(kind.second) + " " +
                std::to_string(counts.first) + " " + std::to_string(counts.second);
    return line + "\n";
}

// Reads into a local cell and stores it only when the whole line made sense, so a broken line
// cannot leave a half-filled cell or write outside cells_.
bool BalanceReport::decode(const std::string& text) {
    std::istringstream line(text);
    size_t cell = 0, kinds = 0;
    Cell c;
    if (!(line >> cell >> c.wins >> c.played >> c.frames >> kinds) || cell >= cells_.size()) return false;
    for (size_t k = 0; k < kinds; ++k) {
        PitchKind kind;
        std::pair<int, int> counts;
        if (!(line >> kind.first >> kind.second >> counts.first >> counts.second)) return false;
        c.pitches[kind] = counts;
    }
    cells_[cell] = std::move(c);
    cellDone(cell);
    return true;
}

// Prints a stage's progress line when its last missing cell comes in, in whatever order the
// workers deliver them. The cell has to be in cells_ before this call, since the line is worked
// out from there.
void BalanceReport::cellDone(size_t cell) {
    done_[cell] = true;
    if (!options_.progress) return;
    const size_t players = options_.players.size();
    const int stage = static_cast<int>(cell / players) / DataHelper::kMatchesPerStage;
    if (stageReported_[static_cast<size_t>(stage)]) return;
    // With five matches per stage and six players, the stage with index 1 covers cells 30 to 59.
    const size_t first = static_cast<size_t>(stage * DataHelper::kMatchesPerStage) * players;
    for (size_t c = first; c < first + DataHelper::kMatchesPerStage * players; ++c)
        if (!done_[c]) return;
    stageReported_[static_cast<size_t>(stage)] = true;
    std::ostream& out = *options_.progress;
    out << "stage " << stage + 1 << " done:";
    for (size_t p = 0; p < players; ++p) {
        char text[64];
        std::snprintf(text, sizeof text, " %s clears in one run %.1f%%", options_.players[p].name.c_str(),
                      100.0 * clearInOneRun(stage, static_cast<int>(p)));
        out << text << (p + 1 < players ? ";" : "");
    }
    out << std::endl;
}

bool BalanceReport::run() {
    if (options_.trials < 1 || options_.players.empty()) return false;
    if (options_.jobs > 1) return runForked();
    std::vector<size_t> cells(cells_.size());
    for (size_t c = 0; c < cells.size(); ++c) cells[c] = c;
    return runCells(cells, 0, -1);
}

double BalanceReport::winRate(int match, int player) const {
    const int n = trialsPlayed(match, player);
    return n > 0 ? 100.0 * wins(match, player) / n : 0.0;
}

// Wilson score interval in percent. Unlike the plain normal approximation it keeps a width at the
// extremes: 200 wins out of 200 give about 98.1 to 100, not 100 to 100. The clamps catch rounding
// just outside the range.
std::pair<double, double> BalanceReport::interval95(int wins, int n) {
    if (n <= 0) return {0, 0};
    const double z = 1.959964, p = static_cast<double>(wins) / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / (1 + z * z / n);
    return {100.0 * std::max(0.0, centre - half), 100.0 * std::min(1.0, centre + half)};
}

// Frames become seconds at 60 per second: 7200 frames over 2 trials are 60 seconds each.
double BalanceReport::meanSeconds(int match, int player) const {
    const Cell& c = cells_[index(match, player)];
    return c.played > 0 ? static_cast<double>(c.frames) / c.played / 60.0 : 0.0;
}

// Multiplies the win rates of the stage's matches, taking them as independent: five matches at 90
// % give 0.9^5, about 0.59. The result is a fraction, not a percentage.
double BalanceReport::clearInOneRun(int stage, int player) const {
    double p = 1;
    for (int m = 0; m < DataHelper::kMatchesPerStage; ++m)
        p *= winRate(stage * DataHelper::kMatchesPerStage + m, player) / 100.0;
    return p;
}

// Expected number of matches played until the stage is cleared. With five matches at 50 %, saving
// at each match costs 2 tries per match, 10 in all; starting over after a loss costs (1 + 0.5 +
// 0.25 + 0.125 + 0.0625) / 0.03125 = 62.
double BalanceReport::matchesToClear(int stage, int player, bool checkpointEachMatch) const {
    double total = 0, reach = 1;
    for (int m = 0; m < DataHelper::kMatchesPerStage; ++m) {
        const double p = winRate(stage * DataHelper::kMatchesPerStage + m, player) / 100.0;
        // A match that was never won makes the stage impossible to clear and would divide by zero
        // below; table() shows the infinity as 9999.
        if (p <= 0) return std::numeric_limits<double>::infinity();
        if (checkpointEachMatch) {
            total += 1 / p;
        } else {
            // Five wins in a row from the first match: every loss starts over.
            total += reach;
            reach *= p;
        }
    }
    // total is the mean number of matches in one attempt and 1 / reach the mean number of
    // attempts, so their product is the matches played overall.
    return checkpointEachMatch ? total : total / reach;
}

std::string BalanceReport::lossTable(int player) const {
    std::map<PitchKind, std::pair<int, int>> all;
    for (int m = 0; m < kMatches; ++m)
        for (const auto& [kind, counts] : cells_[index(m, player)].pitches) {
            all[kind].first += counts.first;
            all[kind].second += counts.second;
        }
    std::vector<std::pair<PitchKind, std::pair<int, int>>> rows(all.begin(), all.end());
    // Most losses first; ties go by path and speed, so equal results print in the same order each
    // time.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.second.second != b.second.second ? a.second.second > b.second.second : a.first < b.first;
    });
    std::ostringstream out;
    char line[128];
    int shown = 0;
    for (const auto& [kind, counts] : rows) {
        // Rows are sorted by losses, so the first one without any ends the list, as does the
        // eleventh row. A printed row has lost at least once and so was thrown at least once,
        // which keeps the percentage below from dividing by zero.
        if (counts.second == 0 || ++shown > 10) break;
        std::snprintf(line, sizeof line, "  path %2d at %.2f s: %5d losses of %6d pitches (%.1f%% missed)\n",
                      kind.first, kind.second / 1000.0, counts.second, counts.first,
                      100.0 * counts.second / counts.first);
        out << line;
    }
    return out.str();
}

std::string BalanceReport::table() const {
    std::ostringstream out;
    char cell[64];
    const size_t players = options_.players.size();
    out << "win rate by match, 95 % interval in brackets\nmatch";
    for (const Player& p : options_.players) {
        std::snprintf(cell, sizeof cell, " %21s", p.name.c_str());
        out << cell;
    }
    out << "\n";
    for (int m = 0; m < kMatches; ++m) {
        std::snprintf(cell, sizeof cell, "%-5s", matchName(m).c_str());
        out << cell;
        for (size_t p = 0; p < players; ++p) {
            const auto [lo, hi] =
                interval95(wins(m, static_cast<int>(p)), trialsPlayed(m, static_cast<int>(p)));
            // The widths add up to 22 characters, the same as the name column in the heading
            // above, so a changed format here needs the same change there.
            std::snprintf(cell, sizeof cell, " %6.1f%% [%5.1f-%5.1f]", winRate(m, static_cast<int>(p)), lo,
                          hi);
            out << cell;
        }
        out << "\n";
    }
    out << "\nstage clear: in one run from the first match / matches played to clear (back to the first"
           " match after a loss; with the checkpoint saved at every match)\nstage";
    for (const Player& p : options_.players) {
        std::snprintf(cell, sizeof cell, " %21s", p.name.c_str());
        out << cell;
    }
    out << "\n";
    for (int s = 0; s < DataHelper::kStageCount; ++s) {
        std::snprintf(cell, sizeof cell, "%-5d", s + 1);
        out << cell;
        for (size_t p = 0; p < players; ++p) {
            std::snprintf(cell, sizeof cell, " %5.1f%% %6.1f %6.1f",
                          100.0 * clearInOneRun(s, static_cast<int>(p)),
                          std::min(matchesToClear(s, static_cast<int>(p), false), 9999.0),
                          std::min(matchesToClear(s, static_cast<int>(p), true), 9999.0));
            out << cell;
        }
        out << "\n";
    }
    out << "\nmean match length (s) by stage\nstage";
    for (const Player& p : options_.players) {
        std::snprintf(cell, sizeof cell, " %12s", p.name.c_str());
        out << cell;
    }
    out << "\n";
    for (int s = 0; s < DataHelper::kStageCount; ++s) {
        std::snprintf(cell, sizeof cell, "%-5d", s + 1);
        out << cell;
        for (size_t p = 0; p < players; ++p) {
            // The mean of the match means, so each match of the stage weighs the same.
            double sum = 0;
            for (int m = 0; m < DataHelper::kMatchesPerStage; ++m)
                sum += meanSeconds(s * DataHelper::kMatchesPerStage + m, static_cast<int>(p));
            std::snprintf(cell, sizeof cell, " %12.1f", sum / DataHelper::kMatchesPerStage);
            out << cell;
        }
        out << "\n";
    }
    for (size_t p = 0; p < players; ++p) {
        const std::string losses = lossTable(static_cast<int>(p));
        if (losses.empty()) continue;
        out << "\npitches that lost matches for " << options_.players[p].name << " (all matches)\n" << losses;
    }
    return out.str();
}

// Rates and interval bounds are written as fractions, unlike the percentages in table(): 87.5 %
// becomes 0.8750. The header has four columns per player, in the order the rows below fill them.
std::string BalanceReport::csv() const {
    std::ostringstream out;
    out << "stage,match";
    for (const Player& p : options_.players)
        out << "," << p.name << "," << p.name << "_low95," << p.name << "_high95," << p.name << "_seconds";
    out << "\n";
    for (int m = 0; m < kMatches; ++m) {
        out << m / DataHelper::kMatchesPerStage + 1 << "," << m % DataHelper::kMatchesPerStage + 1;
        for (size_t p = 0; p < options_.players.size(); ++p) {
            const int i = static_cast<int>(p);
            const auto [lo, hi] = interval95(wins(m, i), trialsPlayed(m, i));
            out << "," << engine::numbers::formatFixed(winRate(m, i) / 100.0, 4) << ","
                << engine::numbers::formatFixed(lo / 100.0, 4) << ","
                << engine::numbers::formatFixed(hi / 100.0, 4) << ","
                << engine::numbers::formatFixed(meanSeconds(m, i), 1);
        }
        out << "\n";
    }
    return out.str();
}

// Draws the chart by hand as SVG text. Later elements cover earlier ones, so the background and
// grid come first, then the targets, and the players' lines on top.
std::string BalanceReport::svg() const {
    const double w = 760, h = 420, left = 60, right = 130, top = 40, bottom = 50;
    // The plot is 570 by 330; the wide right margin holds the legend.
    const double plotW = w - left - right, plotH = h - top - bottom;
    auto x = [&](int m) { return left + plotW * m / (kMatches - 1); };
    // SVG counts y downwards, so a higher rate gets a smaller y: 100 % is at 40, 50 % at 205 and 0
    // % at 370. That is why the target boxes start at their upper rate and take the lower rate's y
    // minus the upper's as height.
    auto y = [&](double rate) { return top + plotH * (1.0 - rate / 100.0); };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\">Win rate by match (" << options_.trials
        << " trials per match and player; targets in red)</text>\n";
    for (int r = 0; r <= 100; r += 25) {
        out << "<line x1=\"" << left << "\" y1=\"" << y(r) << "\" x2=\"" << left + plotW << "\" y2=\"" << y(r)
            << "\" stroke=\"#ddd\"/>\n";
        out << "<text x=\"" << left - 8 << "\" y=\"" << y(r) + 4 << "\" text-anchor=\"end\">" << r
            << "%</text>\n";
    }
    // Stage boundaries and names.
    for (int s = 0; s < DataHelper::kStageCount; ++s) {
        const int first = s * DataHelper::kMatchesPerStage;
        if (s > 0) {
            // Halfway between the last match of one stage and the first of the next, so the
            // boundary does not run through a data point.
            const double bx = (x(first - 1) + x(first)) / 2;
            out << "<line x1=\"" << bx << "\" y1=\"" << top << "\" x2=\"" << bx << "\" y2=\"" << top + plotH
                << "\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n";
        }
        out << "<text x=\"" << (x(first) + x(first + DataHelper::kMatchesPerStage - 1)) / 2 << "\" y=\""
            << top + plotH + 36 << "\" text-anchor=\"middle\">stage " << s + 1 << "</text>\n";
    }
    for (int m = 0; m < kMatches; ++m)
        out << "<text x=\"" << x(m) << "\" y=\"" << top + plotH + 16
            << "\" text-anchor=\"middle\" font-size=\"9\">" << m % DataHelper::kMatchesPerStage + 1
            << "</text>\n";
    out << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#444\"/>\n";
    // The targets: a casual person wins 1-1 at least 90 % and 6-5 between 15
    // and 35 %; a skilled person at least half of every match.
    out << "<line x1=\"" << left << "\" y1=\"" << y(50) << "\" x2=\"" << left + plotW << "\" y2=\"" << y(50)
        << "\" stroke=\"#d33\" stroke-dasharray=\"6 4\"/>\n";
    out << "<text x=\"" << left + 4 << "\" y=\"" << y(50) - 4
        << "\" fill=\"#d33\" font-size=\"10\">skilled: at least 50 % every match</text>\n";
    out << "<rect x=\"" << x(0) - 6 << "\" y=\"" << y(100) << "\" width=\"12\" height=\"" << y(90) - y(100)
        << "\" fill=\"#d33\" fill-opacity=\"0.25\"/>\n";
    out << "<rect x=\"" << x(kMatches - 1) - 6 << "\" y=\"" << y(35) << "\" width=\"12\" height=\""
        << y(15) - y(35) << "\" fill=\"#d33\" fill-opacity=\"0.25\"/>\n";
    out << "<text x=\"" << x(kMatches - 1) - 8 << "\" y=\"" << y(35) - 4
        << "\" text-anchor=\"end\" fill=\"#d33\" font-size=\"10\">casual: 15-35 %</text>\n";
    out << "<text x=\"" << x(0) + 8 << "\" y=\"" << y(90) + 12
        << "\" fill=\"#d33\" font-size=\"10\">casual: at least 90 %</text>\n";
    for (size_t p = 0; p < options_.players.size(); ++p) {
        const char* colour = kColours[p % (sizeof kColours / sizeof kColours[0])];
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (int m = 0; m < kMatches; ++m)
            out << (m ? " " : "") << x(m) << "," << y(winRate(m, static_cast<int>(p)));
        out << "\"/>\n";
        const double ly = top + 10 + 20.0 * static_cast<double>(p);
        out << "<line x1=\"" << left + plotW + 15 << "\" y1=\"" << ly << "\" x2=\"" << left + plotW + 40
            << "\" y2=\"" << ly << "\" stroke=\"" << colour << "\" stroke-width=\"2\"/>\n";
        out << "<text x=\"" << left + plotW + 46 << "\" y=\"" << ly + 4 << "\">" << options_.players[p].name
            << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

// Lets the caller find out before a long run whether the report can be saved at its end. A missing
// folder is made and stays; on failure, why holds the reason.
bool BalanceReport::canWriteInto(const std::string& dir, std::string& why) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        why = "it is not a folder";
        return false;
    }
    // create_directories also returns false when there was nothing to make, so only a set error
    // counts as failure.
    if (!fs::exists(status) && !fs::create_directories(dir, ec) && ec) {
        why = "cannot make the folder (" + ec.message() + ")";
        return false;
    }
    // Permissions do not tell (root passes them, /proc refuses root): make a file.
    std::string probe = (fs::path(dir) / ".balance-XXXXXX").string();
    // mkstemp replaces the X characters inside probe itself, so the unlink below removes the file
    // that was really made.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::string("cannot make a file there (") + std::strerror(errno) + ")";
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool BalanceReport::writeFiles(const std::string& dir) const {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Each file is whole or the old one: a report is never half a table.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Both files are tried before either result is looked at, so a failed table does not keep the
    // chart from being written. A folder that could not be made shows up here as failed writes.
    const bool csvWritten = files->writeStringToFile(csv(), (fs::path(dir) / "balance.csv").string());
    const bool svgWritten = files->writeStringToFile(svg(), (fs::path(dir) / "balance.svg").string());
    if (!csvWritten || !svgWritten) {
        engine::logError("balance: cannot write the report into %s", dir.c_str());
        return false;
    }
    return true;
}
