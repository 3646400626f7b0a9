// The window's and the companion's rules for opening an input.

#include "input/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velmora {

namespace {

constexpr std::size_t kLongestWindowName = 259;

TOpenedInput Refused(int error) { return {nullptr, error}; }

// Passing false keeps descriptor 0 open when the source is destroyed.
TOpenedInput StandardInput() { return {std::make_unique<TFdSource>(STDIN_FILENO, false), 0}; }

TOpenedInput OpenForWindow(const std::string& name) {
  if (name.empty()) return StandardInput();
  if (name.size() > kLongestWindowName) return Refused(ENAMETOOLONG);
  // An embedded NUL would cut c_str() short and open another path, so such a name is refused.
  if (name.find('\0') != std::string::npos) return Refused(EINVAL);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Refused(errno);
  // The source owns the descriptor from here, so each refusal below releases it as the source goes
  // out of scope.
  auto source = std::make_unique<TFdSource>(fd, true);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Refused(errno);
  if (S_ISDIR(info.st_mode)) return Refused(EISDIR);
  // Named pipes, devices and sockets are refused here, the non-blocking open having returned at
  // once.
  if (!S_ISREG(info.st_mode)) return Refused(EINVAL);
  // A regular file reads the same either way, but clear the flag all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return {std::move(source), 0};
}

TOpenedInput OpenForCompanion(const std::string& name) {
  if (name == "-") return StandardInput();
  // Without O_NONBLOCK, opening a named pipe waits until a writer appears.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Refused(errno);
  auto source = std::make_unique<TFdSource>(fd, true);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Refused(errno);
  if (S_ISDIR(info.st_mode)) return Refused(EISDIR);
  return {std::move(source), 0};
}

}  // namespace

TOpenedInput OpenInputFile(const std::string& name, TInputRule rule) {
  return rule == TInputRule::Window ? OpenForWindow(name) : OpenForCompanion(name);
}

}  // namespace velmora
