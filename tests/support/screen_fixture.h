// Allegro without devices, the error texts and the game's 640x480 8-bit
// screen, for the tests that draw or lay out on it.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/allegro_env.h"
#include "xo/xoerror.h"
#include "xo/xogfx.h"

class AllegroScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        pkTestStartAllegro();
        xoInitErrors();
        xoSetScreenSize(640, 480);
        xoSetColourDepth(8);
    }
    void TearDown() override { xoShutdownErrors(); }
};
