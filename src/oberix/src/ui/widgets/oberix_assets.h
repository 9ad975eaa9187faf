#pragma once

// The Oberix page's own pictures (the tutorial's animations).
namespace OberixAssets {
void init();
}
