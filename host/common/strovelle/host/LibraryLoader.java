package strovelle.host;

/**
 * Loads the game's native library on behalf of an embedding process. Loading
 * from here ties the library to the host's class loader, which is where the
 * JVM looks for the host classes' native methods.
 */
public final class LibraryLoader {
    private LibraryLoader() {}

    public static void load(String path) {
        System.load(path);
    }
}
