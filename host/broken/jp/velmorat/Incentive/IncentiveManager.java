package jp.velmorat.Incentive;

/**
 * A rewarded-video class with the right names and the wrong shapes: an
 * instance method, other return types. None of them may be called.
 */
public final class IncentiveManager {
    private IncentiveManager() {}

    /** Not static. */
    public boolean showVideoAdStir() {
        throw new AssertionError("called as a static method");
    }

    /** Answers an int where the game expects a boolean. */
    public static int isEnableShowVideoAdStir() {
        throw new AssertionError("called through the wrong return type");
    }

    /** Answers bytes where the game expects a String. */
    public static byte[] getIncentiveVideoAdType() {
        throw new AssertionError("called through the wrong return type");
    }
}
