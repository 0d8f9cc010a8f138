// The game's own source tree, as read by the tests that lay out a copy of
// its data with one thing broken.
#pragma once

#include <string>

// The bytes of a file below the source folder; throws when it cannot be read.
std::string ReadSourceFile(const std::string& relative);

// The source file with its first `from` replaced by `to`; throws when it
// holds no `from`.
std::string ReplacedSourceFile(const std::string& relative, const std::string& from, const std::string& to);

// "path:N:", N the line of the source file on which `text` begins (one past
// the last line when `text` is empty): what Lua names a line of that file
// by, taken from the file so that a test never goes stale when it is edited.
std::string SourceLine(const std::string& relative, const std::string& text);

// Every file below the source folder `relative` linked into `root` under the
// same relative path, so that replacing a link never writes to the source.
void LinkSourceFolder(const std::string& root, const std::string& relative);
