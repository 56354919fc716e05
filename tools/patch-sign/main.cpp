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
#include "program_args.h"

namespace {

constexpr std::string_view kUsage =
    "usage: patch-sign keygen KEY_FILE\n"
    "       patch-sign folder KEY_FILE DIR VERSION APP_VERSION\n"
    "       patch-sign public KEY_FILE\n"
    "makes a signing key for a run and signs content patch folders with it "
    "(docs/patch-sign.md)\n";

int fail(const std::string& line) {
    return program_args::refuse("patch-sign", line);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (program_args::isHelp(command)) return program_args::printUsage(kUsage);
    if (program_args::isOption(command))
        return program_args::refuseOption("patch-sign", command, kUsage);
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
    std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
    return program_args::kRefused;
}
