package jp.velmorat.Strovelle;

/**
 * Hands the package's asset manager to the game library. The activity calls
 * it first, before {@link StrovelleRenderer#nativeInit}: every file the game
 * reads comes from there.
 */
public final class StrovelleAssets {
    private StrovelleAssets() {}

    /**
     * An {@code android.content.res.AssetManager}, typed Object so that the
     * desktop hosts compile this class too; false when the library cannot
     * use it (the game then has no content).
     */
    public static native boolean nativeSetAssetManager(Object assets);
}
