// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Save and Export as a trusted editor saves: what they refuse, whose file they leave, and what
// they leave behind. Several cases need a user without root's rights: the test drops to one in a
// child process when it runs as root.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "files/levelfiles.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"

namespace fs = std::filesystem;

namespace {
constexpr uid_t kNobody = 65534;

// Saves the database to path; the error box's text, or empty when it was saved.
std::string SaveTo(const fs::path& path) {
  TScopedFakePlatform platform;
  platform.AnswerFiles(TFileDialog::savelvc, {path.string()});
  SaveDatabase();
  return platform.Errors.empty() ? std::string() : platform.Errors.front();
}

// Runs check as a user without root's rights: in a child that drops to nobody when this runs as
// root, else right here. check answers an empty text or what went wrong.
std::string AsNormalUser(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string result = setgid(kNobody) == 0 && setuid(kNobody) == 0 ? check() : "cannot drop";
    if (result.empty()) result = "ok";
    const ssize_t written = write(ends[1], result.data(), result.size());
    _exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
  }
  close(ends[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, static_cast<std::size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return result == "ok" ? std::string() : result.empty() ? "child failed" : result;
}

// A folder that nobody may write into too.
void OpenToAll(const fs::path& folder) { fs::permissions(folder, fs::perms::all); }
}  // namespace

TEST(TrustedSave, RefusesWhatIsNoRegularFileOrNotWritable) {
  TempDir dir;
  OpenToAll(dir.Path);
  SetDatabase({MakeLevel({"#@$.#"})});
  ASSERT_EQ(mkfifo((dir.Path / "pipe.lvc").c_str(), 0666), 0);
  fs::create_directory(dir.Path / "folder.lvc");
  for (const char* name : {"pipe.lvc", "folder.lvc"}) {
    const std::string error = SaveTo(dir.Path / name);
    EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
  }
  EXPECT_TRUE(fs::is_fifo(dir.Path / "pipe.lvc"));
  EXPECT_TRUE(fs::is_directory(dir.Path / "folder.lvc"));

  // A write-protected file of the user's own, and a writable file in a folder that refuses new
  // files: both stay as they were, with the error box.
  const std::string failure = AsNormalUser([&] {
    WriteBytes(dir.Path / "protected.lvc", "old");
    fs::permissions(dir.Path / "protected.lvc",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (SaveTo(dir.Path / "protected.lvc").empty()) return std::string("protected file replaced");
    if (ReadBytes(dir.Path / "protected.lvc") != "old") return std::string("protected changed");
    fs::create_directory(dir.Path / "closed");
    WriteBytes(dir.Path / "closed" / "open.lvc", "old");
    fs::permissions(dir.Path / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    const bool saved = SaveTo(dir.Path / "closed" / "open.lvc").empty();
    const std::string now = ReadBytes(dir.Path / "closed" / "open.lvc");
    fs::permissions(dir.Path / "closed", fs::perms::owner_all);
    if (saved) return std::string("saved into a closed folder");
    if (now != "old") return std::string("file in the closed folder changed");
    return std::string();
  });
  EXPECT_EQ(failure, "");
}

TEST(TrustedSave, KeepsModeAndOwnerAndGivesNewFilesTheUsualMode) {
  TempDir dir;
  OpenToAll(dir.Path);
  SetDatabase({MakeLevel({"#@$.#"})});
  const fs::path kept = dir.Path / "kept.lvc";
  WriteBytes(kept, "old");
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(kept.c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(SaveTo(kept), "");
  struct stat status {};
  ASSERT_EQ(stat(kept.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // Root saving over another user's file leaves it that user's.
  if (geteuid() == 0) {
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
  }
  EXPECT_EQ(ReadBytes(kept), DatabaseText());

  const mode_t mask = umask(027);
  const std::string saved = SaveTo(dir.Path / "new.lvc");
  umask(mask);
  ASSERT_EQ(saved, "");
  ASSERT_EQ(stat((dir.Path / "new.lvc").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(TrustedSave, EveryNameTheFileSystemAllowsCanBeSaved) {
  TempDir dir;
  SetDatabase({MakeLevel({"#@$.#"})});
  for (const std::size_t length : {239u, 250u, 255u}) {
    const fs::path path = dir.Path / (std::string(length - 4, 'n') + ".lvc");
    EXPECT_EQ(SaveTo(path), "") << length;
    EXPECT_EQ(ReadBytes(path), DatabaseText()) << length;
  }
}

TEST(TrustedSave, RemovesWhatKilledSavesLeftAndNothingElse) {
  TempDir dir;
  SetDatabase({MakeLevel({"#@$.#"})});
  // Left by a killed save an hour ago; one still being written by a running save (it holds the
  // lock); one that a running save has only just made and not yet locked; and files of the
  // user's that only look alike.
  WriteBytes(dir.Path / ".cratefold-0123abcd", "left over");
  const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir.Path / ".cratefold-0123abcd").c_str(), anHourAgo, 0), 0);
  WriteBytes(dir.Path / ".cratefold-fedcba98", "just made");
  WriteBytes(dir.Path / ".cratefold-89abcdef", "being written");
  const int busy = open((dir.Path / ".cratefold-89abcdef").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(flock(busy, LOCK_EX), 0);
  for (const char* name : {".cratefold-notmine", ".cratefold-0123abcd0", "cratefold-0123abcd"})
    WriteBytes(dir.Path / name, "mine");
  ASSERT_EQ(SaveTo(dir.Path / "saved.lvc"), "");
  close(busy);
  EXPECT_FALSE(fs::exists(dir.Path / ".cratefold-0123abcd"));
  EXPECT_TRUE(fs::exists(dir.Path / ".cratefold-89abcdef"));
  EXPECT_EQ(ReadBytes(dir.Path / ".cratefold-fedcba98"), "just made");
  for (const char* name : {".cratefold-notmine", ".cratefold-0123abcd0", "cratefold-0123abcd"})
    EXPECT_EQ(ReadBytes(dir.Path / name), "mine") << name;
}

// Saving through links: a dangling one creates the file it names and stays a link; in a sticky
// folder that everyone may write into, root follows only a link of its own or of the folder's
// owner, so a link planted there by another user cannot make a save replace a file elsewhere.
TEST(TrustedSave, FollowsLinksAsTheKernelWouldAndKeepsThem) {
  TempDir dir;
  OpenToAll(dir.Path);
  SetDatabase({MakeLevel({"#@$.#"})});
  fs::create_directory(dir.Path / "levels");
  fs::create_symlink("levels/new.lvc", dir.Path / "dangling.lvc");
  ASSERT_EQ(SaveTo(dir.Path / "dangling.lvc"), "");
  EXPECT_TRUE(fs::is_symlink(dir.Path / "dangling.lvc"));
  EXPECT_EQ(ReadBytes(dir.Path / "levels" / "new.lvc"), DatabaseText());
  // A chain of links, the last one relative to its own folder.
  fs::create_symlink(dir.Path / "dangling.lvc", dir.Path / "levels" / "chain.lvc");
  WriteBytes(dir.Path / "levels" / "new.lvc", "old");
  ASSERT_EQ(SaveTo(dir.Path / "levels" / "chain.lvc"), "");
  EXPECT_EQ(ReadBytes(dir.Path / "levels" / "new.lvc"), DatabaseText());
  EXPECT_TRUE(fs::is_symlink(dir.Path / "levels" / "chain.lvc"));

  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  const fs::path shared = dir.Path / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const fs::path victim = dir.Path / "victim.lvc";
  WriteBytes(victim, "root's own");
  // Planted by nobody in the shared folder, and pointing at root's file.
  ASSERT_EQ(AsNormalUser([&] {
              return symlink(victim.c_str(), (shared / "planted.lvc").c_str()) == 0
                         ? std::string()
                         : std::string("cannot plant");
            }),
            "");
  const std::string error = SaveTo(shared / "planted.lvc");
  EXPECT_NE(error.find("planted.lvc"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(victim), "root's own");
  EXPECT_TRUE(fs::is_symlink(shared / "planted.lvc"));
  // Root's own link there is followed.
  fs::create_symlink(victim, shared / "mine.lvc");
  EXPECT_EQ(SaveTo(shared / "mine.lvc"), "");
  EXPECT_EQ(ReadBytes(victim), DatabaseText());
}

namespace {
// A POSIX access list as the kernel stores it: a version word, then (tag, permissions, id).
std::string AccessList(std::initializer_list<std::tuple<uint16_t, uint16_t, uint32_t>> entries) {
  std::string bytes(4, '\0');
  bytes[0] = 2;
  for (const auto& [tag, permissions, id] : entries) {
    char entry[8];
    std::memcpy(entry, &tag, 2);
    std::memcpy(entry + 2, &permissions, 2);
    std::memcpy(entry + 4, &id, 4);
    bytes.append(entry, sizeof entry);
  }
  return bytes;
}

std::string Attribute(const fs::path& path, const char* name) {
  char value[512];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
}
}  // namespace

// A 0640 file that also lets nobody read and write it keeps exactly that after a save: the group
// gains nothing, nobody keeps access, and the user's own attributes stay.
TEST(TrustedSave, KeepsTheAccessListAndExtendedAttributes) {
  TempDir dir;
  SetDatabase({MakeLevel({"#@$.#"})});
  const fs::path file = dir.Path / "shared.lvc";
  WriteBytes(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  constexpr uint32_t kAll = 0xFFFFFFFF;
  const std::string acl = AccessList(
      {{0x01, 6, kAll}, {0x02, 6, kNobody}, {0x04, 4, kAll}, {0x10, 6, kAll}, {0x20, 0, kAll}});
  if (setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
  const bool userAttributes = setxattr(file.c_str(), "user.origin", "kept", 4, 0) == 0;
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);

  ASSERT_EQ(SaveTo(file), "");
  EXPECT_EQ(ReadBytes(file), DatabaseText());
  EXPECT_EQ(Attribute(file, "system.posix_acl_access"), acl);
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  if (userAttributes) {
    EXPECT_EQ(Attribute(file, "user.origin"), "kept");
  }
  // Nobody, named in the list, can still write the saved file.
  OpenToAll(dir.Path);
  EXPECT_EQ(AsNormalUser([&] {
              return access(file.c_str(), W_OK) == 0 ? std::string() : std::string("locked out");
            }),
            "");
}
