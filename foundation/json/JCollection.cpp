/*
 * Path lookup and writing shared by objects and arrays. Get steps from token to token through
 * their own name lookup, while Write walks the subtree with its own stack of frames or, for
 * compact output, hands it to the writer whole.
 */
#include "foundation/json/JCollection.h"

#include <vector>

#include "foundation/json/JArray.h"
#include "foundation/json/JNone.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

// Each part is looked up in the token the last one gave: "a.0.b" takes member a, its element 0,
// then that element's member b. An empty path is still one part, the empty name.
JTokenRef JCollection::Get(std::string_view path) const {
  JTokenRef current(const_cast<JCollection*>(this));
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string_view part =
        path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // A scalar reached with parts left over has nothing to look in, so the result is a JNone named
    // after the first part that could not be followed.
    if (!current->IsObject() && !current->IsArray()) return Make<JNone>(std::string(part));
    current = (*current)[part];
    if (dot == std::string_view::npos) return current;
    start = dot + 1;
  }
}

JCollectionRef JCollection::AsCollection() const {
  return JCollectionRef(const_cast<JCollection*>(this));
}
JCollectionRef JCollection::GetCollection() const {
  return AsCollection();
}
JCollectionRef JCollection::OptCollection(JCollectionRef) const {
  return AsCollection();
}

void JCollection::Write(JsonWriter& writer) const {
  if (!writer.PrettyPrint()) {
    writer.WriteCompactTree(*this);
    return;
  }
  // Depth-first with an explicit stack: a frame per open collection and the next item to write.
  struct Frame {
    const StoredMember* members;  // objects
    const ValueSlot* items;       // arrays
    size_t next;
    size_t count;
    bool object;  // (an empty collection's list may be null, so the pointers cannot tell)
  };
  std::vector<Frame> open;
  // Writes the opening bracket and pushes the frame; the closing one is written when the frame
  // runs out, which for an empty collection is on the next turn.
  auto start = [&](const JToken* collection) {
    if (collection->IsObject()) {
      auto members = static_cast<const JObject*>(collection)->StoredMembers();
      writer.WriteObjectStart();
      open.push_back({members.data(), nullptr, 0, members.size(), true});
    } else {
      auto items = static_cast<const JArray*>(collection)->Slots();
      writer.WriteArrayStart();
      open.push_back({nullptr, items.data(), 0, items.size(), false});
    }
  };
  start(this);
  while (!open.empty()) {
    // This reference points into the stack, and start() may move the stack as it grows. So the
    // position is advanced before a child is opened, and the frame is not touched after that.
    Frame& frame = open.back();
    if (frame.next == frame.count) {
      if (frame.object)
        writer.WriteObjectEnd();
      else
        writer.WriteArrayEnd();
      open.pop_back();
      continue;
    }
    size_t position = frame.next++;
    const ValueSlot* item;
    if (frame.object) {
      const StoredMember& member = frame.members[position];
      // Trees are far larger than the caches: ask for the next value while this one is written.
      if (position + 1 < frame.count) __builtin_prefetch(frame.members[position + 1].value.Referenced());
      writer.WritePropertyName(member.key);
      item = &member.value;
    } else {
      if (position + 1 < frame.count) __builtin_prefetch(frame.items[position + 1].Referenced());
      item = &frame.items[position];
    }
    // Only a nested object or array gets a frame; any other item is written in place.
    const JToken* token = item->HeldToken();
    if (token && (token->IsObject() || token->IsArray()))
      start(token);
    else
      item->Write(writer);
  }
}

std::string JCollection::ToString() const {
  JsonWriter writer;
  Write(writer);
  return writer.TakeString();
}

}  // namespace PelPlugin::Data::Json
