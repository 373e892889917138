package jp.velmorat.GameUtils.Rewards;

/** Tells the game whether a rewarded tweet was posted. */
public final class TwitterRewardHelper {
    private TwitterRewardHelper() {}

    public static native void tweetCompleted(boolean done);
}
