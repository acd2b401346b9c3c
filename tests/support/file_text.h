#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// The bytes of the file at Path; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Writes Text to the file at Path, replacing what it held.
inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
