#include "foundation/json/JNone.h"

#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

// A placeholder stored explicitly writes as null.
void JNone::Write(JsonWriter& writer) const {
  writer.Write(nullptr);
}

}  // namespace PelPlugin::Data::Json
