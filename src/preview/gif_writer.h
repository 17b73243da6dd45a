#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "files/atomic_file.h"

struct GifFileType;

namespace rotalux {

// Writes an animated GIF of preview discs frame by frame, so that thousands
// of frames never have to be held at once, or into memory. The palette has
// the disc's two colours, gray and red; the animation loops forever. A file's
// target is replaced only by Finish: a failure on the way leaves whatever file
// stood there, and nothing beside it.
class AnimatedGifWriter {
 public:
  // `path` is bytes, as the system names the file.
  explicit AnimatedGifWriter(std::string path)
      : file_(std::make_unique<AtomicFile>(std::move(path))) {}
  // The GIF goes to `bytes`, which it replaces.
  explicit AnimatedGifWriter(std::string* bytes) : bytes_(bytes) {}
  AnimatedGifWriter(const AnimatedGifWriter&) = delete;
  AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;
  ~AnimatedGifWriter();

  // Each returns false and leaves the reason in Error() when writing fails:
  // "PATH: cannot be written: REASON".
  bool Open(int width, int height);
  // `frame` has the size given to Open; a pixel that is not red is written gray.
  bool AddFrame(const QImage& frame, int delayCentiseconds);
  bool Finish();

  const std::string& Error() const { return file_ ? file_->Error() : error_; }

 private:
  bool Fail(int giflibError);
  static int Write(GifFileType* gif, const unsigned char* bytes, int length);

  // One of the two is set: the file, or the bytes in memory.
  std::unique_ptr<AtomicFile> file_;
  std::string* bytes_ = nullptr;
  std::string error_;
  GifFileType* gif_ = nullptr;
};

}  // namespace rotalux
