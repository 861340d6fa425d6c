#pragma once
#include "../app/pch_ui.h"
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>
