#pragma once
// The one place that words velmora-stats's messages on standard error
// ("velmora-stats: FILE: message") and keeps the exit status they lead to.

#include <cstdio>
#include <string>

namespace velmora::cli {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// The system's words for an errno ("No such file or directory", "No space
// left on device"), as the companion reports a file it could not read or
// write.
std::string SystemErrorText(int error_code);

class TDiagnostics {
 public:
  // `texts` is flushed before each message, so that on a shared terminal the
  // texts before a problem come first (nullptr: nothing to flush).
  TDiagnostics(std::FILE* texts, std::FILE* errors) : texts_(texts), errors_(errors) {}

  // A problem with `subject` (a file as the user named it): the run or the
  // output failed, and the exit status becomes 1.
  void Fail(const std::string& subject, const std::string& message);
  // A note on `subject` that is no failure (rows skipped, values rounded).
  void Note(const std::string& subject, const std::string& message);
  // A failure that concerns no file ("cannot write standard output").
  void FailWithoutSubject(const std::string& message);
  // A usage error: the message, the usage text and where help is; status 2.
  void UsageError(const std::string& message, const std::string& usage);
  // A request refused as a whole before it runs, where the usage text would
  // not help (an output naming an input): the message; status 2.
  void RefuseRequest(const std::string& message);

  bool Failed() const { return status_ != kExitCompleted; }
  int ExitStatus() const { return status_; }

 private:
  void Write(const std::string& body);

  std::FILE* texts_;
  std::FILE* errors_;
  int status_ = kExitCompleted;
};

}  // namespace velmora::cli
