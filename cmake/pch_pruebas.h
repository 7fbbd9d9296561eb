// The windows' layers' precompiled header and QtTest, for the test suites and their support.
#pragma once
#include "pch.h"
#ifdef __cplusplus
#include <QtTest>
#endif
