#include <gtest/gtest.h>

#include "game/world/behaviour/tests/behaviour_fixture.h"
