#include "cli/files/digest.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"

namespace solvane::cli {

std::string FileDigest(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw CStoreError(SystemErrorText("cannot read", path, errno));
  const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> spChecksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                         &g_checksum_free);
  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    const ssize_t nRead = ::read(fd, buffer.data(), buffer.size());
    if (nRead < 0 && errno == EINTR) continue;
    if (nRead < 0) {
      const int nError = errno;
      ::close(fd);
      throw CStoreError(SystemErrorText("cannot read", path, nError));
    }
    if (nRead == 0) break;
    g_checksum_update(spChecksum.get(), buffer.data(), nRead);
  }
  ::close(fd);
  return g_checksum_get_string(spChecksum.get());
}

std::string TextDigest(std::string_view text) {
  gchar* pszDigest = g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()),
                                                 text.size());
  std::string strDigest(pszDigest);
  g_free(pszDigest);
  return strDigest;
}

}  // namespace solvane::cli
