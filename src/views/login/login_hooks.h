#pragma once
// The hooks of the login screen (LoginView::setHooks), shared by the files of its class.

#include "views/login/login_view.h"

LoginView::Hooks& loginHooks();

// Ends the application: the hooks' endApplication, else exitGame.
void endApplication();
// The design setting DATA_MIGRANT: 1 asks for a data-migration binding before the start.
bool dataMigrantOn();
