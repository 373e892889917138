// The desktop runner: parses the command line and hands over to DesktopRunner.
#include <cstdio>
#include <string>
#include <vector>

#include "AutoplayCommand.h"
#include "DesktopRunner.h"
#include "RunnerOptions.h"

int main(int argc, char** argv) {
    const std::string program = "strovelle";
    // The program's own name in argv[0] is left out, so the parser sees the arguments alone.
    std::vector<std::string> args(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseRunnerOptions(args);
    // An error wins over help: usage then goes to stderr with status 2.
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "strovelle: %s\n\n%s", parsed.error.c_str(),
                     desktop::runnerUsage(program).c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(desktop::runnerUsage(program).c_str(), stdout);
        return 0;
    }
    // Autoplay returns before a DesktopRunner is constructed, and its result becomes the exit
    // status.
    if (desktop::wantsAutoplay(parsed.options)) return desktop::runAutoplayCommand(parsed.options);
    desktop::DesktopRunner runner(parsed.options);
    return runner.run();
}
