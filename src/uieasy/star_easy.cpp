#include "uieasy/star_easy.h"

#include <cmath>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/number.h"
#include "engine/sprite.h"
#include "uieasy/member_args.h"
#include "uieasy/widget_parts.h"
#include "utils/easy/config.h"

namespace uieasy {

namespace {

constexpr std::string_view kModule = "star_easy";
constexpr int64_t kDefaultMaxDisplayStar = 7;
constexpr double kArrangeInset = 5;

struct StarImages {
    std::string_view grey;
    std::string_view red;
    std::string_view plain;
};

constexpr StarImages kCommonStars{"common_icon/js_xx_bj.astc", "common_icon/js_xx.astc",
                                  "common_icon/js_xx.astc"};
constexpr StarImages kSmallStars{"common_icon/xingxing_xiao_db.astc",
                                 "common_icon/xingxing_xiao.astc",
                                 "common_icon/xingxing_xiao.astc"};
constexpr StarImages kCardBagStars{"juese_yq/bag_js_xx_bj.astc", "juese_yq/bag_js_xx.astc",
                                   "juese_yq/bag_js_xx.astc"};

const StarImages& imagesOf(StarSet set) {
    switch (set) {
        case StarSet::Small:
            return kSmallStars;
        case StarSet::CardBag:
            return kCardBagStars;
        case StarSet::Common:
            break;
    }
    return kCommonStars;
}

int64_t maxDisplayStar() {
    return easy::settingInForce("HERO_MAX_DISPLAY_STAR").toInt(kDefaultMaxDisplayStar);
}

engine::Node* addStar(engine::Node& parent, std::string_view frame, double scale, int64_t place) {
    Ref<engine::ImageView> star = parts::frameImage(frame);
    star->setScale(scale);
    star->setName(formatText("spStar%d", place));
    parent.addChild(star);
    return star.get();
}

// The left or right half of a sprite's frame, shown in its place.
void cutToHalf(engine::Sprite& sprite, bool left) {
    engine::SpriteFrame* frame = sprite.getSpriteFrame();
    if (!frame) return;
    engine::Rect r = frame->getRect();
    r.size.width /= 2;
    if (!left) r.origin.x += r.size.width;
    sprite.setSpriteFrame(makeRef<engine::SpriteFrame>(
        frame->getName(), frame->getSheet(), Ref<engine::Texture2D>(frame->getTexture()), r));
}

Ref<engine::Sprite> starSprite(std::string_view frame) {
    Ref<engine::Sprite> s = engine::Sprite::create();
    s->setSpriteFrame(frame);
    s->setAnchorPoint({0.5, 0.5});
    return s;
}

StarRowParams starRowParams(const Value& v) {
    StarRowParams p;
    p.node = margs::node(v.get("node"));
    if (v.get("star").isNumber()) p.star = v.get("star").toInt();
    if (v.get("maxStar").isNumber()) p.maxStar = v.get("maxStar").toInt();
    p.scale = numberOf(v.get("scale"));
    if (v.get("small").truthy()) p.set = StarSet::Small;
    if (v.get("cardBag").truthy()) p.set = StarSet::CardBag;
    p.pos = margs::point(v.get("pos"));
    p.offset = margs::point(v.get("offset"));
    p.starPos = margs::point(v.get("starPos")).value_or(p.starPos);
    return p;
}

// The defaults a row applied, back into the caller's record.
void writeBack(const StarRowParams& p, const Value& record) {
    if (!record.isTable()) return;
    if (p.maxStar) record.set("maxStar", Value(*p.maxStar));
    if (p.scale) record.set("scale", Value(*p.scale));
}

Value starList(const std::optional<Nodes>& stars) {
    return stars ? margs::handles(*stars) : Value();
}

}  // namespace

std::optional<Nodes> arrangeStars(const Nodes& stars, engine::Vec2 pos, engine::Vec2 offset) {
    if (stars.empty() || !stars.front()) return std::nullopt;
    const double spacing = stars.front()->getBoundingBox().size.width + offset.x - kArrangeInset;
    const double middle = (static_cast<double>(stars.size()) + 1) / 2;
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i])
            stars[i]->setPosition((static_cast<double>(i + 1) - middle) * spacing,
                                  pos.y + offset.y);
    return stars;
}

std::optional<Nodes> createStarsCommon(StarRowParams& p) {
    if (!p.node || !p.star) return std::nullopt;
    p.scale = p.scale.value_or(1);
    p.maxStar = p.maxStar.value_or(*p.star);
    const StarImages& images = imagesOf(p.set);
    int64_t excess = *p.star - *p.maxStar;
    Nodes stars;
    for (int64_t i = 1; i <= *p.maxStar; ++i) {
        std::string_view frame = images.grey;
        if (excess >= 1) {
            frame = images.plain;
            --excess;
        } else if (i <= *p.star) {
            frame = images.red;
        }
        stars.push_back(addStar(*p.node, frame, *p.scale, i));
    }
    if (p.pos && p.offset) arrangeStars(stars, *p.pos, *p.offset);
    return stars;
}

std::optional<Nodes> createHeroStars(StarRowParams& p) {
    p.maxStar = maxDisplayStar();
    p.set = StarSet::CardBag;
    return createStarsCommon(p);
}

void createHeroOwnStars(const StarRowParams& p) {
    if (!p.node || !p.star || *p.star <= 0) return;
    Ref<engine::Node> row = engine::Node::create();
    row->setName("node_star");
    row->setPosition(p.starPos);
    p.node->addChild(row);
    const double scale = p.scale.value_or(1);
    const int64_t red = *p.star - maxDisplayStar();
    Nodes stars;
    for (int64_t i = 1; i <= *p.star; ++i)
        stars.push_back(addStar(*row, i <= red ? kSmallStars.red : kSmallStars.plain, scale, i));
    if (p.pos && p.offset) arrangeStars(stars, *p.pos, *p.offset);
}

void createHeroAbilityStars(engine::Node* parent, std::optional<double> value, double scale,
                            engine::Vec2 gap, engine::Vec2 start) {
    if (!parent || !value) return;
    const double whole = std::floor(*value);
    const double fraction = *value - whole;
    const int64_t count = static_cast<int64_t>(whole) + (fraction >= 0.5 ? 1 : 0);
    Ref<engine::Sprite> last;
    double x = start.x;
    for (int64_t i = 1; i <= count; ++i) {
        Ref<engine::Sprite> star = starSprite(kCommonStars.red);
        star->setScale(scale);
        star->setName(formatText("star_%d", i));
        star->setPosition(x, 0);
        parent->addChild(star);
        x += star->getBoundingBox().size.width / 2 + gap.x;
        last = star;
    }
    if (!last || fraction <= 0) return;
    const double fullWidth = last->getBoundingBox().size.width;
    cutToHalf(*last, true);
    last->setPositionX(last->getPositionX() - fullWidth / 4);
    last->setScaleX(last->getScaleX() / 2);
    Ref<engine::Sprite> rest = starSprite(kCommonStars.grey);
    cutToHalf(*rest, false);
    const engine::Size half = last->getContentSize();
    rest->setPosition(1.5 * half.width, half.height / 2);
    last->addChild(rest, 0, "halfBg");
}

void addStarEasy(Table& table) {
    // (stars, pos, offset)
    table.setFunction(kModule, "arrangeStars", [](Args args) -> Value {
        auto stars = margs::nodes(margs::at(args, 0));
        if (!stars) return Value();
        arrangeStars(*stars, margs::point(margs::at(args, 1)).value_or(engine::Vec2{0, 13}),
                     margs::point(margs::at(args, 2)).value_or(engine::Vec2{0, 0}));
        return stars->empty() ? Value() : margs::at(args, 0);
    });
    // (star-row params)
    table.setFunction(kModule, "createStarsCommon", [](Args args) {
        StarRowParams p = starRowParams(margs::at(args, 0));
        Value stars = starList(createStarsCommon(p));
        writeBack(p, margs::at(args, 0));
        return stars;
    });
    table.setFunction(kModule, "createHeroStars", [](Args args) {
        StarRowParams p = starRowParams(margs::at(args, 0));
        Value stars = starList(createHeroStars(p));
        writeBack(p, margs::at(args, 0));
        return stars;
    });
    table.setFunction(kModule, "createHeroOwnStars",
                      [](Args args) { createHeroOwnStars(starRowParams(margs::at(args, 0))); });
    // (parent, value, scale, gap, start)
    table.setFunction(kModule, "createHeroAbilityStars", [](Args args) {
        createHeroAbilityStars(margs::node(margs::at(args, 0)), numberOf(margs::at(args, 1)),
                               margs::at(args, 2).toNumber(1),
                               margs::point(margs::at(args, 3)).value_or(engine::Vec2{10, 0}),
                               margs::point(margs::at(args, 4)).value_or(engine::Vec2{0, 0}));
    });
}

}  // namespace uieasy
