#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PictureChanges.h"

namespace engine {

// Pixels in memory, RGBA with 8 bits a channel (straight alpha), rows from the top. It is what
// downloaded pictures, generated codes and rasterised text are; the renderer uploads it when it is
// first drawn and again after each change (each change bumps the revision).
class Texture2D {
 public:
  Texture2D(int width, int height);  // transparent black
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  // Decodes PNG or JPEG bytes; null (with `error` set) when they are not a picture.
  static std::shared_ptr<Texture2D> Decode(const void* bytes, size_t size, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> LoadFile(const std::filesystem::path& file, std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  // A number no other texture of the run has, for the renderer's cache.
  uint64_t id() const { return id_; }
  uint64_t revision() const { return revision_; }

  const uint8_t* pixels() const { return pixels_.data(); }
  uint8_t* mutablePixels() { return pixels_.data(); }
  // Call after writing through mutablePixels().
  void MarkChanged() {
    ++revision_;
    PictureChanges::Mark();  // a graphic may show these pixels
  }
  void SetPixel(int x, int y, Color color);
  Color GetPixel(int x, int y) const;  // transparent outside
  // Resizes to a transparent picture.
  void Reset(int width, int height);

  // Writes it as PNG; false with `error` set when it cannot.
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  int width_ = 0;
  int height_ = 0;
  uint64_t id_;
  uint64_t revision_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
