#include "files/fileio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

// A name beside the target that nothing else uses; fopen's "x" makes the creation exclusive.
std::FILE* CreateTemporaryBeside(const fs::path& target, fs::path& temporary, int& errorNumber) {
  static unsigned counter = 0;
  const auto ticks =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%llx-%x", ticks, ++counter);
    temporary = target;
    temporary += suffix;
    errno = 0;
    if (std::FILE* file = std::fopen(temporary.c_str(), "wbx")) return file;
    errorNumber = errno;
    if (errorNumber != EEXIST) return nullptr;
  }
  return nullptr;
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
  const fs::path target = ResolveTarget(path);
  fs::path temporary;
  int errorNumber = 0;
  std::FILE* file = CreateTemporaryBeside(target, temporary, errorNumber);
  if (!file) {
    error = Describe("Cannot create file", path, errorNumber);
    return false;
  }
  errno = 0;
  // An empty database is an empty file; fwrite is not to be handed the null of an empty buffer.
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
  ok = std::fflush(file) == 0 && ok;
  errorNumber = errno;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    if (errorNumber == 0) errorNumber = errno;
    std::error_code ignored;
    fs::remove(temporary, ignored);
    error = Describe("Cannot write file", path, errorNumber);
    return false;
  }
  // A replaced file keeps the permissions it had; a new one gets the usual ones.
  std::error_code ec;
  const fs::file_status old = fs::status(target, ec);
  if (!ec && fs::is_regular_file(old)) fs::permissions(temporary, old.permissions(), ec);
  fs::rename(temporary, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    error = Describe("Cannot create file", path, ec.value());
    return false;
  }
  return true;
}
