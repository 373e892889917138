// Memory over many matches of automatic play: from the title scene's stage
// list the loading overlay loads a stage's sheets, the match runs (every
// pitch is hit, in the perfect band when a frame falls in it), and the game fades back to the title.
// The stages go round the four sheet groups so match 2 and match 30 play the
// same group, and their resident sets can be compared.
//
//   soak_bench [matches] [null|gl]
// prints "match <n> <stage> <won> <rss_mb> <peak_mb> <live_objects> <live_textures>
// <heap_in_use_mb> <heap_free_kept_mb>" after each match, back at the title: the
// last two are malloc's own count of what is in use and what it holds free.
// With SOAK_SMAPS=1 each match also prints "smaps <n> heap .. anon_big .. anon_small .. file .. arenas ..
// own_maps .." (MB): resident by kind of mapping, then malloc's arenas and its own mappings.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "BallSprite.h"
#include "DataHelper.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "TitleLayer.h"
#include "bench/BenchWorld.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/TransitionScene.h"
#include "engine/sprites/Texture2D.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

constexpr int kStages[] = {0, 2, 4, 5};

// With SOAK_SMAPS set: the resident set by kind of mapping, to tell the
// heap, big blocks mapped on their own, the driver's other anonymous
// mappings and file mappings apart.
void printMappings(int match) {
    std::FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps) return;
    double heapKb = 0, bigAnonKb = 0, smallAnonKb = 0, fileKb = 0;
    enum class Kind { Heap, Anon, File } kind = Kind::File;
    unsigned long sizeKb = 0;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0, inode = 0;
        char path[256] = "";
        // A mapping's first line: "lo-hi perms offset dev inode [path]".
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %lu %255s", &lo, &hi, &inode, path) >= 3) {
            sizeKb = (hi - lo) / 1024;
            kind = std::strcmp(path, "[heap]") == 0 ? Kind::Heap
                   : inode == 0 && path[0] != '/'   ? Kind::Anon
                                                    : Kind::File;
            continue;
        }
        double rssKb = 0;
        if (std::sscanf(line, "Rss: %lf kB", &rssKb) != 1) continue;
        if (kind == Kind::Heap)
            heapKb += rssKb;
        else if (kind == Kind::Anon && sizeKb >= 1024)
            bigAnonKb += rssKb;
        else if (kind == Kind::Anon)
            smallAnonKb += rssKb;
        else
            fileKb += rssKb;
    }
    std::fclose(maps);
    // And malloc's side: what its arenas took from the system, and what it mapped on its own.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("smaps %d heap %.1f anon_big %.1f anon_small %.1f file %.1f arenas %.1f own_maps %.1f\n",
                match, heapKb / 1024, bigAnonKb / 1024, smallAnonKb / 1024, fileKb / 1024,
                double(heap.arena) / (1 << 20), double(heap.hblkhd) / (1 << 20));
}

engine::Scene* shownScene() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(running)) return fade->getInScene();
    return running;
}

void fadeTo(engine::RefPtr<engine::Scene> next) {
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, next));
}

bool loadStage(bench::BenchWorld& world, int stage) {
    DataHelper* data = DataHelper::getInstance();
    data->setStageSelected(stage);
    data->setEnemyId(data->getEnemyIdBy(stage, 0));
    engine::RefPtr<PauseLayer> loading = PauseLayer::create(nullptr, true);
    engine::Director::getInstance()->getRunningScene()->addChild(loading, 100);
    bool ready = false;
    for (int i = 0; i < 60 * 30 && !ready; ++i) {
        // The sheets decode on the loader's thread: give it real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.frame();
        ready = loading->getPlayButton() && loading->getPlayButton()->isEnabled();
    }
    loading->removeFromParent();
    return ready;
}

// Plays until the match is decided; answers whether it was won.
bool playMatch(bench::BenchWorld& world, bool& decided) {
    engine::RefPtr<GameScene> match = GameScene::createWithGameMode(GameMode::Normal);
    fadeTo(match);
    decided = false;
    for (int i = 0; i < 60 * 600; ++i) {
        world.frame();
        GameLayer* layer = match->getGameLayer();
        if (!layer) break;
        if (match->getIsGameOver() || layer->getIsGameOver()) {
            decided = true;
            break;
        }
        // Perfect when a frame lands in its band, else the first hitting band below it.
        const int zone = layer->getBallSprite()->getTag();
        const bool inReach = zone == GameLayer::kZonePerfect || zone == GameLayer::kZoneLittleLate ||
                             zone == GameLayer::kZoneLate;
        if (layer->getIsTap() && !layer->getIsReturn() && inReach) {
            world.harness().touchDown({160, 200});
            world.harness().touchUp({160, 200});
        }
    }
    // Let the popup come up and count, as a player would watch it.
    world.harness().advance(4.0f);
    return decided && match->getGameLayer() && match->getGameLayer()->getIsPopupWin();
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::max(2, std::atoi(argv[1])) : 30;
    const bool gl = argc > 2 && std::string(argv[2]) == "gl";
    bench::BenchWorld world(gl ? bench::Backend::Gl : bench::Backend::Null);
    if (!world.ok()) {
        std::fprintf(stderr, "soak_bench: %s\n", world.why().c_str());
        return 1;
    }
    world.loadSheets(bench::BenchWorld::startupSheets());
    world.harness().runScene(TitleLayer::createScene(true, false));
    world.frame();
    int failures = 0;
    for (int n = 1; n <= matches; ++n) {
        const int stage = kStages[(n + 2) % 4];  // match 2 and match 30 play stage 0
        if (!loadStage(world, stage)) {
            std::fprintf(stderr, "soak_bench: the sheets of stage %d did not load\n", stage);
            return 1;
        }
        bool decided = false;
        const bool won = playMatch(world, decided);
        if (!decided) {
            std::fprintf(stderr, "soak_bench: match %d was not decided\n", n);
            ++failures;
        }
        fadeTo(TitleLayer::createScene(true, false));
        world.harness().advance(1.5f);
        if (!dynamic_cast<TitleLayer*>(shownScene())) {
            std::fprintf(stderr, "soak_bench: match %d did not lead back to the title\n", n);
            ++failures;
        }
        const struct mallinfo2 heap = mallinfo2();
        std::printf("match %d %d %d %.1f %.1f %lld %lld %.1f %.1f\n", n, stage, won ? 1 : 0,
                    double(bench::residentBytes()) / (1 << 20),
                    double(bench::peakResidentBytes()) / (1 << 20),
                    static_cast<long long>(engine::Ref::liveObjectCount()),
                    static_cast<long long>(engine::Texture2D::liveTextureCount()),
                    double(heap.uordblks + heap.hblkhd) / (1 << 20), double(heap.fordblks) / (1 << 20));
        if (std::getenv("SOAK_SMAPS")) printMappings(n);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
