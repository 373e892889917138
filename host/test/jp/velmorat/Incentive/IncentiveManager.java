package jp.velmorat.Incentive;

import strovelle.testhost.Recorder;

/** Test stand-in for the rewarded-video manager. */
public final class IncentiveManager {
    private IncentiveManager() {}

    public static boolean showVideoAdStir() {
        Recorder.record("showVideoAdStir");
        return Recorder.booleanAnswer("showVideoAdStir");
    }

    public static boolean isEnableShowVideoAdStir() {
        Recorder.record("isEnableShowVideoAdStir");
        return Recorder.booleanAnswer("isEnableShowVideoAdStir");
    }

    public static String getIncentiveVideoAdType() {
        Recorder.record("getIncentiveVideoAdType");
        return Recorder.stringAnswer("getIncentiveVideoAdType");
    }

    public static native void videoAdCompleted(boolean completed);
}
