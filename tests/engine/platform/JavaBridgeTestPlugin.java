package com.pencils.bridge;

import java.util.ArrayList;
import java.util.List;

// The Java side of the bridge's tests and benchmark: one static method per argument and result
// form, failures on request, and messages back to the scene through the bound native method.
public final class JavaBridgeTestPlugin {
  private static String remembered = "";

  private JavaBridgeTestPlugin() {}

  public static native void post(String objectName, String method, String text);

  public static String describe(String text, int small, long large, boolean flag, float real) {
    return text + "|" + small + "|" + large + "|" + flag + "|" + real;
  }

  public static boolean negate(boolean flag) {
    return !flag;
  }

  public static void remember(String text) {
    remembered = text;
  }

  public static String recall() {
    return remembered;
  }

  public static String echo(String text) {
    return text;
  }

  public static String nothing() {
    return null;
  }

  public static String[] split(String text) {
    return text.split(",", -1);
  }

  public static String[] noTexts() {
    return null;
  }

  public static String[] withNull() {
    return new String[] {"first", null};
  }

  public static boolean ready() {
    return true;
  }

  public static void fail(String why) {
    throw new IllegalStateException(why);
  }

  public static void postNow(String objectName, String method, String text) {
    post(objectName, method, text);
  }

  // Posts from a thread of Java's own, as a plugin's callbacks do.
  public static void postFromThread(String objectName, String method, String text)
      throws InterruptedException {
    Thread poster = new Thread(() -> post(objectName, method, text));
    poster.start();
    poster.join();
  }
}
