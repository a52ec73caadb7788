// The Outbox's system calls and nothing else: COUNT new files in FOLDER, each holding the bytes of
// SAMPLE and appearing whole (an unnamed file given its name, or a temporary renamed where the file
// system has no unnamed files), then one flush of the file system. This is the floor under
// `solvane send` into the Outbox, timed the same way: the whole process, start to exit.
//   bare_outbox_write SAMPLE FOLDER COUNT
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "bare_outbox_write: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::exit(1);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t nWritten = ::write(fd, bytes.data(), bytes.size());
    if (nWritten < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(nWritten));
  }
}

void WriteRenamed(const std::string& folder, const std::string& name, std::string_view bytes) {
  const std::string temporary = folder + "/." + name + ".tmp";
  const std::string path = folder + "/" + name;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", temporary);
  WriteAll(fd, bytes, temporary);
  if (::close(fd) != 0) Fail("cannot write", temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot rename", path);
}

void WriteNew(const std::string& folder, const std::string& name, std::string_view bytes) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Fail("cannot create in", folder);
    WriteRenamed(folder, name, bytes);
    return;
  }
  const std::string path = folder + "/" + name;
  WriteAll(fd, bytes, path);
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) Fail("cannot link", path);
  if (::close(fd) != 0) Fail("cannot write", path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bare_outbox_write SAMPLE FOLDER COUNT\n");
    return 2;
  }
  std::ifstream sample(argv[1], std::ios::binary);
  if (!sample) Fail("cannot open", argv[1]);
  const std::string bytes{std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>()};
  const std::string folder = argv[2];
  const long nCount = std::strtol(argv[3], nullptr, 10);

  // Names as long as solvane's ("20261222-190742-12345-000001.eml"), so the folder entries cost the same.
  char name[64];
  for (long n = 1; n <= nCount; ++n) {
    std::snprintf(name, sizeof name, "00000000-000000-%05d-%06ld.eml", static_cast<int>(::getpid() % 100000), n);
    WriteNew(folder, name, bytes);
  }

  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::syncfs(dir) != 0) Fail("cannot flush", folder);
  ::close(dir);
  return 0;
}
