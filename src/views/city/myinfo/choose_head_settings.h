#pragma once
// ChooseHeadSettings ("city.myinfo.choose_head_settings"): the look screen, stacked by the
// profile with its page (1 heads, 2 frames, 3 titles). Each page lists its candidates with
// their unlocked and timed state, built on its first showing; the shared detail panel shows the
// chosen entry (preview, name, how long it lasts, attributes, how to unlock) and its use
// button. A use that succeeds posts the look's message and marks the entry worn; the list stays.
// Only the close button leaves.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "mvc/view_base.h"
#include "views/city/myinfo/look_rules.h"
#include "views/city/myinfo/look_state.h"

namespace engine {
class Button;
class ImageView;
class ListView;
class Text;
}  // namespace engine

class ChooseHeadSettings final : public ViewBase {
public:
    static constexpr ResourceFile<ChooseHeadSettings> RESOURCE_FILENAME{"ui_head_settings"};
    static constexpr int kAttrLines = 4;

    void bindNodes() override;
    void onBeforeInit() override;
    void onCreate(Args args) override;

    void showPage(int page);
    // Chooses the entry of that index on the current page.
    void choose(size_t index);
    // The use button.
    void use();

    int page() const { return page_; }
    const std::vector<myinfo::LookCandidate>& entries(int page) const {
        return pages_[page - 1].entries;
    }
    std::optional<size_t> chosen() const { return pages_[page_ - 1].chosen; }

private:
    struct Page {
        std::vector<myinfo::LookCandidate> entries;
        std::vector<WeakRef<engine::Node>> cells;
        std::optional<size_t> chosen;
        bool built = false;
    };
    std::vector<myinfo::LookCandidate> candidates(int page) const;
    bool isWorn(int page, int64_t id) const;
    void buildList(int page);
    Ref<engine::Node> makeEntry(int page, const myinfo::LookCandidate& entry);
    void showDetail();
    void showAttributes(const Value& attrs, bool title);
    std::string unlockText(int page, const Value& row) const;
    void markCell(int page, size_t index);
    engine::ListView* listOf(int page) const;

    engine::Node* panelBox_ = nullptr;
    engine::ImageView* imgHeading_ = nullptr;
    engine::Button* tabs_[3] = {};
    engine::ListView* lists_[3] = {};
    engine::Node* nodePreview_ = nullptr;
    engine::Text* labName_ = nullptr;
    engine::Text* labLasting_ = nullptr;
    engine::Node* attrLines_[kAttrLines] = {};
    engine::Text* labUnlock_ = nullptr;
    engine::Node* imgUsed_ = nullptr;
    engine::Button* btnUse_ = nullptr;
    engine::Button* btnAttrTip_ = nullptr;
    double unlockY_ = 0;

    int page_ = 1;
    myinfo::LookState look_;
    std::array<Page, 3> pages_;
};
