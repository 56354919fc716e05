#pragma once
// Forward declarations of the utilities library.

class MyRandom;
class CList;
class CMap;
class CVector;
class Scheduler;
class State;
class StateMachine;
class OrderedPairs;
class AsyncLoad;
class UiTaskCounter;
