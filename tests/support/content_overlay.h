#pragma once
// Content files written in a test (layouts, descriptors) over the shipped content: a name the
// overlay holds reads from it, any other from the content root. The shipped source comes back
// when the overlay goes.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/file.h"
#include "engine/content_files.h"

namespace test {

class ContentOverlay {
public:
    ContentOverlay() {
        engine::content::setSource(
            {[this](std::string_view name) {
                 if (hidden_.contains(std::string(name))) return false;
                 return files_.contains(std::string(name)) ||
                        fileExists(engine::content::root() + std::string(name));
             },
             [this](std::string_view name) -> Result<std::string> {
                 if (hidden_.contains(std::string(name)))
                     return Error{std::string(name) + ": hidden"};
                 auto it = files_.find(std::string(name));
                 if (it != files_.end()) return it->second;
                 return readWholeFile(engine::content::root() + std::string(name));
             }});
    }
    ~ContentOverlay() { engine::content::setSource({}); }
    ContentOverlay(const ContentOverlay&) = delete;
    ContentOverlay& operator=(const ContentOverlay&) = delete;

    void add(std::string name, std::string text) { files_[std::move(name)] = std::move(text); }
    // A shipped file that the content then lacks.
    void hide(std::string name) { hidden_.insert(std::move(name)); }
    // A layout "res/ui/Json/<name>.json" with that root node.
    void addLayout(const std::string& name, const std::string& rootJson) {
        add("res/ui/Json/" + name + ".json", R"({"format": 1, "root": )" + rootJson + "}");
    }

private:
    std::map<std::string, std::string> files_;
    std::set<std::string> hidden_;
};

}  // namespace test
