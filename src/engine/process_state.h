#pragma once
// The engine's share of the client's process state: what a run of the client leaves in the
// engine's singletons and a reload must rebuild. Each library that keeps such state has one reset
// like this, which also resets the libraries it sits on; lib::resetProcessState (app/lib.h)
// chains them for the start-up and every reload, and the test fixtures call the one of the
// library they test. A new process-wide slot gets its line in its library's reset.
//
// A reset keeps what belongs to the process rather than to a run: the Director and its running
// scene (the old screens are released after the frame), the io loop, the file utilities' paths,
// the audio engine (the music plays on across a reload), the skeleton descriptors, bitmap fonts,
// layout adaptation and resource manifest read so far, the credential store and the native
// bridge. Test fixtures reset those themselves (tests/support/presentation_fixture.h).
// TLS trust is no process state: it belongs to the client that added it (engine/net/tls.h).

namespace engine {

// Closes the shared key-value store (the next use opens it in the writable folder of its time)
// and drops the sprite frames and textures that no node shows any more.
void resetProcessState();

}  // namespace engine
