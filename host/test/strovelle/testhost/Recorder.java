package strovelle.testhost;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

import jp.velmorat.GameUtils.Rewards.HintHelper;
import jp.velmorat.GameUtils.Rewards.TwitterRewardHelper;
import jp.velmorat.Incentive.IncentiveManager;
import jp.velmorat.Strovelle.Strovelle;

/**
 * What the test host saw and what it answers. Calls are recorded as text in
 * plain ASCII: strings are quoted with every character outside printable
 * ASCII written as its UTF-16 code unit (backslash-u and four hex digits),
 * so a test compares exactly what arrived without decoding it again.
 */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Boolean> booleanAnswers = new HashMap<>();
    private static final Map<String, String> stringAnswers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final Map<String, String> throwingKinds = new HashMap<>();
    private static WeakReference<String> lastString = new WeakReference<>(null);

    private Recorder() {}

    public static synchronized void record(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(", ");
            Object arg = args[i];
            if (arg instanceof String) {
                quote(line, (String) arg);
                lastString = new WeakReference<>((String) arg);
            } else if (arg == null) {
                line.append("null");
            } else {
                line.append(arg);
            }
        }
        calls.add(line.append(')').toString());
        if (throwing.remove(method)) {
            throw new IllegalStateException("host failure in " + method);
        }
        String kind = throwingKinds.remove(method);
        if (kind != null) throwKind(kind, method);
    }

    /** A throwable whose own description fails, or is null. */
    private static final class Unprintable extends RuntimeException {
        private static final long serialVersionUID = 1L;
        private final boolean toStringThrows;

        Unprintable(boolean toStringThrows) {
            this.toStringThrows = toStringThrows;
        }

        @Override
        public String toString() {
            if (toStringThrows) throw new IllegalStateException("toString fails too");
            return null;
        }
    }

    private static void throwKind(String kind, String method) {
        switch (kind) {
            case "error":
                throw new StackOverflowError("deep in " + method);
            case "toStringThrows":
                throw new Unprintable(true);
            case "toStringNull":
                throw new Unprintable(false);
            case "loneSurrogate":
                throw new IllegalStateException("bad \ud800 text");
            default:
                throw new IllegalArgumentException("unknown kind " + kind);
        }
    }

    private static void quote(StringBuilder out, String s) {
        out.append('"');
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
                out.append(c);
            } else {
                out.append(String.format("\\u%04x", (int) c));
            }
        }
        out.append('"');
    }

    public static synchronized boolean booleanAnswer(String method) {
        return booleanAnswers.getOrDefault(method, false);
    }

    public static synchronized String stringAnswer(String method) {
        return stringAnswers.getOrDefault(method, "");
    }

    // --- used by the tests --------------------------------------------------

    /**
     * Whether the last string argument has been garbage-collected, that is,
     * the caller let go of its reference once the call returned.
     */
    public static boolean lastStringCollected() throws InterruptedException {
        for (int attempt = 0; attempt < 20; attempt++) {
            System.gc();
            if (lastString.get() == null) return true;
            Thread.sleep(10);
        }
        return false;
    }

    /** Whether a live thread of the JVM has this name. */
    public static boolean threadNamed(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) return true;
        }
        return false;
    }

    /** The calls since the last take, oldest first. */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static synchronized void reset() {
        calls.clear();
        booleanAnswers.clear();
        stringAnswers.clear();
        throwing.clear();
        throwingKinds.clear();
    }

    public static synchronized void setBooleanAnswer(String method, boolean value) {
        booleanAnswers.put(method, value);
    }

    public static synchronized void setStringAnswer(String method, String value) {
        stringAnswers.put(method, value);
    }

    /**
     * The next call of the method is recorded, then throws a throwable of the
     * kind: "error" (not an Exception), "toStringThrows", "toStringNull",
     * "loneSurrogate" (a message that is not valid UTF-16).
     */
    public static synchronized void throwKindOnNextCall(String method, String kind) {
        throwingKinds.put(method, kind);
    }

    /** The next call of the method is recorded, then throws. */
    public static synchronized void throwOnNextCall(String method) {
        throwing.add(method);
    }

    /**
     * A class loader seeing only the given jars (separated by the path
     * separator; empty for none) and nothing of this class path.
     */
    public static ClassLoader isolatedLoader(String jars) throws java.net.MalformedURLException {
        List<java.net.URL> urls = new ArrayList<>();
        for (String jar : jars.split(java.io.File.pathSeparator)) {
            if (!jar.isEmpty()) urls.add(new java.io.File(jar).toURI().toURL());
        }
        return new java.net.URLClassLoader(urls.toArray(new java.net.URL[0]), null);
    }

    // The host's call-backs into the game, made as the real host makes them.

    public static void videoAdCompleted(boolean completed) {
        IncentiveManager.videoAdCompleted(completed);
    }

    public static void permissionResult(boolean granted) {
        Strovelle.requestPermissionsResultExternalStorage(granted);
    }

    public static void hintNormCompleted(boolean done) {
        HintHelper.hintNormCompleted(done);
    }

    public static void tweetCompleted(boolean done) {
        TwitterRewardHelper.tweetCompleted(done);
    }

    public static float windowSizeX() {
        return Strovelle.windowSizeX();
    }

    public static float windowSizeY() {
        return Strovelle.windowSizeY();
    }
}
