// What differs between the systems, tried where it differs: names that are
// not ASCII, a file replaced twice, a file cut back and appended to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "DataFolder.h"
#include "Environment.h"
#include "FileReplace.h"
#include "RawFile.h"
#include "Utf8Path.h"

namespace fs = std::filesystem;

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  // Each test gets its own folder under the system temp directory, named with a random number so
  // that runs do not share a folder.
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() / ("platform-test-" + std::to_string(std::random_device()()));
    fs::create_directories(folder_);
  }
  // Errors are ignored so that a test that failed midway still tears down without throwing.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next step reads or renames it.
    std::ofstream(file, std::ios::binary) << text;
  }
  fs::path folder_;
};

// Sets a variable from UTF-8 text, through the wide call on Windows so the value is not read in
// the ANSI code page.
void SetVariable(const char* name, const std::string& utf8) {
#ifdef _WIN32
  ::_wputenv_s(platform::WideFromUtf8(name).c_str(), platform::WideFromUtf8(utf8).c_str());
#else
  ::setenv(name, utf8.c_str(), 1);
#endif
}

// On Windows, setting an empty value removes the variable, as unsetenv does elsewhere.
void UnsetVariable(const char* name) {
#ifdef _WIN32
  ::_wputenv_s(platform::WideFromUtf8(name).c_str(), L"");
#else
  ::unsetenv(name);
#endif
}

}  // namespace

TEST_F(PlatformTest, NamesKeepEveryCharacterThroughPathsFilesAndTheEnvironment) {
  // Italian, German and Polish names as a workshop's folders carry them.
  for (const std::string name : {"Niccolò", "Größe", "Łódź żółć"}) {
    SCOPED_TRACE(name);
    // Each name becomes a folder, and a file inside it is written and read back. The folder
    // listing must show the name unchanged, and the path must survive a trip through an
    // environment variable.
    const fs::path sub = folder_ / platform::PathFromUtf8(name);
    fs::create_directories(sub);
    std::FILE* file = platform::OpenCFile(sub / "x.txt", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("ok", file);
    std::fclose(file);
    EXPECT_EQ(Read(sub / "x.txt"), "ok");
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      listed.push_back(platform::Utf8OfPath(entry.path().filename()));
    }
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());

    SetVariable("PLATFORM_TEST_PATH", platform::Utf8OfPath(sub));
    const auto value = platform::EnvironmentText("PLATFORM_TEST_PATH");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(platform::PathFromUtf8(*value), sub);
  }
  // Removed once after the loop, since each pass overwrites the same variable.
  UnsetVariable("PLATFORM_TEST_PATH");
}

TEST_F(PlatformTest, ReplaceGoesOverAnExistingFileEveryTime) {
  const fs::path target = folder_ / "memory.txt";
  for (const std::string text : {"first", "second", "third"}) {
    const fs::path fresh = folder_ / "memory.txt.tmp";
    Write(fresh, text);
    std::error_code error;
    // From the second pass on, the target already exists, so the replace must go over it.
    ASSERT_TRUE(platform::RenameOver(fresh, target, error)) << error.message();
    EXPECT_EQ(Read(target), text);
    EXPECT_FALSE(fs::exists(fresh));
  }
  std::error_code error;
  // A missing source must fail with an error set and leave the target's last text in place.
  EXPECT_FALSE(platform::RenameOver(folder_ / "missing", target, error));
  EXPECT_TRUE(error);
  EXPECT_EQ(Read(target), "third");
}

TEST_F(PlatformTest, RawFileAppendsCutsBackAndRefusesAFolder) {
  const fs::path file = folder_ / "journal.csv";
  std::string why;
  {
    platform::RawFile out;
    ASSERT_TRUE(out.Open(file, platform::RawFile::Mode::Append, &why)) << why;
    // A fresh Append file starts empty; once reopened, its size shows the four bytes that were
    // kept.
    EXPECT_EQ(out.Size(&why), 0);
    ASSERT_TRUE(out.Write("abc\n", 4, &why));
  }
  {
    platform::RawFile out;
    ASSERT_TRUE(out.Open(file, platform::RawFile::Mode::Append, &why)) << why;
    EXPECT_EQ(out.Size(&why), 4);
    char last = 0;
    ASSERT_TRUE(out.ReadAt(3, &last, 1));
    EXPECT_EQ(last, '\n');
    // Offset 4 is the end of a 4-byte file, so nothing is read and ReadAt fails.
    EXPECT_FALSE(out.ReadAt(4, &last, 1));
    ASSERT_TRUE(out.Write("def", 3, &why));  // after the read, still at the end
  }
  EXPECT_EQ(Read(file), "abc\ndef");

  const fs::path log = folder_ / "session.mlg";
  {
    platform::RawFile out;
    ASSERT_TRUE(out.Open(log, platform::RawFile::Mode::Create, &why)) << why;
    ASSERT_TRUE(out.Write("header+block+half", 17, &why));
    // Seventeen bytes cut to 12 keep "header+block", and the next write lands at offset 12.
    ASSERT_TRUE(out.Truncate(12));
    ASSERT_TRUE(out.Write("!", 1, &why));
    out.Sync();
  }
  EXPECT_EQ(Read(log), "header+block!");
  {
    platform::RawFile out;  // Create empties what was there
    ASSERT_TRUE(out.Open(log, platform::RawFile::Mode::Create, &why)) << why;
  }
  EXPECT_EQ(Read(log), "");

  platform::RawFile refused;
  // Appending to a folder must fail with a reason and leave the object closed.
  EXPECT_FALSE(refused.Open(folder_, platform::RawFile::Mode::Append, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(refused.IsOpen());
}

TEST(DataFolder, EndsInTheProgramsOwnFolder) {
  const fs::path folder = platform::UserDataFolder();
  EXPECT_EQ(folder.filename(), "MirelVantor");
  EXPECT_EQ(folder.parent_path().filename(), "OXT srl");
  // The folder is either absolute or a relative path whose first part is ".".
  EXPECT_TRUE(folder.is_absolute() || folder.begin()->string() == ".");
}
