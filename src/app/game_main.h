#pragma once
// The entry sequence of the client and the global functions it makes: the error hook, reload,
// exit and the SDK's entry points.
//
// Model:
// - gameMain logs "Game Main start...", installs the global error hook and the SDK's entry
//   points, then bootstraps under a guard: the file utilities (package root, writable folder,
//   content reads through them), the design resolution, GVARS, and a GameApp that is started.
//   A failure logs one error line, "Game main run error: " and the error, and leaves no client
//   running: settings or content that do not load are refused in those words alone; any other
//   error is a fault, whose stack trace follows the line in a developer build.
// - reloadGame rebuilds the client in the running process: the running GameApp is cleaned, every
//   per-run object (the constant and design tables, the derived lookups, the message bus, the
//   singletons, the main scene) is made anew by a new GameApp started with the reload flag, whose
//   library list first resets the process state in one place (lib::resetProcessState). The
//   build settings, GVARS and the JSON and MD5 helpers are kept. It may be called from inside a
//   callback of the old client (the OK button of a panel, a server reply): the old objects are
//   therefore released at the start of the next frame, when none of their code runs, and are
//   unreachable from the moment the new client exists.
// - exitGame and GameApp::onEnd clean the running client and end the Director; releaseGame
//   (the program's end, tests) also frees what is left.
// Engine thread only.

#include <memory>

#include "app/launch_options.h"

enum class StartOutcome { Started, Refused, Failed };
// The entry sequence: Refused when settings or content do not load, Failed for a fault.
StartOutcome gameMain(LaunchOptions options);

void reloadGame();
// Offered to the native side: ends the application through the running GameApp.
void exitGame();
// Offered to the native side: asks with the error message panel; its confirm hands the exit to
// the native SDK.
void confirmExitGame();

// Ends the running client, if any, and frees everything of it at once, the Director's scene and
// its actions, timers and touch listeners included (no frame may be running).
void releaseGame();

// The options of the last gameMain.
const LaunchOptions& launchOptions();

// Keeps an object of the client that is being released until the start of the next frame, so
// that code of it still on the stack finishes; releaseGame frees them at once.
void releaseAfterFrame(std::shared_ptr<void> object);
