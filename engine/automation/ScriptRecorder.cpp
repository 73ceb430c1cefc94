#include "engine/automation/ScriptRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/automation/Script.h"

namespace engine {
namespace {

// Floats as the shortest text that reads back as the same float, so a replay feeds the very
// positions, turns and durations that were recorded.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";  // one step, one line
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// A wait is at most this long in a script; a longer idle time takes several.
constexpr float kLongestWait = 3600;

bool SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::unique_ptr<ScriptRecorder> ScriptRecorder::Create(const std::filesystem::path& file, uint64_t seed,
                                                       int width, int height, WindowHeight windowHeight,
                                                       std::string& error) {
  // Found out now rather than when the rename at the end fails and the session is in ".part".
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) {
    error = "cannot write " + file.string() + ": " + std::strerror(EISDIR);
    return nullptr;
  }
  std::filesystem::path part = file;
  part += ".part";
  std::FILE* out = std::fopen(part.c_str(), "w");
  if (out == nullptr) {
    error = "cannot write " + part.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  std::fprintf(out, "# bombclear recording: replay with --script\n# seed %llu\n# window %dx%d\n",
               static_cast<unsigned long long>(seed), width, height);
  std::fflush(out);
  return std::unique_ptr<ScriptRecorder>(new ScriptRecorder(file, out, std::move(windowHeight)));
}

ScriptRecorder::ScriptRecorder(std::filesystem::path file, std::FILE* out, WindowHeight windowHeight)
    : file_(std::move(file)), out_(out), windowHeight_(std::move(windowHeight)) {
  part_ = file_;
  part_ += ".part";
}

ScriptRecorder::~ScriptRecorder() {
  if (out_ != nullptr) std::fclose(out_);
}

std::string ScriptRecorder::StepOf(const InputEvent& e, float height) {
  const std::string at = Number(e.position.x) + " " + Number(height - e.position.y);
  const std::string finger = e.pointerId == 0 ? "" : " " + std::to_string(e.pointerId);
  switch (e.type) {
    case InputEvent::Type::PointerDown:
      if (e.pointerId == 0) return std::string("buttondown ") + at + " " + Script::ButtonName(e.button);
      return "press " + at + finger;
    case InputEvent::Type::PointerUp:
      if (e.pointerId == 0) return std::string("buttonup ") + at + " " + Script::ButtonName(e.button);
      return "move " + at + finger + " ; release" + finger;  // a finger lifts where it is
    case InputEvent::Type::PointerMove:
      return "move " + at + finger;
    case InputEvent::Type::Wheel:
      return "wheel " + at + " " + Number(e.wheel);
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp: {
      const char* name = Script::KeyName(e.key);
      if (*name == '\0') return {};  // a key the game does not read
      if (e.type == InputEvent::Type::KeyUp) return std::string("keyup ") + name;
      return std::string(e.repeat ? "keyrepeat " : "keydown ") + name;
    }
    case InputEvent::Type::Text:
      return "text " + Quoted(e.text);
  }
  return {};
}

void ScriptRecorder::WatchWindowSize(std::function<std::pair<int, int>()> size) {
  windowSize_ = std::move(size);
  if (windowSize_) lastSize_ = windowSize_();
}

void ScriptRecorder::Take(const InputEvent& event) {
  frame_.push_back(event);
}

void ScriptRecorder::WriteWait() {
  if (waited_ > 0) std::fprintf(out_, "wait %s\n", Number(waited_).c_str());
  waited_ = lastWaited_ = 0;
  idle_ = false;
}

void ScriptRecorder::EndFrame(float seconds) {
  if (out_ == nullptr) return;
  std::string line;
  if (windowSize_) {
    if (const std::pair<int, int> size = windowSize_(); size != lastSize_) {
      line = "resize " + std::to_string(size.first) + " " + std::to_string(size.second);
      lastSize_ = size;
    }
  }
  const float height = windowHeight_();
  for (const InputEvent& e : frame_) {
    const std::string step = StepOf(e, height);
    if (step.empty()) continue;
    if (!line.empty()) line += " ; ";
    line += step;
  }
  frame_.clear();
  if (line.empty()) {
    // The player counts a wait's time from the frame after the line before it; so does this.
    if (waited_ + seconds > kLongestWait) WriteWait();
    lastWaited_ = waited_;
    waited_ += seconds;
    idle_ = true;
    return;
  }
  WriteWait();
  line += '\n';
  if (std::fputs(line.c_str(), out_) < 0 || std::fflush(out_) != 0) failed_ = true;
}

bool ScriptRecorder::Finish(std::string& error) {
  if (out_ == nullptr) {
    error = "the recording is finished already";
    return false;
  }
  // A script stops after the frame in which its last step ends, so the idle frames at the end
  // take a wait one frame shorter (possibly "wait 0").
  if (idle_) std::fprintf(out_, "wait %s\n", Number(lastWaited_).c_str());
  const bool written = std::fflush(out_) == 0 && !failed_ && ::fsync(::fileno(out_)) == 0;
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  if (!written || !closed) {
    error = "cannot write " + part_.string() + ": " + std::strerror(errno);
    return false;
  }
  std::error_code failure;
  std::filesystem::rename(part_, file_, failure);
  if (failure) {
    error = "cannot rename " + part_.string() + " to " + file_.string() + ": " + failure.message();
    return false;
  }
  SyncDirectory(file_.parent_path());
  return true;
}

}  // namespace engine
