/*
 * Implements ArchiveLayer, the resolver that maps game paths onto files inside data archives.
 * Resolve makes a path absolute, then tries each directory prefix below the game root as an
 * archive path until one opens, caching that prefix so later paths under it skip the walk. Open
 * archives sit in a fixed table of slots with reference counts: resolving takes a reference, which
 * Find drops at once and Open hands to the returned File, whose destructor drops it. State is only
 * touched under its mutex, and changing a setting clears the cache.
 */
#include "core/archive_layer.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

#include "core/archive_reader.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// An archive file read through the kit's plain files. The sound thread may
// read a file of the same archive while the main thread reads another, so
// each seek and read pair runs under the lock.
class DiskSource final : public DxaSource {
public:
    explicit DiskSource(std::unique_ptr<kit::FileStream> file) : file_(std::move(file)) {}
    uint64_t Size() const override { return static_cast<uint64_t>(file_->Size()); }
    bool ReadAt(uint64_t offset, void* buffer, size_t n) override {
        std::lock_guard lock(mutex_);
        // Written as n > Size - offset so the sum of offset and n cannot overflow.
        if (offset > Size() || n > Size() - offset) return false;
        const auto at = static_cast<int64_t>(offset);
        // Seeks only when the stream is elsewhere, so sequential reads skip the seek.
        if (file_->Tell() != at && !file_->Seek(at)) return false;
        return file_->Read(buffer, n) == n;
    }

private:
    std::unique_ptr<kit::FileStream> file_;
    std::mutex mutex_;
};

std::string CurrentFolder() {
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    // Falls back to "/" when the current folder cannot be read.
    return ec ? "/" : folder;
}

}  // namespace

// A path starting with a separator ignores base; otherwise base, without trailing separators,
// starts the result, and base "/" starts it empty. E.g. a/./b/../c.txt against /g gives /g/a, then
// /g/a/b, back to /g/a, and finally /g/a/c.txt.
std::string DxaFullPath(const std::string& path, const std::string& base) {
    std::string result;
    if (path.empty() || !IsSeparator(path[0])) {
        result = base == "/" ? "" : base;
        while (!result.empty() && IsSeparator(result.back())) result.pop_back();
    }
    size_t pos = 0;
    // The `<=` visits the element after a trailing separator; it is empty and gets dropped.
    while (pos <= path.size()) {
        size_t end = pos;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::string element = path.substr(pos, end - pos);
        const bool last = end == path.size();
        if (element.empty() || (!last && element == ".")) {
            // dropped
        } else if (!last && element == "..") {
            const size_t slash = result.rfind('/');
            // ".." at the top empties the result, so it cannot climb above the root.
            result.erase(slash == std::string::npos ? 0 : slash);
        } else {
            result += '/';
            result += element;
        }
        pos = end + 1;
    }
    return result.empty() ? "/" : result;
}

struct ArchiveLayer::State {
    struct Slot {
        std::string path;
        int references = 0;
        std::shared_ptr<const DxaArchive> archive;
    };

    std::mutex mutex;
    std::string root;  // without a trailing "/"; empty for the file system's root
    std::string extension;
    std::optional<std::string> keyString;
    // A slot keeps its index while its archive is open; openArchives counts the slots holding one.
    std::array<Slot, kMaxArchives> slots;
    int openArchives = 0;
    // The archive that resolved the last path: paths below the same prefix skip the walk.
    std::string cachedArchive;
    // The length of cachedArchive's folder part, i.e. before its dot and extension.
    size_t cachedPrefix = 0;
    int cachedSlot = -1;
    // Archive paths already logged as failing to open, so each is reported once.
    std::set<std::string> reported;

    class File;

    // Tries the hint first, then every slot, comparing exact path strings.
    int FindSlot(int hint, const std::string& path) {
        if (hint >= 0 && hint < kMaxArchives && slots[hint].archive && slots[hint].path == path) return hint;
        for (int i = 0; i < kMaxArchives; ++i) {
            if (slots[i].archive && slots[i].path == path) return i;
        }
        return -1;
    }

    // Finds or opens the archive and takes a reference to it; -1 when the
    // candidate does not open as an archive.
    int GetArchive(int hint, const std::string& path) {
        int slot = FindSlot(hint, path);
        if (slot < 0) {
            // When the table is full, unreferenced archives are closed to make room; if all are in
            // use, the path counts as no archive.
            if (openArchives == kMaxArchives) ReleaseUnused();
            if (openArchives == kMaxArchives) return -1;
            auto file = kit::OpenPlainFile(path);
            if (!file) return -1;
            std::string error;
            auto archive = DxaArchive::Open(std::make_unique<DiskSource>(std::move(file)), keyString, error);
            if (!archive) {
                if (reported.insert(path).second) kit::Log("archive " + path + " skipped: " + error);
                return -1;
            }
            // openArchives below kMaxArchives means a free slot exists.
            slot = 0;
            while (slots[slot].archive) ++slot;
            slots[slot] = Slot{path, 0, std::move(archive)};
            ++openArchives;
        }
        ++slots[slot].references;
        return slot;
    }

    void Release(int slot) {
        // Reaching zero does not close the archive; only ReleaseUnused does.
        if (slots[slot].references > 0) --slots[slot].references;
    }

    void ReleaseUnused() {
        for (Slot& slot : slots) {
            if (slot.archive && slot.references <= 0) {
                slot = Slot{};
                --openArchives;
            }
        }
    }

    // The archive that holds the path, with a reference taken, and the path inside it.
    bool Resolve(const std::string& path, int& slot, std::string& inner) {
        // Relative paths are resolved against the current folder of the moment.
        const std::string full = DxaFullPath(path, CurrentFolder());
        // A hit needs the cached folder followed by '/': with /g/data (from /g/data.DXA),
        // /g/data/a.png hits and /g/database/x does not.
        if (cachedSlot >= 0 && full.size() > cachedPrefix && full[cachedPrefix] == '/' &&
            full.compare(0, cachedPrefix, cachedArchive, 0, cachedPrefix) == 0) {
            // The archive may have been released since, in which case GetArchive opens it again
            // under the same path.
            slot = GetArchive(cachedSlot, cachedArchive);
            inner = full.substr(cachedPrefix + 1);
            return slot >= 0;
        }
        // The path must lie strictly below root, so root itself and a sibling such as /gx are
        // refused.
        if (full.size() <= root.size() + 1 || full.compare(0, root.size(), root) != 0 || full[root.size()] != '/') {
            return false;
        }
        const std::string& ext = extension.empty() ? std::string("DXA") : extension;
        // The search starts past root's '/', and a candidate needs a '/' after it. For root /g and
        // /g/data/graph/a.png it tries /g/data.DXA, then /g/data/graph.DXA, never a.png itself.
        for (size_t sep = full.find('/', root.size() + 1); sep != std::string::npos; sep = full.find('/', sep + 1)) {
            const std::string candidate = full.substr(0, sep) + "." + ext;
            slot = GetArchive(-1, candidate);
            if (slot >= 0) {
                cachedArchive = candidate;
                cachedPrefix = sep;
                cachedSlot = slot;
                inner = full.substr(sep + 1);
                return true;
            }
        }
        return false;
    }
};

// A file inside an archive, holding a reference to the archive while open.
class ArchiveLayer::State::File final : public kit::FileStream {
public:
    File(std::shared_ptr<State> state, int slot, std::unique_ptr<DxaEntryReader> reader)
        : state_(std::move(state)), slot_(slot), reader_(std::move(reader)) {}
    // Takes the mutex since files may close on any thread; state_ keeps State alive even after the
    // ArchiveLayer is gone.
    ~File() override {
        std::lock_guard lock(state_->mutex);
        state_->Release(slot_);
    }
    size_t Read(void* buffer, size_t n) override { return reader_->Read(buffer, n); }
    int64_t Size() const override { return reader_->Size(); }
    int64_t Tell() const override { return reader_->Tell(); }
    // Negative positions and positions past the entry's size are refused before the reader sees
    // them.
    bool Seek(int64_t position) override {
        if (position < 0 || position > reader_->Size()) return false;
        reader_->Seek(position);
        return true;
    }

private:
    std::shared_ptr<State> state_;
    int slot_;
    std::unique_ptr<DxaEntryReader> reader_;
};

ArchiveLayer::ArchiveLayer(const std::string& gameFolder) : state_(std::make_shared<State>()) {
    // The added "/" makes the folder a non-last element, so a folder given as "." or ".." is
    // resolved rather than kept.
    state_->root = DxaFullPath(gameFolder + "/", CurrentFolder());
    // The filesystem root is stored empty, so Resolve's checks compare no characters and then find
    // '/' at index 0.
    if (state_->root == "/") state_->root.clear();
}

ArchiveLayer::~ArchiveLayer() = default;

void ArchiveLayer::DxaSetExtension(const char* text) {
    std::lock_guard lock(state_->mutex);
    state_->extension = text && *text && std::strlen(text) < 64 ? text : "";
    // Clearing the cache makes the next path walk the candidates with the new extension.
    state_->cachedSlot = -1;
}

void ArchiveLayer::DxaSetKeyString(const char* text) {
    std::lock_guard lock(state_->mutex);
    if (text && *text) {
        // Keeps as many characters as the key has bytes. Archives already open keep the key they
        // opened with until released.
        state_->keyString = std::string(text).substr(0, 12);
    } else {
        state_->keyString.reset();
    }
    state_->cachedSlot = -1;
}

void ArchiveLayer::DxaReleaseUnusedArchives() {
    std::lock_guard lock(state_->mutex);
    state_->ReleaseUnused();
}

int ArchiveLayer::ArchiveReferences(const std::string& archivePath) const {
    std::lock_guard lock(state_->mutex);
    const int slot = state_->FindSlot(-1, archivePath);
    return slot < 0 ? -1 : state_->slots[slot].references;
}

std::unique_ptr<kit::FileStream> ArchiveLayer::Open(const std::string& path, bool& claimed) {
    std::lock_guard lock(state_->mutex);
    int slot = -1;
    std::string inner;
    // claimed is true once an archive holds the path's prefix, even when the entry then turns out
    // missing and nullptr is returned.
    claimed = state_->Resolve(path, slot, inner);
    if (!claimed) return nullptr;
    const State::Slot& archive = state_->slots[slot];
    const DxaEntry* entry = archive.archive->DxaFindEntry(inner);
    std::string error;
    // A missing entry leaves error empty, so nothing is logged for it.
    auto reader = entry ? DxaEntryReader::Open(archive.archive, *entry, error) : nullptr;
    if (!reader) {
        if (!error.empty()) kit::Log("archive " + archive.path + ": " + error);
        // On failure the reference from Resolve is dropped here; on success it passes to the File.
        state_->Release(slot);
        return nullptr;
    }
    return std::make_unique<State::File>(state_, slot, std::move(reader));
}

int64_t ArchiveLayer::Size(const std::string& path, bool& claimed) {
    // Opening and closing the file releases its reference again at once.
    const std::unique_ptr<kit::FileStream> file = Open(path, claimed);
    return file ? file->Size() : -1;
}

bool ArchiveLayer::Find(const std::string& pattern, std::vector<kit::FindData>& out) {
    std::lock_guard lock(state_->mutex);
    int slot = -1;
    std::string inner;
    if (!state_->Resolve(pattern, slot, inner)) return false;
    const auto found = state_->slots[slot].archive->DxaFindFirst(inner);
    // The reference is held only for the DxaFindFirst call.
    state_->Release(slot);
    if (found) {
        for (const DxaFound& f : *found) out.push_back(kit::FindData{f.name, f.directory, static_cast<int64_t>(f.size)});
    }
    // True even when nothing matched, because the path lies in an archive.
    return true;
}
