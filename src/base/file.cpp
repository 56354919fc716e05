/*
 * File helpers on stdio and POSIX calls that return failures as an Error naming the path instead
 * of throwing. Writing goes to a temporary file that is flushed, closed and then renamed, so the
 * target name keeps its old content until the new bytes are complete. The path check works on the
 * text alone and touches no file.
 */
#include "base/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* relativePathFault(std::string_view path) {
    if (path.empty()) return "empty";
    if (path.find('\0') != std::string_view::npos) return "NUL byte";
    if (path.front() == '/') return "absolute";
    size_t start = 0;
    // With <= the step after the last slash is checked too, even when empty. Whole steps are
    // compared: "a/../b" is refused, while "a..b" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return "\"..\" step";
        start = end + 1;
    }
    return nullptr;
}

Result<std::string> readWholeFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Error{"cannot open " + path + ": " + std::strerror(errno)};
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return Error{"cannot read " + path};
    return out;
}

bool fileExists(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool hasExtension(std::string_view path, std::string_view extension) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Equal length is refused as well: a file named just ".png" has no name before its extension.
    if (name.size() <= extension.size()) return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        // Only the path's letters are lowered, so the extension must be given in lower case.
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != extension[i]) return false;
    }
    return true;
}

Result<void> writeFileAtomic(const std::string& path, std::string_view bytes) {
    // The process id keeps two processes from sharing a temporary file, and the same folder keeps
    // the rename within one file system.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Error{"cannot create " + tmp + ": " + std::strerror(errno)};
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close and unlink may overwrite errno.
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return Error{"cannot write " + tmp + ": " + std::strerror(err)};
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    // Flushed before the rename; otherwise a system crash could leave the target name on
    // incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return Error{"cannot flush " + tmp};
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return Error{"cannot rename " + tmp + ": " + std::strerror(err)};
    }
    return {};
}
