package jp.velmorat.Strovelle;

/**
 * The host activity of the desktop runner: always online, the storage
 * permission granted, and what a phone would show (tweets, web pages,
 * analytics) written to the log instead.
 */
public final class Strovelle {
    private Strovelle() {}

    private static void log(String line) {
        System.err.println("host: " + line);
    }

    public static void setWindowSize(float width, float height) {}
    public static void onSceneEnter(int code) {}
    public static void rankingShowLeaderBoard(int board) {}
    public static void rankingReportScore(long score, int board) {}
    public static void launchWebView(String key) { log("web page " + key); }
    public static void addWebView(String key) { log("web view " + key); }
    public static void closeWebView() { log("web view closed"); }
    public static void launchTwitterWithMessage(String text) { log("tweet " + text); }
    public static void launchTwitterWithImage(String text, String path) { log("tweet " + text + " with " + path); }
    public static void oauthLaunchTwitterWithMessage(String text) { log("tweet " + text); }
    public static void oauthLaunchTwitterWithImage(String text, String path) { log("tweet " + text + " with " + path); }
    public static void showReviewPopup() {}
    public static void reportFlurryWithGameCount(int count) { log("analytics game count " + count); }
    public static void reportFlurryWithEvent(String name) { log("analytics " + name); }
    public static void showOptionalAd(int count) {}
    public static void showOptionalAdRank() {}
    public static void showIndicator() {}
    public static void hideIndicator() {}
    public static void showHintAlert(String text, int number) { log("hint " + text + " " + number); }
    public static void showPopAdInterstitialWithTag(String tag) {}
    public static boolean showPopAdReviewRequestWithTag(String tag) { return false; }
    public static boolean getIsConnected() { return true; }
    public static boolean permissionCheckExternalStorage() { return true; }

    public static boolean requestPermissionExternalStorage() {
        requestPermissionsResultExternalStorage(true);
        return true;
    }

    public static native float windowSizeX();
    public static native float windowSizeY();
    public static native void requestPermissionsResultExternalStorage(boolean granted);
}
