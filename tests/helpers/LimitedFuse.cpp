// A small FUSE file system over a folder, for the tests of what the library does where a file
// system lacks calls it prefers: like FAT through FUSE, phones and some network shares, it can't
// rename without replacing (RENAME_NOREPLACE gives EINVAL) and makes no hard links (EPERM). With
// "--no-rename" it can't rename at all, as some phone file systems can't.
//
//   LimitedFuse [--no-rename] <backing folder> <mount point> [FUSE options]
//
// It runs in the foreground and ends when its parent does, unmounting itself.

#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

std::string backing;
bool renames = true;

std::string real(const char* path)
{
    return backing + path;
}

int result(int returned)
{
    return returned < 0 ? -errno : 0;
}

void* onInit(fuse_conn_info*, fuse_config* config)
{
    // The backing files' own numbers, and no caching: what the tests see is what is on disk.
    config->use_ino = 1;
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    return nullptr;
}

int onGetattr(const char* path, struct stat* st, fuse_file_info* fi)
{
    return result(fi ? ::fstat(int(fi->fh), st) : ::lstat(real(path).c_str(), st));
}

int onReadlink(const char* path, char* buffer, size_t size)
{
    const ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = 0;
    return 0;
}

int onReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* dir = ::opendir(real(path).c_str());
    if (!dir)
        return -errno;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st = {};
        st.st_ino = entry->d_ino;
        st.st_mode = mode_t(entry->d_type) << 12;
        if (fill(buffer, entry->d_name, &st, 0, fuse_fill_dir_flags(0)) != 0)
            break;
    }
    ::closedir(dir);
    return 0;
}

int onMkdir(const char* path, mode_t mode)
{
    return result(::mkdir(real(path).c_str(), mode));
}

int onUnlink(const char* path)
{
    return result(::unlink(real(path).c_str()));
}

int onRmdir(const char* path)
{
    return result(::rmdir(real(path).c_str()));
}

int onSymlink(const char* target, const char* path)
{
    return result(::symlink(target, real(path).c_str()));
}

int onRename(const char* from, const char* to, unsigned int flags)
{
    if (!renames)
        return -ENOSYS;
    if (flags != 0)
        return -EINVAL;
    return result(::rename(real(from).c_str(), real(to).c_str()));
}

int onLink(const char*, const char*)
{
    return -EPERM;
}

int onChmod(const char* path, mode_t mode, fuse_file_info* fi)
{
    return result(fi ? ::fchmod(int(fi->fh), mode) : ::chmod(real(path).c_str(), mode));
}

int onChown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi)
{
    return result(fi ? ::fchown(int(fi->fh), uid, gid) : ::lchown(real(path).c_str(), uid, gid));
}

int onTruncate(const char* path, off_t size, fuse_file_info* fi)
{
    return result(fi ? ::ftruncate(int(fi->fh), size) : ::truncate(real(path).c_str(), size));
}

int onUtimens(const char* path, const timespec times[2], fuse_file_info* fi)
{
    return result(fi ? ::futimens(int(fi->fh), times)
                     : ::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int onCreate(const char* path, mode_t mode, fuse_file_info* fi)
{
    const int fd = ::open(real(path).c_str(), fi->flags, mode);
    if (fd < 0)
        return -errno;
    fi->fh = std::uint64_t(fd);
    return 0;
}

int onOpen(const char* path, fuse_file_info* fi)
{
    const int fd = ::open(real(path).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = std::uint64_t(fd);
    return 0;
}

int onRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    const ssize_t n = ::pread(int(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int onWrite(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    const ssize_t n = ::pwrite(int(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int onStatfs(const char* path, struct statvfs* st)
{
    return result(::statvfs(real(path).c_str(), st));
}

int onRelease(const char*, fuse_file_info* fi)
{
    ::close(int(fi->fh));
    return 0;
}

int onFsync(const char*, int dataOnly, fuse_file_info* fi)
{
    return result(dataOnly ? ::fdatasync(int(fi->fh)) : ::fsync(int(fi->fh)));
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args{argv[0]};
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--no-rename") == 0) {
        renames = false;
        ++next;
    }
    if (argc - next < 2)
        return 2;
    char resolved[PATH_MAX];
    if (!::realpath(argv[next], resolved))
        return 2;
    backing = resolved;
    args.push_back(argv[next + 1]);
    args.push_back(const_cast<char*>("-f"));
    for (int i = next + 2; i < argc; ++i)
        args.push_back(argv[i]);
    // Gone with the test that started it: FUSE unmounts on the signal.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() == 1)
        return 2;

    fuse_operations operations = {};
    operations.init = onInit;
    operations.getattr = onGetattr;
    operations.readlink = onReadlink;
    operations.readdir = onReaddir;
    operations.mkdir = onMkdir;
    operations.unlink = onUnlink;
    operations.rmdir = onRmdir;
    operations.symlink = onSymlink;
    operations.rename = onRename;
    operations.link = onLink;
    operations.chmod = onChmod;
    operations.chown = onChown;
    operations.truncate = onTruncate;
    operations.utimens = onUtimens;
    operations.create = onCreate;
    operations.open = onOpen;
    operations.read = onRead;
    operations.write = onWrite;
    operations.statfs = onStatfs;
    operations.release = onRelease;
    operations.fsync = onFsync;
    return fuse_main(int(args.size()), args.data(), &operations, nullptr);
}
