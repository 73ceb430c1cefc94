#include "foundation/json/JCollection.h"

#include <vector>

#include "foundation/json/JArray.h"
#include "foundation/json/JNone.h"
#include "foundation/json/JObject.h"
#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

JTokenRef JCollection::Get(std::string_view path) const {
  JTokenRef current(const_cast<JCollection*>(this));
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    std::string_view part =
        path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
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
  // Depth-first with an explicit stack: a frame per open collection and the next item to write.
  struct Frame {
    const JCollection* collection;
    int32_t next;
  };
  std::vector<Frame> open;
  auto start = [&](const JCollection* collection) {
    if (collection->IsObject())
      writer.WriteObjectStart();
    else
      writer.WriteArrayStart();
    open.push_back({collection, 0});
  };
  start(this);
  while (!open.empty()) {
    Frame& frame = open.back();
    const JCollection* collection = frame.collection;
    if (frame.next == collection->Count()) {
      if (collection->IsObject())
        writer.WriteObjectEnd();
      else
        writer.WriteArrayEnd();
      open.pop_back();
      continue;
    }
    int32_t position = frame.next++;
    const JToken* item;
    if (collection->IsObject()) {
      const JObjectMember& member =
          static_cast<const JObject*>(collection)->Members()[static_cast<size_t>(position)];
      writer.WritePropertyName(member.key);
      item = member.value.Get();
    } else {
      item = static_cast<const JArray*>(collection)->Items()[static_cast<size_t>(position)].Get();
    }
    if (item->IsObject() || item->IsArray())
      start(static_cast<const JCollection*>(item));
    else
      item->Write(writer);
  }
}

std::string JCollection::ToString() const {
  JsonWriter writer;
  Write(writer);
  return writer.ToString();
}

}  // namespace PelPlugin::Data::Json
