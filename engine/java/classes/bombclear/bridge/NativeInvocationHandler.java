package bombclear.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * The invocation handler behind every proxy the game creates: a call on the proxy, from any
 * thread, is handed with its method name and arguments to the game's native handler number
 * {@code handle}, which runs it later on the game's main thread. The call returns at once, so only
 * methods returning nothing can be forwarded; the methods of Object are answered here.
 */
public final class NativeInvocationHandler implements InvocationHandler {
  private final long handle;

  private NativeInvocationHandler(long handle) {
    this.handle = handle;
  }

  /** A new proxy implementing {@code iface} whose calls go to native handler {@code handle}. */
  public static Object create(Class<?> iface, long handle) {
    return Proxy.newProxyInstance(
        iface.getClassLoader(), new Class<?>[] {iface}, new NativeInvocationHandler(handle));
  }

  @Override
  public Object invoke(Object proxy, Method method, Object[] args) {
    if (method.getDeclaringClass() == Object.class) {
      switch (method.getName()) {
        case "equals":
          return proxy == args[0];
        case "hashCode":
          return System.identityHashCode(proxy);
        default:
          return "native proxy " + handle + " of " + proxy.getClass().getInterfaces()[0].getName();
      }
    }
    if (method.getReturnType() != void.class) {
      throw new UnsupportedOperationException(
          method.getName() + " returns a value; a native proxy answers later, on the game's thread");
    }
    post(handle, method.getName(), args == null ? new Object[0] : args);
    return null;
  }

  /** Registered by the game when the JVM starts (RegisterNatives). */
  private static native void post(long handle, String method, Object[] args);
}
