package bridgetest;

/** What the bridge tests implement with a native proxy. */
public interface Listener {
  void onNumbers(int i, long l, boolean b);

  void onText(String text, Object other);

  int answer();
}
