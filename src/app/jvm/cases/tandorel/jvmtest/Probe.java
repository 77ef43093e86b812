package tandorel.jvmtest;

/** Drives the app's calls of the host activity from Java, through the probe library. */
final class Probe {
    private Probe() {}

    /**
     * Runs the app's host function of this name (loadInterstitial, isAppInstalled...) with the
     * package id, null for the functions without one; a query's answer, false otherwise.
     */
    static native boolean call(String function, String packageId);

    /** The same, on a thread the library starts and ends before it returns. */
    static native boolean callOnOwnThread(String function, String packageId);

    /** The same, the given number of times within this one native call. */
    static native void callRepeatedly(String function, String packageId, int times);
}
