// The output file: a synced temporary renamed over the name, or a write in
// place where the name must keep meaning what it meant.

#include "io/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <new>
#include <utility>

#include "io/OutputTarget.h"
#include "io/TemporaryCleanup.h"

namespace velmora {

namespace {

constexpr std::size_t kFlushSize = 65536;
constexpr mode_t kNewFileMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;
constexpr mode_t kModeBits = 07777;
constexpr const char* kTemporaryPattern = "/.velmora-XXXXXX";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// The file mode creation mask, read without changing it (changing it even
// for a moment would affect files other threads create).
mode_t ProcessUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("Umask:")) continue;
    const std::size_t digits = line.find_first_not_of(" \t", 6);
    unsigned mask = 0;
    if (digits != std::string::npos &&
        std::from_chars(line.data() + digits, line.data() + line.size(), mask, 8).ec == std::errc()) {
      return static_cast<mode_t>(mask);
    }
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// A new file in a directory with a default access control list takes its
// mode from that list, which only creating it under its own name applies.
bool HasDefaultAcl(const std::string& directory) { return ::getxattr(directory.c_str(), kDefaultAcl, nullptr, 0) > 0; }

// Copies every extended attribute (access control lists among them) that
// `from` holds and this process can read; false if one cannot be kept.
bool CopyExtendedAttributes(const std::string& from, int to) {
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size < 0) return errno == ENOTSUP || errno == ENOSYS;
  if (size == 0) return true;
  std::string names(static_cast<std::size_t>(size), '\0');
  size = ::listxattr(from.c_str(), names.data(), names.size());
  if (size < 0) return false;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    const ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return false;
    std::string value(static_cast<std::size_t>(length), '\0');
    const ssize_t read = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (read < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(read), 0) != 0) return false;
  }
  return true;
}

// Gives the temporary what the file it replaces has; false when something
// cannot be kept (another user's file, an attribute this user cannot set).
bool GiveAttributes(int fd, const TOutputTarget& target) {
  if (!target.exists) return ::fchmod(fd, kNewFileMode & ~ProcessUmask()) == 0;
  const struct stat& old = target.info;
  struct stat fresh {};
  if (::fstat(fd, &fresh) != 0) return false;
  if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After fchown, which clears the set-user-ID and set-group-ID bits.
  if (::fchmod(fd, old.st_mode & kModeBits) != 0) return false;
  return CopyExtendedAttributes(target.name, fd);
}

// A file the user may not write is refused as writing it in place would be.
int CheckWritable(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

// Syncs the directory so that the new name survives a crash. A directory
// this user cannot open for reading cannot be synced and is left as it is.
int SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int error_code = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return error_code;
}

}  // namespace

TReplacement::~TReplacement() { Discard(); }

int TReplacement::Open(const std::string& path) {
  Discard();
  error_ = 0;
  TOutputTarget target;
  if (const int error_code = ResolveOutputTarget(path, target); error_code != 0) return Failed(error_code);
  if (target.kind == TOutputKind::Descriptor) {
    if (::fcntl(target.descriptor, F_GETFL) < 0) return Failed(errno);
    fd_ = target.descriptor;
    owned_fd_ = false;
    sync_file_ = false;
    open_ = true;
    return 0;
  }
  if (target.kind == TOutputKind::Replace) {
    if (target.exists) {
      if (const int error_code = CheckWritable(target.name); error_code != 0) return Failed(error_code);
    }
    const std::string directory = DirectoryOf(target.name);
    if (target.exists || !HasDefaultAcl(directory)) {
      std::string pattern = directory + kTemporaryPattern;
      int slot = -1;
      const int fd = CreateRegisteredTemporary(pattern, slot);
      if (fd >= 0) {
        fd_ = fd;
        owned_fd_ = true;
        slot_ = slot;
        temporary_ = pattern;
        target_ = target.name;
        if (GiveAttributes(fd, target)) {
          sync_file_ = true;
          open_ = true;
          return 0;
        }
        Discard();
      }
    }
    // No temporary can be made there, or it could not keep what the file
    // has: write in place, as a shell redirection would.
  }
  fd_ = ::open(target.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, kNewFileMode);
  if (fd_ < 0) return Failed(errno);
  struct stat info {};
  owned_fd_ = true;
  sync_file_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
  open_ = true;
  return 0;
}

int TReplacement::Write(std::string_view bytes) {
  if (error_ != 0) return error_;
  if (!open_) return Failed(EBADF);
  if (pending_.size() + bytes.size() < kFlushSize) {
    pending_ += bytes;
    return 0;
  }
  if (const int error_code = Flush(); error_code != 0) return error_code;
  if (const int error_code = WriteAll(fd_, bytes); error_code != 0) return Failed(error_code);
  return 0;
}

int TReplacement::Commit() {
  if (error_ != 0) return error_;
  if (!open_) return Failed(EBADF);
  if (const int error_code = Flush(); error_code != 0) return error_code;
  if (sync_file_ && ::fsync(fd_) != 0 && errno != EINVAL) return Failed(errno);
  const int fd = std::exchange(fd_, -1);
  if (owned_fd_ && ::close(fd) != 0 && errno != EINTR) return Failed(errno);
  open_ = false;
  if (temporary_.empty()) return 0;
  const int error_code = RenameRegisteredTemporary(std::exchange(slot_, -1), temporary_, target_);
  temporary_.clear();
  if (error_code != 0) return Failed(error_code);
  if (const int sync_error = SyncDirectory(DirectoryOf(target_)); sync_error != 0) return Failed(sync_error);
  return 0;
}

int TReplacement::Flush() {
  const int error_code = WriteAll(fd_, pending_);
  pending_.clear();
  return error_code == 0 ? 0 : Failed(error_code);
}

int TReplacement::Failed(int error_code) {
  Discard();
  error_ = error_code;
  return error_code;
}

void TReplacement::Discard() {
  if (fd_ >= 0 && owned_fd_) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) RemoveRegisteredTemporary(std::exchange(slot_, -1), std::exchange(temporary_, {}));
  pending_.clear();
  open_ = false;
}

int ReplaceFile(const std::string& path, std::string_view bytes) {
  try {
    TReplacement file;
    if (const int error_code = file.Open(path); error_code != 0) return error_code;
    if (const int error_code = file.Write(bytes); error_code != 0) return error_code;
    return file.Commit();
  } catch (const std::bad_alloc&) {
    // The names and the write queue are the only allocations. The callers
    // write their outputs after the run policy has returned: an exception
    // would end the program with the temporary left in the directory, so
    // running out of memory is an errno here like any other write failure.
    return ENOMEM;
  }
}

}  // namespace velmora
