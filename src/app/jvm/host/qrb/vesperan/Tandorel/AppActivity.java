package qrb.vesperan.Tandorel;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The host activity as the tests' Java VM has it: it declares the library's two native methods,
 * records every static call the library makes with its argument and its thread, answers
 * isAppInstalled from a set of package ids and willShowLocalAds as told, and raises in the method
 * it is told to.
 */
public class AppActivity {
    public static native void loadAdsFalse(boolean value);

    public static native void clickAds();

    /** Each call as name(argument), a string argument in quotes. */
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    /** The thread of each call. */
    public static final List<Thread> callers = Collections.synchronizedList(new ArrayList<>());
    public static final Set<String> installed = ConcurrentHashMap.newKeySet();
    public static volatile boolean showsLocalAds = false;
    public static volatile String raisingMethod = "";

    private static void record(String method, String argument) {
        String quoted = argument == null ? "null" : "\"" + argument + "\"";
        recordCall(method, method + "(" + quoted + ")");
    }

    private static void record(String method) {
        recordCall(method, method + "()");
    }

    private static void recordCall(String method, String call) {
        calls.add(call);
        callers.add(Thread.currentThread());
        if (method.equals(raisingMethod)) {
            throw new IllegalStateException("the test host fails in " + method);
        }
    }

    public static void loadInterstitial() {
        record("loadInterstitial");
    }

    public static void showInterstitial() {
        record("showInterstitial");
    }

    public static void quitApp() {
        record("quitApp");
    }

    public static boolean isAppInstalled(String packageId) {
        record("isAppInstalled", packageId);
        return installed.contains(packageId);
    }

    public static void showMoreApp(String packageId) {
        record("showMoreApp", packageId);
    }

    public static boolean willShowLocalAds() {
        record("willShowLocalAds");
        return showsLocalAds;
    }
}
