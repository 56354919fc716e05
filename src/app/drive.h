#pragma once
// The drive: a test road through the running client, by view and node names, for the programs'
// --drive and --open. It is no feature of the game: a run that does not ask for it never meets
// it. docs/drive.md describes the file format.
//
// Model:
// - A drive is a list of steps read from JSON before start-up; a file that does not parse, an
//   unknown step, a member of the wrong kind or a bad path is refused then, in one line.
// - The Driver runs between frames (tick after each frame). The current step is tried at every
//   tick until it holds, or fails once its time-out (default 10 s) of the client's clock has
//   passed; at most one step ends per tick. A step that finds its view closed after it had seen
//   it fails at once.
// - A node path is a view name, then node names from the view's own node down, joined by "/":
//   "city.view/panel_top/btn_task". At a view its layout's root is passed over, so the names
//   start with the layout's top nodes; "name[2]" is the second node of that name; a name that
//   no node directly below has matches the one node of that name further down (views inside
//   excepted); a view inside a view is named by its view name. The view itself is the root, a
//   stacked view (the topmost of that name) or a view on the message, guide or top layer.
// - A tap is a touch that begins at the node's centre, one frame held, and ends there, fed to
//   the engine's touch dispatcher as the window's mouse feeds it: it waits until the node is
//   shown, enabled, on the screen and no shield above it would take the touch (a view's cover
//   of its first 0.4 s, a pop-in's blocker, the top layer), and fails naming what took it.
// - Typed text goes to the field the tap attached, as typed keys go, and ends with Return. The
//   step's log line names the node, never the text; a text taken from the environment (a
//   secret) shows as "***" in a failure's report, though the field may show it.
// - scrollTo moves the scroll view that holds a node until the node's centre is on the screen,
//   for the parts of a wide scene that a tap cannot reach as the screen first shows it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/value.h"

namespace drive {

inline constexpr double kDefaultTimeout = 10;

struct PathPart {
    std::string name;
    int index = 0;  // "name[n]": n from 1; 0 without one
};

struct NodePath {
    std::string view;
    std::vector<PathPart> parts;  // empty: the view itself
    std::string text;             // as written
};

// A path as written in a drive; a refusal names the fault.
[[nodiscard]] Result<NodePath> parsePath(std::string_view text);

enum class StepKind { Wait, Tap, TapOutside, Type, Frames, Expect, Dump, Shot, Open, ScrollTo };

struct Step {
    StepKind kind = StepKind::Wait;
    std::string origin;  // "login-drive.json step 2", for the log and the failure
    NodePath path;       // every kind but frames, dump and shot; open: the view alone
    std::string text;    // type: what to type; expect: the text the node must read
    bool hasText = false;
    bool secret = false;      // type: the text came from the environment
    bool visible = true;      // expect: shown (true) or hidden or gone (false)
    bool still = false;       // wait: also until nothing of the view moves (at most 2 s)
    int64_t frames = 0;       // frames
    std::string file;         // dump, shot
    std::vector<Value> args;  // open: the view's arguments
    double timeout = kDefaultTimeout;
};

// The environment variables of "textFromEnv"; nothing for one that is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The steps of a drive file's text; `name` leads every refusal and every step's origin.
[[nodiscard]] Result<std::vector<Step>> parseDrive(std::string_view text, std::string_view name,
                                                   const EnvLookup& env);
// The same of a file, with the process's environment.
[[nodiscard]] Result<std::vector<Step>> loadDrive(const std::string& path);

// The road of --open: once "city.view" is the root and shown (within cityTimeout), the view is
// stacked with the arguments (the root view itself is not stacked again); then, once it is shown
// and still, its tree is written to dumpFile (none when empty).
std::vector<Step> openSteps(const std::string& view, std::vector<Value> args,
                            const std::string& dumpFile, double cityTimeout);

struct StepProgress;

class Driver {
public:
    enum class State { Running, Done, Failed };
    // Writes a picture of the window to the file (the "shot" step); absent without a window.
    using Shot = std::function<Result<void>(const std::string& file)>;

    explicit Driver(std::vector<Step> steps, Shot shot = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Tries the current step; run between frames.
    State tick();
    State state() const { return state_; }
    size_t stepCount() const { return steps_.size(); }
    // The step under way (the count once done).
    size_t current() const { return current_; }
    // After a failure: one line naming the step, what it waited for and what it found.
    const std::string& failureLine() const { return failureLine_; }
    // The view stack and the top view's tree as they were at the failure.
    const std::string& failureState() const { return failureState_; }

private:
    void fail(const std::string& line);

    std::vector<Step> steps_;
    Shot shot_;
    State state_ = State::Running;
    size_t current_ = 0;
    std::string failureLine_;
    std::string failureState_;
    std::unique_ptr<StepProgress> progress_;
};

// The view stack in a few lines: the root, the stacked views, the views on the message, guide
// and top layers and the text of the last panel shown.
std::string describeViewStack();

}  // namespace drive
