package jp.velmorat.Strovelle;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.MotionEvent;

import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * The host activity: a GL view whose render thread runs the game library,
 * touches and lifecycle handed to the library's entry points, and the static
 * methods the game calls. Content comes from the package's assets, sound
 * from the platform's players (StrovelleSound). The services behind those methods (ads, rewarded
 * videos, analytics, Twitter, web view) are not wired yet: each answers as a
 * missing host does, with nothing done and false.
 */
public final class Strovelle extends Activity {
    static {
        System.loadLibrary("strovelle");
    }

    private GLSurfaceView view;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        // The package's assets first: the game reads its content from the first call on.
        StrovelleAssets.nativeSetAssetManager(getApplicationContext().getAssets());
        StrovelleSound.init(this);
        StrovelleRenderer.nativeInit(getFilesDir().getAbsolutePath());
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        view.setRenderer(new GLSurfaceView.Renderer() {
            @Override
            public void onSurfaceCreated(GL10 unused, EGLConfig config) {
                StrovelleRenderer.nativeSurfaceCreated();
            }

            @Override
            public void onSurfaceChanged(GL10 unused, int width, int height) {
                StrovelleRenderer.nativeSurfaceChanged(width, height);
            }

            @Override
            public void onDrawFrame(GL10 unused) {
                StrovelleRenderer.nativeDrawFrame();
            }
        });
        setContentView(view);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int phase;
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN: phase = StrovelleRenderer.TOUCH_BEGAN; break;
            case MotionEvent.ACTION_MOVE: phase = StrovelleRenderer.TOUCH_MOVED; break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP: phase = StrovelleRenderer.TOUCH_ENDED; break;
            case MotionEvent.ACTION_CANCEL: phase = StrovelleRenderer.TOUCH_CANCELLED; break;
            default: return super.onTouchEvent(event);
        }
        // A pointer going down or up is that pointer alone; a move is all of them.
        final boolean one = event.getActionMasked() == MotionEvent.ACTION_POINTER_DOWN
            || event.getActionMasked() == MotionEvent.ACTION_POINTER_UP;
        final int first = one ? event.getActionIndex() : 0;
        final int count = one ? 1 : event.getPointerCount();
        final int[] ids = new int[count];
        final float[] xs = new float[count];
        final float[] ys = new float[count];
        for (int i = 0; i < count; i++) {
            ids[i] = event.getPointerId(first + i);
            xs[i] = event.getX(first + i);
            ys[i] = event.getY(first + i);
        }
        StrovelleRenderer.nativeTouches(phase, ids, xs, ys, event.getEventTime());
        return true;
    }

    @Override
    public void onBackPressed() {
        // Asked on the render thread, where the game answers at once; the title
        // has no use for the key, and then Back leaves as it does in other apps.
        view.queueEvent(() -> {
            if (!StrovelleRenderer.nativeBackKeyUsed()) runOnUiThread(() -> moveTaskToBack(true));
        });
    }

    @Override
    protected void onPause() {
        // Runs on the render thread before the view stops it, so the game saves first.
        view.queueEvent(StrovelleRenderer::nativePause);
        view.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(StrovelleRenderer::nativeResume);
    }

    @Override
    public void onLowMemory() {
        super.onLowMemory();
        StrovelleRenderer.nativeLowMemory();
    }

    // --- what the game calls (its signatures are fixed; see the bridge) ---

    public static void setWindowSize(float width, float height) {}
    public static void onSceneEnter(int code) {}
    public static void rankingShowLeaderBoard(int board) {}
    public static void rankingReportScore(long score, int board) {}
    public static void launchWebView(String key) {}
    public static void addWebView(String key) {}
    public static void closeWebView() {}
    public static void launchTwitterWithMessage(String text) {}
    public static void launchTwitterWithImage(String text, String path) {}
    public static void oauthLaunchTwitterWithMessage(String text) {}
    public static void oauthLaunchTwitterWithImage(String text, String path) {}
    public static void showReviewPopup() {}
    public static void reportFlurryWithGameCount(int count) {}
    public static void reportFlurryWithEvent(String name) {}
    public static void showOptionalAd(int count) {}
    public static void showOptionalAdRank() {}
    public static void showIndicator() {}
    public static void hideIndicator() {}
    public static void showHintAlert(String text, int number) {}
    public static void showPopAdInterstitialWithTag(String tag) {}
    public static boolean showPopAdReviewRequestWithTag(String tag) { return false; }
    public static boolean getIsConnected() { return false; }
    public static boolean permissionCheckExternalStorage() { return false; }
    public static boolean requestPermissionExternalStorage() { return false; }

    public static native float windowSizeX();
    public static native float windowSizeY();
    public static native void requestPermissionsResultExternalStorage(boolean granted);
}
