#pragma once

namespace engine {

class GameObject;
class Component;

// Objects and components whose destruction waits for the end of the frame.
class DestroyQueue {
 public:
  static void Add(GameObject* object);
  static void Add(Component* component);
  // Destroys everything queued, including what OnDestroy hooks queue meanwhile.
  static void Flush();
  static bool Empty();
};

}  // namespace engine
