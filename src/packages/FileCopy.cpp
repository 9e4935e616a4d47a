/*
 * Copies, flushes and renames files through direct Linux calls, and turns a failed call into a
 * ShowError that names the file. New files are opened so that an existing one is never
 * overwritten, and moveIntoPlace answers false when its target is taken. A caller that wants a
 * lasting result copies or writes under a temporary name, flushes it, moves it into place and then
 * flushes the parent folder. A copy or write that fails midway leaves its partial file behind for
 * the caller to remove.
 */
#include "packages/FileCopy.h"

#include "base/ShowError.h"
#include "base/SystemErrorText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace {

// 8 MiB: the most one copy_file_range call is asked for, and the size of the buffer when copying
// by read and write.
constexpr size_t chunk = size_t(8) << 20;

// Sole owner of a file descriptor, closed on every way out including a throw. Copying is off
// because two owners would close the same number twice. A failed open may be stored too; callers
// test get() for a negative value.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    int close() {
        const int result = ::close(fd_);
        // Linux releases the number even when close fails, and it may soon belong to another file,
        // so the destructor must not close it again.
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// The null offsets make the kernel advance both file positions, so each call goes on where the
// last ended: 20 MiB goes as 8, 8 and 4, then 0 ends it. Calls may also copy less. False means the
// kernel cannot do this copy and nothing was copied yet, so copyByReading can start from the
// beginning.
bool copyByRange(int in, int out, const QString& name) {
    bool first = true;
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
        if (copied == 0) return true;
        if (copied > 0) {
            first = false;
            continue;
        }
        if (errno == EINTR) continue;
        if (first && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) return false;
        throw ShowError(fileFailure(QStringLiteral("复制"), name, errno));
    }
}

void copyByReading(int in, int out, const QString& name) {
    std::vector<char> buffer(chunk);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0) return;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ShowError(fileFailure(QStringLiteral("读取"), name, errno));
        }
        // write may take less than it was given: if 3 of 8 MiB went out, the next call starts at 3
        // MiB.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
            }
            done += put;
        }
    }
}

}  // namespace

QString fileFailure(const QString& action, const QString& name, int error) {
    // One arg call with three values fills the places in a single pass, so a file name that
    // contains "%3" is shown unchanged.
    return QStringLiteral("无法%1「%2」（%3）。").arg(action, name, systemErrorText(error));
}

void copyRegularFile(const std::string& from, const std::string& to, const QString& name) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below.
    Descriptor in(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) throw ShowError(fileFailure(QStringLiteral("读取"), name, errno));
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the file copied even if the
    // path is replaced meanwhile.
    if (::fstat(in.get(), &info) != 0) throw ShowError(fileFailure(QStringLiteral("读取"), name, errno));
    if (!S_ISREG(info.st_mode)) throw ShowError(fileFailure(QStringLiteral("读取"), name, EINVAL));
    const int flags = ::fcntl(in.get(), F_GETFL);
    if (flags >= 0) ::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK);

    // O_EXCL fails when anything is at `to`, even a dangling link.
    Descriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
    if (!copyByRange(in.get(), out.get(), name)) copyByReading(in.get(), out.get(), name);
    ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);  // only a head start; syncFile checks
    // Some file systems report a failed write only at close.
    if (out.close() != 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
}

void syncFile(const std::string& path, const QString& name) {
    // fsync works on the file, not on the descriptor that wrote it, so opening for reading is
    // enough. O_NOFOLLOW refuses a link in the file's place.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0 || ::fsync(file.get()) != 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
}

void makeFolder(const std::string& path, const QString& name) {
    if (::mkdir(path.c_str(), 0755) != 0) throw ShowError(fileFailure(QStringLiteral("创建文件夹"), name, errno));
}

void syncFolder(const std::string& path, const QString& name) {
    Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
}

bool moveIntoPlace(const std::string& from, const std::string& to, const QString& name) {
    // The kernel checks and renames in one step, so nothing that appears at `to` in between is
    // replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) throw ShowError(fileFailure(QStringLiteral("移动到"), name, errno));
    // No RENAME_NOREPLACE here (some FUSE file systems): plain rename would
    // replace an empty folder, so look first.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return false;
    // Only ENOENT shows that the place is free; after any other failure the rename is not tried.
    if (errno != ENOENT) throw ShowError(fileFailure(QStringLiteral("移动到"), name, errno));
    if (::rename(from.c_str(), to.c_str()) != 0) throw ShowError(fileFailure(QStringLiteral("移动到"), name, errno));
    return true;
}

void writeNewFile(const std::string& path, const QByteArray& bytes, const QString& name) {
    Descriptor out(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.get() < 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
    // Empty `bytes` skip the loop and still give a flushed, empty file.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(out.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
        }
        done += put;
    }
    if (::fsync(out.get()) != 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
    if (out.close() != 0) throw ShowError(fileFailure(QStringLiteral("写入"), name, errno));
}
