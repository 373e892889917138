package jp.velmorat.Strovelle;

import android.content.Context;
import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaMetadataRetriever;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;

import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The players behind the game library's sound (its JNI audio backend calls
 * these static methods on its engine thread): effects on a SoundPool, the
 * music on one MediaPlayer. Paths come as the library names the package's
 * assets, "/android_asset/sounds/x.mp3"; mp3 assets stay uncompressed in
 * the package so that they open as file descriptors.
 */
public final class StrovelleSound {
    private static final String TAG = "StrovelleSound";
    private static final String ASSETS = "/android_asset/";
    // A play right after a load waits this long for the decoder at most.
    private static final long LOAD_WAIT_MS = 300;

    private static AssetManager assets;
    private static SoundPool pool;
    private static final Set<Integer> loaded = new HashSet<>();
    private static final Map<String, Integer> soundsByPath = new HashMap<>();
    private static MediaPlayer music;
    private static String musicPath;
    private static boolean musicPaused;
    private static float musicVolume = 1f;

    private StrovelleSound() {}

    /** The activity calls this before the library starts. */
    public static synchronized void init(Context context) {
        assets = context.getApplicationContext().getAssets();
    }

    private static AssetFileDescriptor open(String path) throws IOException {
        if (assets == null || !path.startsWith(ASSETS)) throw new IOException("not an asset: " + path);
        return assets.openFd(path.substring(ASSETS.length()));
    }

    public static synchronized boolean open() {
        if (assets == null) return false;
        final AudioAttributes attributes = new AudioAttributes.Builder()
            .setUsage(AudioAttributes.USAGE_GAME)
            .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
            .build();
        pool = new SoundPool.Builder().setMaxStreams(8).setAudioAttributes(attributes).build();
        pool.setOnLoadCompleteListener((p, sound, status) -> {
            synchronized (StrovelleSound.class) {
                if (status == 0) loaded.add(sound);
                StrovelleSound.class.notifyAll();
            }
        });
        return true;
    }

    public static synchronized void close() {
        musicStop(true);
        if (pool != null) pool.release();
        pool = null;
        loaded.clear();
        soundsByPath.clear();
    }

    public static synchronized int load(String path) {
        if (pool == null) return 0;
        final Integer known = soundsByPath.get(path);
        if (known != null) return known;
        try (AssetFileDescriptor fd = open(path)) {
            final int sound = pool.load(fd, 1);
            if (sound != 0) soundsByPath.put(path, sound);
            return sound;
        } catch (IOException e) {
            Log.w(TAG, "cannot load " + path, e);
            return 0;
        }
    }

    public static synchronized long lengthMs(String path) {
        final MediaMetadataRetriever retriever = new MediaMetadataRetriever();
        try (AssetFileDescriptor fd = open(path)) {
            retriever.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            final String ms = retriever.extractMetadata(MediaMetadataRetriever.METADATA_KEY_DURATION);
            return ms == null ? 0 : Long.parseLong(ms);
        } catch (IOException | RuntimeException e) {
            return 0;
        } finally {
            try {
                retriever.release();
            } catch (IOException e) {
                Log.w(TAG, "retriever release", e);
            }
        }
    }

    public static synchronized void unload(int sound) {
        if (pool == null) return;
        pool.unload(sound);
        loaded.remove(sound);
        soundsByPath.values().remove(sound);
    }

    public static synchronized int play(int sound, float left, float right, boolean loop, float rate) {
        if (pool == null) return 0;
        final long deadline = System.currentTimeMillis() + LOAD_WAIT_MS;
        while (!loaded.contains(sound)) {
            final long remaining = deadline - System.currentTimeMillis();
            if (remaining <= 0) return 0;
            try {
                StrovelleSound.class.wait(remaining);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return 0;
            }
        }
        return pool.play(sound, left, right, 1, loop ? -1 : 0, rate);
    }

    public static synchronized void stop(int stream) {
        if (pool != null) pool.stop(stream);
    }

    public static synchronized void pause(int stream) {
        if (pool != null) pool.pause(stream);
    }

    public static synchronized void resume(int stream) {
        if (pool != null) pool.resume(stream);
    }

    public static synchronized void setVolume(int stream, float left, float right) {
        if (pool != null) pool.setVolume(stream, left, right);
    }

    private static MediaPlayer prepared(String path) throws IOException {
        final MediaPlayer player = new MediaPlayer();
        try (AssetFileDescriptor fd = open(path)) {
            player.setDataSource(fd.getFileDescriptor(), fd.getStartOffset(), fd.getLength());
            player.prepare();
        } catch (IOException | RuntimeException e) {
            player.release();
            throw e;
        }
        player.setVolume(musicVolume, musicVolume);
        return player;
    }

    public static synchronized boolean musicPrepare(String path) {
        if (path.equals(musicPath) && music != null) return true;
        try {
            musicStop(true);
            music = prepared(path);
            musicPath = path;
            return true;
        } catch (IOException | RuntimeException e) {
            Log.w(TAG, "cannot prepare " + path, e);
            return false;
        }
    }

    public static synchronized boolean musicPlay(String path, boolean loop) {
        // A stopped or finished player needs preparing again; a new one is simplest.
        musicStop(true);
        try {
            music = prepared(path);
            musicPath = path;
            music.setLooping(loop);
            music.start();
            return true;
        } catch (IOException | RuntimeException e) {
            Log.w(TAG, "cannot play " + path, e);
            return false;
        }
    }

    public static synchronized void musicStop(boolean release) {
        musicPaused = false;
        if (music == null) return;
        if (music.isPlaying()) music.pause();
        if (release) {
            music.release();
            music = null;
            musicPath = null;
        } else {
            music.seekTo(0);
        }
    }

    public static synchronized void musicPause() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        }
    }

    public static synchronized void musicResume() {
        // Only what a pause stopped: a stopped track starts again through a new play.
        if (music != null && musicPaused) music.start();
        musicPaused = false;
    }

    public static synchronized boolean musicIsPlaying() {
        return music != null && music.isPlaying();
    }

    public static synchronized void musicSetVolume(float volume) {
        musicVolume = volume;
        if (music != null) music.setVolume(volume, volume);
    }
}
