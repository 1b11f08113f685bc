// The tests' precompiled headers: the common ones and googletest (see Common.h).
#pragma GCC system_header

#include "Common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
