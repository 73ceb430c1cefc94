package bridgetest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** Methods of every shape the bridge calls, and what the tests read back about those calls. */
public final class Probe {
  private static final List<WeakReference<Object>> handedOut = new ArrayList<>();
  private final String name;

  public Probe(String name) {
    this.name = name;
  }

  public static Probe make(String name) {
    return new Probe(name);
  }

  public static int addInts(int a, int b) {
    return a + b;
  }

  public static long addLongs(long a, long b) {
    return a + b;
  }

  public static boolean not(boolean b) {
    return !b;
  }

  public static String describe(int i, long l, boolean b, String s) {
    return i + "/" + l + "/" + b + "/" + s;
  }

  /** The string's UTF-16 code units in hex, so a test sees exactly what arrived. */
  public static String units(String s) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < s.length(); i++) {
      if (i > 0) out.append(' ');
      out.append(Integer.toHexString(s.charAt(i)));
    }
    return out.toString();
  }

  public static String fromUnits(int high, int low) {
    return new String(new char[] {(char) high, (char) low});
  }

  public static String nameOf(Probe probe) {
    return probe == null ? "null" : probe.name;
  }

  public String greet(String whom) {
    return name + " greets " + whom;
  }

  public int length() {
    return name.length();
  }

  public static void fail(String message) {
    throw new IllegalStateException(message);
  }

  public static int failWithInt() {
    throw new ArithmeticException("no number");
  }

  /** A fresh string the caller is handed; the probe notes it to see later whether it was freed. */
  public static String fresh(String seed) {
    String made = new String(seed + "!");
    synchronized (handedOut) {
      handedOut.add(new WeakReference<>(made));
    }
    return made;
  }

  /** Notes an argument the bridge made, likewise. */
  public static void keepWeakly(String argument) {
    synchronized (handedOut) {
      handedOut.add(new WeakReference<>(argument));
    }
  }

  /** How many of the noted objects are still reachable after collecting garbage. */
  public static int stillReachable() throws InterruptedException {
    for (int round = 0; round < 5; round++) {
      System.gc();
      Thread.sleep(10);
    }
    int alive = 0;
    synchronized (handedOut) {
      for (WeakReference<Object> ref : handedOut) {
        if (ref.get() != null) alive++;
      }
      handedOut.clear();
    }
    return alive;
  }

  /** Calls the listener from a new thread and waits for that thread to finish. */
  public static void callFromThread(Listener listener, String text) throws InterruptedException {
    Thread thread =
        new Thread(
            () -> {
              listener.onNumbers(7, 1L << 40, true);
              listener.onText(text, null);
              listener.onText(Thread.currentThread().getName(), new Probe("boxed"));
            },
            "probe-thread");
    thread.start();
    thread.join();
  }

  /** Calls the listener's value-returning method; returns what it threw, or "none". */
  public static String askAnswer(Listener listener) {
    try {
      return "answered " + listener.answer();
    } catch (RuntimeException e) {
      return e.getClass().getName();
    }
  }

  public static String describeProxy(Object proxy) {
    return proxy.toString() + " equal to itself: " + proxy.equals(proxy);
  }
}
