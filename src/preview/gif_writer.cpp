#include "preview/gif_writer.h"

#include <gif_lib.h>

#include <vector>

namespace rotalux {

namespace {

enum PaletteIndex : GifPixelType { kGray = 0, kRed = 1 };

// The application extension that makes viewers repeat the animation; 0 repetitions means forever.
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr GifByteType kLoopForever[] = {1, 0, 0};

}  // namespace

AnimatedGifWriter::~AnimatedGifWriter() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

int AnimatedGifWriter::Write(GifFileType* gif, const unsigned char* bytes, int length) {
  auto* writer = static_cast<AnimatedGifWriter*>(gif->UserData);
  const std::string_view block(reinterpret_cast<const char*>(bytes), length);
  if (writer->file_) return writer->file_->Write(block) ? length : 0;
  writer->bytes_->append(block);
  return length;
}

// A failed write already gave the file its reason; giflib only knows that it failed.
bool AnimatedGifWriter::Fail(int giflibError) {
  if (file_) return file_->Abandon(GifErrorString(giflibError));
  if (error_.empty()) error_ = GifErrorString(giflibError);
  return false;
}

bool AnimatedGifWriter::Open(int width, int height) {
  if (file_ && !file_->Open()) return Fail(E_GIF_ERR_OPEN_FAILED);
  if (bytes_) bytes_->clear();
  int error = 0;
  gif_ = EGifOpen(this, &AnimatedGifWriter::Write, &error);
  if (gif_ == nullptr) return Fail(error);
  EGifSetGifVersion(gif_, true);

  GifColorType colours[] = {{128, 128, 128}, {255, 0, 0}};
  ColorMapObject* palette = GifMakeMapObject(2, colours);
  const int screen = EGifPutScreenDesc(gif_, width, height, 8, kGray, palette);
  GifFreeMapObject(palette);
  if (screen == GIF_ERROR) return Fail(gif_->Error);

  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoopApplication - 1, kLoopApplication) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  return true;
}

bool AnimatedGifWriter::AddFrame(const QImage& frame, int delayCentiseconds) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSAL_UNSPECIFIED;
  control.DelayTime = delayCentiseconds;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto extensionLength = static_cast<int>(EGifGCBToExtension(&control, extension));
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, extensionLength, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, 0, 0, frame.width(), frame.height(), false, nullptr) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
  std::vector<GifPixelType> line(pixels.width());
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      line[x] = qRed(row[x]) == 255 && qGreen(row[x]) == 0 ? kRed : kGray;
    }
    if (EGifPutLine(gif_, line.data(), pixels.width()) == GIF_ERROR) {
      return Fail(gif_->Error);
    }
  }
  return true;
}

bool AnimatedGifWriter::Finish() {
  int error = 0;
  const int closed = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (closed == GIF_ERROR) return Fail(error);
  return !file_ || file_->Commit();
}

}  // namespace rotalux
