/*
 * Feeds arbitrary bytes to the file readers of the engine and the game, one function per format,
 * and aborts when a reader breaks a rule it must keep. Each entry starts with ctx(), which on
 * first use builds the shared director, random source and scratch folder. Readers that want a path
 * get the bytes through a file in that folder. Whatever a reader accepts is then used, by drawing
 * it, converting it or reading it back, so that bad data shows. Entries return 0 for refused input
 * too. fuzzShutdown undoes the shared setup, and a later entry would build it again.
 */
#include "FuzzEntries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DataHelper.h"
#include "Classes/GameKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistReader.h"
#include "engine/io/UserDefault.h"
#include "engine/io/ZipResourceSource.h"
#include "engine/platform/GLView.h"
#include "engine/platform/RandomSource.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/Etc1File.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/LoadedPicture.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
#include "engine/ui/BMFontConfiguration.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// Only used in the failure message; while empty, the " on ..." part is left out.
std::string inputName;

// Writes to stderr directly because Context turns the engine's own logging there off. abort() runs
// no destructors, so the scratch folder stays on disk after a failure.
[[noreturn]] void checkFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)%s%s\n", what, file, line,
                 inputName.empty() ? "" : " on ", inputName.c_str());
    std::abort();
}

// A broken promise of a reader is a finding like a crash: stop loudly so the
// fuzzer keeps the input.
#define FUZZ_CHECK(cond)                            \
    do {                                            \
        if (!(cond)) {                              \
            checkFailed(#cond, __FILE__, __LINE__); \
        }                                           \
    } while (0)

// What every entry shares: a quiet log, a director with the game's screen,
// a scratch folder, and a fixed random source so a found input replays.
struct Context {
    fs::path scratch;
    // Set only when the director was made here, so fuzzShutdown leaves alone one that the host
    // program had already created.
    bool ownsDirector = false;
    // Must never be 0: xorshift maps 0 to 0, and every later number would be 0 as well.
    uint32_t randomState = 1;

    // Runs while `context` is still null, so nothing called from here may use ctx(); that would
    // start building a second Context.
    Context() {
        engine::setLogToStderr(false);
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal. If it fails, `scratch` stays empty and the check below stops the run.
        std::string pattern = (fs::temp_directory_path() / "strovelle-fuzz-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) scratch = made;
        FUZZ_CHECK(!scratch.empty());

        if (!engine::Director::getInstanceIfCreated()) {
            engine::Director* director = engine::Director::getInstance();
            director->setOpenGLView(std::make_unique<engine::GLView>("fuzz", engine::Size(640, 1136)));
            director->getOpenGLView()->setDesignResolutionSize(320, 568,
                                                               engine::ResolutionPolicy::FixedWidth);
            director->setContentScaleFactor(2.0f);
            ownsDirector = true;
        }
        // Both functions capture `this`, so they have to be unhooked before the Context is
        // deleted. The first steps the state. The second only reads it, and the shift keeps its
        // result between 0 and 2^31 - 1.
        engine::setRandomSourceForTesting(
            [this] {
                // xorshift32: any fixed sequence will do.
                randomState ^= randomState << 13;
                randomState ^= randomState >> 17;
                randomState ^= randomState << 5;
                return randomState;
            },
            [this] { return long(randomState >> 1); });

        // A small picture for pages and particles to find beside their files.
        std::vector<uint8_t> rgba(8 * 8 * 4, 0xff);
        // Opaque white, 8 by 8, saved under three names. fuzzOnePkm relies on both sheet.png and
        // its size.
        engine::RefPtr<engine::Image> page = engine::Image::create();
        FUZZ_CHECK(page->initWithRawData(rgba, 8, 8, false));
        FUZZ_CHECK(page->saveToFile(path("page.png")));
        FUZZ_CHECK(page->saveToFile(path("ending_particle.png")));
        FUZZ_CHECK(page->saveToFile(path("sheet.png")));
    }

    std::string path(const std::string& name) const { return (scratch / name).string(); }

    // Truncates, so no tail of a longer earlier input is left behind. `name` may hold a subfolder,
    // but that folder must already exist.
    void write(const std::string& name, const uint8_t* data, size_t size) const {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        FUZZ_CHECK(out.good());
    }

    // Puts the random sequence back to one fixed, nonzero start, so what an input does cannot
    // depend on the inputs run before it.
    void reseed() { randomState = 0x9e3779b9u; }
};

// A plain pointer and not a static object, so that fuzzShutdown can choose when it goes and ctx()
// can make a new one afterwards.
Context* context = nullptr;

Context& ctx() {
    if (!context) context = new Context();
    return *context;
}

// Touches every value the way callers do, converting each to every type.
void walk(const engine::Value& value, int depth) {
    // The root is depth 0. The parser's own nesting limit bounds this recursion; a tree that got
    // past the limit fails here before it can exhaust the stack.
    FUZZ_CHECK(depth <= engine::PlistReader::kMaxDepth + 1);
    (void)value.asBool();
    (void)value.asInt();
    (void)value.asFloat();
    (void)value.asDouble();
    (void)value.asString();
    if (value.getType() == engine::Value::Type::Map) {
        for (const auto& [key, child] : value.asValueMap()) walk(child, depth + 1);
    } else if (value.getType() == engine::Value::Type::Vector) {
        for (const engine::Value& child : value.asValueVector()) walk(child, depth + 1);
    }
}

// The two sizes are the design size and the pixel size that Context gives its view. Drawing goes
// straight through the renderer, without the director's main loop.
void drawOnce(engine::Node* root) {
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->beginFrame({320, 568}, {640, 1136});
    root->visit(*renderer, engine::AffineTransform::identity());
    renderer->endFrame();
}

// Restores the file lookup state an entry changed, whatever happens in between.
class SearchPathScope {
public:
    // Holds copies taken on construction, so declare it before the first change to the root path
    // or the search paths. Early returns restore them too.
    SearchPathScope()
        : root_(engine::FileUtils::getInstance()->getDefaultResourceRootPath()),
          paths_(engine::FileUtils::getInstance()->getSearchPaths()) {}
    ~SearchPathScope() {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root_);
        engine::FileUtils::getInstance()->setSearchPaths(paths_);
    }

private:
    std::string root_;
    std::vector<std::string> paths_;
};

}  // namespace

int fuzzOnePlist(const uint8_t* data, size_t size) {
    ctx();
    const char* text = reinterpret_cast<const char*>(data);
    engine::Value root;
    const bool parsed = engine::PlistReader::parse(text, size, "fuzz.plist", root);
    // A refused parse must leave `root` null and not half filled. The walk below then simply
    // converts a null value.
    FUZZ_CHECK(parsed || root.isNull());
    walk(root, 0);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    // An empty result can mean "wrong kind of root" as well as "empty container", so only results
    // with something in them are compared with the parser's.
    const engine::ValueMap map = files->getValueMapFromData(text, size);
    const engine::ValueVector vector = files->getValueVectorFromData(text, size);
    // Both front doors agree with the parser on what the root is.
    if (!map.empty())
        FUZZ_CHECK(root.getType() == engine::Value::Type::Map && root.asValueMap().size() == map.size());
    if (!vector.empty()) {
        FUZZ_CHECK(root.getType() == engine::Value::Type::Vector &&
                   root.asValueVector().size() == vector.size());
    }
    FUZZ_CHECK(map.empty() || vector.empty());
    return 0;
}

int fuzzOneAtlas(const uint8_t* data, size_t size) {
    ctx();
    // Built once and shared by later inputs. Its 256 by 256 size is the bound the frame checks
    // below use.
    static engine::RefPtr<engine::Texture2D> texture = [] {
        engine::RefPtr<engine::Image> image = engine::Image::create();
        FUZZ_CHECK(image->initWithRawData(std::vector<uint8_t>(256 * 256 * 4, 0x80), 256, 256, false));
        return engine::Texture2D::createWithImage(image.get());
    }();
    FUZZ_CHECK(texture);

    const engine::ValueMap dictionary =
        engine::FileUtils::getInstance()->getValueMapFromData(reinterpret_cast<const char*>(data), size);
    // A cache of its own for each input, so frames from an earlier atlas cannot be found by name
    // in this one.
    engine::SpriteFrameCache cache;
    cache.addSpriteFramesWithDictionary(dictionary, texture.get(), "fuzz.plist");

    auto framesIt = dictionary.find("frames");
    if (framesIt == dictionary.end()) {
        FUZZ_CHECK(cache.getSpriteFrameCount() == 0);
        return 0;
    }
    engine::RefPtr<engine::Node> root = engine::Node::create();
    for (const auto& [name, entry] : framesIt->second.asValueMap()) {
        (void)entry;
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        // The cache may refuse single entries, so a name in the dictionary need not have a frame.
        if (!frame) continue;
        // A frame the cache took must lie inside its texture.
        const engine::Rect rect = frame->getRectInPixels();
        // A rotated frame lies on its side in the sheet, so width and height trade places. One of
        // 30 by 50 covers 50 by 30: at x = 210 it would reach 260 and fail, though its unrotated
        // width would end at 240.
        const float coverW = frame->isRotated() ? rect.size.height : rect.size.width;
        const float coverH = frame->isRotated() ? rect.size.width : rect.size.height;
        FUZZ_CHECK(rect.origin.x >= 0 && rect.origin.y >= 0);
        FUZZ_CHECK(rect.origin.x + coverW <= 256 && rect.origin.y + coverH <= 256);
        engine::RefPtr<engine::Sprite> sprite =
            engine::Sprite::createWithSpriteFrame(engine::retained(frame));
        if (sprite) root->addChild(sprite);
    }
    drawOnce(root.get());
    cache.removeSpriteFramesFromFile("fuzz.plist");
    return 0;
}

int fuzzOnePng(const uint8_t* data, size_t size) {
    ctx();
    engine::RefPtr<engine::Image> image = engine::Image::create();
    if (!image->initWithImageData(data, size)) {
        // A refused picture may still hold pixels, but then it must also have a width.
        FUZZ_CHECK(image->getData().empty() || image->getWidth() > 0);
        return 0;
    }
    const int w = image->getWidth(), h = image->getHeight();
    FUZZ_CHECK(w > 0 && h > 0);
    // Four bytes per pixel. The casts come before the multiplication, so large sizes are not
    // multiplied as int.
    FUZZ_CHECK(image->getData().size() == size_t(w) * size_t(h) * 4);
    (void)image->pixelAt(0, 0);
    (void)image->pixelAt(w - 1, h - 1);
    image->premultiplyAlpha();
    engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(image.get());
    FUZZ_CHECK(texture && texture->getPixelsWide() == w && texture->getPixelsHigh() == h);
    return 0;
}

int fuzzOneUserDefault(const uint8_t* data, size_t size) {
    Context& c = ctx();
    const fs::path folder = c.scratch / "store";
    std::error_code ignored;
    // The whole folder goes, not just the store file, so that side files such as an SQLite journal
    // from the last input cannot be applied to this one.
    fs::remove_all(folder, ignored);
    fs::create_directories(folder, ignored);
    const std::string file = (folder / "UserDefault.sqlite").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    // The old instance must go before the path changes: getInstance() below then opens the new
    // file instead of handing back a store tied to the previous one.
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setStoreFilePath(file);
    engine::UserDefault* store = engine::UserDefault::getInstance();
    (void)store->getIntegerForKey(GameKeys::kStageUnlock, 0);
    (void)store->getFloatForKey(GameKeys::kTotalTimer, 0.0f);
    (void)store->getDoubleForKey("double", 0.0);
    (void)store->getBoolForKey(GameKeys::kIsWinGame, false);
    (void)store->getStringForKey("Strovelle_name", "");
    (void)store->getIntegerForKey("Strovelle_NumberGem", 0);
    // A file the store cannot write to must come through untouched.
    const bool saving = store->isPersistent();
    std::string before;
    // Taken before the first write below, as the reference for the byte comparison at the end.
    if (!saving) {
        std::ifstream in(file, std::ios::binary);
        before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    store->setIntegerForKey("Strovelle_NumberGem", 7);
    store->deleteValueForKey(GameKeys::kIsWinGame);
    store->flush();
    // Must hold even when the store cannot save: a value that was set is readable at once. What
    // stays pending then tells whether it reached the file.
    FUZZ_CHECK(store->getIntegerForKey("Strovelle_NumberGem", 0) == 7);
    FUZZ_CHECK(store->hasPendingWrites() == !store->isPersistent());
    // There are three outcomes. A saved store is reopened and read back; one that could not save
    // from the start must have left the file's bytes alone; one that lost its file on the way,
    // with `saving` true but writes pending, gets neither check.
    const bool saved = !store->hasPendingWrites();
    // Without this the values would be answered by the live instance, and the read below would
    // prove nothing about the file.
    engine::UserDefault::destroyInstance();

    if (saved) {
        // What was saved is there when the file is opened again.
        store = engine::UserDefault::getInstance();
        FUZZ_CHECK(store->getIntegerForKey("Strovelle_NumberGem", 0) == 7);
        FUZZ_CHECK(!store->getBoolForKey(GameKeys::kIsWinGame, false));
        engine::UserDefault::destroyInstance();
    } else if (!saving) {
        std::ifstream in(file, std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        FUZZ_CHECK(after == before);
    }
    // Points the store away from the folder before it is deleted, so a later getInstance() does
    // not open a path inside it.
    engine::UserDefault::setStoreFilePath(c.path("unused.sqlite"));
    fs::remove_all(folder, ignored);
    return 0;
}

int fuzzOneDataHelper(const uint8_t* data, size_t size) {
    Context& c = ctx();
    const fs::path root = c.scratch / "tables";
    std::error_code ignored;
    fs::create_directories(root, ignored);
    // The same bytes serve as both tables, so one input exercises both readers.
    c.write("tables/Stage.plist", data, size);
    c.write("tables/Levels.plist", data, size);

    SearchPathScope scope;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(root.string());
    // With no search paths and the root set to the scratch folder, the helper looks for its tables
    // there and not in the game's real data.
    engine::FileUtils::getInstance()->setSearchPaths({});
    if (engine::UserDefault::getStoreFilePath() != c.path("tables-store.sqlite")) {
        engine::UserDefault::setStoreFilePath(c.path("tables-store.sqlite"));
    }

    // The helper is a singleton, so the one from the last input has to go before these tables are
    // read.
    DataHelper::destroyInstance();
    DataHelper* helper = DataHelper::getInstance();
    const bool valid = helper->isDataValid();
    // A table is taken whole or not at all.
    const size_t stages = helper->getStageModels().size();
    const size_t levels = helper->getLevelModel().size();
    FUZZ_CHECK(stages == 0 || stages >= size_t(DataHelper::kStageCount));
    FUZZ_CHECK(levels == 0 || levels >= size_t(DataHelper::kLevelCount));
    FUZZ_CHECK(levels == 0 || helper->getSpeeds().size() == size_t(LevelModel::kSpeedCount));
    // Both loops run from one below the valid range to one past it, so the out-of-range answers
    // are exercised as well.
    for (int stage = -1; stage <= DataHelper::kStageCount; ++stage) {
        for (int match = -1; match <= DataHelper::kMatchesPerStage; ++match)
            (void)helper->getEnemyIdBy(stage, match);
    }
    for (int position = -1; position <= DataHelper::kLevelCount; ++position) {
        const LevelModel level = helper->getLevelModelAt(position);
        // Only valid data at a real position promises full rate lists. For the rest, the call
        // merely has to return.
        if (valid && position >= 0 && position < DataHelper::kLevelCount) {
            FUZZ_CHECK(level.getMarkersIdRate().size() == size_t(LevelModel::kMarkerCount));
            FUZZ_CHECK(level.getPathRate().size() == size_t(LevelModel::kPathCount));
            FUZZ_CHECK(level.getSpeedRate().size() == size_t(LevelModel::kSpeedCount));
        }
    }
    for (int speed = -1; speed <= LevelModel::kSpeedCount; ++speed) (void)helper->getSpeedAt(speed);
    DataHelper::destroyInstance();
    return 0;
}

int fuzzOneBMFont(const uint8_t* data, size_t size) {
    Context& c = ctx();
    c.write("font.fnt", data, size);
    // Each input is written to the same path, so a cached configuration would hide the new bytes
    // behind the old font.
    engine::BMFontConfiguration::purgeCache();

    engine::RefPtr<engine::Label> label = engine::Label::createWithBMFont(
        c.path("font.fnt"), "0123456789 +-,.\nScore 1,234", engine::TextHAlignment::CENTER);
    // A refused font gives no label, which is an accepted outcome and not a failure.
    if (!label) return 0;
    engine::RefPtr<engine::Node> root = engine::Node::create();
    root->addChild(label);
    drawOnce(root.get());
    // Wrapping takes another path through the glyph metrics.
    label->setMaxLineWidth(40);
    // Short words can break at spaces, while the ten digits in a row offer none, which tries both
    // ways of wrapping at width 40.
    label->setString("12 345 6789012345 67");
    label->setAlignment(engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM);
    drawOnce(root.get());
    label->setDimensions(100, 30);
    drawOnce(root.get());
    engine::BMFontConfiguration::purgeCache();
    return 0;
}

int fuzzOneParticle(const uint8_t* data, size_t size) {
    Context& c = ctx();
    c.write("particle.plist", data, size);
    // Emission draws on random numbers, so the sequence restarts here and a found input replays
    // alone as it did in a long run.
    c.reseed();

    engine::RefPtr<engine::ParticleSystemQuad> system =
        engine::ParticleSystemQuad::create(c.path("particle.plist"));
    if (!system) return 0;
    engine::RefPtr<engine::Node> root = engine::Node::create();
    root->addChild(system);
    system->setPosition(engine::Vec2(160, 284));
    for (int frame = 0; frame < 20; ++frame) {
        system->update(1.0f / 60.0f);
        // Checked after every step, since the count may pass the limit for a moment and fall back
        // by the last frame.
        FUZZ_CHECK(system->getParticleCount() <= system->getTotalParticles());
    }
    drawOnce(root.get());
    system->setPositionType(engine::ParticleSystem::PositionType::RELATIVE);
    system->stopSystem();
    system->setAutoRemoveOnFinish(true);
    // Steps up to five seconds in halves and ends early once the system has removed itself from
    // its parent. `system` holds its own reference, so asking for the parent is still valid then.
    for (int frame = 0; frame < 10 && system->getParent(); ++frame) system->update(0.5f);
    drawOnce(root.get());
    return 0;
}

int fuzzOneZip(const uint8_t* data, size_t size) {
    Context& c = ctx();
    c.write("fuzz.zip", data, size);
    const std::shared_ptr<const engine::ResourceSource> opened =
        engine::ResourceSource::open(c.path("fuzz.zip"));
    // `opened` owns the archive and must outlive this pointer. The cast gives null both when
    // nothing opened and when the source is of another kind.
    const auto* archive = dynamic_cast<const engine::ZipResourceSource*>(opened.get());
    if (!archive) return 0;
    FUZZ_CHECK(archive->fileCount() > 0);
    const std::vector<std::string> paths = archive->filePaths();
    FUZZ_CHECK(paths.size() == archive->fileCount());
    // Each listed path must be known as a file, and each of its parents as a folder: for a/b/c.png
    // the inner loop asks about "a" and then "a/b".
    for (const std::string& path : paths) {
        FUZZ_CHECK(archive->isFile(path));
        // Every folder a file sits in is one.
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            FUZZ_CHECK(archive->isDirectory(path.substr(0, slash)));
        // Declared inside the loop so that text or a reason left by one entry cannot satisfy the
        // checks for the next.
        std::string out, why;
        if (archive->read(path, out, why)) {
            FUZZ_CHECK(out.size() <= engine::ZipResourceSource::kMaxEntryBytes);
        } else {
            // A refused entry gives nothing and a reason someone can act on.
            FUZZ_CHECK(out.empty());
            FUZZ_CHECK(!why.empty() && why != "No error");
        }
    }
    // The file layer reads through it the way the game does.
    SearchPathScope scope;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The archive file itself becomes the resource root, so names are looked up inside it until
    // `scope` puts the old root back.
    files->setDefaultResourceRootPath(c.path("fuzz.zip"));
    files->setSearchPaths({"images", "data"});
    for (const char* name : {"Stage.plist", "title.png", "data/Levels.plist"})
        (void)files->getDataFromFile(name);
    // Stops after eight paths, so an archive with very many entries does not make a single input
    // slow.
    for (size_t k = 0; k < paths.size() && k < 8; ++k) (void)files->getStringFromFile(paths[k]);
    return 0;
}

int fuzzOnePkm(const uint8_t* data, size_t size) {
    Context& c = ctx();
    c.write("sheet.pkm", data, size);
    // Loaded directly first, as the reference for what LoadedPicture chooses below. If loading
    // fails, its block list must be empty.
    engine::Etc1File file;
    if (file.load(c.path("sheet.pkm"))) {
        FUZZ_CHECK(file.getWidth() > 0 && file.getHeight() > 0);
        FUZZ_CHECK(file.getBlocks().size() ==
                   engine::Etc1File::encodedSize(file.getWidth(), file.getHeight()));
    }
    // A copy that does not load falls back to its PNG: the sheet is never lost.
    engine::LoadedPicture picture;
    // Asked for by the PNG's name although the input is the .pkm beside it. This has to succeed
    // for any input, because Context saved a good sheet.png.
    FUZZ_CHECK(picture.load(c.path("sheet.png"), true));
    const bool etc1 = picture.isEtc1();
    FUZZ_CHECK(etc1 == !file.getBlocks().empty());
    engine::RefPtr<engine::Texture2D> texture = picture.makeTexture();
    FUZZ_CHECK(texture);
    if (etc1) {
        FUZZ_CHECK(texture->getPixelsWide() == file.getWidth() &&
                   texture->getPixelsHigh() == file.getHeight());
    } else {
        // The size of the white picture from Context, which shows that the pixels came from the
        // PNG.
        FUZZ_CHECK(texture->getPixelsWide() == 8 && texture->getPixelsHigh() == 8);
    }
    engine::RefPtr<engine::Node> root = engine::Node::create();
    root->addChild(engine::Sprite::createWithTexture(texture));
    drawOnce(root.get());
    return 0;
}

// Call it before an entry runs, so that a failed check can say which input it was on.
void setInputName(const std::string& name) { inputName = name; }

// Order matters: the singletons and the font cache go before the director, and the random source
// is unhooked before the Context its functions point into is deleted. Does nothing if no entry has
// run.
void fuzzShutdown() {
    if (!context) return;
    DataHelper::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::BMFontConfiguration::purgeCache();
    engine::setRandomSourceForTesting(nullptr, nullptr);
    if (context->ownsDirector) engine::Director::destroyInstance();
    std::error_code ignored;
    // Comes after the stores are destroyed, so no open store still has its file in the folder.
    fs::remove_all(context->scratch, ignored);
    delete context;
    // Makes a second shutdown do nothing and lets ctx() start afresh.
    context = nullptr;
    engine::setLogToStderr(true);
}

}  // namespace fuzz
