#pragma once
// The hooks of the login screen (LoginView::setHooks), shared by the files of its class.

#include "views/login/login_view.h"

LoginView::Hooks& loginHooks();

// Ends the application: the hooks' endApplication, else exitGame.
void endApplication();
