/*
 * Loads a batch of pictures on a few threads and hands each one over once. The constructor makes
 * one slot per path before any thread starts; the threads claim slots in order through next_, load
 * with the lock released, then publish the picture together with its done flag. Taking marks a
 * slot rather than removing it, and lookups skip marked slots, so a path listed twice can be taken
 * twice. One mutex guards next_ and the slots while threads run.
 */
#include "engine/sprites/ImagePrefetch.h"

#include <sched.h>

#include <algorithm>
#include <utility>

#include "engine/base/ThreadPriority.h"

namespace engine {

namespace {

// The cores this process may run on (taskset, a phone's little cluster), not the machine's.
size_t usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may answer 0 when it cannot tell; without the floor of one no thread
    // would start and take would wait for ever.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

ImagePrefetch::ImagePrefetch(std::vector<std::string> fullPaths, Finished finished, bool background,
                             bool etc1)
    : finished_(std::move(finished)) {
    slots_.reserve(fullPaths.size());
    for (std::string& path : fullPaths) {
        slots_.emplace_back();
        slots_.back().fullPath = std::move(path);
    }
    // Past four the decode is bound by memory.
    const size_t threads = std::min({slots_.size(), usableCores(), size_t{4}});
    // Started last, when the slots are complete. The vector never grows again, so the iterator
    // that take keeps across its wait stays valid. An empty batch starts no thread.
    for (size_t t = 0; t < threads; ++t)
        threads_.emplace_back([this, background, etc1] { decodeLoop(background, etc1); });
}

ImagePrefetch::~ImagePrefetch() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        next_ = slots_.size();  // no new decodes
    }
    // The loops use the mutex, the slots and the callback, so they must end before those members
    // are destroyed.
    for (std::thread& thread : threads_) thread.join();
}

void ImagePrefetch::decodeLoop(bool background, bool etc1) {
    if (background) lowerThisThreadPriority(kPrefetchNice);
    for (;;) {
        size_t index = 0;
        std::string path;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (next_ >= slots_.size()) return;
            index = next_++;
            path = slots_[index].fullPath;
        }
        // Premultiplied here, in parallel, so adding it later only moves the pixels.
        LoadedPicture picture;
        picture.load(path, etc1);  // left empty on failure; the reader has said why
        {
            // Ref counts are not atomic: from here only the taking thread touches the picture.
            std::lock_guard<std::mutex> lock(mutex_);
            slots_[index].picture = std::move(picture);
            slots_[index].done = true;
        }
        decoded_.notify_all();
        // Called with the lock released, so a callback may ask holds or allTaken without deadlock.
        if (finished_) finished_();
    }
}

bool ImagePrefetch::holds(const std::string& fullPath) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const Slot& slot) { return !slot.taken && slot.fullPath == fullPath; });
}

bool ImagePrefetch::take(const std::string& fullPath, LoadedPicture* picture) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [&](const Slot& s) { return !s.taken && s.fullPath == fullPath; });
    if (slot == slots_.end()) return false;
    // The wait releases the mutex so a worker can publish. A failed load sets done too, so it ends
    // the wait with an empty picture.
    decoded_.wait(lock, [&] { return slot->done; });
    slot->taken = true;
    *picture = std::move(slot->picture);
    return true;
}

void ImagePrefetch::takeFinished(const std::function<void(const std::string&, LoadedPicture)>& receive) {
    std::vector<std::pair<std::string, LoadedPicture>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (Slot& slot : slots_) {
            if (!slot.done || slot.taken) continue;
            slot.taken = true;
            ready.emplace_back(slot.fullPath, std::move(slot.picture));
        }
    }
    // Handed over after unlocking, so receive may call back into the batch; the slots are already
    // marked taken.
    for (auto& [path, picture] : ready) receive(path, std::move(picture));
}

bool ImagePrefetch::allTaken() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::all_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.taken; });
}

}  // namespace engine
