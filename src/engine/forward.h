/*
 * Declares the engine's types by name only, so that headers holding just pointers or references to
 * them need not include the full definitions.
 */
#pragma once
// Forward declarations of the engine layer.

namespace engine {

struct Vec2;
struct Size;
struct Rect;
struct Color3B;
struct Color4B;
struct AffineTransform;

class Node;
class Scene;
class Layer;
class LayerColor;
class DrawNode;

class Action;
class FiniteTimeAction;
class ActionInterval;
class ActionInstant;
class ActionManager;
class FrameScheduler;
class Director;

struct Easing;
class Task;
class TaskDriver;

}  // namespace engine
