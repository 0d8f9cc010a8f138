/*
 * Reads, edits and mirrors files below ORVENNA_SOURCE_DIR; every path given is relative to it, and
 * a missing file or text throws std::runtime_error.
 */
#include "support/source_tree.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = ORVENNA_SOURCE_DIR;

}  // namespace

std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(kSource / relative, std::ios::binary);
    if (!in) throw std::runtime_error("no source file " + relative);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReplacedSourceFile(const std::string& relative, const std::string& from, const std::string& to) {
    std::string text = ReadSourceFile(relative);
    const size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(relative + " holds no \"" + from + "\"");
    return text.replace(at, from.size(), to);
}

std::string SourceLine(const std::string& relative, const std::string& text) {
    const std::string source = ReadSourceFile(relative);
    // An empty text stands one past the end, so every newline in the file is counted and the line
    // after the last is named.
    const size_t at = text.empty() ? source.size() : source.find(text);
    if (at == std::string::npos) throw std::runtime_error(relative + " holds no \"" + text + "\"");
    // Newlines before the match plus one: a match on the third line has two before it, giving
    // "path:3:".
    const auto line = std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return relative + ":" + std::to_string(line) + ":";
}

void LinkSourceFolder(const std::string& root, const std::string& relative) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / relative)) {
        // Each entry keeps its path relative to the source folder, so the relative folder itself
        // reappears below root: "data/enemy" lands at root/data/enemy.
        const fs::path target = fs::path(root) / fs::relative(entry.path(), kSource);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_directories(target.parent_path());
            fs::create_symlink(entry.path(), target);
        }
    }
}
