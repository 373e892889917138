package strovelle.phonehost;

import jp.velmorat.Strovelle.StrovelleRenderer;

/**
 * The automatic player of the test-only library (the shipped library's
 * layers plus automatic play): it decides on the render thread when to tap,
 * and this host's touch thread delivers each tap through the renderer's
 * touch entry points, as a finger's would arrive.
 */
final class StageAutoplay {
    /** Fields of {@link #nativeField}. */
    static final int MATCHES_DONE = 0;
    static final int BALL_IN_FLIGHT = 1;
    static final int STAGE_UNLOCKED = 2;
    /** Matches of the first stage won, as the store keeps them. */
    static final int STAGE_REACHED = 3;
    static final int STAGE_CLEAR_SHOWN = 4;
    /** The match the first match scene of this process played (0-based). */
    static final int FIRST_MATCH = 5;
    /** Play on until the stage-clear screen shows. */
    static final int UNTIL_STAGE_CLEARED = 0;

    private StageAutoplay() {}

    /** Any thread: play from the next frame on, `matches` matches or until the stage is cleared. */
    static native void nativeStart(int matches);
    /** The render thread, after each frame. */
    static native void nativeAfterFrame();
    /**
     * The next tap in design points into {x, y} and when the finger came down
     * (frame clock ms, 0 for none) into {time}; false after the timeout.
     */
    static native boolean nativeTakeTap(float[] point, long[] timeMs, int timeoutMs);
    static native void nativeTapDelivered();
    /** What the game shows after the last frame; -1 before the first. */
    static native int nativeField(int which);

    /** The host's touch thread: takes the player's taps and delivers them as touches. */
    static Thread startTouchThread() {
        final Thread thread = new Thread(StageAutoplay::deliverTaps, "touches");
        thread.setDaemon(true);
        thread.start();
        return thread;
    }

    private static void deliverTaps() {
        final float[] point = new float[2];
        final long[] time = new long[1];
        int id = 0;
        while (!Thread.currentThread().isInterrupted()) {
            if (!nativeTakeTap(point, time, 100)) continue;
            ++id;
            PhoneHost.touch(StrovelleRenderer.TOUCH_BEGAN, id, point[0], point[1], time[0]);
            PhoneHost.touch(StrovelleRenderer.TOUCH_ENDED, id, point[0], point[1], time[0]);
            nativeTapDelivered();
        }
    }
}
