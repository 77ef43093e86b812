package tandorel.jvmtest;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.LocalTime;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import qrb.vesperan.Tandorel.AppActivity;

/**
 * What a Java host app sees of the library. Run with the case's name; a case that fails ends the
 * VM with an exception. The store folder is the system property tandorel.data, which the library
 * reads when it loads.
 */
public final class Cases {
    private Cases() {}

    public static void main(String[] args) {
        try {
            switch (args[0]) {
                case "natives" -> natives();
                case "hostCalls" -> hostCalls();
                case "bareHost", "noHostClass" -> hostWithoutMethods();
                case "throwingHost" -> throwingHost();
                default -> throw new IllegalArgumentException("no case " + args[0]);
            }
        } catch (Throwable failure) {
            failure.printStackTrace();
            // A thread left attached would keep the VM from ending.
            System.exit(1);
        }
    }

    static void check(boolean holds, String what) {
        if (!holds) {
            throw new AssertionError(what);
        }
    }

    static Path storeFile() {
        return Paths.get(System.getProperty("tandorel.data"), "settings.store");
    }

    static String store() throws IOException {
        Path file = storeFile();
        return Files.exists(file) ? Files.readString(file, StandardCharsets.UTF_8) : "";
    }

    static void checkStored(String line) throws IOException {
        String content = store();
        check(content.contains("\n" + line + "\n"), "the store file lacks \"" + line + "\": " + content);
    }

    /** The time of day the store holds, plus its offset of 1000; none when it holds none. */
    static Integer storedTimeOfDay() throws IOException {
        Matcher m = Pattern.compile("\nd 18:timeToShowAds_ver3 (\\d+)\n").matcher(store());
        return m.find() ? Integer.valueOf(m.group(1)) : null;
    }

    /** Runs clickAds through `run` and checks that the file holds the second of the call. */
    static void checkClickAdsStores(Runnable run) throws IOException {
        int before = LocalTime.now().toSecondOfDay() + 1000;
        run.run();
        int after = LocalTime.now().toSecondOfDay() + 1000;
        Integer stored = storedTimeOfDay();
        check(stored != null, "no timeToShowAds_ver3 in the store file");
        // Across midnight the later second is the smaller one.
        boolean inCall = before <= after ? before <= stored && stored <= after
                                         : stored >= before || stored <= after;
        check(inCall, "timeToShowAds_ver3 " + stored + " is not between " + before + " and " + after);
    }

    static void nativesOnThisThread() throws IOException {
        AppActivity.loadAdsFalse(true);
        checkStored("b 12:loadAdsFalse 1");
        AppActivity.loadAdsFalse(false);
        checkStored("b 12:loadAdsFalse 0");
        checkClickAdsStores(AppActivity::clickAds);
    }

    /** The host calls the two native methods on its main thread and on a thread of its own. */
    static void natives() throws Exception {
        System.loadLibrary("tandorel");
        check(!Files.exists(storeFile()), "a store file before any call");
        nativesOnThisThread();
        Files.delete(storeFile());
        Throwable[] failure = new Throwable[1];
        Thread own = new Thread(() -> {
            try {
                nativesOnThisThread();
            } catch (Throwable t) {
                failure[0] = t;
            }
        });
        own.start();
        own.join();
        if (failure[0] != null) {
            throw new AssertionError("on the host's own thread", failure[0]);
        }
    }

    static void checkCalls(List<String> expected) {
        List<String> seen = new ArrayList<>(AppActivity.calls);
        check(seen.equals(expected), "the host saw " + seen + ", not " + expected);
    }

    /** Every function of the app reaches its Java method with its argument, once. */
    static void hostCalls() throws Exception {
        System.loadLibrary("tandorel_probe");
        AppActivity.installed.add("qrb.vesperan.Other");
        AppActivity.showsLocalAds = true;

        check(!Probe.call("loadInterstitial", null), "loadInterstitial answers");
        Probe.call("showInterstitial", null);
        Probe.call("quitApp", null);
        Probe.call("showMoreApp", "qrb.vesperan.Tandorel");
        check(Probe.call("isAppInstalled", "qrb.vesperan.Other"), "an installed app is not");
        check(!Probe.call("isAppInstalled", ""), "the empty id is installed");
        check(!Probe.call("isAppInstalled", "qrb.vesperan.Tandorel"), "a missing app is installed");
        check(Probe.call("willShowLocalAds", null), "willShowLocalAds is not Java's true");
        AppActivity.showsLocalAds = false;
        check(!Probe.call("willShowLocalAds", null), "willShowLocalAds is not Java's false");
        checkCalls(List.of("loadInterstitial()", "showInterstitial()", "quitApp()",
                "showMoreApp(\"qrb.vesperan.Tandorel\")", "isAppInstalled(\"qrb.vesperan.Other\")",
                "isAppInstalled(\"\")", "isAppInstalled(\"qrb.vesperan.Tandorel\")",
                "willShowLocalAds()", "willShowLocalAds()"));
        for (Thread caller : AppActivity.callers) {
            check(caller == Thread.currentThread(), "a call came on " + caller);
        }

        // The class holds one clickAds, the native one: the app's call comes back to it.
        checkClickAdsStores(() -> Probe.call("clickAds", null));
        check(AppActivity.calls.size() == 9, "clickAds reached a Java method");

        // A thread the library starts is attached for its calls and detached when it ends.
        check(Probe.callOnOwnThread("isAppInstalled", "qrb.vesperan.Other"),
                "an installed app is not, from the library's thread");
        Probe.callOnOwnThread("showMoreApp", "qrb.vesperan.Other");
        List<String> seen = new ArrayList<>(AppActivity.calls);
        check(seen.subList(9, seen.size()).equals(List.of("isAppInstalled(\"qrb.vesperan.Other\")",
                        "showMoreApp(\"qrb.vesperan.Other\")")),
                "the library's thread's calls: " + seen);
        for (Thread caller : AppActivity.callers.subList(9, 11)) {
            check(caller != Thread.currentThread(), "the call came on the main thread");
            check(!caller.isAlive(), "the library's thread is still attached");
        }

        // The VM's checks complain as soon as local references pile up in a frame.
        AppActivity.calls.clear();
        AppActivity.callers.clear();
        Probe.callRepeatedly("isAppInstalled", "qrb.vesperan.Other", 100_000);
        Probe.callRepeatedly("loadInterstitial", null, 100_000);
        check(AppActivity.calls.size() == 200_000, AppActivity.calls.size() + " calls of 200000");
    }

    /** Without the methods (or the class) every call does nothing and leaves nothing behind. */
    static void hostWithoutMethods() throws Exception {
        System.loadLibrary("tandorel_probe");
        for (int round = 0; round < 2; ++round) {
            for (String function : List.of("loadInterstitial", "showInterstitial", "quitApp",
                         "clickAds", "willShowLocalAds")) {
                check(!Probe.call(function, null), function + " answers true");
            }
            for (String function : List.of("isAppInstalled", "showMoreApp")) {
                check(!Probe.call(function, "qrb.vesperan.Other"), function + " answers true");
            }
        }
        check(!Probe.callOnOwnThread("isAppInstalled", ""), "isAppInstalled answers true");
        check(storedTimeOfDay() == null, "clickAds wrote the store");
    }

    /** A method that raises: the call returns, the exception is said once, the next call works. */
    static void throwingHost() throws Exception {
        System.loadLibrary("tandorel_probe");
        AppActivity.installed.add("qrb.vesperan.Other");
        AppActivity.raisingMethod = "showInterstitial";
        Probe.call("showInterstitial", null);
        Probe.call("loadInterstitial", null);
        AppActivity.raisingMethod = "isAppInstalled";
        check(!Probe.call("isAppInstalled", "qrb.vesperan.Other"), "a call that raised answers true");
        AppActivity.raisingMethod = "";
        check(Probe.call("isAppInstalled", "qrb.vesperan.Other"), "the call after is not answered");
        checkCalls(List.of("showInterstitial()", "loadInterstitial()",
                "isAppInstalled(\"qrb.vesperan.Other\")", "isAppInstalled(\"qrb.vesperan.Other\")"));
    }
}
