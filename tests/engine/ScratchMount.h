#pragma once
// A small tmpfs of its own, mounted in this test process's private mount
// namespace (nothing leaks to the machine, even if the test dies), so a test
// can fill it up or make it read-only for real. Needs the right to mount;
// error() says why when it could not be made.
#include <string>

namespace iotest {

class ScratchMount {
public:
    ScratchMount(const std::string& folder, long long bytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    const std::string& error() const { return error_; }
    bool setReadOnly(bool readOnly);
    // Writes a file until the disk is full; answers the bytes written.
    long long fill(const std::string& name);

private:
    std::string folder_;
    std::string options_;
    std::string error_;
    bool mounted_ = false;
};

}  // namespace iotest
