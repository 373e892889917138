package jp.velmorat.Strovelle;

import strovelle.testhost.Recorder;

/** Test stand-in for the host activity: records each call, answers what the test set. */
public final class Strovelle {
    private Strovelle() {}

    public static void setWindowSize(float width, float height) { Recorder.record("setWindowSize", width, height); }
    public static void onSceneEnter(int code) { Recorder.record("onSceneEnter", code); }
    public static void rankingShowLeaderBoard(int board) { Recorder.record("rankingShowLeaderBoard", board); }
    public static void rankingReportScore(long score, int board) { Recorder.record("rankingReportScore", score, board); }
    public static void launchWebView(String key) { Recorder.record("launchWebView", key); }
    public static void addWebView(String key) { Recorder.record("addWebView", key); }
    public static void closeWebView() { Recorder.record("closeWebView"); }
    public static void launchTwitterWithMessage(String text) { Recorder.record("launchTwitterWithMessage", text); }
    public static void launchTwitterWithImage(String text, String path) { Recorder.record("launchTwitterWithImage", text, path); }
    public static void oauthLaunchTwitterWithMessage(String text) { Recorder.record("oauthLaunchTwitterWithMessage", text); }
    public static void oauthLaunchTwitterWithImage(String text, String path) { Recorder.record("oauthLaunchTwitterWithImage", text, path); }
    public static void showReviewPopup() { Recorder.record("showReviewPopup"); }
    public static void reportFlurryWithGameCount(int count) { Recorder.record("reportFlurryWithGameCount", count); }
    public static void reportFlurryWithEvent(String name) { Recorder.record("reportFlurryWithEvent", name); }
    public static void showOptionalAd(int count) { Recorder.record("showOptionalAd", count); }
    public static void showOptionalAdRank() { Recorder.record("showOptionalAdRank"); }
    public static void showIndicator() { Recorder.record("showIndicator"); }
    public static void hideIndicator() { Recorder.record("hideIndicator"); }
    public static void showHintAlert(String text, int number) { Recorder.record("showHintAlert", text, number); }
    public static void showPopAdInterstitialWithTag(String tag) { Recorder.record("showPopAdInterstitialWithTag", tag); }

    public static boolean showPopAdReviewRequestWithTag(String tag) {
        Recorder.record("showPopAdReviewRequestWithTag", tag);
        return Recorder.booleanAnswer("showPopAdReviewRequestWithTag");
    }

    public static boolean getIsConnected() {
        Recorder.record("getIsConnected");
        return Recorder.booleanAnswer("getIsConnected");
    }

    public static boolean permissionCheckExternalStorage() {
        Recorder.record("permissionCheckExternalStorage");
        return Recorder.booleanAnswer("permissionCheckExternalStorage");
    }

    public static boolean requestPermissionExternalStorage() {
        Recorder.record("requestPermissionExternalStorage");
        return Recorder.booleanAnswer("requestPermissionExternalStorage");
    }

    public static native float windowSizeX();
    public static native float windowSizeY();
    public static native void requestPermissionsResultExternalStorage(boolean granted);
}
