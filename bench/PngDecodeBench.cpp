// Decoding the shipped PNGs, every chunk's CRC and the pixels' Adler-32
// checked on the way: all of resources/images read into memory once, then
// decoded to RGBA per iteration, one thread, as the texture loader's worker
// decodes one sheet. Reports the compressed bytes and the pixels per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sprites/Image.h"

namespace {

std::vector<std::vector<uint8_t>> shippedPngs() {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(STROVELLE_RESOURCES_DIR "/images"))
        if (entry.path().extension() == ".png") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::vector<uint8_t>> files;
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

void BM_DecodeShippedPngs(benchmark::State& state) {
    static const std::vector<std::vector<uint8_t>> files = shippedPngs();
    int64_t bytes = 0, pixels = 0;
    for (auto _ : state) {
        for (const std::vector<uint8_t>& file : files) {
            engine::RefPtr<engine::Image> image = engine::Image::create();
            if (!image->initWithImageData(file.data(), file.size())) {
                state.SkipWithError("a shipped picture did not decode");
                return;
            }
            bytes += int64_t(file.size());
            pixels += int64_t(image->getWidth()) * image->getHeight();
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["pictures"] = double(files.size());
    state.counters["pixels_per_s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeShippedPngs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
