#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/HelperThread.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

struct Face {
  std::string file;
  int index = 0;
};

// One open font per weight, set to the pixel size asked for: opening a face of a font that covers
// every script is slow and holds megabytes, resizing it is cheap.
struct OpenFont {
  TTF_Font* font = nullptr;
  int pixelSize = 0;
};

struct State {
  std::string language = "zh-Hans";
  bool located = false;
  bool failed = false;
  Face faces[2];                            // regular, bold
  OpenFont open[2];                         // regular, bold
  std::vector<std::string> deferredErrors;  // found while preparing, logged on the main thread

  // The fonts are closed when the process ends (SDL_ttf is never shut down before that).
  ~State() {
    for (OpenFont& f : open) {
      if (f.font != nullptr) TTF_CloseFont(f.font);
    }
  }
};

// Font::Prepare's work on a thread of its own; every use of the state waits for it first.
std::future<void>& Preparing() {
  static std::future<void> preparing;
  return preparing;
}
thread_local bool t_preparing = false;

State& S() {
  static State state;
  if (!t_preparing && Preparing().valid()) {
    Preparing().get();
    for (const std::string& e : state.deferredErrors) Log::Error(e);
    state.deferredErrors.clear();
  }
  return state;
}

template <typename... Parts>
void Report(const Parts&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  if (t_preparing) {
    S().deferredErrors.push_back(text.str());  // the log is the main thread's
  } else {
    Log::Error(text.str());
  }
}

constexpr int kPreparedPixelSize = 32;

// The family of the wide-coverage font that prefers each language's glyph forms, and the
// fontconfig language tag that picks a fallback family when it is not installed.
void FamilyFor(const std::string& language, const char** family, const char** lang) {
  if (language == "zh-Hant" || language == "zht") {
    *family = "Noto Sans CJK TC", *lang = "zh-tw";
  } else if (language == "ja" || language == "jp") {
    *family = "Noto Sans CJK JP", *lang = "ja";
  } else if (language == "ko" || language == "kr") {
    *family = "Noto Sans CJK KR", *lang = "ko";
  } else {
    *family = "Noto Sans CJK SC", *lang = "zh-cn";
  }
}

bool Locate(const std::string& language, bool bold, Face& face) {
  if (!FcInit()) return false;
  const char* family = nullptr;
  const char* lang = nullptr;
  FamilyFor(language, &family, &lang);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcLangSet* langs = FcLangSetCreate();
  FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(lang));
  FcPatternAddLangSet(pattern, FC_LANG, langs);
  FcLangSetDestroy(langs);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* file = nullptr;
  int index = 0;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    face = {reinterpret_cast<const char*>(file), index};
    // Every language of the game must draw: check one character of each script it writes.
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch) {
      for (FcChar32 c : {0x41u, 0x4E2Du, 0x570Bu, 0x3042u, 0x30A2u, 0xD55Cu}) {
        if (!FcCharSetHasChar(chars, c)) {
          Report("font ", face.file, " has no glyph for U+", std::hex, c,
                 "; install a font covering Chinese, Japanese and Korean (fonts-noto-cjk)");
          break;
        }
      }
    }
  }
  FcPatternDestroy(match);
  return ok;
}

bool EnsureLocated() {
  State& s = S();
  if (s.located) return true;
  if (s.failed) return false;
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Report("text: SDL_ttf does not start: ", TTF_GetError());
    s.failed = true;
    return false;
  }
  const Face before[2] = {s.faces[0], s.faces[1]};
  if (!Locate(s.language, false, s.faces[0])) {
    Report("text: fontconfig finds no font; texts are not drawn");
    s.failed = true;
    return false;
  }
  if (!Locate(s.language, true, s.faces[1])) s.faces[1] = s.faces[0];
  // Another language may pick other faces; the open fonts are kept when it does not.
  for (int w = 0; w < 2; ++w) {
    const bool same = s.faces[w].file == before[w].file && s.faces[w].index == before[w].index;
    if (!same && s.open[w].font != nullptr) {
      TTF_CloseFont(s.open[w].font);
      s.open[w] = {};
    }
  }
  s.located = true;
  return true;
}

TTF_Font* FontAt(int pixelSize, Font::Weight weight) {
  if (!EnsureLocated()) return nullptr;
  State& s = S();
  pixelSize = std::clamp(pixelSize, 1, 2048);
  const int w = weight == Font::Weight::Bold ? 1 : 0;
  OpenFont& open = s.open[w];
  if (open.font == nullptr) {
    const Face& face = s.faces[w];
    open.font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (open.font == nullptr) {
      Report("text: cannot open ", face.file, ": ", TTF_GetError());
      return nullptr;
    }
    TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
    open.pixelSize = pixelSize;
  } else if (open.pixelSize != pixelSize) {
    if (TTF_SetFontSize(open.font, pixelSize) != 0) {
      Report("text: cannot size ", s.faces[w].file, " to ", pixelSize, " pixels: ", TTF_GetError());
      return nullptr;
    }
    open.pixelSize = pixelSize;
  }
  return open.font;
}

void CloseAll() {
  for (OpenFont& f : S().open) {
    if (f.font != nullptr) TTF_CloseFont(f.font);
    f = {};
  }
}

}  // namespace

bool Font::Available() {
  return EnsureLocated();
}

void Font::Prepare() {
  State& s = S();
  if (Preparing().valid() || s.located || s.failed) return;
  Preparing() = HelperThread::Start([] {
    t_preparing = true;
    if (EnsureLocated()) {
      FontAt(kPreparedPixelSize, Weight::Regular);
      FontAt(kPreparedPixelSize, Weight::Bold);
    }
  });
}

void Font::SetLanguage(const std::string& language) {
  State& s = S();
  if (s.language == language) return;
  s.language = language;
  PictureChanges::Mark();  // the regional glyph forms of every text may change
  s.located = false;       // found again at the next use; the open fonts stay if the faces do
}

std::string Font::FilePath() {
  if (!EnsureLocated()) return {};
  return S().faces[0].file + "#" + std::to_string(S().faces[0].index);
}

float Font::Advance(char32_t c, int pixelSize, Weight weight) {
  TTF_Font* font = FontAt(pixelSize, weight);
  if (font == nullptr) return 0;
  int advance = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0)
    return 0;
  return static_cast<float>(advance);
}

float Font::LineHeight(int pixelSize, Weight weight) {
  TTF_Font* font = FontAt(pixelSize, weight);
  return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

bool Font::HasGlyph(char32_t c) {
  TTF_Font* font = FontAt(32, Weight::Regular);
  return font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

namespace {

// The line without control characters: a line break's carriage return has no glyph.
std::string Printable(std::string_view utf8) {
  std::string line;
  line.reserve(utf8.size());
  for (char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x20) line += c;
  }
  return line;
}

}  // namespace

float Font::LineWidth(std::string_view utf8, int pixelSize, Weight weight) {
  TTF_Font* font = FontAt(pixelSize, weight);
  const std::string line = Printable(utf8);
  int width = 0, height = 0;
  if (font == nullptr || line.empty() || TTF_SizeUTF8(font, line.c_str(), &width, &height) != 0) return 0;
  return static_cast<float>(width);
}

void Font::DrawLine(std::string_view utf8, int pixelSize, Weight weight, Texture2D& into, int x, int y) {
  TTF_Font* font = FontAt(pixelSize, weight);
  if (font == nullptr) return;
  const std::string line = Printable(utf8);
  if (line.empty()) return;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return;
  SDL_LockSurface(rgba);
  uint8_t* dst = into.mutablePixels();
  for (int row = 0; row < rgba->h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= into.height()) continue;
    const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
    for (int col = 0; col < rgba->w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= into.width()) continue;
      const uint8_t a = src[col * 4 + 3];
      if (a == 0) continue;
      uint8_t* d = dst + (static_cast<size_t>(ty) * into.width() + tx) * 4;
      // White over white-or-transparent: colour stays white, coverage adds up.
      d[0] = d[1] = d[2] = 255;
      d[3] = static_cast<uint8_t>(a + d[3] * (255 - a) / 255);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  into.MarkChanged();
}

void Font::Shutdown() {
  CloseAll();
  S().located = false;
}

}  // namespace engine
