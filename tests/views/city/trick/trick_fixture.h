#pragma once
// The trick screens on the real view stack over the city's player, the shipped design tables and
// the loopback test server: the player's trick record, items and currencies set per case, rows of
// the trick lookups changed in place (the lookups are rebuilt for every case), and readers of what
// a cell or a panel shows.

#include <string>
#include <string_view>
#include <vector>

#include "def/ui_def.h"
#include "engine/label.h"
#include "engine/resource_manifest.h"
#include "engine/sprite_frame_cache.h"
#include "engine/ui/image_view.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "models/module_records.h"
#include "utils/easy/config.h"
#include "utils/easy/config_acc.h"
#include "views/city/city_fixture.h"
#include "views/city/trick/trick_detail_view.h"
#include "views/city/trick/trick_part_panel.h"
#include "views/city/trick/trick_rules.h"
#include "views/city/trick/trick_view.h"

namespace test {

class TrickFixture : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        easy::loadConfig();
        easy::loadConfigAcc();
        loadSheets();
        ui_->switchUI("test.plain");
    }
    void TearDown() override {
        CityFixture::TearDown();
        easy::resetDerivedLookups();
    }

    // The sheets every root screen preloads, so stars and item icons have their pictures.
    static void loadSheets() {
        auto& frames = engine::SpriteFrameCache::instance();
        for (std::string_view base : ui::COMMON_PRELOAD_PLISTS) {
            const std::string sheet = std::string(base) + ".plist";
            if (engine::ResourceManifest::instance().findSheet(sheet))
                frames.addSpriteFramesWithFile(sheet, std::string(base) + ".astc");
        }
    }

    // The trick record (record 23) from JSON text, as the server's merge makes it.
    void setTricks(std::string_view json) {
        auto decoded = jsonDecode(json);
        ASSERT_TRUE(decoded) << json;
        setRecord(ModulesRecord::trickModule, *decoded);
    }
    void setItems(std::initializer_list<std::pair<const char*, int64_t>> counts) {
        Value items = makeTable();
        for (const auto& [id, n] : counts)
            items.set(id, n);
        merge(makeMap({{"autoStore", makeMap({{"1", items}})}}));
    }
    // Every star row of a trick, changed in place for the case.
    void setTrickField(int64_t id, std::string_view field, const Value& v) {
        alterConfigs->trick.get(id).asTable().forEach(
            [&](const Value&, const Value& row) { row.set(field, v); });
    }
    Value partRow(int64_t part, int64_t level) {
        return alterConfigs->trick_part.get(part).get(level);
    }

    TrickView& openList() {
        ui_->stackUI(TrickView::kViewName);
        auto* view = dynamic_cast<TrickView*>(ui_->getStackViewByName(TrickView::kViewName));
        EXPECT_NE(view, nullptr);
        advance(0.5);
        return *view;
    }
    TrickDetailView* openDetail(int64_t id) {
        ui_->stackUI(TrickDetailView::kViewName, {makeMap({{"id", id}})});
        advance(0.5);
        return dynamic_cast<TrickDetailView*>(ui_->getStackViewByName(TrickDetailView::kViewName));
    }
    TrickPartPanel* openPart(int64_t trickId, int64_t partId) {
        ui_->stackUI(TrickPartPanel::kViewName,
                     {Value(), Value(trickId), makeMap({{"id", partId}})});
        advance(0.5);
        return dynamic_cast<TrickPartPanel*>(ui_->getStackViewByName(TrickPartPanel::kViewName));
    }

    // Closes the standard error panel a refused request leaves on the top layer.
    void closeErrorPanel() {
        std::vector<Ref<ViewBase>> boxes;
        for (const Ref<engine::Node>& child : ui_->topLayer().getChildren())
            if (auto* box = dynamic_cast<ViewBase*>(child.get())) boxes.emplace_back(box);
        for (const Ref<ViewBase>& box : boxes)
            box->onClose();
        advance(0.1);
    }

    static void tapAt(ViewBase& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        ASSERT_NE(n, nullptr) << path;
        engine::touch::tap(engine::touch::centreOf(*n));
    }
    static void tapNode(engine::Node& n) { engine::touch::tap(engine::touch::centreOf(n)); }
    static std::string textOf(const engine::Node* n) {
        if (auto* t = dynamic_cast<const engine::Text*>(n)) return t->getString();
        if (auto* l = dynamic_cast<const engine::Label*>(n)) return l->getString();
        if (auto* r = dynamic_cast<const engine::RichText*>(n)) {
            // The word wrap's line breaks are left out.
            std::string line;
            for (const engine::RichElement& e : r->getElements())
                line += e.text;
            for (size_t at = line.find(" \n"); at != std::string::npos; at = line.find(" \n"))
                line.erase(at + 1, 1);
            return line;
        }
        return "<no text>";
    }
    static std::string textAt(ViewBase& v, std::string_view path) {
        return textOf(v.getResourceNode(path));
    }
    static bool shownAt(ViewBase& v, std::string_view path) {
        engine::Node* n = v.getResourceNode(path);
        return n && n->isVisible();
    }
    // Every text shown below the node, in tree order.
    static std::vector<std::string> texts(const engine::Node& root) {
        std::vector<std::string> out;
        for (const Ref<engine::Node>& child : root.getChildren()) {
            if (!child->isVisible()) continue;
            const std::string t = textOf(child.get());
            if (t != "<no text>") out.push_back(t);
            for (std::string& s : texts(*child))
                out.push_back(std::move(s));
        }
        return out;
    }
    // The lit and the grey stars of a star holder.
    static std::pair<int, int> stars(const engine::Node* holder) {
        std::pair<int, int> out{0, 0};
        if (!holder) return out;
        for (const Ref<engine::Node>& star : holder->getChildren()) {
            auto* image = dynamic_cast<const engine::ImageView*>(star.get());
            const std::string picture = image ? image->getPictureName() : std::string();
            if (picture.find("js_xx_bj") != std::string::npos)
                ++out.second;
            else if (picture.find("js_xx") != std::string::npos)
                ++out.first;
        }
        return out;
    }
};

}  // namespace test
