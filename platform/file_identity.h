#pragma once

#include <string>
#include <unordered_map>

// Which file a path names, so that two paths can be told to name one file however they are
// spelt: a file that exists by its device and inode, one that does not by its resolved path
// (the folders that exist with their links resolved, the rest of the path normalised).

/// The path with every symbolic link at its end followed, as the file's writers follow it;
/// returns 0, or the error that stops it (ELOOP for a loop).
int FollowLinks(std::string path, std::string& target);

/// The path resolved: its links at the end followed, the folders that exist resolved, the rest
/// normalised; absolute.
std::string ResolvedPath(const std::string& path);

// The keys of many paths, equal for paths that name one file, with the resolved folders kept,
// so that the paths of a million runs in a few folders cost a few resolutions.
class TFileKeys {
public:
    /// "#DEVICE:INODE" for a file that exists, else its resolved path.
    std::string Of(const std::string& path);

private:
    std::unordered_map<std::string, std::string> folders_;
};

/// Whether the two paths name one file.
bool SameFile(const std::string& one, const std::string& other);
