// Test frameworks on top of the library headers.
#pragma once
#ifdef VANTELO_PCH_GUI
#include "gui_pch.h"
#else
#include "core_pch.h"
#endif
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
