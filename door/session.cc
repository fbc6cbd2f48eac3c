/*
 * Defines the single process-wide DoorSession that session.h declares extern.
 */
#include "door/session.h"

DoorSession door_session;
