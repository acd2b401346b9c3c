/*
 * Gives each path a text key, so that comparing files becomes comparing strings. A file that stat
 * finds is keyed by its identity; otherwise the links at the path's end are followed and its
 * folder is resolved, once per folder and TFileKeys object. The leading "#" keeps the first kind
 * of key apart from absolute paths, which start with "/".
 */
#include "platform/file_identity.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Links followed from one name to the next before the path counts as a loop, as the kernel's.
constexpr int MaxLinkHops = 40;

// The device is part of the key because an inode number is unique only within its file system.
std::string IdentityKey(const struct stat& status) {
    return "#" + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

/// The resolved form of a path whose file does not exist; a name "." or ".." is resolved with
/// its folder.
std::string ResolvedAbsent(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) {
        resolved = fs::absolute(path, error).lexically_normal();
    }
    return resolved.string();
}

} // namespace

int FollowLinks(std::string path, std::string& target) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat status {};
        // A name that lstat cannot find ends the walk with success, so a dangling link yields the
        // name it points to.
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = path;
            return 0;
        }
        // Some file systems report a link's size as 0, hence the fallback to PATH_MAX.
        std::vector<char> link(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) +
                               1);
        const ssize_t length = readlink(path.c_str(), link.data(), link.size());
        if (length < 0) {
            return errno;
        }
        const fs::path next(std::string(link.data(), static_cast<size_t>(length)));
        // A relative link counts from the folder that holds it: "/a/b/link" to "../c" becomes
        // "/a/b/../c".
        path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    }
    return ELOOP;
}

std::string ResolvedPath(const std::string& path) {
    std::string target;
    return ResolvedAbsent(FollowLinks(path, target) == 0 ? target : path);
}

std::string TFileKeys::Of(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        return IdentityKey(status);
    }
    std::string target;
    if (FollowLinks(path, target) != 0) {
        target = path;
    }
    const fs::path file(target);
    const std::string name = file.filename().string();
    // Such a last part is no file name to append to a resolved folder, so the path is resolved
    // whole.
    if (name.empty() || name == "." || name == "..") {
        return ResolvedAbsent(target);
    }
    const std::string folder = file.parent_path().string();
    auto known = folders_.find(folder);
    if (known == folders_.end()) {
        known = folders_.emplace(folder, ResolvedAbsent(folder.empty() ? "." : folder)).first;
    }
    return (fs::path(known->second) / name).string();
}

bool SameFile(const std::string& one, const std::string& other) {
    TFileKeys keys;
    return keys.Of(one) == keys.Of(other);
}
