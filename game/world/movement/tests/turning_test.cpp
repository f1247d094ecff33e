#include <gtest/gtest.h>

#include "game/world/movement/tests/movement_fixture.h"
