package strovelle.phonehost;

import java.util.ArrayDeque;
import java.util.concurrent.atomic.AtomicLong;

import jp.velmorat.Strovelle.StrovelleRenderer;

/**
 * What a GLSurfaceView's render thread does: owns the GL context, runs the
 * events queued to it before drawing, loses its context while paused and
 * makes a new one on resume (telling the renderer the surface is new).
 */
final class GLThread extends Thread {
    private final int width;
    private final int height;
    private final ArrayDeque<Runnable> events = new ArrayDeque<>();
    private boolean paused;
    private boolean contextLost;
    private boolean stopping;
    private long surface;
    final AtomicLong frames = new AtomicLong();
    volatile int contextsMade;
    volatile Throwable failure;
    /** Run on this thread after each frame is drawn, before the swap; null for none. */
    volatile Runnable afterFrame;

    GLThread(int width, int height) {
        super("GLThread");
        setDaemon(true);
        this.width = width;
        this.height = height;
    }

    synchronized void queueEvent(Runnable event) {
        events.add(event);
        notifyAll();
    }

    /** Returns once the render thread has stopped drawing and lost its context. */
    synchronized void onPause() throws InterruptedException {
        paused = true;
        notifyAll();
        while (!contextLost && failure == null) wait();
    }

    synchronized void onResume() {
        paused = false;
        notifyAll();
    }

    void stopAndJoin() throws InterruptedException {
        synchronized (this) {
            stopping = true;
            notifyAll();
        }
        join();
    }

    @Override
    public void run() {
        try {
            loop();
        } catch (Throwable t) {
            failure = t;
            synchronized (this) {
                notifyAll();
            }
        }
    }

    private void loop() throws InterruptedException {
        surface = GLSurface.nativeCreate(width, height);
        if (surface == 0) throw new IllegalStateException("no GL surface");
        contextsMade = 1;
        StrovelleRenderer.nativeSurfaceCreated();
        StrovelleRenderer.nativeSurfaceChanged(width, height);
        for (;;) {
            Runnable event = null;
            boolean needContext = false;
            synchronized (this) {
                for (;;) {
                    if (stopping) {
                        GLSurface.nativeDestroy(surface);
                        return;
                    }
                    event = events.poll();
                    if (event != null) break;
                    if (paused) {
                        if (!contextLost) {
                            GLSurface.nativeLoseContext(surface);
                            contextLost = true;
                            notifyAll();
                        }
                        wait();
                        continue;
                    }
                    needContext = contextLost;
                    contextLost = false;
                    break;
                }
            }
            if (event != null) {
                event.run();
                continue;
            }
            if (needContext) {
                if (!GLSurface.nativeNewContext(surface)) throw new IllegalStateException("no new GL context");
                contextsMade++;
                StrovelleRenderer.nativeSurfaceCreated();
                StrovelleRenderer.nativeSurfaceChanged(width, height);
            }
            StrovelleRenderer.nativeDrawFrame();
            final Runnable after = afterFrame;
            if (after != null) after.run();
            GLSurface.nativeSwap(surface);
            frames.incrementAndGet();
            Thread.sleep(1);
        }
    }
}
