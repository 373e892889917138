package jp.velmorat.Strovelle;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * The phone's sound host, recording: the calls the library makes are kept
 * as text, and the answers are what a SoundPool and a MediaPlayer would
 * give (a new id for each load and play, 0 for a file that is not there,
 * music playing only between a play or resume and a pause or stop).
 */
public final class StrovelleSound {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Integer> sounds = new HashMap<>();
    private static int lastStream;
    private static String music;
    private static boolean musicPlaying;
    private static boolean musicPaused;

    private StrovelleSound() {}

    /** Forgets every sound and the music, as a new process's players would. */
    public static synchronized void reset() {
        calls.clear();
        sounds.clear();
        music = null;
        musicPlaying = false;
        musicPaused = false;
        effectLengthMs = 0;
    }

    public static synchronized String[] takeCalls() {
        final String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    /** The id the last load of a path answered; 0 for none. */
    public static synchronized int soundIdOf(String path) {
        return sounds.getOrDefault(path, 0);
    }

    private static void record(String call) {
        calls.add(call);
    }

    /** Every effect lasts this long, as the platform would measure it. */
    public static volatile long effectLengthMs = 0;

    // The package's assets, or a file on the desktop's disk.
    private static boolean known(String path) {
        return path.startsWith("/android_asset/") || new java.io.File(path).isFile();
    }

    public static synchronized boolean open() {
        record("open()");
        return true;
    }

    public static synchronized void close() {
        record("close()");
    }

    public static synchronized int load(String path) {
        record("load(\"" + path + "\")");
        if (!known(path)) return 0;
        return sounds.computeIfAbsent(path, p -> sounds.size() + 1);
    }

    public static synchronized long lengthMs(String path) {
        return known(path) ? effectLengthMs : 0;
    }

    public static synchronized void unload(int sound) {
        record("unload(" + sound + ")");
    }

    public static synchronized int play(int sound, float left, float right, boolean loop, float rate) {
        record("play(" + sound + ", " + left + ", " + right + ", " + loop + ", " + rate + ")");
        return ++lastStream;
    }

    public static synchronized void stop(int stream) {
        record("stop(" + stream + ")");
    }

    public static synchronized void pause(int stream) {
        record("pause(" + stream + ")");
    }

    public static synchronized void resume(int stream) {
        record("resume(" + stream + ")");
    }

    public static synchronized void setVolume(int stream, float left, float right) {
        record("setVolume(" + stream + ", " + left + ", " + right + ")");
    }

    public static synchronized boolean musicPrepare(String path) {
        record("musicPrepare(\"" + path + "\")");
        return known(path);
    }

    public static synchronized boolean musicPlay(String path, boolean loop) {
        record("musicPlay(\"" + path + "\", " + loop + ")");
        music = known(path) ? path : null;
        musicPlaying = music != null;
        musicPaused = false;
        return musicPlaying;
    }

    public static synchronized void musicStop(boolean release) {
        record("musicStop(" + release + ")");
        musicPlaying = false;
        musicPaused = false;
        if (release) music = null;
    }

    public static synchronized void musicPause() {
        record("musicPause()");
        musicPaused = musicPlaying;
        musicPlaying = false;
    }

    public static synchronized void musicResume() {
        record("musicResume()");
        // A stopped player starts again only through a new play.
        musicPlaying = musicPaused;
        musicPaused = false;
    }

    public static synchronized boolean musicIsPlaying() {
        return musicPlaying;
    }

    public static synchronized void musicSetVolume(float volume) {
        record("musicSetVolume(" + volume + ")");
    }
}
