package jp.velmorat.Incentive;

/**
 * The rewarded-video manager the game calls. No video network is wired yet:
 * no video is ever ready, so the game offers none.
 */
public final class IncentiveManager {
    private IncentiveManager() {}

    public static boolean showVideoAdStir() { return false; }
    public static boolean isEnableShowVideoAdStir() { return false; }
    public static String getIncentiveVideoAdType() { return ""; }

    public static native void videoAdCompleted(boolean completed);
}
