// The shipped library shows a host exactly its entry points: the JNI
// call-backs and JNI_OnLoad, the plain host calls and the application init.
// Anything else in its dynamic symbol table is a leak of the engine or the
// game; the harness, automatic play and test hooks must not be in it at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

const std::set<std::string> kAllowed = {
    "JNI_OnLoad",
    "Java_jp_velmorat_Strovelle_Strovelle_windowSizeX",
    "Java_jp_velmorat_Strovelle_Strovelle_windowSizeY",
    "Java_jp_velmorat_Incentive_IncentiveManager_videoAdCompleted",
    "Java_jp_velmorat_Strovelle_Strovelle_requestPermissionsResultExternalStorage",
    "Java_jp_velmorat_GameUtils_Rewards_HintHelper_hintNormCompleted",
    "Java_jp_velmorat_GameUtils_Rewards_TwitterRewardHelper_tweetCompleted",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeInit",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeSurfaceCreated",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeSurfaceChanged",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeDrawFrame",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeTouches",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeBackKey",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeBackKeyUsed",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativePause",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeResume",
    "Java_jp_velmorat_Strovelle_StrovelleRenderer_nativeLowMemory",
    "setWindowSize",
    "onSceneEnter",
    "rankingShowLeaderBoard",
    "rankingReportScore",
    "launchWebView",
    "addWebViewJNI",
    "closeWebViewJNI",
    "launchTwitterWithMessage",
    "launchTwitterWithImage",
    "oauthLaunchTwitterWithMessage",
    "oauthLaunchTwitterWithImage",
    "showReviewPopup",
    "reportFlurryWithGameCount",
    "reportFlurryWithEvent",
    "showInterstitialAdWithCount",
    "showInterstitialAdEveryTime",
    "showIndicator",
    "hideIndicator",
    "showHintAlert",
    "showPopAdInterstitialWithTag",
    "showPopAdReviewRequestWithTag",
    "getIsConnected",
    "permissionCheckExternalStorage",
    "requestPermissionExternalStorage",
    "showVideoAdStir",
    "isEnableShowVideoAdStir",
    "getIncentiveVideoAdType",
    "getIsNeedToDisplay",
    "dispatchVideoCompleted",
    "strovelleAppInit",
    "strovelleSetDataDirectory",
    "strovelleSurfaceCreated",
    "strovelleSurfaceChanged",
    "strovelleDrawFrame",
    "strovelleTouchesBegan",
    "strovelleTouchesMoved",
    "strovelleTouchesEnded",
    "strovelleTouchesCancelled",
    "strovelleBackKey",
    "strovelleBackKeyUsed",
    "strovellePause",
    "strovelleResume",
    "strovelleLowMemory",
    "strovelleSetLogOutput",
#ifdef STROVELLE_PHONE_LIBRARY
    // The activity hands over its asset manager through this one.
    "Java_jp_velmorat_Strovelle_StrovelleAssets_nativeSetAssetManager",
#endif
};

// Names of what the library must not contain, in its full (static) symbol
// table as nm prints it demangled.
const char* const kNeverShipped[] = {
    "engine::Harness", "HeadlessGame", "AutoplayRunner", "BalanceReport",   "MatchBot",
    "ScreenBot",       "PlayerModel",  "ForTesting",     "startDesktopJvm",
};

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// First column of `nm --format=posix`: the symbol's name.
std::set<std::string> names(const std::string& nmOutput) {
    std::set<std::string> out;
    std::istringstream lines(nmOutput);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos && space > 0) out.insert(line.substr(0, space));
    }
    return out;
}

TEST(ShippedLibrary, ExportsOnlyTheHostEntryPoints) {
    const std::set<std::string> exported =
        names(run("nm -D --defined-only --format=posix '" STROVELLE_SHIPPED_LIBRARY "'"));
    ASSERT_FALSE(exported.empty()) << "nm listed nothing for " STROVELLE_SHIPPED_LIBRARY;
    for (const std::string& name : exported)
        EXPECT_TRUE(kAllowed.count(name)) << "exported by mistake: " << name;
    for (const std::string& name : kAllowed) EXPECT_TRUE(exported.count(name)) << "not exported: " << name;
}

TEST(ShippedLibrary, HoldsNoHarnessAutoplayOrTestHooks) {
    const std::string all = run("nm -C --defined-only '" STROVELLE_SHIPPED_LIBRARY "'");
    // The game itself must be there, or the check below proves nothing.
    ASSERT_NE(all.find("AppDelegate::applicationDidFinishLaunching"), std::string::npos)
        << "no static symbol table to read";
    for (const char* name : kNeverShipped) EXPECT_EQ(all.find(name), std::string::npos) << name;
}

TEST(ShippedLibrary, NeedsNoJvmLibrary) {
    // A phone's runtime provides the VM through JNI_OnLoad; linking libjvm
    // would make the library unloadable there.
    const std::string dynamic = run("readelf -d '" STROVELLE_SHIPPED_LIBRARY "'");
    ASSERT_NE(dynamic.find("NEEDED"), std::string::npos);
    EXPECT_EQ(dynamic.find("libjvm"), std::string::npos) << dynamic;
}

#ifdef STROVELLE_PHONE_LIBRARY
TEST(ShippedLibrary, NeedsOnlyWhatAPhoneHas) {
    // The phone has the NDK's system libraries and nothing of the desktop's:
    // SDL, libzip, SQLite, pugixml and libspng must all be inside or not used.
    const std::string dynamic = run("readelf -d '" STROVELLE_SHIPPED_LIBRARY "'");
    ASSERT_NE(dynamic.find("liblog"), std::string::npos) << dynamic;
    ASSERT_NE(dynamic.find("libandroid"), std::string::npos) << dynamic;
    for (const char* desktopOnly : {"SDL", "libzip", "sqlite", "pugixml", "libspng", "libjvm", "libstb"})
        EXPECT_EQ(dynamic.find(desktopOnly), std::string::npos) << desktopOnly << " in\n" << dynamic;
}

TEST(ShippedLibrary, IsAlignedForSixteenKilobytePages) {
    const std::string segments = run("readelf -lW '" STROVELLE_SHIPPED_LIBRARY "'");
    std::istringstream lines(segments);
    std::string line;
    int loads = 0;
    while (std::getline(lines, line)) {
        if (line.find("LOAD") == std::string::npos) continue;
        ++loads;
        const std::string align = line.substr(line.find_last_of(' ') + 1);
        EXPECT_GE(std::stoul(align, nullptr, 16), 0x4000u) << line;
    }
    EXPECT_GT(loads, 0) << segments;
}
#endif

}  // namespace
