package jp.velmorat.Strovelle;

/**
 * A host activity whose class cannot even be initialised: every method the
 * game looks up fails with the initialiser's error, then as undefined.
 */
public final class Strovelle {
    private Strovelle() {}

    static {
        if (Boolean.parseBoolean("true")) throw new IllegalStateException("host activity failed to start");
    }

    public static boolean getIsConnected() {
        return true;
    }

    public static void onSceneEnter(int code) {}
}
