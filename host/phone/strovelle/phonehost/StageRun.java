package strovelle.phonehost;

import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.concurrent.TimeUnit;
import java.util.function.IntPredicate;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * A whole stage played through the phone host on the test library with its
 * automatic player, over three lives of the process on one data folder:
 * two matches with the context lost and remade in the middle of the second,
 * then killed in the background; the rest of the stage from where the store
 * says, to the stage-clear screen, killed in the background again; and a
 * last start that finds the stage cleared in the store.
 *
 * <p>{@code supervise LIB GL DIR} runs the lives as child JVMs (checked JNI)
 * and fails on anything they report or on a JVM warning.
 */
public final class StageRun {
    private static final int FIRST_LIFE_MATCHES = 2;
    private static final long MATCH_SECONDS = 60;
    // The game steps at most 0.1 s a frame however long the frame took.
    private static final long FRAMES_PER_GAME_SECOND_AT_MOST = 10;
    private static final long STALL_SECONDS = 30;
    static final String PROGRESS = "phone stage: matches won in the stage ";
    static final String UNLOCKED = "phone stage: stages unlocked ";
    static final String FIRST_PLAYED = "phone stage: first match played ";

    private final PhoneHost host;

    public static void main(String[] args) {
        try {
            if (args.length != 4) throw new IllegalArgumentException("usage: supervise|first|second|third LIB GL DIR");
            if (args[0].equals("supervise")) System.exit(supervise(args[1], args[2], args[3]));
            final StageRun run = new StageRun(new PhoneHost(args[1], args[2], args[3]));
            switch (args[0]) {
                case "first": run.firstLife(); break;
                case "second": run.secondLife(); break;
                case "third": run.thirdLife(); break;
                default: throw new IllegalArgumentException(args[0]);
            }
            System.exit(0);
        } catch (Throwable t) {
            t.printStackTrace();
            System.exit(1);
        }
    }

    private StageRun(PhoneHost host) {
        this.host = host;
        host.glThread.afterFrame = StageAutoplay::nativeAfterFrame;
        StageAutoplay.startTouchThread();
    }

    // --- the lives ---

    private void firstLife() throws Exception {
        host.waitForHostCall("onSceneEnter(1)");
        StageAutoplay.nativeStart(FIRST_LIFE_MATCHES);
        // Mid-pitch in the second match: to the background, the context lost, back with a new one.
        waitFor("a pitch of the second match", 2 * MATCH_SECONDS, StageAutoplay.MATCHES_DONE, done -> done >= 1);
        waitFor("the ball in flight", MATCH_SECONDS, StageAutoplay.BALL_IN_FLIGHT, inFlight -> inFlight == 1);
        host.onPause();
        host.onResume();
        host.waitForFrames(10);
        PhoneHost.check(host.glThread.contextsMade == 2, "a new context after the background");
        waitFor("the second match's end", 2 * MATCH_SECONDS, StageAutoplay.MATCHES_DONE,
                done -> done >= FIRST_LIFE_MATCHES);
        report(PROGRESS, StageAutoplay.STAGE_REACHED);
        goToBackgroundAndWait();
    }

    private void secondLife() throws Exception {
        host.waitForHostCall("onSceneEnter(1)");
        host.waitForFrames(2);
        // What the game read from the store when it started again.
        report(PROGRESS, StageAutoplay.STAGE_REACHED);
        StageAutoplay.nativeStart(StageAutoplay.UNTIL_STAGE_CLEARED);
        waitFor("the stage-clear screen", 6 * MATCH_SECONDS, StageAutoplay.STAGE_CLEAR_SHOWN, shown -> shown == 1);
        report(FIRST_PLAYED, StageAutoplay.FIRST_MATCH);
        goToBackgroundAndWait();
    }

    private void thirdLife() throws Exception {
        host.waitForHostCall("onSceneEnter(1)");
        host.waitForFrames(2);
        report(UNLOCKED, StageAutoplay.STAGE_UNLOCKED);
        host.glThread.stopAndJoin();
        host.checkRenderThread();
    }

    private void goToBackgroundAndWait() throws Exception {
        host.onPause();
        host.checkRenderThread();
        System.out.println(PhoneHost.IN_BACKGROUND);
        System.out.flush();
        Thread.sleep(TimeUnit.MINUTES.toMillis(5));  // killed here
        throw new IllegalStateException("the life was not killed");
    }

    /**
     * Waits until the game has had `seconds` of its own time: that much wall
     * time, and enough frames for it even if every frame took longer than the
     * game's longest step (a loaded machine draws slowly and its game runs slow).
     */
    private void waitFor(String what, long seconds, int field, IntPredicate until) throws InterruptedException {
        final long start = System.nanoTime();
        final long framesAtStart = host.glThread.frames.get();
        long lastFrames = framesAtStart;
        long lastFrameAt = start;
        while (!until.test(StageAutoplay.nativeField(field))) {
            host.checkRenderThread();
            final long now = System.nanoTime();
            final long frames = host.glThread.frames.get();
            if (frames != lastFrames) {
                lastFrames = frames;
                lastFrameAt = now;
            }
            if (now - lastFrameAt > TimeUnit.SECONDS.toNanos(STALL_SECONDS))
                throw new AssertionError("no frame drawn for " + STALL_SECONDS + " s while waiting for " + what);
            final boolean wallTimeSpent = now - start > TimeUnit.SECONDS.toNanos(seconds);
            final boolean framesSpent = frames - framesAtStart >= seconds * FRAMES_PER_GAME_SECOND_AT_MOST;
            if (wallTimeSpent && framesSpent) throw new AssertionError("never saw " + what);
            Thread.sleep(5);
        }
    }

    private static void report(String what, int field) {
        System.out.println(what + StageAutoplay.nativeField(field));
        System.out.flush();
    }

    // --- the supervisor ---

    private static int supervise(String library, String glLibrary, String parentDir) throws Exception {
        final Path folder = Files.createTempDirectory(Path.of(parentDir), "phone-stage-");
        final String dataDir = folder.toString();
        final Life first = Life.run("first", true, library, glLibrary, dataDir);
        final Life second = Life.run("second", true, library, glLibrary, dataDir);
        final Life third = Life.run("third", false, library, glLibrary, dataDir);
        int failures = first.failures + second.failures + third.failures;

        final int wonBeforeKill = first.number(PROGRESS);
        final int wonAfterRestart = second.number(PROGRESS);
        if (wonBeforeKill < 1) {
            System.err.println("the first life won no match before the kill (" + wonBeforeKill + ")");
            failures++;
        }
        if (wonAfterRestart != wonBeforeKill) {
            System.err.println("the restart found " + wonAfterRestart + " matches won, the first life left "
                               + wonBeforeKill);
            failures++;
        }
        if (second.number(FIRST_PLAYED) != wonBeforeKill) {
            System.err.println("the second life went on at match " + (second.number(FIRST_PLAYED) + 1)
                               + ", not after the " + wonBeforeKill + " won before the kill");
            failures++;
        }
        if (third.number(UNLOCKED) < 1) {
            System.err.println("the store does not have the stage cleared: " + third.number(UNLOCKED)
                               + " stages unlocked");
            failures++;
        }
        try (Stream<Path> paths = Files.walk(folder)) {
            paths.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
        }
        if (failures == 0) System.out.println("phone stage: the stage was cleared over three lives");
        return failures == 0 ? 0 : 1;
    }

    /** One child JVM's life, killed in the background or left to end. */
    private static final class Life {
        final String output;
        int failures;

        private Life(String output) {
            this.output = output;
        }

        static Life run(String name, boolean killInBackground, String library, String glLibrary, String dataDir)
            throws Exception {
            final Process process = PhoneHost.start(StageRun.class, name, library, glLibrary, dataDir);
            final StringBuilder output = new StringBuilder();
            boolean inBackground = false;
            try (BufferedReader out = new BufferedReader(
                     new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                for (String line; (line = out.readLine()) != null;) {
                    output.append(line).append('\n');
                    if (killInBackground && line.equals(PhoneHost.IN_BACKGROUND)) {
                        inBackground = true;
                        break;
                    }
                }
                if (killInBackground) process.destroyForcibly();  // SIGKILL: no clean-up of any kind
                if (!process.waitFor(60, TimeUnit.SECONDS)) process.destroyForcibly();
            }
            final Life life = new Life(output.toString());
            if (killInBackground ? !inBackground : process.exitValue() != 0) {
                System.err.println("the " + name + " life failed:\n" + output);
                life.failures++;
            }
            if (output.indexOf("WARNING in native method") >= 0 || output.indexOf("FATAL ERROR") >= 0) {
                System.err.println("checked JNI warned in the " + name + " life:\n" + output);
                life.failures++;
            }
            return life;
        }

        /** The number the life printed after `what`; -1 when it printed none. */
        int number(String what) {
            final Matcher m = Pattern.compile(Pattern.quote(what) + "(-?\\d+)").matcher(output);
            return m.find() ? Integer.parseInt(m.group(1)) : -1;
        }
    }
}
