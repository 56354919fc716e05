#pragma once
// The view stack of GameUIFixture over a small item table (a hero, a hero fragment, silver,
// gold, a potion), hero 1's card row, the icon sheets start-up preloads, the kit's screen host
// over that GameUI, a plain root, and a stand-in for the item tips that the award and help
// screens open. Frames are stepped at 1/100 s so that times can be told apart to the hundredth.

#include <string>
#include <vector>

#include "app/game_ui_fixture.h"
#include "app/uieasy_link.h"
#include "def/ui_def.h"
#include "engine/ui/list_view.h"
#include "store_fixture.h"
#include "uieasy/include.h"

namespace test {

class CommonScreensFixture : public GameUIFixture {
public:
    static constexpr const char* kItems = R"({
        "1": {"itemType": 1, "itemQuality": 3, "itemName": "item_name_1", "itemIcon": "item_icon/1"},
        "101": {"itemType": 2, "itemQuality": 3, "itemName": "item_name_101",
                "itemIcon": "item_icon/101", "attribute1": 1},
        "902": {"itemType": 4, "itemQuality": 3, "itemName": "item_name_902",
                "itemIcon": "item_icon/902"},
        "10001": {"itemType": 3, "itemQuality": 2, "itemName": "item_name_10001",
                  "itemIcon": "item_icon/10001"},
        "10002": {"itemType": 3, "itemQuality": 5, "itemName": "item_name_10002",
                  "itemIcon": "item_icon/10002"}})";

    void SetUp() override {
        GameUIFixture::SetUp();
        uieasy::load();
        installUieasyHost();
        if (!mvc::findView("common.tips.tips_entrance"))
            mvc::registerView({"common.tips.tips_entrance", "ui_test_plain", false,
                               [] { return Ref<ViewBase>(makeRef<PlainView>()); }});
        const Value common = tsv::store().get("common");
        common.set("item", fixture::table(kItems));
        common.set("card", fixture::table(R"({"1": {"cardAni": "hero1"}})"));
        loadSheets();
        ui_->switchUI("test.plain");
        PlainView::log().clear();
    }

    // The sheets that start-up preloads, where the sample holds them: the icons' art.
    static void loadSheets() {
        auto& frames = engine::SpriteFrameCache::instance();
        for (std::string_view base : ui::COMMON_PRELOAD_PLISTS) {
            const std::string sheet = std::string(base) + ".plist";
            if (engine::ResourceManifest::instance().findSheet(sheet))
                frames.addSpriteFramesWithFile(sheet, std::string(base) + ".astc");
        }
    }

    // Frames of 0.01 s for that many seconds.
    void advance(double seconds) {
        const int frames = static_cast<int>(seconds * 100 + 0.5);
        for (int i = 0; i < frames; ++i)
            director().stepFrame(0.01);
    }
    // A tap on the backdrop, far from every widget of a dialog.
    static void tapBackdrop() { engine::touch::tap({30, 30}); }

    // The x of every child of each list row, row by row.
    static std::vector<std::vector<double>> columns(const engine::ListView& list) {
        std::vector<std::vector<double>> rows;
        for (engine::Widget* row : list.getItems()) {
            std::vector<double> xs;
            for (const Ref<engine::Node>& child : row->getChildren())
                xs.push_back(child->getPositionX());
            rows.push_back(xs);
        }
        return rows;
    }
};

}  // namespace test
