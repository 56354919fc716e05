#pragma once
// ProgressTimer: a node that shows part of a sprite by a percentage clamped to 0..100, as a bar
// or as a radial sweep. A bar grows from its midpoint along the axes whose change rate is 1
// (the default: from the left edge, midpoint (0, 0.5), rate (1, 0)); a radial sweep turns
// clockwise from twelve o'clock around the midpoint, or anticlockwise when reversed.

#include <optional>
#include <string>

#include "engine/actions_interval.h"
#include "engine/sprite.h"

namespace engine {

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    ProgressTimer() = default;
    static Ref<ProgressTimer> create(const Ref<Sprite>& sprite);
    const char* typeName() const override { return "ProgressTimer"; }
    Ref<Node> clone() const override;

    void setSprite(const Ref<Sprite>& sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { timerProps_.type = type; }
    Type getType() const { return timerProps_.type; }
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return timerProps_.midpoint; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return timerProps_.rate; }
    void setReverseDirection(bool reverse) { timerProps_.reverse = reverse; }
    bool isReverseDirection() const { return timerProps_.reverse; }

    double getPercentage() const override { return timerProps_.percent; }
    void setPercentage(double percent) override;

    // Bar: the part of the sprite that shows, in the timer's node space. Radial: the whole
    // sprite while any part shows (the sweep angle is getShownAngle).
    Rect getShownRect() const;
    // Radial: the degrees swept, 0..360.
    double getShownAngle() const { return timerProps_.percent * 3.6; }

    std::optional<std::string> inspectPicture() const override;

protected:
    void copyTimerState(const ProgressTimer& source);

private:
    Ref<Sprite> sprite_;
    // What clone() copies of the progress timer, in one assignment.
    struct Props {
        Type type = Type::Radial;
        Vec2 midpoint{0, 0.5};
        Vec2 rate{1, 0};
        bool reverse = false;
        double percent = 0;
    };
    Props timerProps_;
};

}  // namespace engine
