package strovelle.phonehost;

import android.content.res.AssetManager;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

import jp.velmorat.Strovelle.StrovelleAssets;
import jp.velmorat.Strovelle.StrovelleSound;

/**
 * The phone library as the activity starts it: the package's asset manager
 * handed over first (a stand-in over the packed assets archive), then the
 * game played to its title. The title must be drawn from the assets, and its
 * sound must reach the host's players as the sound switches and the
 * background ask.
 *
 * <p>{@code LIB GL ARCHIVE DIR}; run it under checked JNI.
 */
public final class AssetsAndSound {
    private static final String TITLE_MUSIC = "musicPlay(\"/android_asset/sounds/BGM_Title.mp3\", true)";
    // The title's buttons, in design points (320 wide, origin bottom-left).
    private static final float TOGGLE_X = 195;
    private static final float TOGGLE_Y = 537;
    private static final float HOUSE_AD_X = 160;
    private static final float HOUSE_AD_Y = 98;

    private final List<String> sounds = new ArrayList<>();
    private volatile int colours = -1;

    public static void main(String[] args) {
        try {
            if (args.length != 4) throw new IllegalArgumentException("usage: LIB GL ARCHIVE DIR");
            new AssetsAndSound().run(args[0], args[1], args[2], args[3]);
            System.out.println("phone assets and sound: passed");
            System.exit(0);
        } catch (Throwable t) {
            t.printStackTrace();
            System.exit(1);
        }
    }

    private void run(String library, String glLibrary, String archive, String dir) throws Exception {
        final Path data = Files.createTempDirectory(Path.of(dir), "phone-assets-");
        final PhoneHost host = new PhoneHost(library, glLibrary, data.toString(), () -> {
            PhoneHost.check(!StrovelleAssets.nativeSetAssetManager(null), "no asset manager is refused");
            PhoneHost.check(StrovelleAssets.nativeSetAssetManager(new AssetManager(archive)),
                            "the library takes the asset manager");
        });
        host.waitForHostCall("onSceneEnter(1)");

        // The title from the package's assets: its music by the assets' name, its pictures drawn.
        waitForSound(host, TITLE_MUSIC);
        host.glThread.afterFrame = () -> colours = GLSurface.nativeColoursDrawn(PhoneHost.WIDTH, PhoneHost.HEIGHT);
        host.waitForFrames(3);
        host.glThread.afterFrame = null;
        PhoneHost.check(colours > 100, "the title is drawn from the assets (" + colours + " colours)");
        // Every effect is loaded once, by the assets' name; a button plays its own at full volume.
        PhoneHost.check(sounds.contains("load(\"/android_asset/sounds/SE_Button2.mp3\")"), "effects loaded: " + sounds);
        sounds.clear();
        host.tap(1, HOUSE_AD_X, HOUSE_AD_Y);
        host.waitForHostCall("launchWebView(\"appinfo\")");
        final int button = StrovelleSound.soundIdOf("/android_asset/sounds/SE_Button2.mp3");
        waitForSound(host, "play(" + button + ", 1.0, 1.0, false, 1.0)");
        PhoneHost.check(sounds.stream().noneMatch(c -> c.startsWith("load(")), "no second load: " + sounds);

        // The background pauses the music and the effect; the foreground resumes both.
        sounds.clear();
        host.onPause();
        waitForSound(host, "musicPause()");
        waitForSound(host, call -> call.startsWith("pause("), "an effect paused");
        host.onResume();
        waitForSound(host, "musicResume()");
        waitForSound(host, call -> call.startsWith("resume("), "an effect resumed");

        // Sound off: the effects stop, the music stops; nothing comes back in the foreground.
        host.waitForFrames(5);
        sounds.clear();
        host.tap(1, TOGGLE_X, TOGGLE_Y);
        host.waitForHostCall("reportFlurryWithEvent(\"T_SOUND_OFF\")");
        waitForSound(host, "musicStop(false)");
        PhoneHost.check(sounds.contains("musicPause()"), "the music paused when switched off: " + sounds);
        PhoneHost.check(sounds.stream().anyMatch(c -> c.startsWith("stop(")), "the effect stopped: " + sounds);
        host.tap(1, HOUSE_AD_X, HOUSE_AD_Y);
        host.waitForHostCall("launchWebView(\"appinfo\")");
        host.onPause();
        host.onResume();
        host.waitForFrames(30);
        takeSounds();
        for (String call : sounds) {
            PhoneHost.check(!call.startsWith("musicResume") && !call.startsWith("musicPlay") && !call.startsWith("play("),
                            "nothing sounds while switched off: " + sounds);
        }

        // Sound on: the title music starts again from its first note.
        sounds.clear();
        host.tap(1, TOGGLE_X, TOGGLE_Y);
        host.waitForHostCall("reportFlurryWithEvent(\"T_SOUND_ON\")");
        waitForSound(host, TITLE_MUSIC);

        host.glThread.stopAndJoin();
        host.checkRenderThread();
    }

    private void takeSounds() {
        sounds.addAll(Arrays.asList(StrovelleSound.takeCalls()));
    }

    private void waitForSound(PhoneHost host, String call) throws InterruptedException {
        waitForSound(host, call::equals, call);
    }

    private void waitForSound(PhoneHost host, Predicate<String> wanted, String what) throws InterruptedException {
        final long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        while (System.nanoTime() < deadline) {
            takeSounds();
            if (sounds.stream().anyMatch(wanted)) return;
            host.checkRenderThread();
            Thread.sleep(5);
        }
        throw new AssertionError("the sound host was never asked " + what + "; it saw " + sounds);
    }
}
