package jp.velmorat.Strovelle;

/**
 * An older host activity that lacks most methods and has one with another
 * signature: the game must carry on with neutral answers.
 */
public final class Strovelle {
    private Strovelle() {}

    private static int connectedQueries;

    public static boolean getIsConnected() {
        connectedQueries++;
        return true;
    }

    /** Takes a long where the game passes an int: the lookup must fail. */
    public static void onSceneEnter(long code) {
        throw new AssertionError("called through the wrong signature");
    }

    public static int connectedQueries() {
        return connectedQueries;
    }
}
