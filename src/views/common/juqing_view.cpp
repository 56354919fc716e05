/*
 * Plays a scripted talk one table row at a time, as a spoken line on one of two sides or as a
 * comic picture. startTalk resets the state and calls goTalk, which reads the row at curTalkId_,
 * moves the id on and draws the row; onViewUpdate then counts curDelay_ down. When the time runs
 * out, or a tap skips the row, endAfterRow either raises canGoNextTalk_ for the next frame or ends
 * the talk. Endings go through talkOver, which clears the running state at once and leaves the
 * final hide and the callback to a timer. isOver_ guards updates, taps and repeated endings.
 */
#include "views/common/juqing_view.h"

#include <utility>

#include "app/game_ui.h"
#include "base/format.h"
#include "base/log.h"
#include "config/server_picture.h"
#include "config/tsv.h"
#include "def/app_def.h"
#include "def/ui_def.h"
#include "engine/actions.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "mvc/view_registry.h"
#include "settings/display.h"
#include "utils/langtool.h"
#include "utils_ui/extends/widget_ex.h"
#include "utils_ui/ui/richtext.h"
#include "utils_ui/ui/spritetool.h"

namespace {

const mvc::ViewRegistration<JuqingView> kRegistration{JuqingView::kViewName};

constexpr std::string_view kTag = "[Juqing]";
constexpr std::string_view kTalkTable = "talk";
constexpr std::string_view kActorPath = "res/img/comics/actor/";
constexpr std::string_view kComicPath = "res/img/comics/";
constexpr std::string_view kSpinePath = "res/spine/";
constexpr std::string_view kSkelSuffix = ".skel";
constexpr std::string_view kSpeedLines = "res/spine/story/suduxian/suduxian.skel";
constexpr std::string_view kSpeedLinesAni = "black";
constexpr std::string_view kGlow = "res/spine/common/item_pinzhi/item_pinzhi.skel";
constexpr std::string_view kGlowAni = "zhuanguang5";
constexpr double kGlowScale = 2;
constexpr double kSlideSeconds = 1;
constexpr std::string_view kDefaultAction = "play";
constexpr std::string_view kNameKeyPrefix = "card_name_";
constexpr int64_t kDialogue = 1;
constexpr int64_t kPicture = 2;
// kNoSkip and kLastRow share the value -1 but belong to different columns, `skip` and `endFlag`,
// so they must stay separate.
constexpr int64_t kNoSkip = -1;
constexpr int64_t kLastRow = -1;
constexpr int64_t kSpeedLinesType = 5;
constexpr int64_t kGlowType = 6;
constexpr int64_t kNothingType = 7;
constexpr int kBehindPicture = -1;
constexpr int kPictureZ = 10;
constexpr int kPortraitZ = 1;

// The base points of the sides around the design centre: backdrop and portrait. The right
// portrait stands 2 points lower than its backdrop.
constexpr engine::Vec2 kLeftBase{-377, 8};
constexpr engine::Vec2 kRightBase{377, 36};
constexpr engine::Vec2 kRightPortrait{377, 34};
// Where a comic stands, and where the glow's slide starts, from the design centre.
constexpr double kSlideFrom = 1032;
// The wide-text channels centre the text, narrower and a little above the middle.
constexpr double kCentredInset = 300;
constexpr double kCentredLift = 30;

bool centredTextChannel() {
    return app::CHANNEL && (*app::CHANNEL == "ulv" || *app::CHANNEL == "ulvhw");
}

// A name from a row as a path piece inside the package; nothing (logged) otherwise.
std::optional<std::string> rowName(const Value& v, std::string_view what) {
    // A nil column passes silently because a row may leave the name out; any other non-string is
    // logged.
    if (!v.isString()) {
        if (!v.isNil()) logf(LogLevel::Warn, kTag, "{} is no name: {}", what, v.describe());
        return std::nullopt;
    }
    // The name comes from table data, so it goes through serverPicture before it is joined to a
    // path. Callers treat a refused name like a missing one and leave out that part of the row.
    std::optional<std::string> name = config::serverPicture(v.asString());
    if (!name || name->empty()) {
        logf(LogLevel::Warn, kTag, "{} refused: {}", what, v.asString());
        return std::nullopt;
    }
    return name;
}

// The size test has to come first: for "ab" against ".skel", 2 - 5 would wrap to a huge unsigned
// offset and substr would throw.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// The picture, or the image placeholder (logged) when the package lacks it.
Ref<engine::Sprite> picture(const std::string& file) {
    // The tool returns a plain node. When it is not a sprite, an empty sprite takes its place, so
    // callers use the result without a null test.
    Ref<engine::Node> node = spritetool::create(file);
    auto* found = dynamic_cast<engine::Sprite*>(node.get());
    Ref<engine::Sprite> sprite = found ? Ref<engine::Sprite>(found) : engine::Sprite::create();
    sprite->setAnchorPoint({0.5, 0.5});
    return sprite;
}

engine::Vec2 designCentre() {
    return {gDisplay.designCx, gDisplay.designCy};
}

}  // namespace

// Cuts at the last underscore only: "knight_02" gives "card_name_knight", "red_knight_02" gives
// "card_name_red_knight", and a name without an underscore is used whole.
std::string JuqingView::speakerNameKey(const std::string& portrait) {
    const size_t cut = portrait.rfind('_');
    return std::string(kNameKeyPrefix) +
           (cut == std::string::npos ? portrait : portrait.substr(0, cut));
}

// The order of the names matters: index 0 is the left side and 1 the right, and showDialogue picks
// sides by these indexes.
void JuqingView::bindNodes() {
    const char* names[2] = {"panel_left", "panel_right"};
    for (int i = 0; i < 2; ++i) {
        const std::string base = names[i];
        sides_[i].panel = bind<engine::Layout>(base);
        sides_[i].frame = bind<engine::Node>(base + ".img_dhk");
        sides_[i].name = bind<engine::Text>(base + ".lab_name");
        sides_[i].content = bind<engine::Layout>(base + ".panel_content");
    }
    nodeActor_ = bind<engine::Node>("node_actor");
    panelColor_ = bind<engine::Layout>("panel_color");
    btnClose_ = bind<engine::Button>("btn_close");
}

// onCreate adds this view's own touch layer, with its own shade and skip action.
void JuqingView::onBeforeInit() {
    useInitTouchLayer_ = false;
}

void JuqingView::onCreate(Args args) {
    // A talk id among the arguments (a drive's --open) plays that talk at once.
    const Value talk = args.empty() ? Value() : args[0];
    // Everything below is set up once, since running it again would stack a second touch layer. A
    // talk id passed to a later onCreate is therefore not started here.
    if (!onFirstInitFlag()) return;
    setVisible(false);
    addSwallowTouchLayer(SwallowTap([this] { onSkipTap(); }), ui::Color{0, 0, 0, kShadeAlpha},
                         UseColour::Yes, TapSound::silent());
    for (Side& side : sides_)
        side.panel->setVisible(false);
    panelColor_->setVisible(true);
    // Closing ends the whole talk and still runs its callback. Unlike a tap on the layer, it does
    // not look at canSkip_.
    widgetex::onClick(*btnClose_, [this](const widgetex::ClickPayload&) {
        talkOver(KeepShown::No, RunCallback::Yes);
    });
    // This comes last because startTalk makes the view visible, which the setVisible(false) above
    // would undo.
    if (talk.isNumber()) startTalk(talk, {});
}

// Asking again for the talk that is already running changes nothing: it goes on from its current
// row with its first callback, and the new `done` is not kept.
void JuqingView::startTalk(const Value& talkId, std::function<void()> done) {
    if (!isOver_ && startTalkId_ && *startTalkId_ == talkId) return;
    // The old talk must be cut off before the new values are stored, because talkOver resets
    // startTalkId_, curTalkId_ and cb_.
    if (!isOver_) talkOver(KeepShown::Yes, RunCallback::No);
    logf(LogLevel::Debug, kTag, "startTalk {}", talkId.describe());
    startTalkId_ = talkId;
    // An id that is no number leaves curTalkId_ empty; goTalk then finds no row and ends the talk,
    // so the callback still runs.
    curTalkId_ = talkId.isNumber() ? std::optional<int64_t>(talkId.toInt(0)) : std::nullopt;
    cb_ = std::move(done);
    // This must be false before goTalk, which may end the talk right away: talkOver returns at
    // once while isOver_ is true, and the callback would be lost.
    isOver_ = false;
    canGoNextTalk_ = false;
    setVisible(true);
    showResourceNode(true);
    goTalk();
}

void JuqingView::goTalk() {
    canGoNextTalk_ = false;
    const Value row = curTalkId_ ? tsv::dataRow(kTalkTable, Value(*curTalkId_)) : Value();
    // A missing row ends the talk just as an end flag does, so a gap in the ids stops it there.
    if (!row.isTable()) {
        talkOver(KeepShown::No, RunCallback::Yes);
        return;
    }
    // From here curTalkId_ names the next row: while row 101 is shown it holds 102. The row on
    // screen is kept in curCfg_.
    ++*curTalkId_;
    curCfg_ = row;
    const Value delay = row.get("delay");
    curDelay_ = delay.isNumber() ? delay.asNumber() : kDefaultDelay;
    // A row without `skip` reads as 0 and can be skipped; only -1 blocks the tap.
    canSkip_ = row.get("skip").toNumber(0) != static_cast<double>(kNoSkip);
    const Value type = row.get("showType");
    // A row of another type draws nothing and leaves the screen as it was, but its delay still
    // runs.
    if (type.isNumber() && type.toInt(0) == kDialogue) {
        showDialogue(row);
    } else if (type.isNumber() && type.toInt(0) == kPicture) {
        showPicture(row);
    }
}

void JuqingView::showDialogue(const Value& row) {
    // A missing `faction` reads as 0, which is the left side.
    const bool left = row.get("faction").toNumber(0) == 0;
    Side& side = sides_[left ? 0 : 1];
    sides_[left ? 1 : 0].panel->setVisible(false);
    side.panel->setVisible(true);
    const engine::Vec2 base = left ? kLeftBase : kRightBase;
    // The sprites are made once per side and only change texture later. A row without `bg` or
    // `path` therefore keeps what the side showed before.
    if (std::optional<std::string> bg = rowName(row.get("bg"), "talk backdrop")) {
        if (!side.backdrop) {
            side.backdrop = picture(std::string(kActorPath) + *bg + ".astc");
            side.backdrop->setName(left ? "img_bg_left" : "img_bg_right");
            side.backdrop->setPosition(base.x, base.y);
            if (!left) {
                // Flipping both axes turns the picture by 180 degrees for the right side.
                side.backdrop->setFlippedX(engine::Flip::Yes);
                side.backdrop->setFlippedY(engine::Flip::Yes);
            }
            nodeActor_->addChild(side.backdrop);
        } else {
            side.backdrop->setTexture(std::string(kActorPath) + *bg + ".astc");
        }
    }
    if (std::optional<std::string> path = rowName(row.get("path"), "talk portrait")) {
        const Value pos = row.get("pos");
        // The offset counts only when both numbers are there. On the left, {10, -5} puts the
        // portrait at (-377 + 10, 8 - 5) = (-367, 3). It is applied on each row that has a
        // portrait, since it may differ between pictures.
        const bool pair = pos.isTable() && pos.get(1).isNumber() && pos.get(2).isNumber();
        const double dx = pair ? pos.get(1).asNumber() : 0;
        const double dy = pair ? pos.get(2).asNumber() : 0;
        const engine::Vec2 at = left ? kLeftBase : kRightPortrait;
        const std::string file = std::string(kActorPath) + *path + ".astc";
        if (!side.portrait) {
            side.portrait = picture(file);
            side.portrait->setName(left ? "img_actor_left" : "img_actor_right");
            // The explicit z keeps the portrait above the backdrop even when a side gets its
            // portrait first.
            nodeActor_->addChild(side.portrait, kPortraitZ);
        } else {
            side.portrait->setTexture(file);
        }
        side.portrait->setPosition(at.x + dx, at.y + dy);
        // The speaker's name is derived from the portrait file, so it changes only together with
        // the portrait.
        side.name->setString(langtool::getStr(Value(speakerNameKey(*path))));
    }
    if (!row.get("talkStr").isNil()) fillText(side, row.get("talkStr"));
    side.panel->setOpacity(255);
    side.frame->setVisible(true);
    side.name->setVisible(true);
    side.content->setVisible(true);
}

void JuqingView::fillText(Side& side, const Value& key) {
    // The old block must go first, or the new text would be drawn over it.
    side.content->removeAllChildren();
    const std::string markup = "#C" + std::to_string(kTextColour) + "#" + langtool::getStr(key);
    const engine::Size area = side.content->getContentSize();
    const bool centred = centredTextChannel();
    // An area 1000 wide leaves 700 for centred text, 150 free on either side.
    const double width = centred ? area.width - kCentredInset : area.width;
    richtext::RichBlock block = richtext::createWithWidth(
        markup, kFontSize, width, engine::Color3B::white(),
        centred ? std::optional(engine::TextHAlignment::Center) : std::nullopt);
    block.widget->setName("rich_talk");
    if (centred) {
        block.widget->setAnchorPoint({0.5, 0.5});
        block.widget->setPosition(area.width / 2, area.height / 2 + kCentredLift);
    } else {
        // With the anchor at the top left corner, the first line stays at the top of the area and
        // longer text grows downwards.
        block.widget->setAnchorPoint({0, 1});
        block.widget->setPosition(0, area.height);
    }
    side.content->addChild(block.widget);
}

void JuqingView::showPicture(const Value& row) {
    for (Side& side : sides_)
        side.panel->setVisible(false);
    std::optional<std::string> path = rowName(row.get("path"), "talk picture");
    // A refused picture shows nothing, yet the row still takes its time because goTalk has already
    // set curDelay_.
    if (!path) return;
    const engine::Vec2 at = designCentre();
    Ref<engine::Node> comic;
    // The suffix picks the kind: a skeleton name already carries its extension, while a still
    // picture gets ".astc" added.
    if (endsWith(*path, kSkelSuffix)) {
        Ref<engine::SkeletonAnimation> skel =
            engine::SkeletonAnimation::createWithFile(std::string(kSpinePath) + *path);
        if (!skel) return;
        const Value action = row.get("action");
        skel->setAnimation(0, action.isString() ? action.asString() : kDefaultAction, false);
        // The skeleton plays once and hides when the row's time is up. The timer runs on the
        // skeleton itself, so the plain pointer lasts as long as the action; a Ref here would make
        // the node hold itself.
        engine::performWithDelay(
            *skel, [node = skel.get()] { node->setVisible(false); }, curDelay_);
        comic = skel;
    } else {
        comic = picture(std::string(kComicPath) + *path + ".astc");
    }
    comic->setName("img_comic_" + std::to_string(spriteTb_.size() + 1));
    comic->setPosition(at.x, at.y);
    addChild(comic, kPictureZ);
    // Pictures pile up during a talk, later ones over earlier ones, and clearPictures removes them
    // together at its end.
    spriteTb_.push_back(comic);
    const int64_t kind = row.get("showType2").toInt(0);
    if (kind == kSpeedLinesType) {
        Ref<engine::SkeletonAnimation> lines =
            engine::SkeletonAnimation::createWithFile(kSpeedLines);
        if (lines) {
            lines->setName("ani_suduxian");
            lines->setAnimation(0, kSpeedLinesAni, true);
            // As a child of the picture, the effect moves and disappears with it.
            comic->addChild(lines, kBehindPicture);
        }
    } else if (kind == kGlowType) {
        Ref<engine::SkeletonAnimation> glow = engine::SkeletonAnimation::createWithFile(kGlow);
        if (glow) {
            glow->setName("ani_zhuanguang");
            glow->setScale(kGlowScale);
            glow->setAnimation(0, kGlowAni, true);
            comic->addChild(glow, kBehindPicture);
        }
        // The picture starts 1032 points right of the centre and slides in: with a centre at x 960
        // it goes from 1992 to 960 in one second.
        comic->setPosition(at.x + kSlideFrom, at.y);
        comic->runAction(engine::actions::moveTo(kSlideSeconds, at));
    } else if (kind == kNothingType) {
        // This kind takes the picture back out, from the scene and from the list, so the next one
        // reuses its number.
        comic->removeFromParent();
        spriteTb_.pop_back();
    }
}

void JuqingView::onViewUpdate(double dt) {
    if (isOver_) return;
    if (canGoNextTalk_) {
        goTalk();
        // goTalk may have found no further row and ended the talk, in which case there is no time
        // to count.
        if (isOver_) return;
    }
    curDelay_ -= dt;
    // The row ends only once the count is below -0.1, so a delay of 1 lasts a little over 1.1
    // seconds.
    if (curDelay_ < -kRowGap && !canGoNextTalk_) endAfterRow();
}

// Used by both the timer and the tap, so a row ends the same way in either case. Going on only
// raises a flag, so several taps within one frame advance by a single row.
void JuqingView::endAfterRow() {
    if (curCfg_.get("endFlag").toNumber(0) == static_cast<double>(kLastRow)) {
        talkOver(KeepShown::No, RunCallback::Yes);
    } else {
        canGoNextTalk_ = true;
    }
}

void JuqingView::onSkipTap() {
    if (isOver_ || !canSkip_) return;
    endAfterRow();
}

void JuqingView::clearPictures() {
    for (Ref<engine::Node>& picture : spriteTb_) {
        // The pending hide and slide are stopped before the node leaves the scene; spriteTb_ keeps
        // the nodes alive until the clear below.
        picture->stopAllActions();
        picture->removeFromParent();
    }
    spriteTb_.clear();
}

void JuqingView::talkOver(KeepShown keep, RunCallback run) {
    if (isOver_) return;
    // Set before anything else is torn down, so a second call during the ending returns at the
    // top.
    isOver_ = true;
    // The callback is moved out so that the timer owns it. cb_ is then set to null explicitly,
    // because a moved-from std::function has no specified content.
    std::function<void()> done = run == RunCallback::Yes ? std::move(cb_) : nullptr;
    cb_ = nullptr;
    startTalkId_.reset();
    curTalkId_.reset();
    canGoNextTalk_ = false;
    stopAllActions();
    showResourceNode(false);
    clearPictures();
    // The callback runs only from the timer below, so this way out runs none; startTalk uses it to
    // go straight on to the next talk.
    if (keep == KeepShown::Yes) return;
    // The end timer lives on the story layer, beside the view, so that the view's own actions
    // (stopped when the next talk ends) never take it along.
    engine::Node* timerHost = getParent() ? getParent() : this;
    engine::performWithDelay(
        *timerHost,
        [self = weakSelf(), done = std::move(done)] {
            // The view may be gone or busy with a newer talk by now, and `done` runs either way.
            // Hiding comes first because `done` may start another talk, which shows the view
            // again.
            auto* view = dynamic_cast<JuqingView*>(self.get());
            if (view && view->isOver_) view->setVisible(false);
            if (done) done();
        },
        kEndDelay);
}
