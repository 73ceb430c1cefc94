/*
 * Writes the null token by passing the writer a null pointer.
 */
#include "foundation/json/JNull.h"

#include "foundation/json/JsonWriter.h"

namespace PelPlugin::Data::Json {

void JNull::Write(JsonWriter& writer) const {
  writer.Write(nullptr);
}

}  // namespace PelPlugin::Data::Json
