#include "FigureFormat.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "text/Ascii.h"

namespace velmora {

namespace {

constexpr const char* kFixedPdfDate = "1970-01-01T00:00:00Z";

std::string LowerExtension(const std::string& file_name) {
  const std::size_t dot = file_name.find_last_of('.');
  const std::size_t slash = file_name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return AsciiLower(std::string_view(file_name).substr(dot));
}

std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; }

}  // namespace

std::optional<TFigureFormat> FigureFormatOf(const std::string& file_name) {
  const std::string extension = LowerExtension(file_name);
  if (extension == ".svg") return TFigureFormat::Svg;
  if (extension == ".pdf") return TFigureFormat::Pdf;
  if (extension == ".png") return TFigureFormat::Png;
  return std::nullopt;
}

int DefaultFigureSide(TFigureFormat format) { return format == TFigureFormat::Png ? 1200 : 480; }

std::string PdfDate(const char* epoch) {
  if (epoch == nullptr || *epoch == '\0') return kFixedPdfDate;
  const std::string_view text(epoch);
  if (text.find_first_not_of("0123456789") != std::string_view::npos) return kFixedPdfDate;
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Four-digit years only: up to the end of 9999.
  if (error != std::errc() || end != text.data() + text.size() || seconds > 253402300799) return kFixedPdfDate;
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (gmtime_r(&time, &utc) == nullptr) return kFixedPdfDate;
  const int year = utc.tm_year + 1900;
  return TwoDigits(year / 100) + TwoDigits(year % 100) + "-" + TwoDigits(utc.tm_mon + 1) + "-" +
         TwoDigits(utc.tm_mday) + "T" + TwoDigits(utc.tm_hour) + ":" + TwoDigits(utc.tm_min) + ":" +
         TwoDigits(utc.tm_sec) + "Z";
}

}  // namespace velmora
