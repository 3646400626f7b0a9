#include "Diagnostics.h"

#include <cstring>

#include "TerminalText.h"

namespace velmora::cli {

namespace {
constexpr const char* kProgram = "velmora-stats";
}

std::string SystemErrorText(int error_code) { return std::strerror(error_code); }

void TDiagnostics::Write(const std::string& body) {
  if (texts_ != nullptr) std::fflush(texts_);
  // Every name a message quotes (files, columns, labels, arguments) reaches
  // the terminal escaped; a text quoted safely already stays as it is.
  const std::string safe = TerminalText(body);
  std::fprintf(errors_, "%s: ", kProgram);
  std::fwrite(safe.data(), 1, safe.size(), errors_);
  std::fputc('\n', errors_);
  std::fflush(errors_);
}

void TDiagnostics::Fail(const std::string& subject, const std::string& message) {
  Write(subject + ": " + message);
  if (status_ == kExitCompleted) status_ = kExitFailed;
}

void TDiagnostics::Note(const std::string& subject, const std::string& message) { Write(subject + ": " + message); }

void TDiagnostics::FailWithoutSubject(const std::string& message) {
  Write(message);
  if (status_ == kExitCompleted) status_ = kExitFailed;
}

void TDiagnostics::UsageError(const std::string& message, const std::string& usage) {
  Write(message);
  std::fprintf(errors_, "%sTry '%s --help' for more information.\n", usage.c_str(), kProgram);
  status_ = kExitUsage;
}

void TDiagnostics::RefuseRequest(const std::string& message) {
  Write(message);
  status_ = kExitUsage;
}

}  // namespace velmora::cli
