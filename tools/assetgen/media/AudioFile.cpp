/*
 * Builds a complete 16-bit PCM WAV image in memory and writes it in one go, and turns such a file
 * into an mp3 by running the lame command as a child process. The two steps share nothing but the
 * file on disk, so the WAV must be written before encoding starts. Both report failure by
 * returning false.
 */
#include "AudioFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {

// Low byte first, as WAV requires, whatever the host's byte order: put32 of 0x12345678 emits 78 56
// 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}
void putTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

// The left channel sets the length: a shorter right one is padded with silence, a longer one is
// cut.
bool writeWav(const std::string& path, const Buffer& left, const Buffer* right) {
    const uint16_t channels = right ? 2 : 1;
    const uint32_t frames = uint32_t(left.size());
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    // Triangular dither from a fixed seed: quiet tails fade smoothly and the
    // file is the same on every run.
    Rng rng(0x5eed);
    auto sample = [&](float v) {
        const float d = (rng.uniform() - rng.uniform()) / 32768.f;
        // Clamping after the dither keeps the scaled value within -32767 to 32767, so it fits
        // int16_t.
        const float s = std::clamp(v + d, -1.f, 1.f);
        put16(out, uint16_t(int16_t(std::lround(s * 32767.f))));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        sample(left[i]);
        if (right) sample(i < right->size() ? (*right)[i] : 0.f);
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

bool encodeMp3(const std::string& wavPath, const std::string& mp3Path, bool music) {
    // No replay-gain scan and no ID3 tag: the output depends on the samples only.
    std::vector<std::string> args = {"lame",  "--quiet", "--noreplaygain",      "-q", "2",
                                     "--cbr", "-b",      music ? "160" : "128", "-m", music ? "j" : "m",
                                     wavPath, mp3Path};
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("lame", argv.data());
        std::perror("lame");
        // _exit leaves alone the stdio buffers inherited from the parent, which exit would flush a
        // second time.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "lame failed on %s (is it installed?)\n", wavPath.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
