package strovelle.phonehost;

import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.stream.Stream;

import jp.velmorat.Strovelle.StrovelleRenderer;
import strovelle.host.LibraryLoader;
import strovelle.testhost.Recorder;

/**
 * A desktop stand-in for the game's Android activity: the shipped library
 * behind a render thread, touches from the main ("UI") thread, pause with
 * the context lost and resume with a new one, and the process killed in the
 * background and started again on the same data folder.
 *
 * <p>{@code supervise LIB GL DIR} runs the two lives as child JVMs (checked
 * JNI) on a new data folder inside DIR and fails on anything they report or
 * on a JVM warning;
 * {@code first}/{@code second LIB GL DIR} is one life.
 */
public final class PhoneHost {
    static final int WIDTH = 640;
    static final int HEIGHT = 1136;
    static final String IN_BACKGROUND = "phone host: in the background";

    final GLThread glThread = new GLThread(WIDTH, HEIGHT);
    private final List<String> seen = new ArrayList<>();

    public static void main(String[] args) {
        try {
            if (args.length != 4) throw new IllegalArgumentException("usage: supervise|first|second LIB GL DIR");
            switch (args[0]) {
                case "supervise":
                    System.exit(supervise(args[1], args[2], args[3]));
                    break;
                case "first":
                    new PhoneHost(args[1], args[2], args[3]).firstLife();
                    break;
                case "second":
                    new PhoneHost(args[1], args[2], args[3]).secondLife();
                    System.exit(0);
                    break;
                default:
                    throw new IllegalArgumentException(args[0]);
            }
        } catch (Throwable t) {
            t.printStackTrace();
            System.exit(1);
        }
    }

    PhoneHost(String library, String glLibrary, String dataDir) {
        this(library, glLibrary, dataDir, () -> {});
    }

    /** {@code beforeInit} runs once the library is loaded, before the game starts. */
    PhoneHost(String library, String glLibrary, String dataDir, Runnable beforeInit) {
        LibraryLoader.load(library);
        System.load(glLibrary);
        beforeInit.run();
        check(StrovelleRenderer.nativeInit(dataDir), "the library has a game");
        glThread.start();
    }

    // --- the activity's side ---

    void onPause() throws InterruptedException {
        glThread.queueEvent(StrovelleRenderer::nativePause);
        glThread.onPause();
    }

    void onResume() {
        glThread.onResume();
        glThread.queueEvent(StrovelleRenderer::nativeResume);
    }

    /** A tap in design points (320 wide, origin bottom-left), as surface pixels. */
    void tap(int id, float x, float y) throws InterruptedException {
        touch(StrovelleRenderer.TOUCH_BEGAN, id, x, y);
        waitForFrames(2);
        touch(StrovelleRenderer.TOUCH_ENDED, id, x, y);
    }

    /** One touch at a design point, handed over as surface pixels (origin top-left), without a time. */
    static void touch(int phase, int id, float x, float y) {
        touch(phase, id, x, y, 0);
    }

    /**
     * The same, stamped: this host runs the game on fixed frame times, so a
     * time is on the game's frame clock (ms), as the automatic player says.
     */
    static void touch(int phase, int id, float x, float y, long eventTimeMs) {
        final float scale = WIDTH / 320f;
        StrovelleRenderer.nativeTouches(phase, new int[] {id}, new float[] {x * scale},
                                        new float[] {HEIGHT - y * scale}, eventTimeMs);
    }

    // --- the two lives ---

    private void firstLife() throws Exception {
        waitForHostCall("onSceneEnter(1)");
        tap(1, 160, 219);
        waitForHostCall("reportFlurryWithEvent(\"T_GAME_START\")");
        StrovelleRenderer.nativeLowMemory();
        StrovelleRenderer.nativeBackKey();
        waitForFrames(5);

        onPause();
        final long framesBefore = glThread.frames.get();
        Thread.sleep(100);
        check(glThread.frames.get() == framesBefore, "no frame drawn in the background");
        onResume();
        waitForFrames(30);
        check(glThread.contextsMade == 2, "a new context after the background");

        onPause();
        checkRenderThread();
        System.out.println(IN_BACKGROUND);
        System.out.flush();
        Thread.sleep(TimeUnit.MINUTES.toMillis(5));  // killed here
        throw new IllegalStateException("the first life was not killed");
    }

    private void secondLife() throws Exception {
        waitForHostCall("onSceneEnter(1)");
        onPause();
        onResume();
        waitForFrames(10);
        glThread.stopAndJoin();
        checkRenderThread();
    }

    // --- waiting on the game ---

    void waitForHostCall(String call) throws InterruptedException {
        final long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (System.nanoTime() < deadline) {
            seen.addAll(Arrays.asList(Recorder.takeCalls()));
            if (seen.contains(call)) {
                seen.clear();
                return;
            }
            checkRenderThread();
            Thread.sleep(5);
        }
        throw new AssertionError("the host was never told " + call + "; it saw " + seen);
    }

    void waitForFrames(long count) throws InterruptedException {
        final long target = glThread.frames.get() + count;
        final long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (glThread.frames.get() < target) {
            checkRenderThread();
            if (System.nanoTime() > deadline) throw new AssertionError("the render thread stopped drawing");
            Thread.sleep(2);
        }
    }

    void checkRenderThread() {
        if (glThread.failure != null) throw new AssertionError("render thread failed", glThread.failure);
    }

    static void check(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    // --- the supervisor: a phone's process manager ---

    private static int supervise(String library, String glLibrary, String parentDir) throws Exception {
        final Path folder = Files.createTempDirectory(Path.of(parentDir), "phone-data-");
        final String dataDir = folder.toString();
        int failures = 0;
        Process first = start("first", library, glLibrary, dataDir);
        final StringBuilder firstOutput = new StringBuilder();
        boolean inBackground = false;
        try (BufferedReader out =
                 new BufferedReader(new InputStreamReader(first.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = out.readLine()) != null;) {
                firstOutput.append(line).append('\n');
                if (line.equals(IN_BACKGROUND)) {
                    inBackground = true;
                    break;
                }
            }
            first.destroyForcibly();  // SIGKILL: no clean-up of any kind
            first.waitFor();
        }
        if (!inBackground) {
            System.err.println("the first life ended before the background:\n" + firstOutput);
            failures++;
        }
        Process second = start("second", library, glLibrary, dataDir);
        final String secondOutput = new String(second.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        if (!second.waitFor(60, TimeUnit.SECONDS) || second.exitValue() != 0) {
            System.err.println("the second life failed:\n" + secondOutput);
            failures++;
        }
        for (String output : new String[] {firstOutput.toString(), secondOutput}) {
            if (output.contains("WARNING in native method") || output.contains("FATAL ERROR")) {
                System.err.println("checked JNI warned:\n" + output);
                failures++;
            }
        }
        if (!Files.exists(folder.resolve("UserDefault.sqlite"))) {
            System.err.println("no settings store in " + folder);
            failures++;
        }
        try (Stream<Path> paths = Files.walk(folder)) {
            paths.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
        }
        if (failures == 0) System.out.println("phone host: both lives passed");
        return failures == 0 ? 0 : 1;
    }

    static Process start(String life, String library, String glLibrary, String dataDir) throws Exception {
        return start(PhoneHost.class, life, library, glLibrary, dataDir);
    }

    /** One life of a phone host's process: a child JVM under checked JNI. */
    static Process start(Class<?> main, String life, String library, String glLibrary, String dataDir)
        throws Exception {
        final String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        final ProcessBuilder builder = new ProcessBuilder(java, "-Xcheck:jni", "-cp",
            System.getProperty("java.class.path"), main.getName(), life, library, glLibrary, dataDir);
        builder.redirectErrorStream(true);
        return builder.start();
    }
}
