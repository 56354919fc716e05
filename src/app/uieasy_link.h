#pragma once
// What the application gives the UI kit, in a file of its own: the kit's host (uieasy/
// host.h) over the running GameUI and GameModel.

// Installs the host: GameUI's closeUIRoot, switchUI, the city's recorded sheets and base layer,
// the preloading screen ("common.preloading" on the message layer), and the heroes and timed
// items of gGameModel. Each member finds the running UI and model when
// it is called, so a reload needs no new host (but lib::resetProcessState drops it and start-up
// installs it again).
void installUieasyHost();

// Installs the kit's screen host (uieasy/screen_host.h) over the running GameUI, GameNet
// and GameModel; installUieasyHost does it too.
void installScreenHost();
