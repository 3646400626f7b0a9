#include "outputs/PlotPng.h"

#include <png.h>

#include "Diagnostics.h"
#include "input/Ranges.h"
#include "io/ReplaceFile.h"
#include "numeric/Failure.h"
#include "plot/Plot.h"

namespace velmora::cli {

TSurface PlotOfRun(const TRunRecord& record) {
  constexpr std::uint32_t kBackground = 0xFFFFFF;  // the window's background, white
  TSurface surface(kBackground);
  PaintClearedSquare(surface);
  PaintFrame(surface);
  const TAgreement* agreement = record.Agreement();
  if (!agreement) return surface;
  const TAgreement& a = *agreement;
  const TValueRanges ranges{a.expr_range.min, a.expr_range.max, a.calc_range.min, a.calc_range.max};
  try {
    PaintPoints(surface, record.Expr(), record.Calc(), ranges);
  } catch (const EFailure&) {
    // The markers before the pair that cannot be scaled stay, as in the
    // window.
  }
  return surface;
}

std::vector<std::uint8_t> PlotPixels(const TSurface& surface) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(kPlotSize) * kPlotSize * 3);
  for (int y = kPlotTop; y < kPlotTop + kPlotSize; ++y) {
    for (int x = kPlotLeft; x < kPlotLeft + kPlotSize; ++x) {
      const std::uint32_t rgb = surface.Pixel(x, y);
      bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
      bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
      bytes.push_back(static_cast<std::uint8_t>(rgb));
    }
  }
  return bytes;
}

std::optional<std::string> PlotPngBytes(const TSurface& surface, std::string& bytes) {
  const std::vector<std::uint8_t> pixels = PlotPixels(surface);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kPlotSize;
  image.height = kPlotSize;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr) != 0) {
    bytes.assign(size, '\0');
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr) != 0) {
      bytes.resize(size);
      return std::nullopt;
    }
  }
  const std::string message = image.message;
  png_image_free(&image);
  return message;
}

std::optional<std::string> WritePlotPng(const TSurface& surface, const std::string& file_name) {
  std::string bytes;
  if (std::optional<std::string> problem = PlotPngBytes(surface, bytes)) return ErrorBoxText(*problem);
  if (const int error_code = ReplaceFile(file_name, bytes); error_code != 0) return SystemErrorText(error_code);
  return std::nullopt;
}

}  // namespace velmora::cli
