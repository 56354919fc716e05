#pragma once
// LoginScreen: what start-up asks of the login screen, the root view it makes first. The screen
// (in the screens' library, which sits above this one) implements it.

class LoginScreen {
public:
    // Called once, after the start-up preload: wires the screen and starts the login sequence.
    virtual void beginShow() = 0;

protected:
    ~LoginScreen() = default;
};
