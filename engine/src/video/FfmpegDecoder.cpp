#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/video/FfmpegVideoBackend.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

class FfmpegDecoder : public VideoDecoder {
 public:
  FfmpegDecoder() = default;
  ~FfmpegDecoder() override { Close(); }
  FfmpegDecoder(const FfmpegDecoder&) = delete;
  FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

  Result<VideoInfo> Open(const std::string& path) override;
  Step Next(DecodedFrame& out) override;
  bool Seek(int frame) override;
  std::string LastError() const override { return error_; }

 private:
  void Close();
  Error Fail(const std::string& path, const std::string& why) {
    Close();
    return Error{path, "", why};
  }
  int IndexOf(int64_t timestamp);
  bool Convert(DecodedFrame& out);

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* sws_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  VideoInfo info_;
  double secondsPerTick_ = 0.0;
  int64_t startPts_ = 0;
  int skipBefore_ = 0;  // frames before this one (after a seek to a key frame) are dropped
  int lastIndex_ = -1;
  bool draining_ = false;
  std::string error_;
};

void FfmpegDecoder::Close() {
  if (sws_) sws_freeContext(sws_);
  sws_ = nullptr;
  if (frame_) av_frame_free(&frame_);
  if (packet_) av_packet_free(&packet_);
  if (codec_) avcodec_free_context(&codec_);
  if (format_) avformat_close_input(&format_);
  stream_ = -1;
}

Result<VideoInfo> FfmpegDecoder::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Fail(path, "no such clip");
  if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0)
    return Fail(path, "not a video this game can read");
  if (avformat_find_stream_info(format_, nullptr) < 0)
    return Fail(path, "not a video this game can read");
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return Fail(path, "holds no video this game can decode");
  AVStream* stream = format_->streams[stream_];
  codec_ = avcodec_alloc_context3(decoder);
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!codec_ || !packet_ || !frame_) return Fail(path, "out of memory");
  if (avcodec_parameters_to_context(codec_, stream->codecpar) < 0)
    return Fail(path, "holds no video this game can decode");
  // One thread: the clip's own decoding thread is the budget.
  codec_->thread_count = 1;
  if (avcodec_open2(codec_, decoder, nullptr) < 0)
    return Fail(path, "holds no video this game can decode");
  info_ = {};
  info_.width = codec_->width;
  info_.height = codec_->height;
  if (info_.width <= 0 || info_.height <= 0 || info_.width > 4096 || info_.height > 4096)
    return Fail(path, "has a picture size out of range");
  AVRational rate = av_guess_frame_rate(format_, stream, nullptr);
  info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
  if (info_.frameRate < 1.0 || info_.frameRate > 240.0) info_.frameRate = 30.0;
  secondsPerTick_ = av_q2d(stream->time_base);
  startPts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

  // The frame count from the packets actually there: a cut-off file counts what it holds.
  int packets = 0;
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == stream_) ++packets;
    av_packet_unref(packet_);
  }
  if (packets == 0) return Fail(path, "has no frames");
  info_.frameCount = packets;
  if (!Seek(0)) return Fail(path, "cannot be rewound");
  return info_;
}

int FfmpegDecoder::IndexOf(int64_t timestamp) {
  if (timestamp == AV_NOPTS_VALUE || secondsPerTick_ <= 0.0) return lastIndex_ + 1;
  double seconds = static_cast<double>(timestamp - startPts_) * secondsPerTick_;
  return static_cast<int>(std::llround(seconds * info_.frameRate));
}

bool FfmpegDecoder::Convert(DecodedFrame& out) {
  sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height,
                              static_cast<AVPixelFormat>(frame_->format), info_.width, info_.height,
                              AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws_) return false;
  // swscale's vector converters write whole blocks of pixels, past the end of a row whose
  // width is not a multiple of their block: room for one more row keeps that in the buffer.
  out.rgba.resize(static_cast<size_t>(info_.width) * (info_.height + 1) * 4 + 64);
  uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
  int strides[4] = {info_.width * 4, 0, 0, 0};
  return sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides) > 0;
}

VideoDecoder::Step FfmpegDecoder::Next(DecodedFrame& out) {
  if (!codec_) return Step::FAILED;
  for (;;) {
    int got = avcodec_receive_frame(codec_, frame_);
    if (got == 0) {
      int index = IndexOf(frame_->best_effort_timestamp);
      if (index < skipBefore_ || index < 0) {
        av_frame_unref(frame_);
        continue;
      }
      lastIndex_ = index;
      bool ok = Convert(out);
      av_frame_unref(frame_);
      if (!ok) {
        error_ = "a frame cannot be converted";
        return Step::FAILED;
      }
      out.index = index;
      return Step::FRAME;
    }
    if (got == AVERROR_EOF) return Step::END;
    if (got != AVERROR(EAGAIN)) {
      error_ = "the video cannot be decoded";
      return Step::FAILED;
    }
    if (draining_) return Step::END;
    if (av_read_frame(format_, packet_) < 0) {
      // End of the file (or of what is left of it): let the decoder give what it holds.
      avcodec_send_packet(codec_, nullptr);
      draining_ = true;
      continue;
    }
    if (packet_->stream_index == stream_) {
      // A damaged packet is skipped; the frames around it still play.
      avcodec_send_packet(codec_, packet_);
    }
    av_packet_unref(packet_);
  }
}

bool FfmpegDecoder::Seek(int frame) {
  if (!format_ || !codec_) return false;
  if (frame < 0) frame = 0;
  int64_t target = startPts_;
  if (secondsPerTick_ > 0.0)
    target += static_cast<int64_t>(
        std::floor(static_cast<double>(frame) / info_.frameRate / secondsPerTick_));
  if (av_seek_frame(format_, stream_, target, AVSEEK_FLAG_BACKWARD) < 0 &&
      av_seek_frame(format_, stream_, startPts_, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  avcodec_flush_buffers(codec_);
  draining_ = false;
  skipBefore_ = frame;
  lastIndex_ = frame - 1;
  return true;
}

}  // namespace

std::unique_ptr<VideoDecoder> FfmpegVideoBackend::MakeDecoder() {
  // FFmpeg's own lines would go straight to standard error; the player reports a clip it
  // cannot play once, through Diagnostics, instead.
  static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
  (void)quiet;
  return std::make_unique<FfmpegDecoder>();
}

}  // namespace engine
