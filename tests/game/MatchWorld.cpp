#include "MatchWorld.h"

#include <cstddef>
#include <iostream>

#include "LatencyOffset.h"
#include "PrivateUserDefault.h"
#include "Screens.h"
#include "Utils/GameViewHelper.h"
#include "engine/core/Layer.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"

namespace {
struct FrameSize {
    std::string name;
    float w, h;
};

// The pattern must hold exactly as many %d as the overload takes numbers. Names longer than 95
// characters would be cut to fit the buffer.
std::string fmt(const char* pattern, int a) {
    char text[96];
    snprintf(text, sizeof text, pattern, a);
    return text;
}
std::string fmt(const char* pattern, int a, int b) {
    char text[96];
    snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// Sizes in points, close to the real art's.
std::vector<FrameSize> matchFrames() {
    std::vector<FrameSize> f = {
        {"main_frame_gauge_empty.png", 150, 20},
        {"main_frame_gauge_percent.png", 120, 10},
        {"main_frame_pause.png", 30, 30},
        {"main_tutorial_back.png", 280, 120},
        {"main_frame_gauge_tutorial.png", 156, 26},
        {"main_tutorial_finger.png", 40, 40},
        {"main_ball.png", 12, 12},
        {"main_ball_shadow.png", 12, 4},
        {"main_player_win.png", 60, 120},
        {"main_player_lose.png", 60, 120},
        {"main_back_4_cloud.png", 80, 40},
        {"main_ef_perfect.png", 60, 20},
        {"main_ef_nice.png", 60, 20},
        {"main_ef_slow.png", 60, 20},
        {"main_ef_fast.png", 60, 20},
        {"main_effect_hit.png", 30, 30},
        {"main_popup_frame.png", 260, 240},
        {"main_popup_logo_win.png", 200, 50},
        {"main_popup_logo_lose.png", 200, 50},
        {"main_popup_5get.png", 120, 30},
        {"main_popup_3get.png", 120, 30},
        {"main_popup_1get.png", 120, 30},
        {"main_popup_icon_diamond.png", 30, 30},
        {"main_popup_btn_close.png", 100, 40},
        {"main_popup_btn_movie_1.png", 60, 40},
        {"main_popup_btn_movie_2.png", 60, 40},
        {"main_popup_sc_chance.png", 200, 80},
        {"movie_popup_back.png", 260, 160},
        {"movie_popup_btn_yes.png", 80, 40},
        {"movie_popup_btn_no.png", 80, 40},
    };
    for (int i = 1; i <= 6; ++i) f.push_back({fmt("main_tutorial_text_%d.png", i), 200, 60});
    for (int i = 1; i <= 6; ++i) f.push_back({fmt("main_league_name_%d.png", i), 30, 10});
    for (int i = 1; i <= 2; ++i) {
        f.push_back({fmt("main_effect_enemy_%d.png", i), 16, 16});
        f.push_back({fmt("main_effect_perfect_%d.png", i), 16, 16});
        f.push_back({fmt("main_player_stay_%d.png", i), 60, 120});
    }
    for (int i = 1; i <= 4; ++i) f.push_back({fmt("main_player_swing_%d.png", i), 60, 120});
    for (int i = 1; i <= 8; ++i) {
        f.push_back({fmt("main_ef_up_%d.png", i), 40, 60});
        f.push_back({fmt("main_ef_down_%d.png", i), 40, 60});
    }
    for (int i = 1; i <= 5; ++i) {
        f.push_back({fmt("main_ef_icon_up_%d.png", i), 16, 16});
        f.push_back({fmt("main_ef_icon_down_%d.png", i), 16, 16});
    }
    for (int set = 1; set <= 4; ++set) {
        f.push_back({fmt("main_back_%d_2.png", set), 320, 568});
        f.push_back({fmt("main_back_%d_1.png", set), 160, 568});
        f.push_back({fmt("main_back_%d_3.png", set), 160, 568});
        // Each piece is listed once plain and twice with a further number: set 2, piece 5 gives
        // main_back_2_5.png, main_back_2_5_1.png and main_back_2_5_2.png.
        for (int piece = 4; piece <= 6; ++piece) {
            f.push_back({fmt("main_back_%d_%d.png", set, piece), 320, 300});
            for (int k = 1; k <= 2; ++k)
                f.push_back({fmt("main_back_%d_%d", set, piece) + fmt("_%d.png", k), 320, 300});
        }
    }
    // Only these four enemy ids get frames, so a test that changes the id from the constructor's 1
    // has to stay within them or add its own here.
    for (int id : {1, 2, 3, 22}) {
        f.push_back({fmt("main_enemy_%d_stay.png", id), 56, 90});
        f.push_back({fmt("main_enemy_%d_catcher.png", id), 60, 40});
        for (int i = 1; i <= 4; ++i) f.push_back({fmt("main_enemy_%d_throw_%d.png", id, i), 56, 90});
        for (int i = 1; i <= 2; ++i) f.push_back({fmt("main_enemy_%d_outfield_%d.png", id, i), 20, 40});
    }
    return f;
}

// All frames share one white texture and the same 4 x 4 rectangle, so only the SpriteFrame object
// tells two of them apart; childShowing depends on this and compares pointers. The scale is read
// from the director, which is why the constructor calls this with the harness member already
// built.
void registerFrames() {
    auto image = engine::Image::create();
    image->initWithRawData(std::vector<uint8_t>(size_t{4} * 4 * 4, 255), 4, 4, true);
    auto texture = engine::Texture2D::createWithImage(image.get());
    auto* cache = engine::SpriteFrameCache::getInstance();
    // The listed points are multiplied up to pixels: main_frame_pause.png stays 30 x 30 at scale 1
    // and would be passed as 60 x 60 at scale 2.
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    for (const FrameSize& f : matchFrames()) {
        // A trimmed frame: a few texels drawn, the untrimmed size gives the sprite its size.
        auto frame =
            engine::SpriteFrame::create(texture, engine::Rect(0, 0, 4, 4), false, engine::Vec2::zero(),
                                        engine::Size(f.w * scale, f.h * scale));
        cache->addSpriteFrame(frame, f.name);
    }
}

// The size test comes first because the unsigned subtraction would wrap for a tail longer than the
// text. An empty tail matches everything, and so does any longer file name with the same ending:
// "a/combat.ogg" ends with "bat.ogg".
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

MatchWorld::MatchWorld() {
    // The address is taken before the move empties the pointer. The audio engine owns the backend
    // from then on, so audio is good only until the destructor destroys that engine.
    auto owned = std::make_unique<engine::NullAudioBackend>();
    audio = owned.get();
    engine::AudioEngine::getInstance()->setBackend(std::move(owned));
    // Singletons outlive a single test, so state left by an earlier one is dropped before the
    // match can pick it up.
    SoundManager::destroyInstance();
    GameViewHelper::resetCachesForTesting();
    engine::MessageBox::clearRecorded();
    engine::FileUtils::getInstance()->addSearchPath(STROVELLE_RESOURCES_DIR "/fonts");
    registerFrames();

    // With randoms set to {7, 3} the draws run 7, 3, 0, 0 and so on. The lambda reads a member,
    // which works through tear-down because harness is declared after randoms and is therefore
    // destroyed before it.
    harness.setRandom(
        [this]() -> uint32_t {
            if (randoms.empty()) return 0;
            uint32_t r = randoms.front();
            randoms.pop_front();
            return r;
        },
        [] { return 0L; });

    DataHelper* data = DataHelper::getInstance();
    // Five entries, matching the five weights in speedRate; the default weights of setLevels put
    // everything on the first, the slow flight.
    setSpeeds({kSlowFlight, 1.2f, 0.9f, 0.8f, 0.7f});
    setLevels(10);
    data->setStageSelected(0);
    data->setEnemyId(1);

    // The factories installed from here on capture this fixture but are stored outside it, so the
    // destructor has to replace them all or a later test would call into a dead object.
    Screens::setTitleFactory([this](bool, bool) {
        scenesMade.emplace_back("title");
        auto s = engine::Scene::create();
        s->setName("title");
        return s;
    });
    Screens::setStageClearFactory([this](GameMode, long long, bool) {
        scenesMade.emplace_back("clear");
        auto s = engine::Scene::create();
        s->setName("clear");
        return s;
    });
    Screens::setPauseMenuFactory([this](PauseDelegate*, bool) -> engine::RefPtr<engine::Node> {
        ++pauseLayersMade;
        return engine::Layer::create();
    });
    GameLayer::setSelectItemLayerFactory([this]() -> engine::RefPtr<engine::Node> {
        ++selectItemLayersMade;
        auto overlay = engine::Layer::create();
        overlay->setName("select_item");
        return overlay;
    });
}

MatchWorld::~MatchWorld() {
    // A failing match is easier to read with its log.
    if (HasFailure())
        for (const std::string& line : logs.lines) std::cerr << line << "\n";
    Screens::useGameScreens();
    GameLayer::setSelectItemLayerFactory(nullptr);
    // The fixture lets go of the scene while the sound singletons still exist. The harness is a
    // member and is destroyed only after this body has run.
    scene_ = nullptr;
    SoundManager::destroyInstance();
    engine::AudioEngine::destroyInstance();
    engine::MessageBox::clearRecorded();
}

// Replaces the whole table with levels that differ only in their index. An empty rate list means
// the default: weight 99 on the first entry and 0 on the others. A list that is passed in is used
// as it is, so it needs one entry per path or per speed.
void MatchWorld::setLevels(int hp, std::vector<int> pathRate, std::vector<int> speedRate) {
    if (pathRate.empty()) {
        pathRate.assign(LevelModel::kPathCount, 0);
        pathRate[0] = 99;
    }
    if (speedRate.empty()) speedRate = {99, 0, 0, 0, 0};
    std::vector<LevelModel> levels;
    levels.reserve(DataHelper::kLevelCount);
    for (int k = 0; k < DataHelper::kLevelCount; ++k)
        levels.emplace_back(k, hp, std::vector<int>(LevelModel::kMarkerCount, 0), pathRate, speedRate);
    DataHelper::getInstance()->setLevelModel(levels);
}

void MatchWorld::setSpeeds(std::vector<float> speeds) {
    DataHelper::getInstance()->setSpeeds(std::move(speeds));
}

GameScene* MatchWorld::openMatch() {
    // scene_ keeps the scene alive, so the returned raw pointer holds until the next openMatch or
    // the end of the test.
    scene_ = GameScene::createWithGameMode(GameMode::Normal);
    if (!scene_) return nullptr;
    harness.runScene(scene_);
    return scene_.get();
}

GameScene* MatchWorld::startMatch() {
    if (!openMatch()) return nullptr;
    // Gives up after 300 frames instead of the usual 1800. The result is then null, although
    // scene_ still holds the opened match.
    if (!stepUntil([this] { return layer()->getIsStartSession(); }, 60 * 5)) return nullptr;
    return scene_.get();
}

// The conditions are tested after the ball's tag, so a ball passing the right height under another
// tag does not count. A quarter other than 0 needs a zone from 1 to 5, since the zone indexes the
// table of bands.
bool MatchWorld::stepToZone(int zone, int quarter) {
    return stepUntil([&] {
        if (ball()->getTag() != zone) return false;
        if (quarter == 0) return true;
        static const float bounds[] = {0.275f, 0.325f, 0.375f, 0.4f, 0.45f, 0.5f};
        static const int low[] = {0, 4, 3, 2, 0, 1};  // band's lower bound by zone 1..5
        // Zone 3 has lower index 2, so its band runs from 0.375 to 0.4 of 568, or 213 to 227.2,
        // and a quarter is 3.55 high. Quarter 2 then accepts heights between 216.56 and 220.09.
        const float lo = bounds[low[zone]] * kWinH, hi = bounds[low[zone] + 1] * kWinH;
        const float q = (hi - lo) / 4, y = ball()->getPositionY();
        // Clear of the quarter's edges, so the frame is unambiguous.
        return y > lo + q * (quarter - 1) + 0.01f && y < lo + q * quarter - 0.01f;
    });
}

// Press and release carry the same stamp: with the frame clock at 2000 ms and an offset of 30,
// both are marked 2030.
void MatchWorld::tapAt(engine::Vec2 point) {
    // Stamped so the game judges it on the frame just run: the finger came
    // down the player's latency offset after that frame.
    const double at = harness.director()->getFrameClockMs() + LatencyOffset::getMs();
    harness.touchDown(point, 0, at);
    harness.touchUp(point, 0, at);
}

// Looks at direct children only and returns the first match in their order. A null parent or an
// unregistered frame name gives null, the same answer as a frame that is not showing.
engine::Sprite* MatchWorld::childShowing(engine::Node* parent, const std::string& frame, int z) {
    engine::SpriteFrame* wanted = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!parent || !wanted) return nullptr;
    for (const auto& child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (!sprite || sprite->getSpriteFrame() != wanted) continue;
        if (z == kAnyZ || sprite->getLocalZOrder() == z) return sprite;
    }
    return nullptr;
}

// The middle is taken in the node's own space and then converted, so the position and scale of its
// parents are accounted for.
void MatchWorld::tapNode(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

// Each match adds 1, since the bool converts to a number. Only the end of the path is compared, so
// the folder can be left out.
size_t MatchWorld::soundsPlayed(const std::string& file) const {
    size_t n = 0;
    for (const auto& call : audio->callsNamed("playEffect")) n += endsWith(call.path, file);
    return n;
}

size_t MatchWorld::musicPlays(const std::string& file) const {
    size_t n = 0;
    for (const auto& call : audio->callsNamed("playMusic")) n += endsWith(call.path, file);
    return n;
}

// Counts lines, not occurrences: a line holding the text twice adds 1.
size_t MatchWorld::linesContaining(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : logs.lines) n += line.find(text) != std::string::npos;
    return n;
}

// During a transition the running scene is the transition itself, so the incoming scene is
// returned in its place.
engine::Scene* MatchWorld::sceneShown() const {
    engine::Scene* running = runningScene();
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(running)) return fade->getInScene();
    return running;
}
