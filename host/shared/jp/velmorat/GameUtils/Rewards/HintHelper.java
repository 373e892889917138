package jp.velmorat.GameUtils.Rewards;

/** Tells the game whether the player earned a hint by sharing. */
public final class HintHelper {
    private HintHelper() {}

    public static native void hintNormCompleted(boolean done);
}
