#pragma once

#include <QImage>
#include <string>

#include "files/atomic_file.h"

struct GifFileType;

namespace rotalux {

// Writes an animated GIF of preview discs frame by frame, so that thousands
// of frames never have to be held at once. The palette has the disc's two
// colours, gray and red; the animation loops forever. The target is replaced
// only by Finish: a failure on the way leaves whatever file stood there, and
// nothing beside it.
class AnimatedGifWriter {
 public:
  // `path` is bytes, as the system names the file.
  explicit AnimatedGifWriter(std::string path) : file_(std::move(path)) {}
  AnimatedGifWriter(const AnimatedGifWriter&) = delete;
  AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;
  ~AnimatedGifWriter();

  // Each returns false and leaves the reason in Error() when writing fails:
  // "PATH: cannot be written: REASON".
  bool Open(int width, int height);
  // `frame` has the size given to Open; a pixel that is not red is written gray.
  bool AddFrame(const QImage& frame, int delayCentiseconds);
  bool Finish();

  const std::string& Error() const { return file_.Error(); }

 private:
  bool Fail(int giflibError);
  static int Write(GifFileType* gif, const unsigned char* bytes, int length);

  AtomicFile file_;
  GifFileType* gif_ = nullptr;
};

}  // namespace rotalux
