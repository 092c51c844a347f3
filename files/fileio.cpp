// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string_view>

namespace {
std::string Describe(const char* what, const std::string& path, int errorNumber) {
  std::string text = std::string(what) + " \"" + path + "\".";
  if (errorNumber != 0) text += std::string(" ") + std::strerror(errorNumber) + ".";
  return text;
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
// drops the lock of a killed one: a temporary file that can be locked is left over, and goes. Yet
// a save creates its file a moment before it locks it, so a file written to in the last minute
// stays whatever its lock says: it may be another save's, just made.
constexpr int kLeftoverSeconds = 60;

void RemoveLeftovers(int folder) {
  const time_t now = time(nullptr);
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
    struct stat status {
    }, named{};
    // Still the same file under that name once locked: a name can be taken anew in between.
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        status.st_mtime < now - kLeftoverSeconds && flock(file, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == status.st_dev && named.st_ino == status.st_ino)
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
  // Hands the descriptor over, closing the one held before.
  void Take(TDescriptor& other) {
    if (Value >= 0) close(Value);
    Value = other.Value;
    other.Value = -1;
  }
};

// Where a save to `path` writes: a folder and a name in it. Symbolic links of the last part are
// followed as opening the path would follow them, and the kernel's rule for links in shared
// folders is kept by hand, since renaming never asks it: a link in a sticky folder that everyone
// may write into is followed only when it belongs to the user or to the folder's owner, so that
// nobody can point a planted link at another user's file. A dangling link leads to the file it
// names, which the save then creates; the link stays.
bool FindTarget(const std::string& path, TDescriptor& folder, std::string& name,
                std::string& error) {
  constexpr int kMaxLinks = 40;  // as many as the kernel follows
  std::string current = path;
  TDescriptor base(-1);  // the folder of the last link: its relative target starts there
  for (int links = 0;; ++links) {
    const std::size_t slash = current.find_last_of('/');
    const std::string folderPath = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : current.substr(0, slash);
    name = slash == std::string::npos ? current : current.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
      error = Describe("Cannot write file", path, 0) + " It is not a regular file.";
      return false;
    }
    TDescriptor here(openat(base.Value >= 0 ? base.Value : AT_FDCWD, folderPath.c_str(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (here.Value < 0) {
      error = Describe("Cannot create file", path, errno);
      return false;
    }
    struct stat link {};
    if (fstatat(here.Value, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(link.st_mode)) {
      folder.Take(here);
      return true;
    }
    struct stat shared {};
    if (links == kMaxLinks || fstat(here.Value, &shared) != 0) {
      error = Describe("Cannot write file", path, links == kMaxLinks ? ELOOP : errno);
      return false;
    }
    if ((shared.st_mode & S_ISVTX) && (shared.st_mode & S_IWOTH) && link.st_uid != geteuid() &&
        link.st_uid != shared.st_uid) {
      error = Describe("Cannot write file", path, EACCES);
      return false;
    }
    std::string to(static_cast<std::size_t>(std::max<off_t>(link.st_size, 0)) + 256, '\0');
    for (;;) {
      const ssize_t n = readlinkat(here.Value, name.c_str(), to.data(), to.size());
      if (n < 0) {
        error = Describe("Cannot write file", path, errno);
        return false;
      }
      if (static_cast<std::size_t>(n) < to.size()) {
        to.resize(static_cast<std::size_t>(n));
        break;
      }
      to.resize(2 * to.size());
    }
    current = std::move(to);
    base.Take(here);
  }
}

bool IsAccessList(const char* attribute) {
  return std::strcmp(attribute, "system.posix_acl_access") == 0;
}

// Gives the new file the extended attributes of the one it replaces, its access list among them,
// so that a save neither widens who may use the file nor shuts out anybody it names. The old
// file's attributes are read through a descriptor, or, when the user may write but not read it,
// through its name under the folder. Attributes the user may not set (another user's security
// labels) are left out; an access list that cannot be set fails the save, since the mode alone
// would then give the group what the list's mask held.
bool CopyAttributes(int folder, const std::string& name, int to) {
  TDescriptor from(openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  const std::string byName = "/proc/self/fd/" + std::to_string(folder) + "/" + name;
  auto list = [&](char* buffer, std::size_t size) {
    return from.Value >= 0 ? flistxattr(from.Value, buffer, size)
                           : llistxattr(byName.c_str(), buffer, size);
  };
  auto get = [&](const char* attribute, void* buffer, std::size_t size) {
    return from.Value >= 0 ? fgetxattr(from.Value, attribute, buffer, size)
                           : lgetxattr(byName.c_str(), attribute, buffer, size);
  };
  std::string names;
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size <= 0) return true;  // none, or a file system that keeps none
    names.resize(static_cast<std::size_t>(size));
    const ssize_t got = list(names.data(), names.size());
    if (got >= 0) {
      names.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return true;
  }
  std::string value;
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* attribute = names.c_str() + at;
    ssize_t size = get(attribute, nullptr, 0);
    if (size >= 0) {
      value.resize(static_cast<std::size_t>(size));
      size = get(attribute, value.data(), value.size());
    }
    const bool copied =
        size >= 0 && fsetxattr(to, attribute, value.data(), static_cast<std::size_t>(size), 0) == 0;
    if (!copied && IsAccessList(attribute)) return false;
  }
  return true;
}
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
  TDescriptor folder(-1);
  std::string target;
  if (!FindTarget(path, folder, target, error)) return false;
  // The target must be a regular file the user may write, or not exist yet.
  struct stat old {};
  const bool replacing = fstatat(folder.Value, target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (!replacing && errno != ENOENT) {
    error = Describe("Cannot create file", path, errno);
    return false;
  }
  if (replacing && !S_ISREG(old.st_mode)) {
    error = Describe("Cannot write file", path, 0) + " It is not a regular file.";
    return false;
  }
  if (replacing && faccessat(folder.Value, target.c_str(), W_OK, AT_EACCESS) != 0) {
    error = Describe("Cannot write file", path, errno);
    return false;
  }
  RemoveLeftovers(folder.Value);

  // A private file without a name while it is written, where the file system can make one: a
  // killed save then leaves nothing at all. Elsewhere a short private name, locked at once: in
  // use, no other save takes it for a leftover.
  TDescriptor file(openat(folder.Value, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  const bool unnamed = file.Value >= 0;
  std::string name;
  for (int attempt = 0; !unnamed && file.Value < 0 && attempt < 100; ++attempt) {
    name = TemporaryName();
    file.Value = openat(folder.Value, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file.Value < 0) {
      if (errno != EEXIST) break;
      continue;
    }
    flock(file.Value, LOCK_EX);
    // Taken for a leftover in the moment before the lock (by a save that ignores the age rule):
    // start again under a new name.
    struct stat mine {};
    if (fstat(file.Value, &mine) == 0 && mine.st_nlink == 0) {
      close(file.Value);
      file.Value = -1;
      errno = ENOENT;
    }
  }
  if (file.Value < 0) {
    error = Describe("Cannot create file", path, errno);
    return false;
  }
  if (unnamed) flock(file.Value, LOCK_EX);
  auto fail = [&](const char* what, int errorNumber) {
    if (!name.empty()) unlinkat(folder.Value, name.c_str(), 0);
    error = Describe(what, path, errorNumber);
    return false;
  };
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
  // Bytes, mode, owner and attributes all reach the disk before the file takes the target's name.
  if (fchmod(file.Value, mode) != 0) return fail("Cannot write file", errno);
  if (replacing && !CopyAttributes(folder.Value, target, file.Value))
    return fail("Cannot write file", errno);
  if (fsync(file.Value) != 0) return fail("Cannot write file", errno);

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
  if (renameat(folder.Value, name.c_str(), folder.Value, target.c_str()) != 0)
    return fail("Cannot create file", errno);
  name.clear();
  // The rename itself must reach the disk, or a crash could bring back the old file or none.
  fsync(folder.Value);
  return true;
}
