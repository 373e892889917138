package jp.velmorat.Incentive;

/**
 * Rewarded videos on the desktop: always ready, and each one "plays" to the
 * end at once, so checkpoints and the video bonus can be earned there too.
 */
public final class IncentiveManager {
    private IncentiveManager() {}

    public static boolean showVideoAdStir() {
        System.err.println("host: rewarded video shown");
        videoAdCompleted(true);
        return true;
    }

    public static boolean isEnableShowVideoAdStir() { return true; }

    // The one video network the game serves.
    public static String getIncentiveVideoAdType() { return "S"; }

    public static native void videoAdCompleted(boolean completed);
}
