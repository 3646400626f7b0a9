// The replace-once-complete output: one table over the kinds of target, the
// failures part way, the signals, and the names that must stay descriptors.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FileContents.h"
#include "TempFolder.h"
#include "io/ReplaceFile.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr const char* kNew = "new content\n";
constexpr const char* kOld = "old content, longer than the new one\n";

using support::Contents;

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct TChildEnd {
  bool exited = false;
  int status = -1;  // the exit status, or the signal that ended the child
};

// Runs `action` in a child process; its return value is the exit status.
// `unprivileged`: the child first becomes nobody:nogroup (root only).
TChildEnd InChild(const std::function<int()>& action, bool unprivileged = false) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (unprivileged && (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(200);
    }
    ::_exit(action());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
  return {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  // Open to everyone: a child that becomes nobody must reach the folder.
  void SetUp() override { fs::permissions(dir_, fs::perms::all); }
  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
  // Every name in the directory, temporaries included.
  std::vector<std::string> Listing(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ + sub)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static void RequireRoot() {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to another user";
  }

  support::TTempFolder folder_{"replace"};
  const std::string dir_ = folder_.Path().string();
};

using Names = std::vector<std::string>;

TEST_F(ReplaceFileTest, ANewFileGetsTheUsualMode) {
  const mode_t old_mask = ::umask(027);
  const int error_code = ReplaceFile(PathOf("new.txt"), kNew);
  ::umask(old_mask);
  ASSERT_EQ(error_code, 0);
  EXPECT_EQ(Contents(PathOf("new.txt")), kNew);
  EXPECT_EQ(fs::status(PathOf("new.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(), Names{"new.txt"});
}

TEST_F(ReplaceFileTest, ARegularFileIsReplacedWithItsMode) {
  Put(PathOf("data.txt"), kOld);
  ::chmod(PathOf("data.txt").c_str(), 0604);
  struct stat before {};
  ::stat(PathOf("data.txt").c_str(), &before);
  ASSERT_EQ(ReplaceFile(PathOf("data.txt"), kNew), 0);
  struct stat after {};
  ::stat(PathOf("data.txt").c_str(), &after);
  EXPECT_EQ(Contents(PathOf("data.txt")), kNew);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_NE(after.st_ino, before.st_ino) << "a complete new file took the name";
  EXPECT_EQ(Listing(), Names{"data.txt"});
}

TEST_F(ReplaceFileTest, AnotherUsersFileKeepsItsOwnerAndGroup) {
  RequireRoot();
  Put(PathOf("own.txt"), kOld);
  ASSERT_EQ(::chown(PathOf("own.txt").c_str(), kNobody, kNogroup), 0);
  ::chmod(PathOf("own.txt").c_str(), 0600);
  ASSERT_EQ(ReplaceFile(PathOf("own.txt"), kNew), 0);
  struct stat info {};
  ::stat(PathOf("own.txt").c_str(), &info);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNogroup);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(Contents(PathOf("own.txt")), kNew);
}

TEST_F(ReplaceFileTest, AFileWhoseOwnerCannotBeKeptIsWrittenInPlace) {
  RequireRoot();
  // Root's file that nobody may write: nobody cannot give a new file to root.
  Put(PathOf("shared.txt"), kOld);
  ::chmod(PathOf("shared.txt").c_str(), 0666);
  struct stat before {};
  ::stat(PathOf("shared.txt").c_str(), &before);
  const TChildEnd end = InChild([&] { return ReplaceFile(PathOf("shared.txt"), kNew); }, true);
  ASSERT_TRUE(end.exited);
  ASSERT_EQ(end.status, 0);
  struct stat after {};
  ::stat(PathOf("shared.txt").c_str(), &after);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Contents(PathOf("shared.txt")), kNew);
  EXPECT_EQ(Listing(), Names{"shared.txt"});
}

TEST_F(ReplaceFileTest, BothHardLinksSeeTheNewContent) {
  Put(PathOf("a.txt"), kOld);
  fs::create_hard_link(PathOf("a.txt"), PathOf("b.txt"));
  ASSERT_EQ(ReplaceFile(PathOf("a.txt"), kNew), 0);
  EXPECT_EQ(Contents(PathOf("a.txt")), kNew);
  EXPECT_EQ(Contents(PathOf("b.txt")), kNew);
  EXPECT_EQ(fs::hard_link_count(PathOf("a.txt")), 2u);
}

TEST_F(ReplaceFileTest, AWritableFileInAReadOnlyDirectoryIsWrittenInPlace) {
  RequireRoot();
  fs::create_directory(PathOf("rodir"));
  Put(PathOf("rodir/w.txt"), kOld);
  ASSERT_EQ(::chown(PathOf("rodir/w.txt").c_str(), kNobody, kNogroup), 0);
  ::chmod(PathOf("rodir").c_str(), 0755);
  const TChildEnd end = InChild([&] { return ReplaceFile(PathOf("rodir/w.txt"), kNew); }, true);
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(Contents(PathOf("rodir/w.txt")), kNew);
  EXPECT_EQ(Listing("/rodir"), Names{"w.txt"});
}

TEST_F(ReplaceFileTest, ProtectedPlacesAreRefused) {
  RequireRoot();
  fs::create_directory(PathOf("locked"));
  ::chmod(PathOf("locked").c_str(), 0755);
  Put(PathOf("readonly.txt"), kOld);
  ::chmod(PathOf("readonly.txt").c_str(), 0444);
  for (const std::string name : {"locked/new.txt", "readonly.txt"}) {
    const TChildEnd end = InChild([&] { return ReplaceFile(PathOf(name), kNew); }, true);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, EACCES) << name;
  }
  EXPECT_EQ(Contents(PathOf("readonly.txt")), kOld);
  EXPECT_EQ(Listing("/locked"), Names{});
}

TEST_F(ReplaceFileTest, ASymbolicLinkStaysAndADanglingOneCreatesItsTarget) {
  Put(PathOf("real.txt"), kOld);
  fs::create_symlink("real.txt", PathOf("link.txt"));
  fs::create_directory(PathOf("sub"));
  fs::create_symlink("sub/../sub/target.txt", PathOf("dangling.txt"));
  fs::create_symlink(PathOf("dangling.txt"), PathOf("chain.txt"));
  ASSERT_EQ(ReplaceFile(PathOf("link.txt"), kNew), 0);
  EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
  EXPECT_EQ(Contents(PathOf("real.txt")), kNew);
  ASSERT_EQ(ReplaceFile(PathOf("chain.txt"), kNew), 0);
  EXPECT_TRUE(fs::is_symlink(PathOf("chain.txt")));
  EXPECT_TRUE(fs::is_symlink(PathOf("dangling.txt")));
  EXPECT_EQ(Contents(PathOf("sub/target.txt")), kNew);
  EXPECT_EQ(Listing("/sub"), Names{"target.txt"});
}

TEST_F(ReplaceFileTest, ExtendedAttributesAreKept) {
  Put(PathOf("tagged.txt"), kOld);
  if (::setxattr(PathOf("tagged.txt").c_str(), "user.velmora", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "this file system keeps no user attributes";
  }
  ASSERT_EQ(ReplaceFile(PathOf("tagged.txt"), kNew), 0);
  char value[16] = {};
  EXPECT_EQ(::getxattr(PathOf("tagged.txt").c_str(), "user.velmora", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
}

TEST_F(ReplaceFileTest, NamesThatCannotBeWritten) {
  fs::create_directory(PathOf("sub"));
  Put(PathOf("plain.txt"), kOld);
  fs::create_symlink("loop2", PathOf("loop1"));
  fs::create_symlink("loop1", PathOf("loop2"));
  const std::pair<std::string, int> cases[] = {
      {"", ENOENT},
      {PathOf("missing/data.txt"), ENOENT},
      {std::string("data\0.txt", 9), ENAMETOOLONG},
      {PathOf("sub"), EISDIR},
      {PathOf("sub/"), EISDIR},
      {PathOf("plain.txt/x"), ENOTDIR},
      {PathOf("loop1"), ELOOP},
      {PathOf(std::string(300, 'n')), ENAMETOOLONG},
  };
  for (const auto& [name, error_code] : cases) EXPECT_EQ(ReplaceFile(name, kNew), error_code) << name;
  EXPECT_EQ(Listing(), (Names{"loop1", "loop2", "plain.txt", "sub"}));
  EXPECT_EQ(Contents(PathOf("plain.txt")), kOld);
}

// The names of this process's own descriptors write to the descriptor as it
// is: an append redirection keeps the log and adds the data after it.
TEST_F(ReplaceFileTest, DescriptorNamesAppendToTheDescriptor) {
  const std::string log = PathOf("log.txt");
  fs::create_symlink("/dev/stdout", PathOf("to-stdout"));
  const std::string names[] = {"/dev/stdout", "/dev/fd/1",   "/proc/self/fd/1",        "/dev/stderr",
                               "/dev/fd/7",   "/dev/./fd/7", "/proc/thread-self/fd/1", PathOf("to-stdout")};
  for (const std::string& name : names) {
    Put(log, "earlier log\n");
    const TChildEnd end = InChild([&] {
      const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::dup2(fd, 7);
      return ReplaceFile(name, kNew);
    });
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0) << name;
    EXPECT_EQ(Contents(log), std::string("earlier log\n") + kNew) << name;
  }
  EXPECT_EQ(ReplaceFile("/dev/fd/99", kNew), EBADF);
}

TEST_F(ReplaceFileTest, TheFileOfStandardOutputIsWrittenInPlace) {
  const std::string log = PathOf("log.txt");
  Put(log, kOld);
  struct stat before {};
  ::stat(log.c_str(), &before);
  const TChildEnd end = InChild([&] {
    ::dup2(::open(log.c_str(), O_WRONLY | O_APPEND), 1);
    return ReplaceFile(log, kNew);
  });
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  struct stat after {};
  ::stat(log.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the descriptor still names the file";
  EXPECT_EQ(Contents(log), kNew);
}

TEST_F(ReplaceFileTest, ADeviceIsWrittenInPlace) {
  EXPECT_EQ(ReplaceFile("/dev/null", kNew), 0);
  EXPECT_EQ(ReplaceFile("/dev/full", kNew), ENOSPC);
}

// A size limit stops the write part way: the old file stays, no temporary.
TEST_F(ReplaceFileTest, AFailedWriteKeepsTheOldFile) {
  Put(PathOf("data.txt"), kOld);
  const std::string big(4096, 'x');
  const TChildEnd end = InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return ReplaceFile(PathOf("data.txt"), big);
  });
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, EFBIG);
  EXPECT_EQ(Contents(PathOf("data.txt")), kOld);
  EXPECT_EQ(Listing(), Names{"data.txt"});
}

// Left to its default, the size-limit signal still removes the temporary
// before it ends the process.
TEST_F(ReplaceFileTest, ASignalRemovesThePendingTemporary) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
    Put(PathOf("data.txt"), kOld);
    const TChildEnd end = InChild([&] {
      TReplacement file;
      if (file.Open(PathOf("data.txt")) != 0 || file.Write(std::string(100000, 'x')) != 0) return 1;
      ::raise(signal_number);
      return 2;
    });
    EXPECT_FALSE(end.exited) << signal_number;
    EXPECT_EQ(end.status, signal_number);
    EXPECT_EQ(Contents(PathOf("data.txt")), kOld);
    EXPECT_EQ(Listing(), Names{"data.txt"}) << signal_number;
  }
}

TEST_F(ReplaceFileTest, AnIgnoredSignalStaysIgnored) {
  Put(PathOf("data.txt"), kOld);
  const TChildEnd end = InChild([&] {
    std::signal(SIGHUP, SIG_IGN);
    TReplacement file;
    if (file.Open(PathOf("data.txt")) != 0 || file.Write(kNew) != 0) return 1;
    ::raise(SIGHUP);
    return file.Commit();
  });
  ASSERT_TRUE(end.exited);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(Contents(PathOf("data.txt")), kNew);
}

TEST_F(ReplaceFileTest, AnAbandonedReplacementLeavesTheOldFile) {
  Put(PathOf("data.txt"), kOld);
  {
    TReplacement file;
    ASSERT_EQ(file.Open(PathOf("data.txt")), 0);
    ASSERT_EQ(file.Write(std::string(200000, 'y')), 0);
    EXPECT_EQ(Listing().size(), 2u) << "the temporary is beside the file";
  }
  EXPECT_EQ(Contents(PathOf("data.txt")), kOld);
  EXPECT_EQ(Listing(), Names{"data.txt"});
}

}  // namespace
}  // namespace velmora
