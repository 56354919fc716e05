/*
 * Defines the one process-wide GVARS object, its members at their defaults.
 */
#include "settings/gvars.h"

ProcessVars GVARS;
