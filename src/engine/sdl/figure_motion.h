#pragma once
// How the window moves a skeleton drawn as its figure picture (a picture of the skeleton's
// bounds, drawn by tools/art): by the kind of the playing animation, told by its name. Standing
// breathes, walking steps, attacking lunges toward the side the figure faces, a skill flashes,
// a hit shakes, dying falls and fades. Only the drawing moves: the animation's timing and events
// stay the descriptor's.

#include <string_view>

namespace engine::sdl {

enum class FigureMove { None, Breathe, Step, Lunge, Flash, Shake, Fall };

// The kind of an animation by its name ("stand", "walk", "attack", "skill1", "hurt", "die" ...).
FigureMove figureMoveOf(std::string_view animation);

// The figure's pose at a time of the animation's pass: an offset in units of the figure's
// height (x toward its facing side, y up), a vertical scale about its foot, a turn about its
// foot in degrees (toward its back), an opacity factor and a brightening from 0 to 1.
struct FigurePose {
    double dx = 0;
    double dy = 0;
    double scaleY = 1;
    double turnDegrees = 0;
    double opacity = 1;
    double flash = 0;
};

// `passTime` in seconds from the start of the pass, `duration` the pass's length (0 or less: a
// pose that does not depend on it).
FigurePose figurePose(FigureMove move, double passTime, double duration);

}  // namespace engine::sdl
