#pragma once
// File access of the client: search paths, the writable folder, reading and atomic writing,
// and the confinement of paths built from data.
//
// Names are relative, written as the package lays them out ("res/channel.plist"). A name is
// looked up in each search path in order; by default the "patch/" folder under the writable
// path comes first, so a downloaded patch file shadows the packaged one, then the folder of
// generated pictures where one is set, and the package root (the folder that holds "res/")
// last. Every name passes through confinePath() first:
// an absolute name, a ".." step or a NUL byte is refused with a logged error and reads as absent.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace engine {

// Joins root and a relative path built from data. Refuses (with a logged error) an empty path,
// an absolute path, any ".." step and NUL bytes; "." steps and repeated slashes are harmless.
[[nodiscard]] Result<std::string> confinePath(std::string_view root, std::string_view relative);

class FileUtils {
public:
    static FileUtils& instance();

    // The folder the client may write to; created on first write. Setting it also resets the
    // search paths to their default order.
    void setWritablePath(std::string path);
    const std::string& writablePath() const { return writablePath_; }

    // The folder that holds the packaged "res/".
    void setPackageRoot(std::string path);
    const std::string& packageRoot() const { return packageRoot_; }

    // The folder of downloaded content patches under the writable path: writable + "patch/".
    static constexpr std::string_view kPatchFolder = "patch/";
    std::string patchPath() const { return writablePath_ + std::string(kPatchFolder); }

    // A folder of pictures drawn for the package at build time (tools/art), searched after the
    // patch folder; empty: none.
    void setArtFolder(std::string path);
    const std::string& artFolder() const { return artFolder_; }

    // Folders searched in order; the default is {writable + "patch/", art folder, package root}.
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void setSearchPaths(std::vector<std::string> paths);

    // The full path of the first search path holding the name, or an error.
    [[nodiscard]] Result<std::string> fullPathFor(std::string_view name) const;
    bool exists(std::string_view name) const;
    // Reads the first match; readText drops a leading UTF-8 byte-order mark.
    [[nodiscard]] Result<std::string> readText(std::string_view name) const;
    [[nodiscard]] Result<std::vector<uint8_t>> readBytes(std::string_view name) const;

    // Writes a file under the writable path atomically (temporary file, then rename), creating
    // the folders on the way.
    [[nodiscard]] Result<void> writeFile(std::string_view name, std::string_view bytes) const;
    // The confined full path of a name under the writable path (for stores that open by path).
    [[nodiscard]] Result<std::string> writablePathFor(std::string_view name) const;

private:
    FileUtils();
    void resetSearchPaths();

    std::string writablePath_;
    std::string packageRoot_;
    std::string artFolder_;
    std::vector<std::string> searchPaths_;
};

// Points the content reads (content_files.h: layouts, skeletons, fonts, the manifest) at the
// file utilities, so a patched file under the writable path shadows the packaged one. Start-up
// calls it once the writable path and the package root are set.
void useFileUtilsForContent();

}  // namespace engine
