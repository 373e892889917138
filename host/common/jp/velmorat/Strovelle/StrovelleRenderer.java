package jp.velmorat.Strovelle;

/**
 * The game library's entry points for a GL renderer. The surface and frame
 * calls are made on the render thread with its GL context current; the
 * others may be made from any thread (the library runs them on the render
 * thread at its next frame).
 */
public final class StrovelleRenderer {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private StrovelleRenderer() {}

    /** The settings folder, then the application object; false without a game. */
    public static native boolean nativeInit(String dataDir);
    public static native void nativeSurfaceCreated();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeDrawFrame();
    /**
     * Positions in surface pixels, origin top-left; the arrays are parallel.
     * eventTimeMs is MotionEvent.getEventTime() (uptime ms, the monotonic
     * clock), 0 when unknown: the game judges a tap at the time it was made.
     */
    public static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys, long eventTimeMs);
    public static native void nativeBackKey();
    /** The back key, on the render thread: false when the game left it to the host. */
    public static native boolean nativeBackKeyUsed();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeLowMemory();
}
