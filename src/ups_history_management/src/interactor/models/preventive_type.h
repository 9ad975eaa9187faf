#pragma once

// What the data-loss or free-space warning interrupted.
enum class PreventiveType { saving, disabling };
