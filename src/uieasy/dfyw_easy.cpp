#include "uieasy/dfyw_easy.h"

#include <array>

#include "base/format.h"
#include "config/peak_arena.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/node.h"
#include "engine/skeleton_animation.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "uieasy/card_spine_easy.h"
#include "uieasy/member_args.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "dfyw_easy";
constexpr std::string_view kTitle = "pvp_yq/dfpvp/text_df_%s.astc";
constexpr int64_t kStars = 3;
// Tier figures by level, 0 (the top tier) to 5 (bronze).
constexpr std::array<std::string_view, 6> kTierAni = {
    "pvp_peak_wangzhe",  "pvp_peak_zuanshi", "pvp_peak_bojin",
    "pvp_peak_huangjin", "pvp_peak_baiyin",  "pvp_peak_qingtong",
};

Value peakStar() {
    return tsv::common("pvp_peak_star");
}

// The tier figure of the level in the holder, replacing what was there, looping "stand".
void putTierAni(engine::Node* holder, int64_t level) {
    if (!holder) return;
    holder->removeAllChildren();
    SpineParams params;
    params.anim = "stand";
    params.loop = true;
    const std::string name = dfywTierAni(level);
    if (Ref<engine::SkeletonAnimation> figure =
            createCommonSpine(formatText(ui::SPINE_INSTANCE_PATH, name, name), params)) {
        figure->setName("tierAni");
        holder->addChild(figure);
    }
}

}  // namespace

int64_t getDFYWMaxStar() {
    return config::peakTopStar(peakStar());
}

std::string dfywTierAni(int64_t level) {
    const size_t i = level >= 0 && level < static_cast<int64_t>(kTierAni.size())
                         ? static_cast<size_t>(level)
                         : kTierAni.size() - 1;
    return std::string(kTierAni[i]);
}

std::string dfywTierTitle(int64_t level) {
    return formatText(kTitle, level);
}

void showDFYWStarChangeAni(engine::Node* panel, int64_t fromStar, int64_t toStar, int64_t fromRank,
                           int64_t toRank) {
    (void)fromRank;
    if (!panel) return;
    const config::PeakStarShown shown = config::peakStarShown(peakStar(), toStar);
    putTierAni(panel->getChildByName("node_ani_rank"), shown.tier);
    if (auto* title = dynamic_cast<engine::ImageView*>(panel->getChildByName("img_rank"))) {
        title->loadTexture(dfywTierTitle(shown.tier));
        title->setVisible(true);
    }
    const bool rankShown = fromStar == toStar && fromStar >= getDFYWMaxStar();
    engine::Node* stars = panel->getChildByName("node_star");
    engine::Node* rank = panel->getChildByName("node_rank");
    if (rank) {
        rank->setVisible(rankShown);
        if (auto* label = dynamic_cast<engine::Text*>(rank->getChildByName("lab_nb_rank")))
            label->setString(std::to_string(toRank));
    }
    if (!stars) return;
    stars->setVisible(!rankShown);
    for (int64_t i = 1; i <= kStars; ++i)
        if (engine::Node* star = stars->getChildByName(formatText("star%s_ok", i)))
            star->setVisible(i <= shown.litStars);
}

void addDfywEasy(Table& table) {
    table.setFunction(kModule, "getDFYWMaxStar", [](Args) { return Value(getDFYWMaxStar()); });
    table.setFunction(kModule, "showDFYWStarChangeAni", [](Args args) {
        auto whole = [&args](size_t i) { return margs::at(args, i).toInt(0); };
        showDFYWStarChangeAni(margs::node(margs::at(args, 0)), whole(1), whole(2), whole(3),
                              whole(4));
        return Value();
    });
}

}  // namespace uieasy
