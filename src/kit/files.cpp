// The kit's file functions: a handle table over file streams, the line
// reader and the sorted file search.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>

#include "kit/file_stream.h"

namespace kit {
namespace {

// A FileStream that owns an open stdio file and closes it when destroyed. It keeps its own
// position, and its size is taken from stat when the file is opened.
class PlainFile final : public FileStream {
public:
    explicit PlainFile(std::FILE* f, int64_t size) : file_(f), size_(size) {}
    ~PlainFile() override { std::fclose(file_); }
    // A file cut shorter after it was opened ends where a read stops short,
    // so that the end test and the line reader see that end.
    size_t Read(void* buffer, size_t n) override {
        size_t got = std::fread(buffer, 1, n, file_);
        position_ += static_cast<int64_t>(got);
        // A file of 100 bytes that was cut to 60: a read from 0 asking 100 gets 60, size_ drops to
        // 60, and FileEof and FileGets then see the end there.
        if (got < n && position_ < size_) size_ = position_;
        return got;
    }
    int64_t Size() const override { return size_; }
    int64_t Tell() const override { return position_; }
    bool Seek(int64_t position) override {
        // Seeking exactly to size_ is allowed; any position past the known end fails and leaves
        // the position unchanged.
        if (position < 0 || position > size_) return false;
        if (std::fseek(file_, static_cast<long>(position), SEEK_SET) != 0) return false;
        position_ = position;
        return true;
    }

private:
    std::FILE* file_;
    int64_t size_;
    int64_t position_ = 0;
};

// Process-wide state behind one mutex: the installed resolver, the open streams by handle, and
// each search's sorted results with the index of the next one to hand out. Both handle counters
// start at 1 and only grow, so FileOpen's failure value 0 never names a file.
struct FileTable {
    std::mutex mutex;
    std::shared_ptr<FileResolver> resolver;
    // Shared ownership means a stream fetched by Lookup stays alive even if FileClose erases it
    // while a read is running.
    std::map<int, std::shared_ptr<FileStream>> files;
    int nextFile = 1;
    std::map<int, std::pair<std::vector<FindData>, size_t>> finds;
    int nextFind = 1;
};

FileTable& Table() {
    static FileTable table;
    return table;
}

// The lock is held only for the map lookup; the returned reference lets the stream be used after
// the lock is released.
std::shared_ptr<FileStream> Lookup(FileHandle handle) {
    FileTable& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.files.find(handle);
    return it == t.files.end() ? nullptr : it->second;
}

// Copied under the lock, so the resolver stays alive while it is called without holding the mutex.
std::shared_ptr<FileResolver> Resolver() {
    std::lock_guard lock(Table().mutex);
    return Table().resolver;
}

std::unique_ptr<FileStream> OpenStream(const std::string& path) {
    if (auto resolver = Resolver()) {
        bool claimed = false;
        auto stream = resolver->Open(path, claimed);
        // Once the archive claims a path, a null result means missing; the disk is not tried.
        if (claimed) return stream;
    }
    return OpenPlainFile(path);
}

void SplitPattern(const std::string& pattern, std::string& dir, std::string& mask) {
    size_t slash = pattern.find_last_of("/\\");
    if (slash == std::string::npos) {
        dir = ".";
        mask = pattern;
    } else {
        // "/x*" keeps "/" as its directory instead of an empty string; a pattern without a slash
        // searches ".".
        dir = slash == 0 ? "/" : pattern.substr(0, slash);
        mask = pattern.substr(slash + 1);
    }
}

}  // namespace

void InstallFileResolver(std::shared_ptr<FileResolver> resolver) {
    std::lock_guard lock(Table().mutex);
    Table().resolver = std::move(resolver);
}

std::unique_ptr<FileStream> OpenPlainFile(const std::string& path) {
    struct stat st {};
    // Only regular files open; empty paths, missing paths and directories give null.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    return std::make_unique<PlainFile>(f, static_cast<int64_t>(st.st_size));
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // starP and starN remember the latest '*' and the name position it has swallowed up to, for
    // backtracking.
    size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
    auto same = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            // After a mismatch the latest star swallows one more character and matching resumes
            // behind it. With "a*c" against "abd": the star first takes nothing, "c" fails on "b",
            // so the star retries from "d", which also fails, and the name runs out.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars have already been skipped, so "abc*" matches "abc".
    return p == pattern.size();
}

int64_t FileSize(const std::string& path) {
    if (auto resolver = Resolver()) {
        bool claimed = false;
        const int64_t size = resolver->Size(path, claimed);
        // A claimed path answers -1 when missing in the archive, without looking on disk.
        if (claimed) return size;
    }
    auto stream = OpenPlainFile(path);
    return stream ? stream->Size() : -1;
}

FileHandle FileOpen(const std::string& path) {
    std::shared_ptr<FileStream> stream = OpenStream(path);
    // 0 is the failure handle.
    if (!stream) return 0;
    FileTable& t = Table();
    std::lock_guard lock(t.mutex);
    int handle = t.nextFile++;
    t.files.emplace(handle, std::move(stream));
    return handle;
}

size_t FileRead(void* buffer, size_t n, FileHandle handle) {
    auto stream = Lookup(handle);
    if (!stream || !buffer) return 0;
    return stream->Read(buffer, n);
}

int FileGets(char* buffer, int n, FileHandle handle) {
    auto stream = Lookup(handle);
    if (!stream || !buffer || n <= 0) return -1;
    buffer[0] = '\0';
    const int64_t start = stream->Tell();
    // At or past the end the result is -1, with the buffer left empty.
    if (start >= stream->Size()) return -1;
    // Room for characters, keeping one byte for the terminator.
    const size_t limit = static_cast<size_t>(n - 1);
    // Enough to see the line end of a line that just fits.
    std::string chunk(limit + 2, '\0');
    // If the file is shorter than the chunk, the read stops short there.
    chunk.resize(stream->Read(chunk.data(), chunk.size()));
    if (chunk.empty()) return -1;  // the file ended before its size: nothing more will come

    size_t length = 0, consumed = 0;
    size_t eol = chunk.find('\n');
    size_t content = eol == std::string::npos ? chunk.size() : eol;
    // A CRLF ending is left out of the text, but consumed below still steps past both bytes.
    if (eol != std::string::npos && content > 0 && chunk[content - 1] == '\r') --content;
    if (content <= limit) {
        length = content;
        // Without a newline, content <= limit means the read stopped short of limit + 2 bytes, so
        // this is the file's last line.
        consumed = eol == std::string::npos ? chunk.size() : eol + 1;
    } else {
        // Cut the long line, never inside a UTF-8 sequence.
        length = limit;
        // Taking limit 5 where byte 5 continues a sequence that starts at byte 4: lead walks back
        // to 4, and the cut comes before that sequence. If lead walks back to 0, the cut stays at
        // limit.
        size_t lead = length;
        while (lead > 0 && (static_cast<unsigned char>(chunk[lead]) & 0xC0) == 0x80) --lead;
        if (lead > 0 && lead < length) length = lead;
        consumed = length;
    }
    std::copy_n(chunk.begin(), length, buffer);
    buffer[length] = '\0';
    // Moves back to just after the part used, so the read-ahead is returned and a cut line
    // continues on the next call.
    stream->Seek(start + static_cast<int64_t>(consumed));
    return static_cast<int>(length);
}

bool FileEof(FileHandle handle) {
    auto stream = Lookup(handle);
    // An unknown handle counts as being at the end.
    return !stream || stream->Tell() >= stream->Size();
}

int64_t FileTell(FileHandle handle) {
    auto stream = Lookup(handle);
    return stream ? stream->Tell() : -1;
}

int FileSeek(FileHandle handle, int64_t position) {
    auto stream = Lookup(handle);
    return stream && stream->Seek(position) ? 0 : -1;
}

void FileClose(FileHandle handle) {
    std::lock_guard lock(Table().mutex);
    Table().files.erase(handle);
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    auto stream = OpenStream(path);
    out.clear();
    if (!stream) return false;
    out.resize(static_cast<size_t>(stream->Size()));
    // An empty file succeeds without a read; a short read, for example from a truncated file,
    // fails.
    return out.empty() || stream->Read(out.data(), out.size()) == out.size();
}

int FindFirst(const std::string& pattern, FindData* out) {
    FileTable& t = Table();
    const std::shared_ptr<FileResolver> resolver = Resolver();
    std::vector<FindData> found;
    // When the resolver claims the directory, its matches are used alone; otherwise the disk
    // directory is listed and filtered by the mask.
    if (!resolver || !resolver->Find(pattern, found)) {
        std::string dir, mask;
        SplitPattern(pattern, dir, mask);
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d)) {
                std::string name = e->d_name;
                if (name == "." || name == ".." || !WildcardMatch(mask, name)) continue;
                struct stat st {};
                std::string full = dir + "/" + name;
                // Entries that cannot be stat'ed, such as ones removed during the listing, are
                // skipped.
                if (::stat(full.c_str(), &st) != 0) continue;
                found.push_back(FindData{name, S_ISDIR(st.st_mode), static_cast<int64_t>(st.st_size)});
            }
            ::closedir(d);
        }
    }
    // Sorted bytewise by name, so the order depends on neither readdir nor the archive.
    std::sort(found.begin(), found.end(), [](const FindData& a, const FindData& b) { return a.name < b.name; });
    if (found.empty()) return -1;
    if (out) *out = found.front();
    std::lock_guard lock(t.mutex);
    int handle = t.nextFind++;
    // The first entry has already been given out through out, so the cursor starts at 1.
    t.finds.emplace(handle, std::make_pair(std::move(found), size_t{1}));
    return handle;
}

int FindNext(int findHandle, FindData* out) {
    std::lock_guard lock(Table().mutex);
    auto it = Table().finds.find(findHandle);
    if (it == Table().finds.end()) return -1;
    auto& [list, next] = it->second;
    // A search that has run out keeps its handle until FindClose.
    if (next >= list.size()) return -1;
    if (out) *out = list[next];
    ++next;
    return 0;
}

void FindClose(int findHandle) {
    std::lock_guard lock(Table().mutex);
    Table().finds.erase(findHandle);
}

}  // namespace kit
