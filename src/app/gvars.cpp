/*
 * Gives GVARS its single definition, with static storage for the whole process.
 */
#include "app/gvars.h"

ProcessVars GVARS;
