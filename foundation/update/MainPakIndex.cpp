/*
 * Builds a package offer from placeholder values or from the server's JSON, where a missing
 * address or notice becomes empty text rather than the placeholder's.
 */
#include "foundation/update/MainPakIndex.h"

#include "foundation/update/PlaceholderHost.h"

namespace PelPlugin::Update {

MainPakIndex::MainPakIndex()
    : Version(10000), URL(PlaceholderHost() + "MainDownload/110.apk"), Info("默认整包更新公告") {}

MainPakIndex::MainPakIndex(std::int32_t versionCode, const Data::Json::JObject& object)
    : Version(object["Version"]->OptInt(versionCode)),
      URL(object["URL"]->OptString()),
      Info(object["Info"]->OptString()) {}

}  // namespace PelPlugin::Update
