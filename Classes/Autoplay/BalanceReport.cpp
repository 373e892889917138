#include "Autoplay/BalanceReport.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "Autoplay/EventLog.h"
#include "Autoplay/HeadlessGame.h"
#include "Autoplay/MatchBot.h"
#include "DataHelper.h"
#include "GameMode.h"
#include "GameScene.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/Harness.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMatches = DataHelper::kLevelCount;
// Ten minutes of play: far longer than any match, so only a stuck match reaches it.
constexpr int kFrameLimit = 60 * 600;

const char* const kColours[] = {"#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e", "#e6ab02"};

std::string matchName(int match) {
    return std::to_string(match / DataHelper::kMatchesPerStage + 1) + "-" +
           std::to_string(match % DataHelper::kMatchesPerStage + 1);
}
}  // namespace

BalanceReport::BalanceReport(Options options) : options_(std::move(options)) {
    wins_.assign(static_cast<size_t>(kMatches) * options_.presets.size(), 0);
    played_.assign(wins_.size(), 0);
}

uint32_t BalanceReport::trialSeed(uint32_t base, int match, int preset, int trial) {
    // splitmix-style mixing, so neighbouring trials get unrelated seeds.
    uint64_t x = base;
    for (uint64_t part : {uint64_t(match), uint64_t(preset), uint64_t(trial)}) {
        x += 0x9e3779b97f4a7c15ull + part;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        x ^= x >> 31;
    }
    return static_cast<uint32_t>(x);
}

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
    game.seedRandom(seed);
    return GameScene::sceneWithGameMode(GameMode::Normal);
}

BalanceReport::TrialResult BalanceReport::playTrial(HeadlessGame& game, int match, const PlayerPreset& preset,
                                                    uint32_t seed, EventLog* log) {
    TrialResult result;
    engine::RefPtr<GameScene> scene = openMatch(game, match, seed);
    if (!scene) {
        engine::log("balance: the match scene for %s was not built", matchName(match).c_str());
        return result;
    }
    engine::Harness& harness = game.harness();
    harness.runScene(scene);
    // The player's own errors come from another stream than the game's draws.
    PlayerModel model(preset, seed ^ 0x5bd1e995u);
    EventLog silent;
    MatchBot bot(tapsInto(harness), model, log ? *log : silent);
    bot.begin(scene.get());
    for (int frame = 0; frame < kFrameLimit && !bot.decided(); ++frame) {
        harness.step();
        bot.afterFrame();
    }
    result.finished = bot.decided();
    result.won = bot.won();
    result.pitches = bot.pitches();
    result.frames = bot.framesPlayed();
    if (!result.finished)
        engine::log("balance: %s with %s was not decided in %d frames", matchName(match).c_str(),
                    preset.name.c_str(), kFrameLimit);
    return result;
}

bool BalanceReport::runCells(const std::vector<size_t>& cells, int worker, int outFd) {
    const fs::path scratch =
        options_.scratchDir.empty() ? fs::temp_directory_path() : fs::path(options_.scratchDir);
    std::error_code ec;
    fs::create_directories(scratch, ec);
    const fs::path store =
        scratch / ("balance-" + std::to_string(::getpid()) + "-" + std::to_string(worker) + ".sqlite");
    fs::remove(store, ec);
    bool ok = true;
    {
        HeadlessGame game({options_.resourcesDir, store.string(), scratch.string()});
        if (!game.launch()) {
            engine::log("balance: the game did not launch");
            ok = false;
        }
        const size_t presetCount = options_.presets.size();
        for (size_t cell : cells) {
            if (!ok) break;
            const int match = static_cast<int>(cell / presetCount);
            const int preset = static_cast<int>(cell % presetCount);
            int won = 0;
            for (int t = 0; t < options_.trials; ++t) {
                const uint32_t seed = trialSeed(options_.seed, match, preset, t);
                won += playTrial(game, match, options_.presets[preset], seed).won;
            }
            if (outFd < 0) {
                wins_[cell] = won;
                played_[cell] = options_.trials;
            } else {
                const std::string line = std::to_string(cell) + " " + std::to_string(won) + " " +
                                         std::to_string(options_.trials) + "\n";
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
    for (pid_t pid : children) ::kill(pid, SIGKILL);
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    for (int fd : pipes) ::close(fd);
    std::perror("strovelle: cannot start a balance worker");
    return false;
}
}  // namespace

bool BalanceReport::runForked() {
    const size_t cellCount = wins_.size();
    std::vector<pid_t> children;
    std::vector<int> pipes;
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
            for (int fd : pipes) ::close(fd);
            const bool ok = runCells(cells, w, fds[1]);
            ::close(fds[1]);
            std::fflush(nullptr);
            ::_exit(ok ? 0 : 1);
        }
        ::close(fds[1]);
        children.push_back(pid);
        pipes.push_back(fds[0]);
    }

    std::vector<std::string> pending(pipes.size());
    std::vector<bool> open(pipes.size(), true);
    size_t stillOpen = pipes.size();
    while (stillOpen > 0) {
        std::vector<pollfd> polled;
        std::vector<size_t> which;
        for (size_t i = 0; i < pipes.size(); ++i)
            if (open[i]) {
                polled.push_back({pipes[i], POLLIN, 0});
                which.push_back(i);
            }
        if (::poll(polled.data(), polled.size(), -1) < 0) break;
        for (size_t k = 0; k < polled.size(); ++k) {
            if (!(polled[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = which[k];
            char buf[4096];
            const ssize_t n = ::read(pipes[i], buf, sizeof buf);
            if (n <= 0) {
                open[i] = false;
                --stillOpen;
                ::close(pipes[i]);
                continue;
            }
            pending[i].append(buf, static_cast<size_t>(n));
            size_t eol;
            while ((eol = pending[i].find('\n')) != std::string::npos) {
                std::istringstream line(pending[i].substr(0, eol));
                pending[i].erase(0, eol + 1);
                size_t cell = 0;
                int won = 0, played = 0;
                if (line >> cell >> won >> played && cell < cellCount) {
                    wins_[cell] = won;
                    played_[cell] = played;
                }
            }
        }
    }
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    for (size_t c = 0; c < cellCount; ++c)
        if (played_[c] != options_.trials) ok = false;
    return ok;
}

bool BalanceReport::run() {
    if (options_.trials < 1 || options_.presets.empty()) return false;
    if (options_.jobs > 1) return runForked();
    std::vector<size_t> cells(wins_.size());
    for (size_t c = 0; c < cells.size(); ++c) cells[c] = c;
    return runCells(cells, 0, -1);
}

double BalanceReport::winRate(int match, int preset) const {
    const int n = trialsPlayed(match, preset);
    return n > 0 ? 100.0 * wins(match, preset) / n : 0.0;
}

std::string BalanceReport::table() const {
    std::ostringstream out;
    char cell[32];
    out << "match";
    for (const PlayerPreset& p : options_.presets) {
        std::snprintf(cell, sizeof cell, " %8s", p.name.c_str());
        out << cell;
    }
    out << "\n";
    for (int m = 0; m < kMatches; ++m) {
        std::snprintf(cell, sizeof cell, "%-5s", matchName(m).c_str());
        out << cell;
        for (size_t p = 0; p < options_.presets.size(); ++p) {
            std::snprintf(cell, sizeof cell, " %7.1f%%", winRate(m, static_cast<int>(p)));
            out << cell;
        }
        out << "\n";
    }
    return out.str();
}

std::string BalanceReport::csv() const {
    std::ostringstream out;
    out << "stage,match";
    for (const PlayerPreset& p : options_.presets) out << "," << p.name;
    out << "\n";
    for (int m = 0; m < kMatches; ++m) {
        out << m / DataHelper::kMatchesPerStage + 1 << "," << m % DataHelper::kMatchesPerStage + 1;
        for (size_t p = 0; p < options_.presets.size(); ++p)
            out << "," << engine::numbers::formatFixed(winRate(m, static_cast<int>(p)) / 100.0, 4);
        out << "\n";
    }
    return out.str();
}

std::string BalanceReport::svg() const {
    const double w = 760, h = 420, left = 60, right = 130, top = 40, bottom = 50;
    const double plotW = w - left - right, plotH = h - top - bottom;
    auto x = [&](int m) { return left + plotW * m / (kMatches - 1); };
    auto y = [&](double rate) { return top + plotH * (1.0 - rate / 100.0); };
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << " " << h << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << left << "\" y=\"22\" font-size=\"15\">Win rate by match (" << options_.trials
        << " trials per match and player)</text>\n";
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
    for (size_t p = 0; p < options_.presets.size(); ++p) {
        const char* colour = kColours[p % (sizeof kColours / sizeof kColours[0])];
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (int m = 0; m < kMatches; ++m)
            out << (m ? " " : "") << x(m) << "," << y(winRate(m, static_cast<int>(p)));
        out << "\"/>\n";
        const double ly = top + 10 + 20.0 * static_cast<double>(p);
        out << "<line x1=\"" << left + plotW + 15 << "\" y1=\"" << ly << "\" x2=\"" << left + plotW + 40
            << "\" y2=\"" << ly << "\" stroke=\"" << colour << "\" stroke-width=\"2\"/>\n";
        out << "<text x=\"" << left + plotW + 46 << "\" y=\"" << ly + 4 << "\">" << options_.presets[p].name
            << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

bool BalanceReport::writeFiles(const std::string& dir) const {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Each file is whole or the old one: a report is never half a table.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const bool csvWritten = files->writeStringToFile(csv(), (fs::path(dir) / "balance.csv").string());
    const bool svgWritten = files->writeStringToFile(svg(), (fs::path(dir) / "balance.svg").string());
    if (!csvWritten || !svgWritten) {
        engine::log("balance: cannot write the report into %s", dir.c_str());
        return false;
    }
    return true;
}
