#include "files/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string Describe(const char* what, const std::string& path, int errorNumber) {
  std::string text = std::string(what) + " \"" + path + "\".";
  if (errorNumber != 0) text += std::string(" ") + std::strerror(errorNumber) + ".";
  return text;
}

// Saving through a symbolic link replaces the file it points to, not the link.
fs::path ResolveTarget(const std::string& path) {
  std::error_code ec;
  fs::path target(path);
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) return resolved;
  }
  return target;
}

// Temporary files are named ".cratefold-" and eight hexadecimal digits: short, so that every
// name the file system allows can be saved, and recognisable, so that one left by a killed save
// can be removed by the next save into the folder.
constexpr std::string_view kTemporaryPrefix = ".cratefold-";
constexpr std::size_t kTemporaryNameLength = kTemporaryPrefix.size() + 8;

std::string TemporaryName() {
  static std::mt19937 random(static_cast<uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^ (getpid() << 16)));
  char name[32];
  std::snprintf(name, sizeof name, "%s%08x", kTemporaryPrefix.data(),
                static_cast<unsigned>(random()));
  return name;
}

bool IsTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryNameLength ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix)
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kTemporaryPrefix.size()),
                     name.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// A save holds an exclusive lock on its temporary file for as long as it runs, and the system
// drops the lock of a killed one: a temporary file that can be locked is left over, and goes.
void RemoveLeftovers(int folder) {
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (!entries) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(entries)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int file = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) continue;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        flock(file, LOCK_EX | LOCK_NB) == 0)
      unlinkat(folder, entry->d_name, 0);
    close(file);
  }
  closedir(entries);
}

bool WriteAll(int file, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(file, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Closes a descriptor when it goes out of scope.
struct TDescriptor {
  int Value = -1;
  explicit TDescriptor(int value) : Value(value) {}
  ~TDescriptor() {
    if (Value >= 0) close(Value);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
};
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error,
                   int64_t maxBytes) {
  // Non-blocking, so that a named pipe without a writer cannot hold the program; the type is
  // then checked on the open descriptor, which no renaming can swap behind the check.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (file < 0) {
    error = Describe("Cannot open file", path, errno);
    return false;
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = Describe("Cannot read file", path, 0) + " It is not a regular file.";
    close(file);
    return false;
  }
  auto tooLarge = [&] {
    error = Describe("Cannot read file", path, 0) + " It is too large.";
    close(file);
    return false;
  };
  if (status.st_size > maxBytes) return tooLarge();
  std::string data;
  // Files under /proc say they are empty and are not; the size is only where reading starts.
  data.resize(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == data.size()) {
      if (static_cast<int64_t>(got) > maxBytes) return tooLarge();
      data.resize(std::min<std::size_t>(2 * got + 4096, static_cast<std::size_t>(maxBytes) + 1));
    }
    const ssize_t n = read(file, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Describe("Cannot read file", path, errno);
      close(file);
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(file);
  if (static_cast<int64_t>(got) > maxBytes) return tooLarge();
  data.resize(got);
  contents = std::move(data);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view data, std::string& error) {
  const fs::path target = ResolveTarget(path);
  // The target must be a regular file the user may write, or not exist yet.
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (!replacing && errno != ENOENT) {
    error = Describe("Cannot create file", path, errno);
    return false;
  }
  if (replacing && !S_ISREG(old.st_mode)) {
    error = Describe("Cannot write file", path, 0) + " It is not a regular file.";
    return false;
  }
  if (replacing && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = Describe("Cannot write file", path, errno);
    return false;
  }
  const fs::path folderPath = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const TDescriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Value < 0) {
    error = Describe("Cannot create file", path, errno);
    return false;
  }
  RemoveLeftovers(folder.Value);

  // A private file without a name while it is written, where the file system can make one: a
  // killed save then leaves nothing at all. Elsewhere a short private name.
  TDescriptor file(openat(folder.Value, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  const bool unnamed = file.Value >= 0;
  std::string name;
  for (int attempt = 0; !unnamed && file.Value < 0 && attempt < 100; ++attempt) {
    name = TemporaryName();
    file.Value = openat(folder.Value, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file.Value < 0 && errno != EEXIST) break;
  }
  if (file.Value < 0) {
    error = Describe("Cannot create file", path, errno);
    return false;
  }
  auto fail = [&](const char* what, int errorNumber) {
    if (!name.empty()) unlinkat(folder.Value, name.c_str(), 0);
    error = Describe(what, path, errorNumber);
    return false;
  };
  flock(file.Value, LOCK_EX);  // in use: no other save takes it for a leftover
  if (!WriteAll(file.Value, data)) return fail("Cannot write file", errno);

  // The replaced file's owner, group and mode, where the user may give them; a new file the
  // usual mode. The owner first: changing it clears the set-user and set-group bits.
  mode_t mode = 0;
  if (replacing) {
    // Only root may give a file away; anyone may give it a group of their own. Where neither is
    // allowed the file stays the user's, as a new one would be.
    if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
        fchown(file.Value, old.st_uid, old.st_gid) != 0 &&
        fchown(file.Value, static_cast<uid_t>(-1), old.st_gid) != 0) {
    }
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  // Bytes, mode and owner all reach the disk before the file takes the target's name.
  if (fchmod(file.Value, mode) != 0 || fsync(file.Value) != 0)
    return fail("Cannot write file", errno);

  if (unnamed) {
    // A name for the finished file, so that it can be renamed over the target.
    const std::string self = "/proc/self/fd/" + std::to_string(file.Value);
    for (int attempt = 0; attempt < 100; ++attempt) {
      name = TemporaryName();
      if (linkat(AT_FDCWD, self.c_str(), folder.Value, name.c_str(), AT_SYMLINK_FOLLOW) == 0) break;
      const int errorNumber = errno;
      name.clear();
      if (errorNumber != EEXIST) return fail("Cannot create file", errorNumber);
    }
    if (name.empty()) return fail("Cannot create file", EEXIST);
  }
  if (renameat(folder.Value, name.c_str(), AT_FDCWD, target.c_str()) != 0)
    return fail("Cannot create file", errno);
  name.clear();
  // The rename itself must reach the disk, or a crash could bring back the old file or none.
  fsync(folder.Value);
  return true;
}
