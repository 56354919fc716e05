#pragma once
// Forward declarations of the base layer.

class RefCounted;
template <class T>
class Ref;
template <class T>
class WeakRef;
class Value;
class Table;
class Callable;
class Symbol;
class ScriptObject;
class ScriptClass;
class Random;
struct Error;
template <class T>
class Result;
