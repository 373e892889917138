package android.content.res;

/**
 * The desktop stand-in for Android's asset manager: it names the packed
 * assets archive that the stand-in libandroid reads (tests/phone).
 */
public final class AssetManager {
    final String archive;

    public AssetManager(String archive) {
        this.archive = archive;
    }
}
