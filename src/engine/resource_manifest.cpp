/*
 * Answers which pictures, sheets, frames and files exist, from a JSON manifest instead of the
 * disk. The lookups go through ensureLoaded, which reads the default manifest on first need; load
 * and loadFromValue replace the contents explicitly. Loading fills a separate object and moves it
 * in at the end, so a rejected manifest leaves the present one in use. Sheets sit in a vector, and
 * two maps lead to them by position.
 */
#include "engine/resource_manifest.h"

#include <cmath>

#include "base/json.h"
#include "base/log.h"
#include "engine/content_files.h"

namespace engine {

namespace {

constexpr std::string_view kTag = "[Manifest]";

// Folders are plain prefixes joined to a name, so each needs its own closing slash; the empty one
// tries the name as given.
std::vector<std::string> defaultFolders() {
    return {"", "res/", "res/ui/Resources/"};
}

// A list of `count` finite, non-negative numbers.
bool readNumbers(const Value& v, size_t count, double* out) {
    Table* t = v.tablePtr();
    if (!t || t->length() != count || t->size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        // List items count from 1, so out[0] comes from item 1. On failure out may be partly
        // filled: [5, -1] writes 5 and then returns false, so callers must discard it.
        Value n = t->get(static_cast<int64_t>(i + 1));
        if (!n.isNumber() || !std::isfinite(n.asNumber()) || n.asNumber() < 0) return false;
        out[i] = n.asNumber();
    }
    return true;
}

Error bad(std::string what) {
    return Error{"manifest: " + std::move(what)};
}

}  // namespace

ResourceManifest& ResourceManifest::instance() {
    static ResourceManifest manifest;
    return manifest;
}

ResourceManifest::ResourceManifest() : folders_(defaultFolders()) {}

// This also clears loaded_ and tried_, so the next lookup reads the default manifest again.
void ResourceManifest::reset() {
    *this = ResourceManifest();
}

void ResourceManifest::ensureLoaded() const {
    if (loaded_ || tried_) return;
    auto* self = const_cast<ResourceManifest*>(this);
    // Set before the attempt, so a missing or broken manifest is tried and logged once, not on
    // every lookup. Until a reset or an explicit load, lookups then find nothing.
    self->tried_ = true;
    if (!content::exists(kDefaultName)) {
        logWarn(kTag, "no resource manifest: every picture counts as missing");
        return;
    }
    if (auto r = self->load(); !r) logError(kTag, r.error().message);
}

Result<void> ResourceManifest::load(std::string_view name) {
    // An explicit load counts as the try even when it fails, so a later lookup does not fall back
    // to the default manifest.
    tried_ = true;
    auto text = content::readText(name);
    if (!text) return Error{"manifest " + std::string(name) + ": " + text.error().message};
    auto doc = jsonDecode(*text);
    if (!doc)
        return Error::at(doc.error().position,
                         "manifest " + std::string(name) + ": " + doc.error().message);
    return loadFromValue(*doc);
}

Result<void> ResourceManifest::loadFromValue(const Value& doc) {
    if (!doc.isTable()) return bad("not an object");
    // Starts with the default folders and no entries, so sections absent from the document keep
    // those values and nothing carries over from the manifest in use.
    ResourceManifest next;
    next.tried_ = true;

    if (Value folders = doc.get("pictureFolders"); !folders.isNil()) {
        Table* t = folders.tablePtr();
        if (!t) return bad("pictureFolders is not a list");
        // A given list replaces the defaults instead of adding to them; an empty list therefore
        // leaves no folder to search and no picture resolves.
        next.folders_.clear();
        bool ok = true;
        t->forEachIndex([&](int64_t, const Value& f) {
            if (!f.isString())
                ok = false;
            else
                next.folders_.emplace_back(f.asString());
        });
        if (!ok) return bad("pictureFolders holds a non-text entry");
    }

    if (Value pictures = doc.get("pictures"); !pictures.isNil()) {
        Table* t = pictures.tablePtr();
        if (!t) return bad("pictures is not an object");
        std::string error;
        t->forEach([&](const Value& k, const Value& v) {
            double wh[2];
            // Keeps the first message, as the walk runs on over the remaining entries.
            if (!error.empty()) return;
            if (!k.isString() || !readNumbers(v, 2, wh)) {
                error = "picture " + k.describe() + " needs [width, height]";
                return;
            }
            next.pictures_.emplace(std::string(k.asString()), Size(wh[0], wh[1]));
        });
        if (!error.empty()) return bad(error);
    }

    if (Value sheets = doc.get("sheets"); !sheets.isNil()) {
        Table* t = sheets.tablePtr();
        if (!t) return bad("sheets is not an object");
        std::string error;
        t->forEach([&](const Value& k, const Value& v) {
            if (!error.empty()) return;
            if (!k.isString() || !v.isTable()) {
                error = "sheet " + k.describe() + " is not an object";
                return;
            }
            Sheet sheet;
            sheet.file = std::string(k.asString());
            sheet.texture = v.getString("texture");
            double wh[2];
            if (sheet.texture.empty() || !readNumbers(v.get("size"), 2, wh)) {
                error = "sheet " + sheet.file + " needs a texture and its [width, height]";
                return;
            }
            sheet.textureSize = Size(wh[0], wh[1]);
            Table* frames = v.get("frames").tablePtr();
            if (!frames) {
                error = "sheet " + sheet.file + " has no frames";
                return;
            }
            frames->forEach([&](const Value& fk, const Value& fv) {
                double r[4];
                if (!error.empty()) return;
                if (!fk.isString() || !readNumbers(fv, 4, r)) {
                    error = "frame " + fk.describe() + " of " + sheet.file + " needs [x, y, w, h]";
                    return;
                }
                sheet.frames.push_back(
                    Frame{std::string(fk.asString()), Rect(r[0], r[1], r[2], r[3])});
            });
            // The return inside the frame walk leaves just that callback; this one keeps a sheet
            // with a bad frame from being indexed.
            if (!error.empty()) return;
            // The index is the place the sheet is about to take: with two sheets stored it is 2,
            // and its third frame is filed as (2, 2). Positions stay right when the vector grows,
            // where pointers would not.
            size_t index = next.sheets_.size();
            next.sheetIndex_.emplace(sheet.file, index);
            // emplace keeps an existing entry, so a frame name used by two sheets belongs to the
            // one visited first. The names are read here, before the sheet is moved away below.
            for (size_t i = 0; i < sheet.frames.size(); ++i)
                next.frameIndex_.emplace(sheet.frames[i].name, std::make_pair(index, i));
            next.sheets_.push_back(std::move(sheet));
        });
        if (!error.empty()) return bad(error);
    }

    if (Value files = doc.get("files"); !files.isNil()) {
        Table* t = files.tablePtr();
        if (!t) return bad("files is not a list");
        bool ok = true;
        t->forEachIndex([&](int64_t, const Value& f) {
            if (!f.isString())
                ok = false;
            else
                next.files_.emplace(std::string(f.asString()), true);
        });
        if (!ok) return bad("files holds a non-text entry");
    }

    // Reached when every section was accepted; the errors above return before the present manifest
    // is touched.
    next.loaded_ = true;
    *this = std::move(next);
    return {};
}

std::optional<std::string> ResourceManifest::resolvePicture(std::string_view name) const {
    ensureLoaded();
    // An empty name would otherwise look up the bare folder names.
    if (name.empty()) return std::nullopt;
    // The order of the folders decides: with the defaults "a.png" is tried as "a.png", "res/a.png"
    // and "res/ui/Resources/a.png", and the first key listed wins.
    for (const std::string& folder : folders_) {
        std::string key = folder + std::string(name);
        if (pictures_.find(key) != pictures_.end()) return key;
    }
    return std::nullopt;
}

std::optional<Size> ResourceManifest::pictureSize(std::string_view name) const {
    auto key = resolvePicture(name);
    if (!key) return std::nullopt;
    // The key was just found in this map, so the result needs no check.
    return pictures_.find(*key)->second;
}

const ResourceManifest::Sheet* ResourceManifest::findSheet(std::string_view file) const {
    ensureLoaded();
    auto it = sheetIndex_.find(file);
    // The pointer leads into sheets_, so it must not be kept across a load or reset.
    return it == sheetIndex_.end() ? nullptr : &sheets_[it->second];
}

std::optional<std::pair<const ResourceManifest::Sheet*, ResourceManifest::Frame>>
ResourceManifest::findFrame(std::string_view frameName) const {
    ensureLoaded();
    auto it = frameIndex_.find(frameName);
    if (it == frameIndex_.end()) return std::nullopt;
    const Sheet& sheet = sheets_[it->second.first];
    // The frame is returned as a copy, but the sheet is a pointer with the same short life as
    // findSheet's.
    return std::make_pair(&sheet, sheet.frames[it->second.second]);
}

bool ResourceManifest::hasFile(std::string_view name) const {
    ensureLoaded();
    // Matches the exact name; the picture folders are not tried here.
    return files_.find(name) != files_.end();
}

bool contentAvailable(std::string_view name) {
    // Checked first, so a name that is not confined is refused even if the manifest lists it.
    if (!content::isConfined(name)) return false;
    const ResourceManifest& m = ResourceManifest::instance();
    // A listing is enough: a listed name counts as available without looking at the disk, which is
    // asked last for unlisted files.
    return m.hasFile(name) || m.hasPicture(name) || content::exists(name);
}

}  // namespace engine
