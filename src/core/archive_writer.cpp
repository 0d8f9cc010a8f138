/*
 * Builds keyed data archives in memory and packs folders into them. DxaWriter gathers directories
 * and files into a tree of Node values through Place. BuildPlain flattens that tree into a header,
 * a data area and three tables: names, file entries and directory records. Build scrambles the
 * flattened bytes with the writer's key, so the key can be chosen with UseKeyString or
 * UseDefaultKey at any time before Build. DxaPackFolder walks a folder recursively through
 * PackDirectory, feeding every file to one writer, and stops at the first problem, which it
 * returns as text.
 */
#include "core/archive_writer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

// One element of the tree. The root is a Node with an empty name; directory defaults to true so
// that the root counts as one, and Place sets the flag for every other node it creates. contents
// and compression matter only for files.
struct DxaWriter::Node {
    std::string name;
    bool directory = true;
    std::vector<uint8_t> contents;
    DxaCompression compression = DxaCompression::Auto;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Little-endian writers: the lowest byte is appended first, so PutU32 of 0x12345678 appends 78 56
// 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<uint8_t>& out, uint64_t v) {
    PutU32(out, static_cast<uint32_t>(v));
    PutU32(out, static_cast<uint32_t>(v >> 32));
}

}  // namespace

DxaWriter::DxaWriter(uint16_t version, uint32_t codePage)
    : version_(version), codePage_(codePage), key_(DxaMakeKey(std::nullopt)), root_(std::make_unique<Node>()) {}

DxaWriter::~DxaWriter() = default;

void DxaWriter::UseKeyString(std::optional<std::string> keyString) { key_ = DxaMakeKey(keyString); }

void DxaWriter::UseDefaultKey() { key_ = DxaDefaultKey(); }

// Walks the path one '/'-separated element at a time from the root, matching children by their
// exact bytes and creating any that are missing. Elements before the last are always made
// directories; the last takes the requested kind only when it is new, so a node that is found
// again keeps the kind it was created with. An empty element, as in "a//b", becomes a child with
// an empty name.
DxaWriter::Node& DxaWriter::Place(const std::string& path, bool directory) {
    Node* at = root_.get();
    size_t pos = 0;
    while (true) {
        const size_t slash = path.find('/', pos);
        const std::string element = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
        const bool last = slash == std::string::npos;
        auto it = std::find_if(at->children.begin(), at->children.end(),
                               [&](const std::unique_ptr<Node>& child) { return child->name == element; });
        if (it == at->children.end()) {
            at->children.push_back(std::make_unique<Node>());
            it = std::prev(at->children.end());
            (*it)->name = element;
            (*it)->directory = !last || directory;
        }
        at = it->get();
        if (last) return *at;
        pos = slash + 1;
    }
}

void DxaWriter::AddDirectory(const std::string& path) { Place(path, true); }

// Adding the same path again reuses its node, so the later contents and compression replace the
// earlier ones.
void DxaWriter::AddFile(const std::string& path, std::vector<uint8_t> contents, DxaCompression compression) {
    Node& node = Place(path, false);
    node.contents = std::move(contents);
    node.compression = compression;
}

std::vector<uint8_t> DxaWriter::BuildPlain() const {
    const DxaCharSet charSet = DxaCharSetOf(version_, codePage_);

    // Directories in breadth-first order: each one's entries are consecutive
    // in the file table, the root's record comes first.
    std::vector<const Node*> directories{root_.get()};
    for (size_t i = 0; i < directories.size(); ++i) {
        for (const auto& child : directories[i]->children) {
            if (child->directory) directories.push_back(child.get());
        }
    }
    // recordOf gives each directory's byte offset in the record table, known in advance from its
    // breadth-first index; entryOf gives each node's offset in the file table and is filled in as
    // the parent's entries are written.
    std::map<const Node*, uint32_t> recordOf, entryOf;
    for (size_t i = 0; i < directories.size(); ++i) recordOf[directories[i]] = static_cast<uint32_t>(i * kDxaDirectoryRecordSize);

    std::vector<uint8_t> data, names, files, records;
    for (const Node* dir : directories) {
        // The first field is the directory's own entry in the file table. Breadth-first order
        // means its parent's loop has already filled entryOf for it, so at() finds it; the root
        // has no entry and gets 0.
        PutU32(records, dir == root_.get() ? 0 : entryOf.at(dir));
        PutU32(records, dir == root_.get() ? kDxaNoParent : 0);  // parent patched below
        PutU32(records, static_cast<uint32_t>(dir->children.size()));
        // The last field is the offset in the file table where this directory's entries begin; the
        // count above tells how many follow.
        PutU32(records, static_cast<uint32_t>(files.size()));
        for (const auto& child : dir->children) {
            entryOf[child.get()] = static_cast<uint32_t>(files.size());
            const DxaSearchKey key = DxaNormalizeName(child->name, charSet);
            // Each name is stored as its search key's word count and parity, the key bytes, then
            // the name as given with a closing NUL; nameOffset points at the word count.
            const auto nameOffset = static_cast<uint32_t>(names.size());
            PutU16(names, key.words());
            PutU16(names, key.parity);
            names.insert(names.end(), key.bytes.begin(), key.bytes.end());
            names.insert(names.end(), child->name.begin(), child->name.end());
            names.push_back(0);

            // A directory entry's position is its record offset, and its sizes stay 0; a file's
            // position is its offset from the start of the data area, and size is its length
            // before compression.
            uint32_t where = 0, size = 0, compressed = kDxaNotCompressed;
            if (child->directory) {
                where = recordOf.at(child.get());
            } else {
                where = static_cast<uint32_t>(data.size());
                size = static_cast<uint32_t>(child->contents.size());
                std::vector<uint8_t> block;
                // Version 2 and up may compress unless Never is asked. Auto keeps the encoded
                // block only when it is smaller: a 100-byte file encoding to 60 bytes stores 60
                // and sets compressed to 60, while one encoding to 120 is stored as its 100 plain
                // bytes with compressed left at kDxaNotCompressed. Always keeps any non-empty
                // block, even a larger one; an empty block falls back to the plain bytes.
                if (version_ >= 2 && child->compression != DxaCompression::Never) block = DxaEncode(child->contents);
                const bool compress = !block.empty() && (child->compression == DxaCompression::Always ||
                                                         block.size() < child->contents.size());
                const auto& stored = compress ? block : child->contents;
                if (compress) compressed = static_cast<uint32_t>(block.size());
                data.insert(data.end(), stored.begin(), stored.end());
            }
            PutU32(files, nameOffset);
            PutU32(files, child->directory ? kDxaDirectoryAttribute : kDxaFileAttribute);
            PutU64(files, 0);  // creation, access and last write times: not kept
            PutU64(files, 0);
            PutU64(files, 0);
            PutU32(files, where);
            PutU32(files, size);
            // The compressed size field exists only from version 2, so entries in older versions
            // are four bytes shorter.
            if (version_ >= 2) PutU32(files, compressed);
        }
    }
    // Parents: each child directory's record points back at its parent's.
    for (const Node* dir : directories) {
        for (const auto& child : dir->children) {
            if (!child->directory) continue;
            // A Node has no link to its parent, so the parent's offset is written in this second
            // pass. The +4 skips the record's first field, and the offset goes in little-endian,
            // as PutU32 writes it.
            const uint32_t at = recordOf.at(child.get()) + 4;
            for (int i = 0; i < 4; ++i) records[at + i] = static_cast<uint8_t>(recordOf.at(dir) >> (8 * i));
        }
    }

    // Layout: header, data, names, files, records. The data starts right after the header and the
    // name table right after the data, while the file and directory table offsets are measured
    // from the start of the name table. headerSize must match the fields written here, because it
    // is also written as the data offset.
    const size_t headerSize = DxaHeaderSize(version_);
    std::vector<uint8_t> out;
    PutU16(out, kDxaMagic);
    PutU16(out, version_);
    PutU32(out, static_cast<uint32_t>(names.size() + files.size() + records.size()));
    PutU32(out, static_cast<uint32_t>(headerSize));
    PutU32(out, static_cast<uint32_t>(headerSize + data.size()));
    PutU32(out, static_cast<uint32_t>(names.size()));
    PutU32(out, static_cast<uint32_t>(names.size() + files.size()));
    if (version_ >= 4) PutU32(out, codePage_);
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), names.begin(), names.end());
    out.insert(out.end(), files.begin(), files.end());
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

std::vector<uint8_t> DxaWriter::Build() const {
    std::vector<uint8_t> out = BuildPlain();
    // The whole archive is scrambled from offset 0, header included, with whatever key is current
    // at this call.
    DxaScramble(out, 0, key_);
    return out;
}

namespace {

// A name's search key as a map key. (A map keyed by the byte vector itself
// draws a false -Wstringop-overread from GCC 12 in Release builds.)
std::string AsText(const std::vector<uint8_t>& key) { return std::string(key.begin(), key.end()); }

// ancestors: the real paths of the folders being packed around this one. A
// folder link that leads back to one of them would nest copies of it without
// end, so it is refused.
std::string PackDirectory(const fs::path& folder, const std::string& prefix, DxaWriter& writer,
                          DxaCompression compression, std::vector<fs::path>& ancestors) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(folder, ec)) entries.push_back(entry);
    // A listing error stops the whole pack; the text names the folder and gives the system's
    // message.
    if (ec) return "cannot list " + folder.string() + ": " + ec.message();
    // The directory iterator gives no fixed order, so sorting by file name makes the entry order,
    // and with it the archive bytes, the same on every run.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
    // The game looks names up by their search keys, which ignore case: of two
    // names that differ only in case, one would hide the other.
    std::map<std::string, fs::path> packedAs;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80 || c == '\\'; })) {
            return "cannot pack " + entry.path().string() + ": archive names must be ASCII without backslashes";
        }
        // The key is made with DxaCharSet::None because names here are ASCII; emplace fails for a
        // second name with the same key and returns the first one's path for the message.
        const auto [same, fresh] = packedAs.emplace(AsText(DxaNormalizeName(name, DxaCharSet::None).bytes), entry.path());
        if (!fresh) {
            return "cannot pack both " + same->second.string() + " and " + entry.path().string() +
                   ": archive names ignore case, so one would hide the other";
        }
        const std::string inner = prefix + name;
        // is_directory follows links, so a link to a folder is packed as a folder of its own.
        // canonical resolves the link, and that real path is compared with each folder on the
        // current path, including the root that DxaPackFolder seeds.
        if (entry.is_directory(ec)) {
            const fs::path real = fs::canonical(entry.path(), ec);
            if (ec) return "cannot pack " + entry.path().string() + ": " + ec.message();
            if (std::find(ancestors.begin(), ancestors.end(), real) != ancestors.end()) {
                return "cannot pack " + entry.path().string() + ": it links back to " + real.string() +
                       ", which holds it (a loop)";
            }
            writer.AddDirectory(inner);
            // ancestors holds only the chain from the root down to the folder being packed: it is
            // pushed before the descent and popped after. Two sibling links to the same folder are
            // therefore both packed.
            ancestors.push_back(real);
            const std::string problem = PackDirectory(entry.path(), inner + "/", writer, compression, ancestors);
            ancestors.pop_back();
            if (!problem.empty()) return problem;
        } else if (entry.is_regular_file(ec)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A read failure other than reaching the end stops the pack.
            if (!in.good() && !in.eof()) return "cannot read " + entry.path().string();
            // Sizes at or above kDxaNotCompressed are refused, so every stored size stays below
            // that marker and fits its 32-bit field.
            if (contents.size() >= kDxaNotCompressed) return entry.path().string() + " is too large for an archive";
            writer.AddFile(inner, std::move(contents), compression);
        }
    }
    // Anything that is neither a folder nor a regular file, such as a broken link, was passed over
    // without a message; an empty text means every entry was packed.
    return {};
}

}  // namespace

std::string DxaPackFolder(const std::string& folder, const DxaPackOptions& options, std::vector<uint8_t>& archive) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return folder + " is not a folder";
    // The writer uses the default code page. The version comes from the options, and an unset
    // keyString gives the same key a new writer starts with.
    DxaWriter writer(options.version);
    writer.UseKeyString(options.keyString);
    // The root's real path seeds ancestors, so a link back to the folder being packed is refused
    // as well.
    std::vector<fs::path> ancestors{fs::canonical(folder, ec)};
    if (ec) return "cannot pack " + folder + ": " + ec.message();
    const std::string problem = PackDirectory(folder, "", writer, options.compression, ancestors);
    if (!problem.empty()) return problem;
    archive = writer.Build();
    // The total is checked too, because the header stores its offsets in 32 bits and the limit on
    // each file does not bound their sum.
    if (archive.size() >= kDxaNotCompressed) return folder + " is too large for one archive";
    return {};
}
