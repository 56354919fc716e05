// patch-sign: makes a throwaway signing key and signs content patch folders with it, for the
// tests and the patched demo.
//
//   patch-sign keygen KEY_FILE                 writes a new key, prints its public half
//   patch-sign folder KEY_FILE DIR VERSION APP  writes DIR's project.manifest and its signature
//   patch-sign public KEY_FILE                  prints the key's public half

#include <cstdio>
#include <string>
#include <string_view>

#include "patch_sign.h"

namespace {

constexpr const char* kUsage =
    "usage: patch-sign keygen KEY_FILE\n"
    "       patch-sign folder KEY_FILE DIR VERSION APP_VERSION\n"
    "       patch-sign public KEY_FILE\n";

int fail(const std::string& line) {
    std::fprintf(stderr, "patch-sign: %s\n", line.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "keygen" && argc == 3) {
        const patchsign::Key key = patchsign::makeKey();
        if (Result<void> w = patchsign::writeKey(key, argv[2]); !w) return fail(w.error().message);
        std::printf("%s\n", key.publicBase64.c_str());
        return 0;
    }
    if (command == "public" && argc == 3) {
        Result<patchsign::Key> key = patchsign::readKey(argv[2]);
        if (!key) return fail(key.error().message);
        std::printf("%s\n", key->publicBase64.c_str());
        return 0;
    }
    if (command == "folder" && argc == 6) {
        Result<patchsign::Key> key = patchsign::readKey(argv[2]);
        if (!key) return fail(key.error().message);
        if (Result<void> w = patchsign::signFolder(argv[3], *key, argv[4], argv[5]); !w)
            return fail(w.error().message);
        return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
