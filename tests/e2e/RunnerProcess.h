#pragma once
// Starts the built runner as a child process, the way a player or a script
// would, and collects its exit code and output.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readAll(const std::filesystem::path& path);

struct RunnerLaunch {
    std::vector<std::string> args;  // after the program's own path
    // Environment changes: a value sets the variable, nullopt removes it.
    std::map<std::string, std::optional<std::string>> env;
    // Working folder; stdout.txt and stderr.txt are written there too.
    std::filesystem::path dir;
    // A hung runner is killed after this and the test fails.
    std::chrono::seconds timeout{120};
    // Once this file appears (and a moment later) the runner gets SIGTERM,
    // as from a desktop session ending.
    std::filesystem::path interruptWhenExists;
    // Asked every few milliseconds; once it answers true the runner gets
    // SIGKILL at once, as from the system ending it.
    std::function<bool()> killWhen;
};

RunResult runRunner(const RunnerLaunch& launch);
