// The input opener's two rules: what each opens, what each refuses and with
// which errno, and that neither hangs on a named pipe it must not wait for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "input/InputFile.h"

namespace velmora {
namespace {

std::string ReadAll(TByteSource& source) {
  std::string bytes;
  char buffer[64];
  for (std::ptrdiff_t count; (count = source.Read(buffer, sizeof buffer)) > 0;) bytes.append(buffer, count);
  return bytes;
}

class InputFile : public ::testing::Test {
 protected:
  // A path of exactly `size` characters to a file holding "1\n1 2\n"; its
  // name in a folder of 150 characters' name where it would be too long.
  std::string FileNamed(std::size_t size) {
    std::filesystem::path path = folder_.Path();
    const std::size_t room = size - path.string().size() - 1;
    if (room > 200) {
      path /= std::string(150, 'd');
      std::filesystem::create_directory(path);
    }
    path /= std::string(size - path.string().size() - 1, 'n');
    std::ofstream(path, std::ios::binary) << "1\n1 2\n";
    EXPECT_EQ(path.string().size(), size);
    return path.string();
  }
  support::TTempFolder folder_{"input"};
};

TEST_F(InputFile, RefusalsCarryTheirErrno) {
  const std::string missing = folder_.PathOf("missing.txt");
  const std::string folder = folder_.Path().string();
  const std::string with_nul = folder_.Write("a.txt", "1\n") + std::string(1, '\0');
  struct TCase {
    std::string name;
    TInputRule rule;
    int error;
  };
  const TCase cases[] = {
      {missing, TInputRule::Window, ENOENT},
      {missing, TInputRule::Companion, ENOENT},
      {folder, TInputRule::Window, EISDIR},
      {folder, TInputRule::Companion, EISDIR},
      {FileNamed(260), TInputRule::Window, ENAMETOOLONG},
      {with_nul, TInputRule::Window, EINVAL},
      {"/dev/null", TInputRule::Window, EINVAL},
      {"", TInputRule::Companion, ENOENT},
  };
  for (const TCase& c : cases) {
    const TOpenedInput opened = OpenInputFile(c.name, c.rule);
    EXPECT_EQ(opened.source, nullptr) << c.name;
    EXPECT_EQ(opened.error, c.error) << c.name;
  }
}

TEST_F(InputFile, OpensWhatItsRuleAllows) {
  const std::string longest = FileNamed(259);
  const std::string longer = FileNamed(300);
  for (const auto& [name, rule] : {std::pair{longest, TInputRule::Window}, std::pair{longest, TInputRule::Companion},
                                   std::pair{longer, TInputRule::Companion}}) {
    TOpenedInput opened = OpenInputFile(name, rule);
    ASSERT_NE(opened.source, nullptr) << name;
    EXPECT_EQ(opened.error, 0);
    EXPECT_EQ(ReadAll(*opened.source), "1\n1 2\n");
    EXPECT_EQ(opened.source->Close(), 0);
  }
  // A device is readable for the companion: /dev/null reads as empty.
  TOpenedInput device = OpenInputFile("/dev/null", TInputRule::Companion);
  ASSERT_NE(device.source, nullptr);
  EXPECT_EQ(ReadAll(*device.source), "");
}

TEST_F(InputFile, StandardInputIsNeverClosed) {
  for (const auto& [name, rule] : {std::pair{"", TInputRule::Window}, std::pair{"-", TInputRule::Companion}}) {
    TOpenedInput opened = OpenInputFile(name, rule);
    ASSERT_NE(opened.source, nullptr);
    EXPECT_EQ(opened.source->Close(), 0);
    opened.source.reset();
    EXPECT_NE(::fcntl(STDIN_FILENO, F_GETFD), -1) << "standard input was closed";
  }
}

TEST_F(InputFile, NamedPipeRefusedByTheWindowWaitedForByTheCompanion) {
  const std::string pipe = folder_.PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // No writer: the window's open must return at once, refusing it.
  const TOpenedInput refused = OpenInputFile(pipe, TInputRule::Window);
  EXPECT_EQ(refused.source, nullptr);
  EXPECT_EQ(refused.error, EINVAL);
  // The companion's open waits for the writer, then reads what it wrote.
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "2\n", 2), 2);
    ::close(fd);
  });
  TOpenedInput opened = OpenInputFile(pipe, TInputRule::Companion);
  ASSERT_NE(opened.source, nullptr);
  EXPECT_EQ(ReadAll(*opened.source), "2\n");
  writer.join();
}

}  // namespace
}  // namespace velmora
