#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/render/PixelArea.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Texture2D;

// The SDL renderer behind RenderContext. A frame is recorded first (every graphic's triangles,
// batched by texture) and only then handed to SDL, so that a frame identical to the last one on
// screen costs no drawing at all: the window keeps showing it. Nothing is recorded either while
// nothing that can alter the picture has changed (PictureChanges): the frame held is still right.
// With the software renderer, whose target keeps its pixels from one frame to the next, a frame
// that differs from the one on screen in a few batches (a clock's digit, a cell, the board moved
// under a still header) is drawn only inside the area those batches cover, old and new: outside
// it every pixel was drawn by the same batches in the same order, so it already is what a full
// drawing would make.
// Textures of content files are loaded once with SDL_image and kept; in-memory textures are
// uploaded again when they change and dropped when unused for a while.
class Renderer final : public RenderContext {
 public:
  struct Backend;  // SDL objects, hidden from users of the engine

  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // A renderer that draws into memory of `width` × `height` pixels with SDL's software renderer;
  // for tests and tools that need no window.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height, std::string* error = nullptr);
  // Used by Window: wraps an SDL renderer it made.
  static std::unique_ptr<Renderer> Wrap(std::unique_ptr<Backend> backend);

  // The size drawn into, in pixels.
  int width() const;
  int height() const;
  // "software", "opengl", ... as SDL names it.
  std::string name() const;

  // Records a frame of every canvas of the loaded scenes over `clear`, unless nothing changed since
  // the frame it holds. Returns whether that frame differs from the one last submitted.
  bool RecordCanvases(Color clear = {0, 0, 0, 1});
  // Draws the recorded frame into the target: the whole frame, or only the area where it differs
  // from the frame the target already shows (nothing when they are the same).
  void Submit();
  // Shows the target in the window (nothing for an offscreen renderer).
  void Present();
  // The pixels of the last recorded frame (submitted first).
  std::shared_ptr<Texture2D> ReadFrame(std::string* error = nullptr);
  bool SaveScreenshot(const std::filesystem::path& png, std::string* error = nullptr);
  // Forces the next frame to be recorded afresh and submitted even if unchanged (window exposed,
  // resized).
  void Invalidate() {
    recordedChanges_ = 0;
    submittedValid_ = false;
  }

  // How many textures it holds (content files and uploaded ones).
  size_t cachedTextureCount() const;
  // The area the last Submit drew: the whole target, a part of it, or nothing.
  const PixelArea& lastDrawnArea() const { return lastDrawn_; }

  Vector2 TextureSize(const TextureRef& texture) override;
  void DrawTriangles(const TextureRef& texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;

 private:
  explicit Renderer(std::unique_ptr<Backend> backend);

  struct Batch {
    void* texture;      // SDL_Texture*, null for plain colour
    uint64_t revision;  // of an in-memory texture's pixels
    bool opaque;        // copied over what lies below instead of blended with it
    // Whole-pixel unscaled copies of pictures (sprites resampled to their size on screen).
    bool snapped;
    size_t firstVertex;  // the batch's indices count from here: SDL looks at every vertex it is given
    size_t vertexCount;
    size_t firstIndex;
    size_t indexCount;
    float minX, minY, maxX, maxY;  // the batch's vertices span these target pixels
    bool operator==(const Batch&) const = default;
    // Whether a clip rectangle cuts it without changing any pixel it keeps: plain colour and
    // unscaled copies do; a picture scaled when drawn samples otherwise when cut.
    bool clipSafe() const { return snapped || texture == nullptr; }
  };
  struct RecordedVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  // What SDL is given for one frame.
  struct RecordedFrame {
    Color clear;
    int width = 0, height = 0;
    std::vector<RecordedVertex> vertices;
    std::vector<int> indices;
    std::vector<Batch> batches;
    bool SameAs(const RecordedFrame& other) const;
    // Whether its batch `i` draws what batch `j` of `other` draws, wherever their vertices sit.
    bool SameBatch(size_t i, const RecordedFrame& other, size_t j) const;
    PixelArea BatchArea(size_t i) const;
  };
  struct FileTexture;
  struct ResizedKey;
  struct ResizedHash;
  struct Resized;

  // The SDL texture for `texture` (made on first use); with `upload` false only its size is wanted.
  void* TextureFor(const TextureRef& texture, Vector2* size, bool upload = true);
  // The entry of a content file, its pixels loaded on first use. Quads in a row mostly come from
  // one atlas, so the last one asked for is kept at hand.
  FileTexture& FileFor(const std::string& path);
  // Draws an unrotated quad of a file texture from a copy resampled to its size on screen; false
  // when the quad is not one (rotated, mirrored, several colours, a texel rectangle off the grid).
  bool DrawResized(FileTexture& file, const Vertex* vertices, const int* indices);
  // The resampled copy for `key`, made on first use; with `colour`, a copy all of that colour.
  Resized& ResizedFor(const ResizedKey& key, const Color* colour);
  void Emit(void* sdlTexture, uint64_t revision, bool opaque, bool snapped, const Vertex* vertices,
            int vertexCount, const int* indices, int indexCount);
  // Whether the frame's first quad is opaque and covers the whole target: then nothing needs clearing.
  bool CoveredByFirstQuad() const;
  // Drops the textures not drawn for a while; a frame drawn before may have used them.
  void DropUnused();
  void Dropping(void* texture);
  // Where the recorded frame must be drawn for the target to show it: the whole target unless it
  // shows the frame submitted last and keeps its pixels; then the area of the batches that differ
  // (empty when none does), grown over every batch a clip could alter that it touches.
  PixelArea ChangedArea() const;

  std::unique_ptr<Backend> backend_;
  RecordedFrame frame_;      // recorded last
  RecordedFrame submitted_;  // drawn into the target last
  bool submittedValid_ = false;
  bool sameAsSubmitted_ = false;
  uint64_t recordedChanges_ = 0;  // PictureChanges::count() when frame_ was recorded; 0: never
  uint64_t frameNumber_ = 0;
  PixelArea lastDrawn_;
  struct Hider {
    size_t batch;    // an opaque copy of frame_
    PixelArea area;  // exactly the pixels it covers
  };
  std::vector<Hider> hiders_;                  // scratch of Submit
  std::unordered_set<void*> droppedTextures_;  // SDL textures destroyed since the last Submit
  std::string lastFilePath_;
  FileTexture* lastFile_ = nullptr;
};

}  // namespace engine
