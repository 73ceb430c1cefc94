package com.pelmora;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * A test plug-in: every call is noted as "method(arg,arg)" in a log the tests read back, and the
 * calls that take callback ids answer them from a thread of the plug-in's own, as a real plug-in
 * does. Tests set the answers (setAnswer), make a method throw (failNext) and wait for the
 * answering threads (awaitAnswers) through static methods.
 */
public final class NativePluginBase {
  private static final NativePluginBase instance = new NativePluginBase();
  private static final List<String> calls = new ArrayList<>();
  private static final List<Thread> answering = new ArrayList<>();
  private static final Map<String, String> answers = new HashMap<>();
  private static final List<WeakReference<String>> handled = new ArrayList<>();
  private static String failing = "";

  private volatile NativeDelegate delegate;

  public static NativePluginBase ins() {
    return instance;
  }

  // What the tests use.

  public static synchronized String calls() {
    return String.join("\n", calls);
  }

  public static synchronized void reset() {
    calls.clear();
    answers.clear();
    handled.clear();
    failing = "";
  }

  public static synchronized void setAnswer(String method, String answer) {
    answers.put(method, answer);
  }

  public static synchronized void failNext(String method) {
    failing = method;
  }

  public static void awaitAnswers() throws InterruptedException {
    List<Thread> threads;
    synchronized (NativePluginBase.class) {
      threads = new ArrayList<>(answering);
      answering.clear();
    }
    for (Thread thread : threads) thread.join();
  }

  /**
   * How many of the strings the game handed to the plug-in, or was handed by it, are still
   * reachable after collecting garbage: none, unless the game's side keeps references to them.
   */
  public static int stillReachable() throws InterruptedException {
    for (int round = 0; round < 5; round++) {
      System.gc();
      Thread.sleep(10);
    }
    int alive = 0;
    synchronized (NativePluginBase.class) {
      for (WeakReference<String> ref : handled) {
        if (ref.get() != null) alive++;
      }
      handled.clear();
    }
    return alive;
  }

  private static synchronized void note(String method, Object... args) {
    StringBuilder line = new StringBuilder(method).append('(');
    for (int i = 0; i < args.length; i++) {
      if (i > 0) line.append(',');
      line.append(args[i]);
      if (args[i] instanceof String) handled.add(new WeakReference<>((String) args[i]));
    }
    calls.add(line.append(')').toString());
    if (failing.equals(method)) {
      failing = "";
      throw new IllegalStateException("test plug-in failure in " + method);
    }
  }

  /** The answer set for {@code method}, else {@code fallback}: a new string each time, watched. */
  private static synchronized String answerFor(String method, String fallback) {
    String answer = new String(answers.getOrDefault(method, fallback));
    handled.add(new WeakReference<>(answer));
    return answer;
  }

  /** Answers callback {@code id} from a new thread ("plugin-answer"); -1 means no callback. */
  private void answer(int id, String content) {
    NativeDelegate target = delegate;
    if (id == -1 || target == null) return;
    Thread thread = new Thread(() -> target.onCallback(id, content), "plugin-answer");
    synchronized (NativePluginBase.class) {
      answering.add(thread);
    }
    thread.start();
  }

  private void event(String evt, String content) {
    NativeDelegate target = delegate;
    if (target == null) return;
    Thread thread = new Thread(() -> target.onEvent(evt, content), "plugin-event");
    synchronized (NativePluginBase.class) {
      answering.add(thread);
    }
    thread.start();
  }

  // The plug-in's calls.

  public void setCallback(NativeDelegate delegate) {
    note("setCallback", delegate == null ? "null" : "delegate");
    this.delegate = delegate;
  }

  public void init(int id) {
    note("init", id);
    answer(id, answerFor("init", "{\"Config\":{\"Channel\":\"test\"},\"LoginData\":{\"uid\":\"u1\"}}"));
  }

  public String getTDAppID() {
    note("getTDAppID");
    return answerFor("getTDAppID", "td-test-app");
  }

  public String getChannelName() {
    note("getChannelName");
    return answerFor("getChannelName", "test-channel");
  }

  public String getDeviceID() {
    note("getDeviceID");
    return answerFor("getDeviceID", "device-1");
  }

  public String getPkgType() {
    note("getPkgType");
    return answerFor("getPkgType", "apk");
  }

  public String getDeviceInfo() {
    note("getDeviceInfo");
    return answerFor("getDeviceInfo", "{\"model\":\"test\"}");
  }

  public void initAds() {
    note("initAds");
  }

  public void showBannerAds(String placement) {
    note("showBannerAds", placement);
  }

  public void hideBannerAds() {
    note("hideBannerAds");
  }

  public void showInterAds(String placement, int startId, int finishId) {
    note("showInterAds", placement, startId, finishId);
    answer(startId, "{}");
    answer(finishId, answerFor("showInterAds", "{\"Status\":true}"));
  }

  public boolean isVideoAdsReady(String placement) {
    note("isVideoAdsReady", placement);
    return Boolean.parseBoolean(answerFor("isVideoAdsReady", "true"));
  }

  public void showVideoAds(String placement, int startId, int finishId) {
    note("showVideoAds", placement, startId, finishId);
    answer(startId, "{}");
    answer(finishId, answerFor("showVideoAds", "{\"Status\":true}"));
  }

  public void showNativeAds(String placement, String corners) {
    note("showNativeAds", placement, corners);
  }

  public void hideNativeAds() {
    note("hideNativeAds");
  }

  public void showFloatAds(String placement, String corners) {
    note("showFloatAds", placement, corners);
  }

  public void hideFloatAds() {
    note("hideFloatAds");
  }

  public void login(String extra, int id) {
    note("login", extra, id);
    answer(id, answerFor("login", "{\"uid\":\"player\"}"));
  }

  public void logout() {
    note("logout");
    event("User.Logout", answerFor("logout", "{}"));
  }

  public void openUserCenter() {
    note("openUserCenter");
  }

  public void order(String order, int id) {
    note("order", order, id);
    answer(id, answerFor("order", order));
  }

  public void restore(String order, int id) {
    note("restore", order, id);
    answer(id, answerFor("restore", order));
  }

  public void quit() {
    note("quit");
  }

  public void openWebView(String url) {
    note("openWebView", url);
  }

  public void review() {
    note("review");
  }

  public void initLeaderboard() {
    note("initLeaderboard");
  }

  public void showLeaderboard(String leaderboardId) {
    note("showLeaderboard", leaderboardId);
  }

  public void reportLeaderboard(String leaderboardId, String score) {
    note("reportLeaderboard", leaderboardId, score);
  }

  public void share(String text, String imagePath, String url) {
    note("share", text, imagePath, url);
  }

  public void vibrator(int duration, int amplitude) {
    note("vibrator", duration, amplitude);
  }

  public void localNotification(String title, String message, long time, boolean repeatDay) {
    note("localNotification", title, message, time, repeatDay);
  }

  public void cleanNotification() {
    note("cleanNotification");
  }
}
