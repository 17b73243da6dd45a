#pragma once

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <string>

struct GifFileType;

namespace rotalux {

// Writes an animated GIF of preview discs frame by frame, so that thousands
// of frames never have to be held at once. The palette has the disc's two
// colours, gray and red; the animation loops forever. The target is replaced
// only by Finish: a failure on the way leaves whatever file stood there.
class AnimatedGifWriter {
 public:
  AnimatedGifWriter() = default;
  AnimatedGifWriter(const AnimatedGifWriter&) = delete;
  AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;
  ~AnimatedGifWriter();

  // Each returns false and leaves the reason in Error() when writing fails.
  bool Open(const QString& path, int width, int height);
  // `frame` has the size given to Open; a pixel that is not red is written gray.
  bool AddFrame(const QImage& frame, int delayCentiseconds);
  bool Finish();

  const std::string& Error() const { return error_; }

 private:
  bool Fail(const std::string& step, int giflibError);
  static int Write(GifFileType* gif, const unsigned char* bytes, int length);

  QSaveFile file_;
  GifFileType* gif_ = nullptr;
  std::string error_;
};

}  // namespace rotalux
