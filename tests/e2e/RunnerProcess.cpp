/*
 * Launches the runner with posix_spawn and waits for it to end. runRunner merges the inherited
 * environment with the launch's changes, sends the child's output to two files in the launch
 * folder, then polls until the child exits or has to be signalled. Once the child is reaped,
 * readAll loads those files into the result beside the exit code. The launch folder must exist
 * beforehand, since opening the files does not create directories.
 */
#include "RunnerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RunResult runRunner(const RunnerLaunch& launch) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        const size_t eq = entry.find('=');
        // Splitting at the first '=' keeps later ones in the value: "A=b=c" becomes key "A", value
        // "b=c".
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : launch.env) {
        if (value) {
            env[key] = *value;
        } else {
            env.erase(key);
        }
    }
    std::vector<std::string> envStrings;
    envStrings.reserve(env.size());
    for (const auto& [key, value] : env) {
        std::string entry = key;
        entry += '=';
        entry += value;
        envStrings.push_back(std::move(entry));
    }
    std::vector<char*> envp;
    envp.reserve(envStrings.size());
    // These pointers aim into envStrings, so it must stay unchanged until the spawn.
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings{STROVELLE_RUNNER_PATH};
    argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    argv.reserve(argStrings.size());
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    const fs::path outPath = launch.dir / "stdout.txt", errPath = launch.dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the listed order, so both files open before the folder change and a relative
    // dir still resolves from the parent's folder.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Relative screenshot names land in the test's own folder.
    posix_spawn_file_actions_addchdir_np(&actions, launch.dir.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    RunResult result;
    if (spawned != 0) {
        // posix_spawn returns the error number itself, so errno is not consulted.
        ADD_FAILURE() << "cannot start " << argv[0] << ": " << strerror(spawned);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + launch.timeout;
    int status = 0;
    std::optional<std::chrono::steady_clock::time_point> interruptAt;
    bool interrupted = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (!launch.interruptWhenExists.empty() && !interrupted) {
            if (!interruptAt && fs::exists(launch.interruptWhenExists))
                interruptAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
            if (interruptAt && std::chrono::steady_clock::now() > *interruptAt) {
                kill(pid, SIGTERM);
                interrupted = true;
            }
        }
        if (launch.killWhen && launch.killWhen()) {
            kill(pid, SIGKILL);
            // This blocking wait reaps the child and fills status for the exit code below.
            waitpid(pid, &status, 0);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the runner did not finish in time";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A signalled child maps as in a shell: SIGKILL (9) gives 137, SIGTERM (15) gives 143.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readAll(outPath);
    result.err = readAll(errPath);
    return result;
}
