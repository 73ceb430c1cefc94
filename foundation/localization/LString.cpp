/*
 * Each loader merges one fixed table into the shared LocalizedDict and passes on whether that
 * worked.
 */
#include "foundation/localization/LString.h"

#include "foundation/localization/LocalizedDict.h"

bool LString::Load_ScriptText() {
  return LocalizedDict::Ins().Load("ScriptText");
}

bool LString::Load_UIPrefabText() {
  return LocalizedDict::Ins().Load("UIPrefabText");
}

bool LString::Load_VeskText() {
  return LocalizedDict::Ins().Load("VeskText");
}
