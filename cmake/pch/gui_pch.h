// The core's headers and the widget headers nearly every screen file uses.
#pragma once
#include "core_pch.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidget>
