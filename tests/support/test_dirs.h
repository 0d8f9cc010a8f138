// A fresh temporary folder as the working directory for one test.
#pragma once

#include <string>

class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    const std::string& path() const { return path_; }
    // Writes a file below the folder, creating its directories; a link
    // standing there is replaced by the file.
    void Write(const std::string& relative, const std::string& content) const;

private:
    std::string path_;
    std::string previous_;
};
