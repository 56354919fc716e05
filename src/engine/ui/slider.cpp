/*
 * Builds a slider from three protected sprites and turns touches into a percentage. Loading,
 * resizing and percentage changes end in place(), which derives the ball position and progress
 * scale from the stored percentage, so these are not kept separately. Touch handlers swap the ball
 * picture and pass the location to follow(), which updates the percentage and reports it through
 * fire(). setPercent() and setMaxPercent() move the ball without calling the listener.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "base/error_hook.h"

namespace engine {

namespace {
// Clears the sprite both for an empty name and for a failed lookup, so a picture from an earlier
// load does not stay behind. The result is true only when a picture was found.
bool loadInto(Sprite& s, std::string_view name, PictureSource source) {
    if (name.empty()) {
        s.clearPicture();
        return false;
    }
    bool found = source == PictureSource::File ? s.setTexture(name) : s.setSpriteFrame(name);
    if (!found) s.clearPicture();
    return found;
}
}  // namespace

Slider::Slider() {
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    ball_ = Sprite::create();
    bar_->setAnchorPoint(Vec2(0.5, 0.5));
    // Anchored at its left edge, so scaling in place() grows the progress part rightwards from x =
    // 0.
    progress_->setAnchorPoint(Vec2(0, 0.5));
    ball_->setAnchorPoint(Vec2(0.5, 0.5));
    addProtectedChild(bar_, -3);
    addProtectedChild(progress_, -2);
    addProtectedChild(ball_, -1);
    setTouchEnabled(true);
}

Ref<Slider> Slider::create() {
    return makeRef<Slider>();
}

Ref<Node> Slider::clone() const {
    auto copy = create();
    copy->copySliderState(*this);
    copy->cloneChildrenFrom(*this);
    return copy;
}

// The bar load can set the content size from the picture, so the source's size is written after
// the loads. The closing onSizeChanged() then rescales the bar and places the ball with the copied
// percentage.
void Slider::copySliderState(const Slider& s) {
    copyWidgetState(s);
    loadBarTexture(s.bar_->getPictureName(), s.bar_->getPictureSource());
    loadProgressBarTexture(s.progress_->getPictureName(), s.progress_->getPictureSource());
    loadSlidBallTextures(s.ballNormal_, s.ballPressed_, s.ballDisabled_, s.ballSource_);
    sliderProps_ = s.sliderProps_;
    Node::setContentSize(s.getContentSize());
    onSizeChanged();
}

bool Slider::loadBarTexture(std::string_view name, PictureSource source) {
    bool found = loadInto(*bar_, name, source);
    setContentSizeFromContent(bar_->getPictureSize());
    onSizeChanged();
    return found;
}

bool Slider::loadProgressBarTexture(std::string_view name, PictureSource source) {
    bool found = loadInto(*progress_, name, source);
    place();
    return found;
}

bool Slider::loadSlidBallTextures(std::string_view normal, std::string_view pressed,
                                  std::string_view disabled, PictureSource source) {
    ballNormal_ = std::string(normal);
    ballPressed_ = std::string(pressed);
    ballDisabled_ = std::string(disabled);
    ballSource_ = source;
    return loadInto(*ball_, normal, source);
}

void Slider::setPercent(double percent) {
    // NaN would pass through std::clamp unchanged, so it becomes 0 first. With a maximum of 100,
    // 150 is stored as 100 and -5 as 0.
    sliderProps_.percent =
        std::isnan(percent) ? 0 : std::clamp(percent, 0.0, sliderProps_.maxPercent);
    place();
}

void Slider::setMaxPercent(double max) {
    // Zero, negative and NaN maxima fall back to 100. The stored percentage is then clamped again:
    // 80 under a new maximum of 50 becomes 50.
    sliderProps_.maxPercent = max > 0 ? max : 100;
    setPercent(sliderProps_.percent);
}

void Slider::onSizeChanged() {
    Size size = getContentSize();
    bar_->setPosition(size.width / 2, size.height / 2);
    Size pic = bar_->getPictureSize();
    // Stretches the picture to the widget: a 100 wide picture in a 200 wide slider gets scale 2.
    // Without a picture the scale is 1, which avoids dividing by zero.
    bar_->setScale(pic.width > 0 ? size.width / pic.width : 1,
                   pic.height > 0 ? size.height / pic.height : 1);
    place();
}

// With percentage 25 of 100 and a width of 200, f is 0.25: the ball sits at x = 50, and a progress
// picture 100 wide gets a horizontal scale of 0.5.
void Slider::place() {
    Size size = getContentSize();
    double f = sliderProps_.maxPercent > 0 ? sliderProps_.percent / sliderProps_.maxPercent : 0;
    ball_->setPosition(size.width * f, size.height / 2);
    progress_->setPosition(0, size.height / 2);
    Size pic = progress_->getPictureSize();
    progress_->setScale(pic.width > 0 ? size.width * f / pic.width : 1,
                        pic.height > 0 ? size.height / pic.height : 1);
}

void Slider::follow(Vec2 world) {
    Size size = getContentSize();
    // Without a width there is no fraction to compute, and the division below would be by zero.
    if (size.width <= 0) return;
    double x = convertToNodeSpace(world).x;
    // A local x of 150 in a width of 200 gives 0.75, or 75 with a maximum of 100. Touches beyond
    // either end stick to 0 or the maximum.
    double next = std::clamp(x / size.width, 0.0, 1.0) * sliderProps_.maxPercent;
    if (next == sliderProps_.percent) return;
    sliderProps_.percent = next;
    place();
    fire(SliderEventType::PercentChanged);
}

void Slider::fire(SliderEventType type) {
    if (!event_) return;
    // The reference keeps the slider alive if the listener drops the last other one, and the
    // copied function lets the listener replace event_ while it is running.
    Ref<Node> protector(this);
    EventCallback fn = event_;
    guard("slider", [&] { fn(*this, type); });
}

bool Slider::onTouchBegan(Touch& touch) {
    if (!Widget::onTouchBegan(touch)) return false;
    if (!ballPressed_.empty()) loadInto(*ball_, ballPressed_, ballSource_);
    // Fired before follow(), so SlideBallDown reaches the listener ahead of the first
    // PercentChanged of the touch.
    fire(SliderEventType::SlideBallDown);
    follow(touch.location);
    return true;
}

void Slider::onTouchMoved(Touch& touch) {
    Widget::onTouchMoved(touch);
    follow(touch.location);
}

void Slider::onTouchEnded(Touch& touch) {
    Widget::onTouchEnded(touch);
    loadInto(*ball_, ballNormal_, ballSource_);
    fire(SliderEventType::SlideBallUp);
}

void Slider::onTouchCancelled(Touch& touch) {
    Widget::onTouchCancelled(touch);
    loadInto(*ball_, ballNormal_, ballSource_);
    fire(SliderEventType::SlideBallCancel);
}

}  // namespace engine
