#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

// sysfs lets no one, not even root, create a file, so a write there fails where permissions
// alone would let root write. It refuses with "Permission denied", or with "Read-only file
// system" where /sys is mounted read-only, as in many containers.

/// The reason this machine gives for not creating the file at Path under /sys.
inline std::string SysfsRefusal(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        ::unlink(path.c_str());
        ADD_FAILURE() << path << " could be created";
        return "";
    }
    const std::string reason = std::strerror(errno);
    EXPECT_TRUE(reason == "Permission denied" || reason == "Read-only file system") << reason;
    return reason;
}
