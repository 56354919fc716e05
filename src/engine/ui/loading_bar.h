#pragma once
// LoadingBar: a widget that shows part of its picture, filling from the left (or the right) by
// a percentage clamped to 0..100. It is a progress target, so a progress action drives it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/actions_interval.h"
#include "engine/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

class LoadingBar : public Widget, public ProgressTarget {
public:
    enum class Direction { Left, Right };

    LoadingBar();
    static Ref<LoadingBar> create();
    static Ref<LoadingBar> create(std::string_view name, double percent = 0,
                                  PictureSource source = PictureSource::File);
    const char* typeName() const override { return "LoadingBar"; }
    Ref<Node> clone() const override;

    bool loadTexture(std::string_view name, PictureSource source = PictureSource::File);
    void setDirection(Direction d) { barProps_.direction = d; }
    Direction getDirection() const { return barProps_.direction; }

    // Values outside 0..100 are clamped; not-a-number counts as 0.
    void setPercent(double percent);
    double getPercent() const { return barProps_.percent; }
    double getPercentage() const override { return barProps_.percent; }
    void setPercentage(double percent) override { setPercent(percent); }

    void setScale9Enabled(bool enabled);
    void setCapInsets(Rect insets) { renderer_->setCapInsets(insets); }

    // The part of the bar that shows, in the bar's node space.
    Rect getShownRect() const;
    Sprite* getRenderer() const { return renderer_.get(); }
    Node* getVirtualRenderer() override { return renderer_.get(); }
    std::optional<std::string> inspectPicture() const override {
        return renderer_->inspectPicture();
    }

protected:
    void copyBarState(const LoadingBar& source);
    void onSizeChanged() override;

private:
    Ref<Sprite> renderer_;
    // What clone() copies of the bar, in one assignment.
    struct Props {
        Direction direction = Direction::Left;
        double percent = 100;
    };
    Props barProps_;
};

}  // namespace engine
