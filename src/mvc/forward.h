#pragma once
// Forward declarations of the screen base library.

class ViewApp;
class ViewBase;
class ViewStackHost;
class UiModule;
