package com.pelmora;

/** How the plug-in answers the game: one-shot answers by callback id, and named events. */
public interface NativeDelegate {
  void onCallback(int id, String content);

  void onEvent(String evt, String content);
}
