// The wheel over a focused grid moves its current row by one instead of scrolling (now shared by every screen).
#pragma once

#include "platform/widgets/grid_wheel.h"
