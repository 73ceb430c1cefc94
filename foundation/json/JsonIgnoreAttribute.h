#pragma once

namespace PelPlugin::Data::Json {

// Marks a registered member that the mapper skips in both directions.
struct JsonIgnoreAttribute {};

}  // namespace PelPlugin::Data::Json
