/*
 * Shows a hero before and after a quality advance, with an extra block when the advance unlocks a
 * skill. The old side comes from the caller's argument and the new side from the live model, both
 * reduced by sideOf to the same small record, so the model must already hold the result when the
 * popup opens. Every part starts hidden and gets its own timer; the last timer is what allows a
 * tap to close the view. close then runs the caller's callback and sends the messages that make
 * the equipment panel reload and the highlight end.
 */
#include "views/city/card/card_equip/card_advanc.h"

#include <cmath>

#include "base/number.h"
#include "config/tsv.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/ui/image_view.h"
#include "models/card.h"
#include "models/cards.h"
#include "models/game_model.h"
#include "mvc/view_registry.h"
#include "uieasy/card_easy.h"
#include "uieasy/head_easy.h"
#include "utils/langtool.h"
#include "utils/message.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/labeltool.h"
#include "utils_ui/ui/nodetool.h"

namespace {

const mvc::ViewRegistration<CardAdvancSkill> kRegistration{CardAdvancSkill::kViewName};

constexpr int kSkillTierLimit = 4;

Card* asCard(const Value& v) {
    return dynamic_cast<Card*>(v.objectPtr());
}

// A quality outside the map counts as tier 0, so moving from such a quality to a mapped one with a
// positive tier is a rise.
int64_t tierOf(int64_t quality) {
    const std::optional<ui::QualityStep> step = ui::QUALITY_MAP.find(quality);
    return step ? step->tier : 0;
}

void setText(engine::Widget* node, std::string_view text) {
    if (node) labeltool::setString(*node, text);
}

// Rounds down, so 1234.9 shows as 1234 and a value is not overstated.
std::string whole(double v) {
    return numberToText(std::floor(v));
}

}  // namespace

std::optional<int64_t> CardAdvancSkill::unlockedSkill(int64_t heroId, int64_t oldQuality,
                                                      int64_t newQuality) {
    const int64_t before = tierOf(oldQuality);
    const int64_t after = tierOf(newQuality);
    // The limit tests the old tier, so 3 to 4 still unlocks a skill and 4 to 5 does not. Hero 12
    // going from tier 2 to 3 gives 12 * 1000 + 3 * 100 = 12300; a step within one tier gives
    // nothing.
    if (before < after && before < kSkillTierLimit) return heroId * 1000 + after * 100;
    return std::nullopt;
}

void CardAdvancSkill::bindNodes() {
    touch_ = bind<engine::Widget>("panel_touch");
    background_ = bind<engine::Widget>("panel_bg");
    // Taken before the background is ever enlarged, so onCreate can start from the layout's own
    // size.
    backgroundSize_ = background_->getContentSize();
    skill_ = bind<engine::Widget>("node_skill");
    // The results are not kept because onCreate finds these three again by name under skill_.
    bind<engine::Widget>("node_skill.node_icon");
    bind<engine::Widget>("node_skill.lab_skill_name");
    bind<engine::Widget>("node_skill.lab_skill_desc");
    // onCreate writes by index into this list: 0 and 2 are the heads, 4 and 6 the hit points, 8
    // and 10 the power. The same order drives the reveal, so a change here must be carried over to
    // those indexes.
    parts_ = {bind<engine::Widget>("node_head_old"), bind<engine::Widget>("img_arrow_head"),
              bind<engine::Widget>("node_head_new"), bind<engine::Widget>("sm_advance_hp"),
              bind<engine::Widget>("lab_hp_old"),    bind<engine::Widget>("img_arrow_hp"),
              bind<engine::Widget>("lab_hp_new"),    bind<engine::Widget>("sm_advance_cp"),
              bind<engine::Widget>("lab_cp_old"),    bind<engine::Widget>("img_arrow_cp"),
              bind<engine::Widget>("lab_cp_new")};
}

void CardAdvancSkill::onCreate(Args args) {
    const int64_t heroId = args.empty() ? 0 : args[0].toInt();
    const Value old = args.size() > 1 ? args[1] : Value();
    onClose_ = args.size() > 2 ? args[2] : Value();
    closable_ = false;
    closing_ = false;
    touch_->setTouchEnabled(true);
    touch_->setSwallowTouches(true);
    widgetex::onClick(*touch_, [this](const widgetex::ClickPayload&) {
        // A tap during the reveal is swallowed by the touch panel but does nothing.
        if (closable_) close();
    });

    Ref<Card> now = gGameModel && !gGameModel->isCleaned()
                        ? gGameModel->cards().getCard(Value(heroId))
                        : nullptr;
    const Side before = sideOf(old);
    const Side after = sideOf(now ? Value::object(now) : Value());
    addHead(*parts_[0], heroId, before);
    addHead(*parts_[2], heroId, after);
    setText(parts_[4], whole(before.hp));
    setText(parts_[6], whole(after.hp));
    setText(parts_[8], whole(before.cp));
    setText(parts_[10], whole(after.cp));

    // Both sides must be known: an unknown side has quality 0 and could pass for a lower tier,
    // which would announce a skill that was not just unlocked.
    const std::optional<int64_t> skillId =
        before.known && after.known ? unlockedSkill(heroId, before.quality, after.quality)
                                    : std::nullopt;
    const Value row = skillId ? tsv::dataRow("skill", Value(*skillId)) : Value();
    // The computed id alone is not enough; the block shows only if the skill table has a row for
    // it.
    skillShown_ = row.isTable();
    skill_->setVisible(false);
    background_->setContentSize(backgroundSize_);
    // A copy, so the skill block can join the reveal at the end without becoming one of the fixed
    // parts.
    std::vector<engine::Widget*> shown = parts_;
    if (skillShown_) {
        auto* icon = dynamic_cast<engine::Widget*>(nodetool::get(*skill_, "node_icon"));
        icon->removeAllChildren();
        const Value iconName = row.get("skillIcon");
        if (Ref<engine::ImageView> image = uieasy::createSkillItem(
                iconName.isString() ? iconName.asString() : std::string_view())) {
            image->setScale(kSkillIconScale);
            icon->addChild(image);
        }
        const Value name = row.get("skillName");
        const Value desc = row.get("skillDesc");
        setText(dynamic_cast<engine::Widget*>(nodetool::get(*skill_, "lab_skill_name")),
                name.isNil() ? std::string() : langtool::getStr(name));
        setText(dynamic_cast<engine::Widget*>(nodetool::get(*skill_, "lab_skill_desc")),
                desc.isNil() ? std::string() : langtool::getStr(desc));
        engine::Size size = backgroundSize_;
        // The background grows by the height of the skill block plus the gap of 16.
        size.height += skill_->getContentSize().height + kSkillGap;
        background_->setContentSize(size);
        shown.push_back(skill_);
    }
    WeakRef<ViewBase> self = weakSelf();
    // Eleven parts at 0.08 seconds apart end at 0.88; with the skill block there are twelve and
    // the end is 0.96, which is also when the popup becomes closable.
    for (size_t i = 0; i < shown.size(); ++i) {
        engine::Widget* part = shown[i];
        part->setVisible(false);
        const bool last = i + 1 == shown.size();
        engine::performWithDelay(
            *this,
            [self, part, last] {
                Ref<ViewBase> v = self.lock();
                if (!v) return;
                part->setVisible(true);
                if (last) static_cast<CardAdvancSkill&>(*v).closable_ = true;
            },
            kPartGap * static_cast<double>(i + 1));
    }
}

CardAdvancSkill::Side CardAdvancSkill::sideOf(const Value& hero) {
    Side side;
    auto field = [&](const char* name) {
        if (Card* card = asCard(hero)) return card->get(Value(name));
        return hero.get(name);
    };
    // A numeric quality is what marks a plain record as usable; without it the side stays unknown,
    // with zeros and no head.
    if (!asCard(hero) && !hero.get("quality").isNumber()) return side;
    side.known = true;
    side.quality = field("quality").toInt(0);
    side.cp = field("cp").toNumber();
    // On a Card the hit points are an attribute fetched through getAttr, while a record carries
    // them as an ordinary field.
    if (Card* card = asCard(hero))
        side.hp = card->getAttr("hp").toNumber();
    else
        side.hp = hero.getNumber("hp", 0);
    side.head = makeMap(
        {{"quality", field("quality")}, {"starStep", field("starStep")}, {"star", field("star")}});
    return side;
}

void CardAdvancSkill::addHead(engine::Widget& slot, int64_t heroId, const Side& side) {
    slot.removeAllChildren();
    if (!side.known) return;
    // The copy lets cardId be added without changing the record held by the side.
    Value data = side.head.deepCopy();
    data.set("cardId", heroId);
    Ref<engine::Widget> head = uieasy::createOtherHeroHead(Value(heroId), data);
    if (!head) return;
    head->setScale(kHeadScale);
    slot.addChild(head);
}

void CardAdvancSkill::close() {
    // The callback or a message below may lead back here, and the second call must not repeat
    // them.
    if (closing_) return;
    closing_ = true;
    // The view may go with onClose; what follows keeps it alive to the end.
    Ref<ViewBase> keep(this);
    if (onClose_.isFunction()) onClose_.call({});
    message::postMessage("refreshEquipUp");
    message::postMessage("card_info_highlight_hero", Value(false));
    onClose();
    message::postMessage("MsgGuideEvent", Value(12), Value("cardAdvanceView"));
}
