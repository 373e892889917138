package strovelle.phonehost;

/** The GL surface a phone's GL view gets from EGL; a small native library makes it here. */
final class GLSurface {
    private GLSurface() {}

    /** A surface with a GL context current on the calling thread; 0 on failure. */
    static native long nativeCreate(int width, int height);
    /** The context dies with everything made in it. */
    static native void nativeLoseContext(long surface);
    static native boolean nativeNewContext(long surface);
    static native void nativeSwap(long surface);
    static native void nativeDestroy(long surface);
    /** Different colours in the frame drawn so far, before its swap (a black screen has one). */
    static native int nativeColoursDrawn(int width, int height);
}
