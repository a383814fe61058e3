// Data files read whole, plain files only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {

const char* fileStatusText(FileStatus status) {
  switch (status) {
    case FileStatus::Opened: return "read";
    case FileStatus::Missing: return "no such file";
    case FileStatus::NotPlainFile: return "the file is not a plain file";
    case FileStatus::TooLarge: return "the file is larger than the loader takes";
    case FileStatus::Unreadable: return "the file could not be read";
  }
  return "";
}

DataFile::DataFile(const std::string& path) {
  if (path.empty()) return;
  const std::string resolved = resolvePath(path);
  fd_ = open(resolved.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    status_ = errno == ENOENT || errno == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
    return;
  }
  struct stat info {};
  if (fstat(fd_, &info) != 0) {
    status_ = FileStatus::Unreadable;
  } else if (!S_ISREG(info.st_mode)) {
    status_ = FileStatus::NotPlainFile;
  } else {
    status_ = FileStatus::Opened;
    identity_ = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
    size_ = uint64_t(info.st_size);
    return;
  }
  close(fd_);
  fd_ = -1;
}

DataFile::~DataFile() {
  if (fd_ >= 0) close(fd_);
}

FileStatus DataFile::readAll(size_t maxBytes, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (fd_ < 0) return status_;
  if (size_ > maxBytes) return FileStatus::TooLarge;
  if (lseek(fd_, 0, SEEK_SET) != 0) return FileStatus::Unreadable;
  // No more than the size the file had when it was opened: a file that grows
  // meanwhile, or one of the kernel's that reports no size and never ends
  // (/proc/self/pagemap), costs no more than its stated size.
  bytes.resize(size_t(size_));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bytes = std::vector<uint8_t>();
      return FileStatus::Unreadable;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  bytes.resize(done);
  return FileStatus::Opened;
}

}  // namespace platform
