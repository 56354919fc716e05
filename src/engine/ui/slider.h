#pragma once
// Slider: a bar with a progress part and a ball the player drags. The percentage runs from 0
// to the maximum (100 by default) and is clamped to it. Touching the bar moves the ball to the
// touch and each move follows it; every change of the percentage by touch fires
// PercentChanged, and the touch fires SlideBallDown, SlideBallUp or SlideBallCancel.

#include <functional>
#include <string_view>

#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

enum class SliderEventType { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };

class Slider : public Widget {
public:
    using EventCallback = std::function<void(Slider&, SliderEventType)>;

    Slider();
    static Ref<Slider> create();
    const char* typeName() const override { return "Slider"; }
    Ref<Node> clone() const override;

    bool loadBarTexture(std::string_view name, PictureSource source = PictureSource::File);
    bool loadProgressBarTexture(std::string_view name, PictureSource source = PictureSource::File);
    bool loadSlidBallTextures(std::string_view normal, std::string_view pressed = {},
                              std::string_view disabled = {},
                              PictureSource source = PictureSource::File);

    void setPercent(double percent);
    double getPercent() const { return sliderProps_.percent; }
    void setMaxPercent(double max);
    double getMaxPercent() const { return sliderProps_.maxPercent; }

    void addEventListener(EventCallback callback) { event_ = std::move(callback); }

    Sprite* getBarRenderer() const { return bar_.get(); }
    Sprite* getProgressBarRenderer() const { return progress_.get(); }
    Sprite* getSlidBallRenderer() const { return ball_.get(); }
    Node* getVirtualRenderer() override { return bar_.get(); }

protected:
    void copySliderState(const Slider& source);
    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;
    void onSizeChanged() override;

private:
    void follow(Vec2 world);
    void place();
    void fire(SliderEventType type);

    Ref<Sprite> bar_, progress_, ball_;
    std::string ballNormal_, ballPressed_, ballDisabled_;
    PictureSource ballSource_ = PictureSource::File;
    // What clone() copies of the slider, in one assignment.
    struct Props {
        double percent = 0;
        double maxPercent = 100;
    };
    Props sliderProps_;
    EventCallback event_;
};

}  // namespace engine
